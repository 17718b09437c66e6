// Key and value operations by path, for the platform's own users of the registry
// (ProgID lookup, the component category manager). Paths are '\'-separated.
#pragma once

#include "platform/registry.h"

#include <string>
#include <string_view>

namespace platform::registry {

// The REG_SZ value `name` ("" = default) of root\path.
LONG ReadText(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string& text);
// Creates root\path (and the keys above it) and sets its REG_SZ value `name`.
LONG WriteText(HKEY root, std::u16string_view path, std::u16string_view name,
                std::u16string_view text);
LONG CreateKey(HKEY root, std::u16string_view path);
// Deletes root\path with every key below it; a missing key is not an error.
LONG DeleteTree(HKEY root, std::u16string_view path);
// Deletes root\path when it has no sub-keys; a missing key is not an error.
LONG DeleteIfEmpty(HKEY root, std::u16string_view path);

}  // namespace platform::registry
