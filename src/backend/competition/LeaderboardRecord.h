#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/QVNakamaCompetitionApi.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// One entry of a competition leaderboard in the game's own form; the metadata is held as the JSON
// text of a record metadata. Boards share these objects, so a change of one shows on every board
// and list that holds it.
class LeaderboardRecord {
 public:
  using Metadata_t = QVNakamaCompetitionApi::LeaderboardRecordMetadata;

  std::string OwnerId;
  std::int32_t Rank = 0;  // 1 first; 0 unknown
  std::int64_t Score = 0;
  std::int64_t Subscore = 0;
  std::string Username;
  std::string Metadata;

  // The ids and texts copied; rank, score and subscore read from their decimal texts (0 for a text
  // that does not read).
  static std::shared_ptr<LeaderboardRecord> FromNakama(const platform::nakama::LeaderboardRecord& record);
  static std::shared_ptr<LeaderboardRecord> FromNakama(const QVNakamaCompetitionApi::ApiLeaderboardRecord& record);

  // The metadata read; none when empty, and none with an error line when it does not read.
  std::optional<Metadata_t> GetEventScoreMetadata() const;
  // The metadata's JSON text, or empty for none.
  void SetEventScoreMetadata(const std::optional<Metadata_t>& metadata);
};

}  // namespace ashvale
