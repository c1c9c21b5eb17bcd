#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ashvale {

// Test records for exercising the store: 500 fields "Test_Field_<i>" of 2000 random characters,
// each with the MD5 of its data. The three maps are safe from any thread; the key array is not.
class NkRandData {
 public:
  static constexpr std::size_t kKeyCount = 500;

  static void Populate();
  // Adds key -> category when the key is new; whether it was added.
  static bool DefineField(const std::string& category, const std::string& key);
  // Adds key -> data and key -> MD5 of data when the key is new; true when both were added. An
  // existing key keeps its data and hash.
  static bool SetField(const std::string& key, const std::string& data);
  // `len` characters from "a"-"z", "A"-"Z", "0"-"8" and, in place of every other random byte,
  // the character of a fresh GUID's text at that position.
  static std::string MakeTestString(std::size_t len);
  // `randomCnt` times offers a random defined field a new text (which SetField keeps out).
  static void ScrambleFieldData(int randomCnt);

  static std::optional<std::string> Category(const std::string& key);
  static std::optional<std::string> Data(const std::string& key);
  static std::optional<std::string> Hash(const std::string& key);
  static std::size_t DefinedCount();
  static std::array<std::string, kKeyCount>& Keys();
  // Forgets every field and key, as at a process's start.
  static void Clear();

 private:
  struct Tables {
    std::mutex mutex;
    std::map<std::string, std::string> categoryToKey;
    std::map<std::string, std::string> fieldToData;
    std::map<std::string, std::string> fieldToHash;
    std::array<std::string, kKeyCount> keys;
  };
  static Tables& Shared();
};

}  // namespace ashvale
