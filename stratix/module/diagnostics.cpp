/*
 * Turns a refused call into a readable description and leaves the failure code untouched. A
 * RefusedValue first formats the offending value into its own fixed buffer; Refuse then joins
 * component, operation, problem and that text into one string, which goes to stderr if debugging
 * is on and into the thread's error object. Helpers that append find the end of the text by its
 * terminator, so each formatting step must leave the buffer terminated.
 */
#include "module/diagnostics.h"

#include "platform/bstr.h"
#include "platform/error_info.h"
#include "platform/ole.h"
#include "platform/text.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace stratix {

namespace {

constexpr std::string_view kProgIdPrefix = "zephraStratix.";
constexpr std::string_view kDebugPrefix = "stratix: ";
// Characters of a text value shown before it is cut off.
constexpr std::size_t kShownTextLength = 32;

// Compares the whole type word, so a listed type combined with a flag such as VT_BYREF or VT_ARRAY
// also gives null; the caller then prints the number instead.
const char* VarTypeName(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2";
    case VT_I4: return "VT_I4";
    case VT_R4: return "VT_R4";
    case VT_R8: return "VT_R8";
    case VT_BSTR: return "VT_BSTR";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_ERROR: return "VT_ERROR";
    case VT_BOOL: return "VT_BOOL";
    case VT_UNKNOWN: return "VT_UNKNOWN";
    case VT_UI1: return "VT_UI1";
    case VT_UI2: return "VT_UI2";
    case VT_UI4: return "VT_UI4";
    case VT_I8: return "VT_I8";
    case VT_UI8: return "VT_UI8";
    case VT_INT: return "VT_INT";
    case VT_UINT: return "VT_UINT";
    default: return nullptr;
  }
}

// Shortest text that reads back to value; "nan", "inf" and "-inf" for the others.
void FormatDouble(double value, char* out, std::size_t size) {
  if (std::isnan(value)) {
    std::snprintf(out, size, "nan");
    return;
  }
  // to_chars writes no terminator, so one byte is held back for it. When the number does not fit,
  // the terminator goes to the start and the text is empty rather than cut to a wrong number.
  const auto result = std::to_chars(out, out + size - 1, value);
  *(result.ec == std::errc() ? result.ptr : out) = '\0';
}

// The text of a BSTR for a one-line message: printable ASCII as it is, anything else '?',
// cut off after kShownTextLength characters.
void AppendShownText(BSTR text, char* out, std::size_t size) {
  // Appends behind what is already there and keeps the last byte for the terminator. After
  // "VT_BSTR " (8 characters) the longest result is 8 + 1 + 32 + 3 + 1 = 45 characters, which fits
  // the 64-byte buffer.
  std::size_t at = std::strlen(out);
  auto put = [&](char c) {
    if (at + 1 < size) out[at++] = c;
  };
  const UINT length = SysStringLen(text);
  put('"');
  for (UINT i = 0; i < length && i < kShownTextLength; ++i)
    put(text[i] >= 0x20 && text[i] < 0x7F ? char(text[i]) : '?');
  if (length > kShownTextLength)
    for (int i = 0; i < 3; ++i) put('.');
  put('"');
  out[at] = '\0';
}

bool ReadDebugFlag() {
  const char* value = std::getenv("STRATIX_DEBUG");
  // Only an unset, empty or exactly "0" variable means off; "00" or "false" turns the output on.
  return value && *value && std::strcmp(value, "0") != 0;
}

// One write, so lines of threads that refuse at the same time do not interleave.
void WriteDebugLine(const std::string& description) {
  std::string line(kDebugPrefix);
  line += description;
  line += '\n';
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  (void)written;  // nothing to do when stderr is gone
}

