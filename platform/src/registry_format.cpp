/*
 * Turns a tree of registry keys into hive text and back. SerializeHive writes the header, then
 * WriteKey walks the tree depth first, and an end line closes the text. ParseHive goes line by
 * line, the Take helpers cutting what they have read off the front of the view, and builds a new
 * tree in which current_ marks the key that receives values. One malformed line makes the whole
 * result empty, so a caller gets a complete tree or none.
 */
#include "registry_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace platform::registry {
namespace {

constexpr std::string_view kHeaderVersion1 = "stratix-registry 1";
constexpr std::string_view kHeader = "stratix-registry 2";
constexpr std::string_view kGenerationWord = "generation ";
constexpr char kHex[] = "0123456789ABCDEF";

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
  out += '"';
}

// path is one buffer shared by the whole recursion: each child appends its name and the old length
// is restored afterwards, so siblings start from the parent's path.
void WriteKey(std::string& out, const Key& key, std::u16string& path) {
  out += "key ";
  AppendQuoted(out, path);
  out += '\n';
  // Values must come before the children, since the reader gives a value to the last key line it
  // saw.
  for (const auto& [name, value] : key.values) {
    out += "value ";
    AppendQuoted(out, name);
    if (value.type == REG_DWORD) {
      DWORD number = 0;
      // Data shorter than four bytes leaves the rest of number zero; longer data is cut.
      std::memcpy(&number, value.data.data(), std::min(value.data.size(), sizeof number));
      out += " dword " + std::to_string(number) + "\n";
    } else {
      out += " sz ";
      AppendQuoted(out, DataText(value.data));
      out += '\n';
    }
  }
  for (const auto& [name, child] : key.children) {
    const std::size_t length = path.size();
    if (!path.empty()) path += u'\\';
    path += name;
    WriteKey(out, *child, path);
    path.resize(length);
  }
}

// ---- reading ----------------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted string at the front of line. False when it is malformed.
bool TakeQuoted(std::string_view& line, std::u16string& out) {
  // line moves forward only on success, while out may hold part of the text after a failure.
  out.clear();
  if (line.empty() || line.front() != '"') return false;
  std::size_t i = 1;
  while (true) {
    if (i >= line.size()) return false;
    const char c = line[i++];
    if (c == '"') break;
    if (c < 0x20 || c >= 0x7F) return false;
    if (c != '\\') {
      out += char16_t(c);
      continue;
    }
    if (i >= line.size()) return false;
    const char e = line[i++];
    if (e == '"' || e == '\\') {
      out += char16_t(e);
    } else if (e == 'u' && i + 4 <= line.size()) {
      unsigned code = 0;
      for (int k = 0; k < 4; ++k) {
        const int d = HexDigit(line[i++]);
        if (d < 0) return false;
        // Example: the digits 00E9 build 0x0, 0x0, 0xE and then 0xE9.
        code = code << 4 | unsigned(d);
      }
      out += char16_t(code);
    } else {
      return false;
    }
  }
  line.remove_prefix(i);
  return true;
}

bool TakeWord(std::string_view& line, std::string_view word) {
  if (!line.starts_with(word)) return false;
  line.remove_prefix(word.size());
  return true;
}

bool NextLine(std::string_view& text, std::string_view& line) {
  // A last line without a newline does not count as a line, so a file cut off inside its end line
  // is refused.
  const auto end = text.find('\n');
  if (end == std::string_view::npos) return false;
  line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return true;
}

// The header: the version line and, from version 2 on, the generation line.
std::optional<std::uint64_t> TakeHeader(std::string_view& text) {
  std::string_view line;
  if (!NextLine(text, line)) return std::nullopt;
  if (line == kHeaderVersion1) return 0;
  if (line != kHeader || !NextLine(text, line) || !TakeWord(line, kGenerationWord))
    return std::nullopt;
  std::uint64_t generation = 0;
  if (line.empty() || line.front() == '+') return std::nullopt;
  // The number must fill the rest of the line and fit 64 bits: "17x" is refused.
  const auto result = std::from_chars(line.data(), line.data() + line.size(), generation);
  if (result.ec != std::errc() || result.ptr != line.data() + line.size()) return std::nullopt;
  return generation;
}

