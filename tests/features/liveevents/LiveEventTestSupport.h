/*
 * Reads live event fixtures and content files, parses fixtures into records, loads the English
 * terms and turns epoch seconds into dates. The build must define ASHVALE_FIXTURES_DIR and
 * ASHVALE_CONTENT_DIR for the paths.
 */
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/DateTimeUtils.h"
#include "core/QVDate.h"
#include "core/TermTable.h"
#include "features/liveevents/QVLiveEventResponse.h"

namespace ashvale::liveevents_test {

// A file that cannot be opened gives an empty string, so the failure shows up later, in whatever
// parses the text.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string FixtureText(const std::string& name) {
  return ReadFile(std::string(ASHVALE_FIXTURES_DIR) + "/LiveEvents/" + name);
}

inline std::shared_ptr<QVLiveEventResponse> Fixture(const std::string& name) {
  return std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::Parse(FixtureText(name)));
}

// The content's term table in English, so formatted texts read as the player sees them.
inline void LoadContentTerms() {
  TermTable::LoadFromJson(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"), "content");
  TermTable::SetLanguage("en");
}

inline UtcDateTime At(std::int64_t unixSeconds) {
  return QVDate::FromUnixTime(unixSeconds);
}

}  // namespace ashvale::liveevents_test
