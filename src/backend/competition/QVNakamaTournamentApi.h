#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The game-server client's tournament calls answered as result codes instead of exceptions. Each
// call signs in first when needed; a failed sign-in answers its code with no data and makes no call.
// A failing call is reported and answered UnknownError, except the record list, where only a
// server refusal gives UnknownError and any other failure LeaderboardNotFound.
class QVNakamaTournamentApi {
 public:
  using Session = std::shared_ptr<QVNakamaSessionApi>;

  static platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentList>>> ListTournamentsAsync(
      Session session, std::int32_t categoryStart, std::int32_t categoryEnd, std::int32_t startTime,
      std::int32_t endTime, std::int32_t limit, std::string cursor);
  static platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentRecordList>>> ListTournamentRecordsAsync(
      Session session, std::string tournamentId, std::vector<std::string> ownerIds, std::int32_t limit,
      std::string cursor);
  static platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentRecordList>>>
  ListTournamentRecordsAroundOwnerAsync(Session session, std::string tournamentId, std::string ownerId,
                                        std::int32_t limit);
  // The written record as the server keeps it, with its new rank.
  static platform::Task<RpcResponseT<std::optional<platform::nakama::LeaderboardRecord>>> WriteTournamentRecordAsync(
      Session session, std::string tournamentId, std::int32_t score, std::int32_t subscore, std::string metadata);
};

}  // namespace ashvale
