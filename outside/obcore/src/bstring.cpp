// BString: an owned BSTR.
#include "platform/text.h"
#include "obcore/obcore.h"

#include <memory>
#include <utility>

// Holds one BSTR per object and frees it once: copies allocate a string of their own, while a move
// or Detach takes the pointer and leaves null behind. Each assignment obtains the new value before
// it frees the old one, so text that points into the string already held can still be assigned.
BString::BString(const OLECHAR* text) : b_(text ? SysAllocString(text) : nullptr) {}

BString::BString(UINT resourceId, HMODULE resources) {
  String text;
  text.LoadStringW(resourceId, resources);
  b_ = text.MakeBSTR();
}

BString::BString(const BString& other)
    : b_(other.b_ ? SysAllocStringLen(other.b_, SysStringLen(other.b_)) : nullptr) {}

BString::BString(BString&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}

BString::~BString() { SysFreeString(b_); }

BString& BString::operator=(const BString& other) {
  if (this != std::addressof(other)) {
    BSTR copy = other.b_ ? SysAllocStringLen(other.b_, SysStringLen(other.b_)) : nullptr;
    SysFreeString(std::exchange(b_, copy));
  }
  return *this;
}

BString& BString::operator=(BString&& other) noexcept {
  if (this != std::addressof(other)) SysFreeString(std::exchange(b_, std::exchange(other.b_, nullptr)));
  return *this;
}

BString& BString::operator=(const String& text) {
  SysFreeString(std::exchange(b_, text.MakeBSTR()));
  return *this;
}

BString& BString::operator=(const OLECHAR* text) {
  SysFreeString(std::exchange(b_, text ? SysAllocString(text) : nullptr));
  return *this;
}

// Frees the held string before handing out the slot, or a callee's write would leak it. The move
// assignment compares through std::addressof because a plain &other would land here and empty the
// source.
BSTR* BString::operator&() {
  SysFreeString(std::exchange(b_, nullptr));
  return &b_;
}

BSTR BString::Detach() { return std::exchange(b_, nullptr); }

std::string BString::utf8() const {
  return platform::Utf16ToUtf8(std::u16string_view(b_ ? b_ : u"", SysStringLen(b_)));
}
