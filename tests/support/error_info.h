// The calling thread's error object (platform/error_info.h) as a host reads it right after
// a refused call.
#pragma once

#include "platform/bstr.h"
#include "platform/error_info.h"
#include "platform/text.h"

#include <string>

namespace test_support {

struct ThreadError {
  bool present = false;  // GetErrorInfo found one
  GUID guid = GUID_NULL;
  std::string source;  // UTF-8
  std::string description;
};

// Takes the calling thread's error object, leaving it without one.
inline ThreadError TakeThreadError() {
  ThreadError error;
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) != S_OK || !info) return error;
  error.present = true;
  info->GetGUID(&error.guid);
  auto text = [](BSTR value) {
    std::string utf8 = platform::Utf16ToUtf8(std::u16string_view(value, SysStringLen(value)));
    SysFreeString(value);
    return utf8;
  };
  BSTR value = nullptr;
  if (SUCCEEDED(info->GetSource(&value))) error.source = text(value);
  value = nullptr;
  if (SUCCEEDED(info->GetDescription(&value))) error.description = text(value);
  return error;
}

}  // namespace test_support
