// UTF-8 <-> UTF-16 conversion for the platform's wide strings (OLECHAR).
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

namespace platform {
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);
// Length of a NUL-terminated wide string (0 for null).
std::size_t wide_length(const OLECHAR* text) noexcept;
}  // namespace platform
