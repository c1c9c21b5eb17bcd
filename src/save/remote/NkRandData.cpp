/*
 * Fills process-wide tables with generated test fields and hands out copies of the entries by key.
 * Populate defines each field, gives it a text with its hash, then records its key. One
 * non-recursive mutex guards the tables, so a method must not hold it while calling DefineField or
 * SetField. The first entry for a key wins: a later emplace changes nothing until Clear.
 */
#include "save/remote/NkRandData.h"

#include <cstdio>
#include <random>

#include "save/remote/NkMd5.h"

namespace ashvale {
namespace {

std::string GuidText(std::mt19937_64& generator) {
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (unsigned char& value : b) value = static_cast<unsigned char>(byte(generator));
  // Sets the version and variant bits of a version 4 GUID: 0xa7 becomes 0x47 in b[6], and 0xff
  // becomes 0xbf in b[8].
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

bool Kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '8');
}

}  // namespace

NkRandData::Tables& NkRandData::Shared() {
  static Tables tables;
  return tables;
}

bool NkRandData::DefineField(const std::string& category, const std::string& key) {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  return t.categoryToKey.emplace(key, category).second;
}

bool NkRandData::SetField(const std::string& key, const std::string& data) {
  // Hashed before locking, so other threads do not wait for the MD5 of a long text.
  const std::string hash = NkMd5(data);
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  if (!t.fieldToData.emplace(key, data).second) return false;
  return t.fieldToHash.emplace(key, hash).second;
}

std::string NkRandData::MakeTestString(std::size_t len) {
  std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<unsigned> byte(0, 255);
  const std::string guid = GuidText(generator);
  std::string out(len, '\0');
  std::size_t index = 0;
  for (std::size_t i = 0; i < len; ++i) {
    // Steps for every output character, whether or not the GUID supplies it. The step comes before
    // the use, so out[0] can take guid[1], out[34] guid[35], and out[35] wraps to guid[0].
    index = index == guid.size() - 1 ? 0 : index + 1;
    const auto c = static_cast<unsigned char>(byte(generator));
    out[i] = Kept(c) ? static_cast<char>(c) : guid[index];
  }
  return out;
}

void NkRandData::Populate() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const std::string key = "Test_Field_" + std::to_string(i);
    DefineField("PersistentField", key);
    SetField(key, MakeTestString(2000));
    Tables& t = Shared();
    // Locked only here because the two calls above take the same mutex themselves.
    std::lock_guard lock(t.mutex);
    t.keys[i] = key;
  }
}

void NkRandData::ScrambleFieldData(int randomCnt) {
  for (int n = 0; n < randomCnt; ++n) {
    const std::size_t defined = DefinedCount();
    if (defined < 2) return;  // no index below defined - 1 to pick
    std::mt19937_64 generator{std::random_device{}()};
    const std::size_t index = std::uniform_int_distribution<std::size_t>(0, defined - 2)(generator);
    // Fields can also be defined through DefineField directly, so the count may exceed the key
    // array.
    if (index >= kKeyCount) continue;
    std::string key;
    {
      Tables& t = Shared();
      std::lock_guard lock(t.mutex);
      key = t.keys[index];
    }
    // The lock ended with the block above, as SetField takes it again. A slot that Populate has
    // not filled is empty and is skipped.
    if (!key.empty()) SetField(key, MakeTestString(2000));
  }
}

std::optional<std::string> NkRandData::Category(const std::string& key) {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  const auto it = t.categoryToKey.find(key);
  return it == t.categoryToKey.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> NkRandData::Data(const std::string& key) {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  const auto it = t.fieldToData.find(key);
  return it == t.fieldToData.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> NkRandData::Hash(const std::string& key) {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  const auto it = t.fieldToHash.find(key);
  return it == t.fieldToHash.end() ? std::nullopt : std::optional(it->second);
}

std::size_t NkRandData::DefinedCount() {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  return t.categoryToKey.size();
}

void NkRandData::Clear() {
  Tables& t = Shared();
  std::lock_guard lock(t.mutex);
  t.categoryToKey.clear();
  t.fieldToData.clear();
  t.fieldToHash.clear();
  t.keys = {};
}

// Hands out the array itself without the lock, so it must not be used while another thread runs
// Populate or Clear.
std::array<std::string, NkRandData::kKeyCount>& NkRandData::Keys() {
  return Shared().keys;
}

}  // namespace ashvale
