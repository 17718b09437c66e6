/*
 * Holds the name rules, path handling and text conversion behind the key tree. Path text is split
 * into checked names, and FindKey follows those names down the child maps, whose order ignores
 * case through FoldCase. String data goes through a pair of helpers that add and strip a single
 * terminating NUL.
 */
#include "registry_tree.h"

#include <algorithm>
#include <cstring>

namespace platform::registry {

char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
  // 0xF7 is the division sign, and 0xFF stays as it is because its capital lies outside Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);  // Latin-1 letters
  return c;
}

bool NameLess::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

bool IsValidKeyName(std::u16string_view name) {
  // The explicit length 2 keeps the NUL in the search set; without it the literal would end there.
  return !name.empty() && name.size() <= kMaxKeyNameLength &&
         name.find_first_of(std::u16string_view(u"\\\0", 2)) == std::u16string_view::npos;
}

std::optional<Path> SplitPath(std::u16string_view text) {
  Path path;
  if (text.empty()) return path;
  // A lone "\" becomes empty here and the loop then rejects its empty name, while text that was
  // empty from the start means the root.
  if (text.back() == u'\\') text.remove_suffix(1);
  while (true) {
    const auto end = text.find(u'\\');
    const std::u16string_view name = text.substr(0, end);
    if (!IsValidKeyName(name)) return std::nullopt;
    path.emplace_back(name);
    if (path.size() > kMaxDepth) return std::nullopt;
    if (end == std::u16string_view::npos) return path;
    text.remove_prefix(end + 1);
  }
}

std::u16string JoinPath(const Path& path) {
  std::u16string text;
  for (const auto& name : path) {
    if (!text.empty()) text += u'\\';
    text += name;
  }
  return text;
}

Key* FindKey(Key& root, const Path& path) {
  Key* key = &root;
  for (const auto& name : path) {
    auto it = key->children.find(name);
    if (it == key->children.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

std::vector<BYTE> TextData(std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;
}

std::u16string DataText(const std::vector<BYTE>& data) {
  // The division drops an odd last byte: 5 bytes give 2 characters.
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

}  // namespace platform::registry
