#pragma once
// A small JSON writer for kvtool's --json results: objects, arrays,
// strings, numbers and booleans, written in order with the commas and the
// escapes in their place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the object being written.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Integer(int64_t value);
  // A number with `decimals` digits after the point.
  JsonWriter& Number(double value, int decimals);
  JsonWriter& Bool(bool value);

  // Key and value in one.
  template <typename Value>
  JsonWriter& Member(std::string_view name, const Value& value) {
    Key(name);
    return Put(value);
  }

  const std::string& Text() const { return text_; }

 private:
  JsonWriter& Put(std::string_view text) { return String(text); }
  JsonWriter& Put(const std::string& text) { return String(text); }
  JsonWriter& Put(const char* text) { return String(text); }
  JsonWriter& Put(bool value) { return Bool(value); }
  JsonWriter& Put(int value) { return Integer(value); }
  JsonWriter& Put(long value) { return Integer(value); }
  JsonWriter& Put(long long value) { return Integer(value); }
  // Before a value: the comma after the one before it in the same array.
  void Separate();

  std::string text_;
  // One entry per open object or array: whether it has a member yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

// text as a JSON string, quotes included.
std::string JsonString(std::string_view text);
