// UTF-8 <-> UTF-16 conversion for the platform's wide strings (OLECHAR).
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

namespace platform {
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Length of a NUL-terminated wide string (0 for null).
std::size_t WideLength(const OLECHAR* text) noexcept;
}  // namespace platform
