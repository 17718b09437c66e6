// The hive file format, version 2. A text file:
//
//   stratix-registry 2
//   generation 17                   one more with every write of the file
//   key ""                          the hive's root, always first
//   value "" sz "default text"      values belong to the key above them
//   key "CLSID"                     keys in pre-order: a key's parent comes before it
//   key "CLSID\\{...}"
//   value "Count" dword 5
//   end
//
// Strings are quoted; '\\' and '"' are escaped with '\', every character outside printable
// ASCII is written as \uXXXX (UTF-16 code unit), so the file is plain ASCII.
//
// The generation tells a process whether its cached copy is the file's content: a file
// replaced twice within one clock tick can keep device, inode, size and time. Version 1
// files (no generation line, generation 0) are read; files of a later version are refused.
#pragma once

#include "registry_tree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

inline constexpr std::size_t kMaxHiveFileSize = 64u << 20;

// Enough leading bytes of a file for HeaderGeneration.
inline constexpr std::size_t kHeaderSize = 64;

struct ParsedHive {
  std::unique_ptr<Key> root;
  std::uint64_t generation = 0;
};

std::string SerializeHive(const Key& root, std::uint64_t generation);
// The hive held by text; a null root when the text is not a well-formed hive file.
ParsedHive ParseHive(std::string_view text);
// The generation named by the first bytes of a hive file (at least kHeaderSize of them, or
// the whole file); nullopt when they do not start a well-formed file.
std::optional<std::uint64_t> HeaderGeneration(std::string_view head);

}  // namespace platform::registry
