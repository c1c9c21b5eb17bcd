/*
 * Turns the metadata of a cloud save into one JSON object and back. ToJson takes the generation id
 * and the file hashes from its caller and not from the object's own members, while FromJson puts
 * them into those optional members. Dates travel as local time with an offset: ToJson adds the
 * offset before formatting and ParseIsoDate subtracts it after parsing, so the struct holds UTC
 * seconds on both ends. JSON errors come out as an empty string from ToJson and as nullopt from
 * FromJson, not as exceptions.
 */
#include "backend/cloud/QVSaveMetaData.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>

#include "backend/cloud/QVCloudSaveLogging.h"
#include "core/JsonInteger.h"
#include "core/TextFormat.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;

// "YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM)" into UTC seconds and the offset; false otherwise.
bool ParseIsoDate(const std::string& text, std::int64_t& utcSeconds, std::int64_t& offsetSeconds) {
  std::tm parts{};
  int consumed = 0;
  // %n stores the number of characters read but is not counted in the result, so 6 means that each
  // date and time field matched.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6)
    return false;
  std::size_t at = static_cast<std::size_t>(consumed);
  if (at < text.size() && text[at] == '.') {
    // The fraction is skipped, not rounded: 12:00:05.987 counts as second 5.
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  std::int64_t offset = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int hours = 0;
    int minutes = 0;
    if (std::sscanf(text.c_str() + at + 1, "%2d:%2d", &hours, &minutes) != 2) return false;
    // The sign covers the minutes too: "-05:30" gives -(18000 + 1800) = -19800.
    offset = (hours * 3600 + minutes * 60) * (text[at] == '-' ? -1 : 1);
  } else if (at < text.size() && text[at] != 'Z') {
    return false;
  }
  // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // timegm reads the fields as UTC whatever the device's zone is; 12:00:00+02:00 then loses 7200
  // seconds and becomes 10:00:00 UTC.
  const std::time_t local = timegm(&parts);
  utcSeconds = static_cast<std::int64_t>(local) - offset;
  offsetSeconds = offset;
  return true;
}

}  // namespace

std::string QVSaveMetaData::ToJson(const std::string& generationId,
                                   const std::map<std::string, std::string>& fileHashes) const {
  try {
    const std::int64_t local = dateUnixSeconds + utcOffsetSeconds;
    const std::time_t seconds = static_cast<std::time_t>(local);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char date[32];
    std::strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &parts);
    // The sign is printed apart, so hours and minutes come from the magnitude: -19800 gives '-', 5
    // and 30.
    const std::int64_t offset = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    char zone[8];
    std::snprintf(zone, sizeof(zone), "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', static_cast<int>(offset / 3600),
                  static_cast<int>(offset % 3600 / 60));
    nlohmann::json json = {{"date", std::string(date) + zone},
                           {"stars", stars},
                           {"dragonPower", dragonPower},
                           {"moodPoints", moodPoints},
                           {"appVersion", appVersion}};
    if (friendTag) json["friendTag"] = *friendTag;
    if (nakamaId) json["nakamaId"] = *nakamaId;
    json["generation"] = generationId;
    json["files"] = fileHashes;
    // dump throws on text that is not valid UTF-8, one reason for the try.
    return json.dump();
  } catch (const std::exception& error) {
    L::LogError(TextFormat::Format("The save metadata could not be written: {0}", error.what()));
    return {};
  }
}

std::optional<QVSaveMetaData> QVSaveMetaData::FromJson(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which is no object either, so one
  // test rejects both.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  QVSaveMetaData metadata;
  try {
    if (const auto date = json.find("date"); date != json.end() && !date->is_null()) {
      if (!date->is_string() ||
          !ParseIsoDate(date->get<std::string>(), metadata.dateUnixSeconds, metadata.utcOffsetSeconds))
        return std::nullopt;
    }
    const auto number = [&json](const char* key, int& into) {
      if (const auto found = json.find(key); found != json.end() && !found->is_null())
        into = ReadJsonInteger<int>(*found, key);
    };
    number("stars", metadata.stars);
    number("dragonPower", metadata.dragonPower);
    number("moodPoints", metadata.moodPoints);
    if (const auto version = json.find("appVersion"); version != json.end() && !version->is_null())
      metadata.appVersion = version->get<std::string>();
    if (const auto tag = json.find("friendTag"); tag != json.end() && !tag->is_null())
      metadata.friendTag = tag->get<std::string>();
    if (const auto id = json.find("nakamaId"); id != json.end() && !id->is_null())
      metadata.nakamaId = id->get<std::string>();
    if (const auto generation = json.find("generation"); generation != json.end() && !generation->is_null())
      metadata.generation = generation->get<std::string>();
    if (const auto files = json.find("files"); files != json.end() && !files->is_null())
      metadata.files = files->get<std::map<std::string, std::string>>();
  } catch (const std::exception&) {
    // One field of the wrong kind also drops the fields already read; callers get no half-filled
    // record.
    return std::nullopt;
  }
  return metadata;
}

std::string QVSaveMetaData::ToString() const {
  return TextFormat::Format("[QVSaveMetaData: date={0}, stars={1}, dragonPower={2}, mood={3}, appVersion={4}]",
                            dateUnixSeconds, stars, dragonPower, moodPoints, appVersion);
}

}  // namespace ashvale
