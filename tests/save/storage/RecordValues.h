#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace facade_test {

// The value of a record in one generation of a test's writes: `size` characters of Base64-like
// text (the form cloud save sends), different for every key and generation, so that a stored value
// tells which write it came from and whether it is whole.
inline std::string RecordValue(const std::string& key, int generation, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::uint64_t state = 1469598103934665603ull;
  for (const char c : key) state = (state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  state ^= static_cast<std::uint64_t>(generation) * 0x9E3779B97F4A7C15ull;
  std::string value = "g" + std::to_string(generation) + ":";
  value.reserve(size);
  while (value.size() < size) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    value += kAlphabet[state & 63];
  }
  return value;
}

inline std::string RecordKey(int index) {
  return "SaveFile_" + std::to_string(index);
}

inline std::map<std::string, std::string> RecordSet(int count, int generation, std::size_t size) {
  std::map<std::string, std::string> set;
  for (int i = 0; i < count; ++i) set.emplace(RecordKey(i), RecordValue(RecordKey(i), generation, size));
  return set;
}

}  // namespace facade_test
