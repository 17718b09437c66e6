#include "json_lines.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace vistaro::app {

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

int LineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

namespace {

// Iterates over the text for the parser and remembers the last character it handed out:
// where the parser is when it reports a value.
class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator() = default;
  TrackingIterator(const char* at, const char** seen) : at_(at), seen_(seen) {}
  reference operator*() const {
    *seen_ = at_;
    return *at_;
  }
  TrackingIterator& operator++() {
    ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++at_;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  const char** seen_ = nullptr;
};

// Line starts, for the line of any offset in logarithmic time.
class LineTable {
 public:
  explicit LineTable(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') starts_.push_back(i + 1);
  }
  int Line(std::size_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return int(it - starts_.begin());
  }
  // The line of the token that ends at or before offset: a number is reported after the
  // parser has looked at the character behind it, which may be a line break.
  int TokenLine(std::size_t offset) const {
    offset = std::min(offset, text_.empty() ? 0 : text_.size() - 1);
    while (offset > 0 && (text_[offset] == ' ' || text_[offset] == '\t' || text_[offset] == '\n' ||
                          text_[offset] == '\r'))
      --offset;
    return Line(offset);
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

class TreeBuilder {
 public:
  using json = nlohmann::json;

  TreeBuilder(std::string_view text, const char** seen, const LineTable& lines)
      : text_(text), seen_(seen), lines_(lines) {}

  bool null() { return Add(JsonValue{}); }
  bool boolean(bool value) {
    JsonValue v;
    v.type = JsonValue::Type::Boolean;
    v.boolean = value;
    return Add(std::move(v));
  }
  bool number_integer(json::number_integer_t value) {
    JsonValue v;
    v.type = JsonValue::Type::Integer;
    v.integer = value;
    v.number = double(value);
    return Add(std::move(v));
  }
  bool number_unsigned(json::number_unsigned_t value) {
    JsonValue v;
    if (value <= json::number_unsigned_t(INT64_MAX)) {
      v.type = JsonValue::Type::Integer;
      v.integer = std::int64_t(value);
    } else {
      v.type = JsonValue::Type::Float;
    }
    v.number = double(value);
    return Add(std::move(v));
  }
  bool number_float(json::number_float_t value, const json::string_t&) {
    JsonValue v;
    v.type = JsonValue::Type::Float;
    v.number = value;
    return Add(std::move(v));
  }
  bool string(json::string_t& value) {
    JsonValue v;
    v.type = JsonValue::Type::String;
    v.text = std::move(value);
    return Add(std::move(v));
  }
  bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) { return Open(JsonValue::Type::Object); }
  bool key(json::string_t& name) {
    // A set per open object: a linear search of the members would make an object of many
    // keys cost their square.
    if (!keys_.back().insert(name).second)
      return Fail("the member \"" + name + "\" is given twice");
    pendingKey_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonValue::Type::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (!error_) {
      // nlohmann's text: "[json.exception.parse_error.101] parse error at line L, column C:
      // what" — the part after the position is kept.
      std::string what = e.what();
      const std::size_t column = what.find("column ");
      const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
      if (colon != std::string::npos) what = what.substr(colon + 2);
      error_ = JsonError{lines_.TokenLine(position > 0 ? position - 1 : 0), what};
    }
    return false;
  }

  std::optional<JsonError> TakeError() { return std::move(error_); }
  JsonValue TakeRoot() { return std::move(root_); }

 private:
  std::size_t Here() const { return *seen_ ? std::size_t(*seen_ - text_.data()) : 0; }

  bool Fail(std::string message) {
    if (!error_) error_ = JsonError{lines_.TokenLine(Here()), std::move(message)};
    return false;
  }

  // Places a finished value in its parent (or as the root); returns where it went.
  JsonValue* Place(JsonValue&& value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    JsonValue& parent = *stack_.back();
    if (parent.type == JsonValue::Type::Array) {
      parent.items.push_back(std::move(value));
      return &parent.items.back();
    }
    parent.members.push_back(JsonMember{std::move(pendingKey_), std::move(value)});
    return &parent.members.back().value;
  }

  bool Add(JsonValue&& value) {
    value.line = lines_.TokenLine(Here());
    Place(std::move(value));
    return true;
  }

  bool Open(JsonValue::Type type) {
    if (int(stack_.size()) >= kMaxJsonDepth)
      return Fail("values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    JsonValue value;
    value.type = type;
    value.line = lines_.TokenLine(Here());
    stack_.push_back(Place(std::move(value)));
    keys_.emplace_back();
    return true;
  }

  bool Close() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }

  std::string_view text_;
  const char** seen_;
  const LineTable& lines_;
  JsonValue root_;
  // The open arrays and objects. A parent's vector grows only at its end, and only the
  // innermost open value grows, so the pointers to the open ones stay valid.
  std::vector<JsonValue*> stack_;
  std::vector<std::unordered_set<std::string>> keys_;  // the keys of each open value
  std::string pendingKey_;
  std::optional<JsonError> error_;
};

}  // namespace

std::optional<JsonError> ParseJson(std::string_view text, JsonValue* root) {
  const char* seen = nullptr;
  const LineTable lines(text);
  TreeBuilder builder(text, &seen, lines);
  const TrackingIterator first(text.data(), &seen), last(text.data() + text.size(), &seen);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(first, last, &builder);
  } catch (const std::exception& e) {
    return JsonError{lines.TokenLine(seen ? std::size_t(seen - text.data()) : 0), e.what()};
  }
  if (std::optional<JsonError> error = builder.TakeError()) return error;
  if (!ok) return JsonError{lines.TokenLine(text.size()), "the text is not JSON"};
  *root = builder.TakeRoot();
  return std::nullopt;
}

}  // namespace vistaro::app
