// The in-memory form of a registry hive: a tree of keys with named values. Key and value
// names compare without regard to case; each keeps the case it was created with.
#pragma once

#include "platform/registry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr std::size_t kMaxDepth = 512;
inline constexpr std::size_t kMaxTextLength = 1 << 20;  // characters of a REG_SZ value

// Upper-case form used for comparisons (ASCII and Latin-1 letters).
char16_t FoldCase(char16_t c);

struct NameLess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // REG_SZ: UTF-16 including the NUL; REG_DWORD: 4 bytes
};

struct Key {
  std::map<std::u16string, Value, NameLess> values;  // "" is the default value
  std::map<std::u16string, std::unique_ptr<Key>, NameLess> children;
};

using Path = std::vector<std::u16string>;

bool IsValidKeyName(std::u16string_view name);
// "a\b\c" -> {a, b, c}; "" -> {}. A single trailing '\' is ignored. Empty or invalid
// components give nullopt.
std::optional<Path> SplitPath(std::u16string_view text);
std::u16string JoinPath(const Path& path);

Key* FindKey(Key& root, const Path& path);

// REG_SZ data for text: UTF-16 bytes with the terminating NUL.
std::vector<BYTE> TextData(std::u16string_view text);
// The text of REG_SZ data, without the NUL.
std::u16string DataText(const std::vector<BYTE>& data);

}  // namespace platform::registry
