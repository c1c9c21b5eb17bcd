#pragma once

// The content's sample live event as the host tests serve it from the loopback event service.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace host_test {

// The event service's shared secret in the content's settings.
inline std::string EventSecretOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "rest.json");
  return nlohmann::json::parse(in).at("chinaEvent").at("sharedSecret").get<std::string>();
}

// The content's sample event record with its teaser, start and end at these Unix times.
inline nlohmann::json SampleEventAt(std::int64_t teaserStart, std::int64_t start, std::int64_t end) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
  nlohmann::json record = nlohmann::json::parse(in);
  record["TeaserStartDateTimestamp"] = teaserStart;
  record["StartDateTimestamp"] = start;
  record["EndDateTimestamp"] = end;
  return record;
}

}  // namespace host_test