void RecordErrorInfo(REFIID iid, std::string_view component, const std::string& description) {
  ComPtr<ICreateErrorInfo> created;
  // Without a new error object the thread keeps the one it had, since only the final SetErrorInfo
  // replaces it.
  if (FAILED(CreateErrorInfo(created.put())) || !created) return;
  std::u16string source = platform::Utf8ToUtf16(kProgIdPrefix);
  source += platform::Utf8ToUtf16(component);
  std::u16string text = platform::Utf8ToUtf16(description);
  created->SetGUID(iid);
  created->SetSource(source.data());
  created->SetDescription(text.data());
  if (ComPtr<IErrorInfo> info = created.query<IErrorInfo>()) SetErrorInfo(0, info.get());
}

}  // namespace

RefusedValue::RefusedValue(double value) { FormatDouble(value, text_, sizeof text_); }

RefusedValue::RefusedValue(LONG value) { std::snprintf(text_, sizeof text_, "%d", int(value)); }

RefusedValue::RefusedValue(std::initializer_list<double> values) {
  std::size_t at = 0;
  for (double value : values) {
    // The separator is written only if a byte remains after it, so at stays within 63 and the size
    // passed on is at least 1.
    if (at != 0 && at + 2 < sizeof text_) {
      text_[at++] = ',';
      text_[at++] = ' ';
    }
    FormatDouble(value, text_ + at, sizeof text_ - at);
    at = std::strlen(text_);
  }
}

RefusedValue::RefusedValue(const GUID& value) {
  // 38 characters of braced GUID plus the terminator. On failure text_ keeps its initial zeros and
  // reads as empty.
  OLECHAR wide[39];
  if (StringFromGUID2(value, wide, 39) == 0) return;
  for (int i = 0; i < 39; ++i) text_[i] = char(wide[i]);  // the braced form is ASCII
}

RefusedValue::RefusedValue(const VARIANT& value) {
  const char* name = VarTypeName(value.vt);
  if (!name) {
    std::snprintf(text_, sizeof text_, "vt 0x%04X", unsigned(value.vt));
    return;
  }
  // The trailing space separates name and value, and at is the position just after it. Types shown
  // without a value overwrite that space with the terminator, so VT_NULL gives "VT_NULL" with
  // nothing behind it.
  std::snprintf(text_, sizeof text_, "%s ", name);
  const std::size_t at = std::strlen(text_);
  switch (value.vt) {
    case VT_BSTR: AppendShownText(value.bstrVal, text_, sizeof text_); return;
    case VT_R8: FormatDouble(value.dblVal, text_ + at, sizeof text_ - at); return;
    case VT_R4: FormatDouble(value.fltVal, text_ + at, sizeof text_ - at); return;
    case VT_I4: std::snprintf(text_ + at, sizeof text_ - at, "%d", int(value.lVal)); return;
    case VT_INT: std::snprintf(text_ + at, sizeof text_ - at, "%d", int(value.intVal)); return;
    default: text_[at - 1] = '\0'; return;  // the type says enough
  }
}

bool DebugOutputEnabled() noexcept {
  static const bool enabled = ReadDebugFlag();
  return enabled;
}

HRESULT Refuse(HRESULT hr, const RefusalSource& source, const char* operation,
               const char* problem, const RefusedValue& value) noexcept {
  // Building the strings can throw, and an exception leaving a noexcept function would end the
  // process, so all of it stays inside the try.
  try {
    std::string description(source.component);
    description += '.';
    description += operation;
    description += ": ";
    description += problem;
    // A default RefusedValue has empty text and adds no brackets. With nan for Camera's SetAzimuth
    // the result is "Camera.SetAzimuth: azimuth is not finite (nan)".
    if (*value.Text()) {
      description += " (";
      description += value.Text();
      description += ')';
    }
    // Written before the error object is made, so the line still appears if recording throws.
    if (DebugOutputEnabled()) WriteDebugLine(description);
    RecordErrorInfo(source.iid ? *source.iid : GUID_NULL, source.component, description);
  } catch (...) {
    // A refusal that cannot be described is still a refusal.
  }
  return hr;
}

}  // namespace stratix
