// Failures that say why. An operation that refuses its caller's input returns through
// Refuse, which
//   - makes an error object the calling thread's (SetErrorInfo; the caller takes it with
//     GetErrorInfo): source "zephraStratix.<component>" (a class's version-independent
//     ProgID), description "<component>.<operation>: <problem> (<value>)", GUID the IID of
//     the operation's interface;
//   - writes the description as one line to stderr when the environment variable
//     STRATIX_DEBUG is set to anything but "" or "0" (read once, at the first refusal).
// Refuse returns hr unchanged and never fails. Only refusals call it: a success leaves the
// thread's error object as it was, so a caller reads it only right after a failed call.
#pragma once

#include "platform/variant.h"

#include <initializer_list>

namespace stratix {

// The offending value as the text shows it: "nan", "-3", "1, inf, 0" (several numbers),
// "{CLSID}", "VT_BSTR \"abc\"".
// Formatted into a fixed buffer, so building one allocates nothing.
class RefusedValue {
 public:
  RefusedValue() = default;
  RefusedValue(double value);
  RefusedValue(LONG value);
  RefusedValue(std::initializer_list<double> values);
  RefusedValue(const GUID& value);
  RefusedValue(const VARIANT& value);

  const char* Text() const { return text_; }

 private:
  char text_[64] = {};
};

// Whose operations refuse: a class of the object map or another part of the module
// ("Camera", "Keyframe", "ObjectMap"), and the interface they belong to (null: none).
struct RefusalSource {
  const char* component;
  const IID* iid;
};

// Reports that source's operation refused its input because of problem, and returns hr:
//   if (!std::isfinite(degrees))
//     return Refuse(E_INVALIDARG, kCameraCalls, "SetAzimuth", "azimuth is not finite", degrees);
HRESULT Refuse(HRESULT hr, const RefusalSource& source, const char* operation,
               const char* problem, const RefusedValue& value = {}) noexcept;

// STRATIX_DEBUG as Refuse reads it.
bool DebugOutputEnabled() noexcept;

}  // namespace stratix
