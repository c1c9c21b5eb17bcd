/*
 * Turns asset map text into a shared, read-only map, answers name lookups on it and writes it back
 * as text. Parse checks the document from the top down and stops at the first fault, so a result
 * carries either a complete map or an error text, never a half-read map. The two private readers
 * fill one bundle member each and report failure through a message that Parse prefixes with the
 * bundle's position. Bundles are held by shared pointers to const, so a lookup result stays valid
 * after the map itself is gone.
 */
#include "assets/AssetMapObject.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "assets/AssetBundleNames.h"
#include "core/JsonInteger.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using nlohmann::json;

// A missing key leaves out at its default and counts as success. The value is tested at 64 bits
// first, then at the width of T, to tell two faults apart: for a 32-bit member, -1 is reported as
// not a non-negative integer, while 4294967296 passes the first test and is reported as out of
// range.
template <class T>
bool ReadUnsigned(const json& object, const char* key, T& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer() || !JsonIntegerOf<std::uint64_t>(*it)) {
    error = std::string("\"") + key + "\" is not a non-negative integer";
    return false;
  }
  const std::optional<T> value = JsonIntegerOf<T>(*it);
  if (!value) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = *value;
  return true;
}

// Appends to out as it goes, so on failure out may already hold the strings before the bad one;
// Parse then drops the whole bundle.
bool ReadNames(const json& object, const char* key, std::vector<std::string>& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_array()) {
    error = std::string("\"") + key + "\" is not an array";
    return false;
  }
  for (const auto& item : *it) {
    if (!item.is_string()) {
      error = std::string("\"") + key + "\" holds a value that is not a string";
      return false;
    }
    out.push_back(item.get<std::string>());
  }
  return true;
}

}  // namespace

AssetMapBundleRef AssetMapObject::TryGetBundleInfo(std::string_view bundleName) const {
  for (const auto& bundle : bundles) {
    if (bundle && bundle->name == bundleName) return bundle;
  }
  return nullptr;
}

std::map<std::string, AssetMapBundleRef, std::less<>> AssetMapObject::CreateAssetLookupTable() const {
  std::map<std::string, AssetMapBundleRef, std::less<>> table;
  for (const auto& bundle : bundles) {
    for (const auto& asset : bundle->assets) table.emplace(asset, bundle);  // the first bundle wins
  }
  return table;
}

AssetMapParse AssetMapObject::Parse(std::string_view text) {
  AssetMapParse result;
  // With exceptions off, malformed text yields a discarded value, which has to be tested before
  // anything else is read from it.
  json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    result.error = "not JSON";
    return result;
  }
  if (!document.is_object()) {
    result.error = "not a JSON object";
    return result;
  }
  // Every member is optional: the text {} gives a map with version 0 and no bundles.
  auto map = std::make_shared<AssetMapObject>();
  if (const auto it = document.find("version"); it != document.end()) {
    if (!it->is_number_integer()) {
      result.error = "\"version\" is not an integer";
      return result;
    }
    const std::optional<std::int64_t> version = JsonIntegerOf<std::int64_t>(*it);
    if (!version) {
      result.error = "\"version\" is out of range";
      return result;
    }
    map->version = *version;
  }
  if (const auto it = document.find("bundles"); it != document.end()) {
    if (!it->is_array()) {
      result.error = "\"bundles\" is not an array";
      return result;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& item = (*it)[i];
      // The index counts from zero, so a fault in the first entry reads "bundle 0: ...".
      const std::string where = "bundle " + std::to_string(i) + ": ";
      if (!item.is_object()) {
        result.error = where + "not an object";
        return result;
      }
      auto bundle = std::make_shared<AssetMapBundle>();
      if (const auto name = item.find("name"); name != item.end()) {
        if (!name->is_string()) {
          result.error = where + "\"name\" is not a string";
          return result;
        }
        bundle->name = name->get<std::string>();
      }
      std::string error;
      // The || chain stops at the first failing member, so error holds the message of that member
      // alone.
      if (!ReadUnsigned(item, "version", bundle->version, error) || !ReadUnsigned(item, "crc", bundle->crc, error) ||
          !ReadUnsigned(item, "bytes", bundle->bytes, error) || !ReadNames(item, "assets", bundle->assets, error) ||
          !ReadNames(item, "deps", bundle->deps, error)) {
        result.error = where + error;
        return result;
      }
      // A missing name is checked too, as the empty string. The message quotes at most 64 bytes of
      // a name, so a huge one can't bloat the error.
      if (!IsSafeBundleName(bundle->name)) {
        result.error = where + "unsafe bundle name \"" + bundle->name.substr(0, 64) + "\"";
        return result;
      }
      for (const auto& dep : bundle->deps) {
        if (!IsSafeBundleName(dep)) {
          result.error = where + "unsafe dependency name \"" + dep.substr(0, 64) + "\"";
          return result;
        }
      }
      map->bundles.push_back(std::move(bundle));
    }
  }
  result.map = std::move(map);
  return result;
}

std::string AssetMapObject::ToJson() const {
  json document;
  document["version"] = version;
  // Set before the loop so that a map without bundles still writes an empty array instead of
  // leaving the member out.
  document["bundles"] = json::array();
  for (const auto& bundle : bundles) {
    document["bundles"].push_back({{"name", bundle->name},
                                   {"version", bundle->version},
                                   {"crc", bundle->crc},
                                   {"bytes", bundle->bytes},
                                   {"assets", bundle->assets},
                                   {"deps", bundle->deps}});
  }
  return platform::DumpJson(document, 2) + "\n";
}

}  // namespace ashvale