class HiveParser {
 public:
  ParsedHive Parse(std::string_view text) {
    if (text.size() > kMaxHiveFileSize) return {};
    const auto generation = TakeHeader(text);
    std::string_view line;
    if (!generation || !NextLine(text, line) || line != "key \"\"") return {};
    auto root = std::make_unique<Key>();
    current_ = root.get();
    while (NextLine(text, line)) {
      // Text after the end line also makes the file malformed.
      if (line == "end") return text.empty() ? ParsedHive{std::move(root), *generation} : ParsedHive{};
      if (!(TakeWord(line, "key ") ? ReadKey(*root, line) : TakeWord(line, "value ") && ReadValue(line)))
        return {};
    }
    return {};  // no end line: truncated
  }

 private:

  // A key's parent must already be there; a key may appear only once.
  bool ReadKey(Key& root, std::string_view line) {
    std::u16string pathText;
    if (!TakeQuoted(line, pathText) || !line.empty() || pathText.empty()) return false;
    auto path = SplitPath(pathText);
    if (!path || path->empty() || pathText.back() == u'\\') return false;
    const std::u16string name = path->back();
    path->pop_back();
    Key* parent = FindKey(root, *path);
    if (!parent || parent->children.count(name)) return false;
    auto child = std::make_unique<Key>();
    // The raw pointer stays valid after the move below, because only ownership passes to the map
    // and the Key stays where it is.
    current_ = child.get();
    parent->children.emplace(name, std::move(child));
    return true;
  }

  bool ReadValue(std::string_view line) {
    std::u16string name;
    if (!TakeQuoted(line, name) || name.size() > kMaxValueNameLength ||
        name.find(u'\0') != std::u16string::npos || current_->values.count(name))
      return false;
    Value value;
    if (TakeWord(line, " dword ")) {
      DWORD number = 0;
      // Ten digits are enough for the largest DWORD, 4294967295; from_chars refuses 4294967296 as
      // out of range.
      if (line.empty() || line.size() > 10 || line.front() == '+') return false;
      auto result = std::from_chars(line.data(), line.data() + line.size(), number);
      if (result.ec != std::errc() || result.ptr != line.data() + line.size()) return false;
      value.type = REG_DWORD;
      value.data.resize(sizeof number);
      // Stored in the machine's own byte order, the same way WriteKey copies it out.
      std::memcpy(value.data.data(), &number, sizeof number);
    } else if (TakeWord(line, " sz ")) {
      std::u16string text;
      if (!TakeQuoted(line, text) || !line.empty() || text.size() > kMaxTextLength ||
          text.find(u'\0') != std::u16string::npos)
        return false;
      value.type = REG_SZ;
      value.data = TextData(text);
    } else {
      return false;
    }
    current_->values.emplace(std::move(name), std::move(value));
    return true;
  }

  Key* current_ = nullptr;
};

}  // namespace

std::string SerializeHive(const Key& root, std::uint64_t generation) {
  std::string out(kHeader);
  out += '\n';
  out += kGenerationWord;
  out += std::to_string(generation);
  out += '\n';
  std::u16string path;
  WriteKey(out, root, path);
  out += "end\n";
  return out;
}

ParsedHive ParseHive(std::string_view text) { return HiveParser().Parse(text); }

// Reads only the header lines and never the keys. As SerializeHive writes them they take at most
// 19 + 11 + 20 + 1 = 51 bytes, which fits in kHeaderSize.
std::optional<std::uint64_t> HeaderGeneration(std::string_view head) { return TakeHeader(head); }

}  // namespace platform::registry
