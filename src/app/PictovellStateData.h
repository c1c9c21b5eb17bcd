#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale::Pictovell {

// A moderation state as the report service keeps it. The state texts are compared exactly: "clear"
// is none of them.
class StateData {
 public:
  std::optional<std::string> incidentTag;
  bool informed = false;  // JSON "isInformed"
  std::optional<std::string> reasonId;
  std::string state;

  StateData() = default;
  explicit StateData(std::string stateValue) : state(std::move(stateValue)) {}
  StateData(std::optional<std::string> tag, bool informedValue, std::optional<std::string> reason,
            std::string stateValue)
      : incidentTag(std::move(tag)), informed(informedValue), reasonId(std::move(reason)), state(std::move(stateValue)) {}

  bool IsClear() const { return state == "CLEAR"; }
  bool IsWarned() const { return state == "WARNED"; }
  bool IsBanned() const { return state == "BANNED"; }
  bool IsBannedPermanently() const { return state == "BANNED_PERMANENTLY"; }
  bool IsMuted() const { return state == "MUTED"; }
  bool IsMutedPermanently() const { return state == "MUTED_PERMANENTLY"; }
  bool IsInformed() const { return informed; }
};

// The player's state, with the end of a timed ban or mute (Unix seconds) when it has one.
class UserStateData : public StateData {
 public:
  std::optional<std::int64_t> expireTimestamp;

  UserStateData() = default;
  UserStateData(std::string stateValue, std::optional<std::int64_t> expire)
      : StateData(std::move(stateValue)), expireTimestamp(expire) {}
  UserStateData(std::optional<std::string> tag, bool informedValue, std::optional<std::string> reason,
                std::string stateValue, std::optional<std::int64_t> expire)
      : StateData(std::move(tag), informedValue, std::move(reason), std::move(stateValue)), expireTimestamp(expire) {}
};

// One den's state.
class GroupStateData : public StateData {
 public:
  std::string groupId;

  GroupStateData() = default;
  GroupStateData(std::string stateValue, std::string group)
      : StateData(std::move(stateValue)), groupId(std::move(group)) {}
  GroupStateData(std::optional<std::string> tag, bool informedValue, std::optional<std::string> reason,
                 std::string stateValue, std::string group)
      : StateData(std::move(tag), informedValue, std::move(reason), std::move(stateValue)), groupId(std::move(group)) {}
};

// A reason the player can pick: its id, the text shown by default, and what the player wrote.
struct ReportReason {
  std::string id;
  std::string text;
  std::string userText;
};

// Extra data sent with some calls: a JSON object, or none.
using PictovellPayload = std::optional<nlohmann::json>;

}  // namespace ashvale::Pictovell
