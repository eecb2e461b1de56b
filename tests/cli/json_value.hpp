/*
 * Turns a JSON text into a tree of JsonValue nodes by recursive descent. Parse makes a reader for
 * one call, and its helpers move one shared cursor forward and never back. Value picks the branch
 * from the next character and calls itself for elements and members, filling each child in place.
 * A fault anywhere returns false up the whole chain, so a half-filled tree never leaves Parse.
 */
#pragma once
// A small strict JSON reader for the tests: kvtool's JSON output is parsed
// whole (any syntax fault fails the parse), and the tests look into the
// values it holds.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Only the field that belongs to type is filled; the others keep their defaults, so the text of a
// number reads as an empty string.
struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member, or a null value when there is none.
  const JsonValue& operator[](const std::string& name) const {
    // A shared static, so the returned reference stays valid and lookups chain: a missing "a" in
    // v["a"]["b"] gives null twice instead of failing.
    static const JsonValue kNone;
    const auto found = members.find(name);
    return found == members.end() ? kNone : found->second;
  }
  const JsonValue& operator[](size_t index) const {
    static const JsonValue kNone;
    return index < items.size() ? items[index] : kNone;
  }
};

class JsonReader {
 public:
  // The value the whole text holds; none when it is not JSON.
  static std::optional<JsonValue> Parse(std::string_view text) {
    JsonReader reader(text);
    JsonValue value;
    if (!reader.Value(value)) return std::nullopt;
    reader.Blanks();
    // Blanks may follow the value, but nothing else: "{} x" is refused here.
    if (reader.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }
  // Skips blanks even when the character then does not match, so a failed Take may still have
  // moved the cursor.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Does not look at what follows the word: "truex" passes here and fails in the caller, which
  // finds the x.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Appends to out, so callers pass an empty string.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast keeps bytes from 0x80 up, negative in a signed char, from counting as control
      // characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          const std::string hex(text_.substr(at_, 4));
          // strtol alone would also take signs, blanks and a 0x prefix.
          if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
          at_ += 4;
          // The tests' texts stay within one byte.
          out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16) & 0xFF);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool Number(JsonValue& value) {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    if (at_ == digits) return false;
    // "0" and "0.5" pass, "01" does not.
    if (text_[digits] == '0' && at_ - digits > 1) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      const size_t fraction = ++at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      if (at_ == fraction) return false;
    }
    value.type = JsonValue::Type::Number;
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    value.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    return true;
  }

  bool Value(JsonValue& value) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      value.type = JsonValue::Type::Object;
      // The empty object is settled before the loop, so after a comma another name must come and
      // {"a":1,} fails.
      if (Take('}')) return true;
      do {
        std::string name;
        Blanks();
        if (!String(name) || !Take(':')) return false;
        // Must come before members[name], which creates the entry.
        if (value.members.count(name) != 0) return false;
        if (!Value(value.members[name])) return false;
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      ++at_;
      value.type = JsonValue::Type::Array;
      if (Take(']')) return true;
      do {
        value.items.emplace_back();
        if (!Value(value.items.back())) return false;
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      value.type = JsonValue::Type::String;
      return String(value.text);
    }
    if (Word("true") || Word("false")) {
      value.type = JsonValue::Type::Bool;
      // The cursor is already past the word, so two back is the u of "true" or the s of "false".
      value.boolean = text_[at_ - 2] == 'u';
      return true;
    }
    // The type is still Null from the fresh value.
    if (Word("null")) return true;
    return Number(value);
  }

  std::string_view text_;
  size_t at_ = 0;
};
