// Element names: which names may be created, and the format's order, which is also how names
// are looked up. The order compares the shorter name first and names of equal length
// character by character after upper-casing; two names are the same element when their
// upper-case forms (their keys) are equal.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

namespace platform::storage {

inline constexpr std::size_t kMaxNameLength = 31;

// A name for a new element: 1 to 31 characters, none of / \ : !.
// Null: STG_E_INVALIDPOINTER; otherwise STG_E_INVALIDNAME.
HRESULT CheckNewElementName(const OLECHAR* name, std::u16string* out);
// A name to look up: 1 to 31 characters (a file may hold names this writer would refuse).
HRESULT CheckElementName(const OLECHAR* name, std::u16string* out);

// The upper-case form the order and lookups use.
std::u16string NameKey(std::u16string_view name);

// The key of a name of at most kMaxNameLength characters, made without allocating (lookups).
class NameKeyBuffer {
 public:
  explicit NameKeyBuffer(std::u16string_view name);
  std::u16string_view View() const { return {chars_, size_}; }

 private:
  char16_t chars_[kMaxNameLength];
  std::size_t size_;
};

// Strict weak order on keys: length first, then UTF-16 code units. Transparent, so that
// maps keyed by std::u16string are searched with views.
struct KeyOrder {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
};

}  // namespace platform::storage
