/*
 * Builds leaderboard records from two server record forms and converts their metadata between JSON
 * text and its typed form. Both FromNakama overloads read numbers through Parsed, so a bad number
 * becomes 0 and does not cost the record. The overload with optional texts first turns absent ones
 * into empty ones, which Parsed also reads as 0.
 */
#include "backend/competition/LeaderboardRecord.h"

#include <charconv>
#include <exception>

#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

template <class T>
T Parsed(const std::string& text) {
  T value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12" gives 12, while "12x", an empty text and a number too
  // large for T give 0.
  return error == std::errc() && at == end ? value : T{0};
}

std::string TextOf(const std::optional<std::string>& text) { return text ? *text : std::string(); }

}  // namespace

std::shared_ptr<LeaderboardRecord> LeaderboardRecord::FromNakama(const platform::nakama::LeaderboardRecord& record) {
  auto made = std::make_shared<LeaderboardRecord>();
  made->OwnerId = record.OwnerId;
  made->Username = record.Username;
  made->Metadata = record.Metadata;
  made->Rank = Parsed<std::int32_t>(record.Rank);
  made->Score = Parsed<std::int64_t>(record.Score);
  made->Subscore = Parsed<std::int64_t>(record.Subscore);
  return made;
}

std::shared_ptr<LeaderboardRecord> LeaderboardRecord::FromNakama(const QVNakamaCompetitionApi::ApiLeaderboardRecord& record) {
  auto made = std::make_shared<LeaderboardRecord>();
  made->OwnerId = TextOf(record.OwnerId);
  made->Username = TextOf(record.Username);
  made->Metadata = TextOf(record.Metadata);
  made->Rank = Parsed<std::int32_t>(TextOf(record.Rank));
  made->Score = Parsed<std::int64_t>(TextOf(record.Score));
  made->Subscore = Parsed<std::int64_t>(TextOf(record.Subscore));
  return made;
}

std::optional<LeaderboardRecord::Metadata_t> LeaderboardRecord::GetEventScoreMetadata() const {
  if (Metadata.empty()) return std::nullopt;
  try {
    return platform::ParseJson<nlohmann::json>(Metadata).get<Metadata_t>();
  } catch (const std::exception&) {
    QVNakamaCompetitionApi::LogError("Failed to deserialize EventScoreMetadata: '" + Metadata + "'");
    return std::nullopt;
  }
}

void LeaderboardRecord::SetEventScoreMetadata(const std::optional<Metadata_t>& metadata) {
  if (!metadata) {
    // Empty text is what GetEventScoreMetadata reads back as none.
    Metadata.clear();
    return;
  }
  OrderedJson json = *metadata;
  Metadata = platform::DumpJson(json);
}

}  // namespace ashvale
