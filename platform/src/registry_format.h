// The hive file format, version 1. A text file:
//
//   stratix-registry 1
//   key ""                          the hive's root, always first
//   value "" sz "default text"      values belong to the key above them
//   key "CLSID"                     keys in pre-order: a key's parent comes before it
//   key "CLSID\\{...}"
//   value "Count" dword 5
//   end
//
// Strings are quoted; '\\' and '"' are escaped with '\', every character outside printable
// ASCII is written as \uXXXX (UTF-16 code unit), so the file is plain ASCII.
#pragma once

#include "registry_tree.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::registry {

inline constexpr std::size_t kMaxHiveFileSize = 64u << 20;

std::string SerializeHive(const Key& root);
// The hive held by text; null when the text is not a well-formed hive file.
std::unique_ptr<Key> ParseHive(std::string_view text);

}  // namespace platform::registry
