#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

class IPersistencyService;

// When each downloaded picture (by web address) was last used, in Unix seconds (UTC). One table
// serves every image downloader of a preference store, so that one downloader storing it keeps the
// uses the others recorded. Stored as a JSON object of address -> ISO 8601 UTC date-time under the
// preference "crm_images_last_usages". Main thread only.
class ImageLastUsages {
 public:
  static constexpr const char* kPreferenceKey = "crm_images_last_usages";

  // The table of the store, loaded from it when no downloader holds it any more.
  static std::shared_ptr<ImageLastUsages> For(IPersistencyService& store);

  explicit ImageLastUsages(IPersistencyService& store);

  const std::map<std::string, double, std::less<>>& Entries() const { return m_lastUse; }
  void Stamp(std::string_view url, double unixSeconds) { m_lastUse[std::string(url)] = unixSeconds; }
  void Erase(std::string_view url);
  // Writes the whole table to the preference and has the store make it durable at once.
  void Persist();

  // "2026-12-27T04:50:56.25Z" (fraction to 100 ns, trailing zeros dropped); parsing also takes an
  // offset ("+02:00") in place of the "Z". None for a text that is not such a date-time.
  static std::string FormatUtc(double unixSeconds);
  static std::optional<double> ParseUtc(std::string_view text);

 private:
  void Load();

  IPersistencyService& m_store;
  std::map<std::string, double, std::less<>> m_lastUse;
};

}  // namespace ashvale
