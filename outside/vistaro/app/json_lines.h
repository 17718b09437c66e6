// JSON text parsed into a tree whose every value knows the line it stands on, so that a
// reader can say where a value it refuses is. The syntax is checked by nlohmann-json's
// parser (driven through its SAX interface); objects keep their members in file order
// and refuse a key given twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistaro::app {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Boolean, Integer, Float, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  // Integer: the value; numbers beyond 64 bits are read as Float.
  std::int64_t integer = 0;
  double number = 0;  // Integer and Float
  std::string text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in file order
  int line = 0;  // 1-based

  bool IsNumber() const { return type == Type::Integer || type == Type::Float; }
  // The member's value; null when the object has none of that name.
  const JsonValue* Find(std::string_view key) const;
};

// A member of an object. Its own type rather than a pair: a pair of an incomplete
// JsonValue cannot be instantiated inside JsonValue.
struct JsonMember {
  std::string name;
  JsonValue value;
};

struct JsonError {
  int line = 0;
  std::string message;
};

// Nesting deeper than this is refused.
inline constexpr int kMaxJsonDepth = 64;

// Parses the whole text (one value, nothing after it but white space). On failure
// *root is left as it was.
std::optional<JsonError> ParseJson(std::string_view text, JsonValue* root);

// The line (1-based) of the character at offset in text.
int LineOf(std::string_view text, std::size_t offset);

}  // namespace vistaro::app
