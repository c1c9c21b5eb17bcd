#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/QuorEvent.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The player's moderation state as the report service last gave it.
struct PictovellUserState {
  enum class Kind { None, Warning, Ban };
  Kind State = Kind::None;
  // When a ban ends (Unix seconds); none for a ban without end.
  std::optional<std::int64_t> BanExpiry;
  // The player has seen the warning.
  bool Informed = false;
};

// The moderation gate of the friend features: whether the player is banned or is to be warned.
// Nothing fills the state in this build but the report service's answer (tests set it); with
// reports off there is no state and nobody is banned or warned.
class PictovellReportManager {
 public:
  static PictovellReportManager& Instance();

  // The refreshed state; none when reports are disabled or no state is known.
  std::shared_ptr<PictovellUserState> GetUserState() const;
  // Reports on and a ban that has no end, or whose end is not past by the server's time (an
  // untrusted server clock keeps every ban).
  bool IsBanned() const;
  // Reports on and a warning the player has not been told of.
  bool ShouldWarnPlayer() const;
  static QuorEvent<>& OnUserStateChange();   // core/QuorEvent.h
  bool ShouldWarnDen() const;                 // false until moderation fills it

  void SetUserState(std::shared_ptr<PictovellUserState> state) { m_state = std::move(state); }
  // The server-corrected time in Unix seconds, none while the server clock is not trusted.
  void SetServerClock(std::function<std::optional<std::int64_t>()> clock) { m_serverClock = std::move(clock); }

 private:
  std::shared_ptr<PictovellUserState> m_state;
  std::function<std::optional<std::int64_t>()> m_serverClock;
};

// The ban notice ("Modal_BanReceived") for the state, with the default flags.
class ModalBanReceivedDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_BanReceived";
  explicit ModalBanReceivedDefinition(std::shared_ptr<PictovellUserState> state)
      : ModalDialogDefinition(kPrefabName), State(std::move(state)) {}
  std::shared_ptr<PictovellUserState> State;
};

// The warning notice ("Modal_ReportReceived") for the state and a report id (empty for none).
class ModalReportReceivedDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_ReportReceived";
  ModalReportReceivedDefinition(std::shared_ptr<PictovellUserState> state, std::string id)
      : ModalDialogDefinition(kPrefabName), State(std::move(state)), Id(std::move(id)) {}
  std::shared_ptr<PictovellUserState> State;
  std::string Id;
};

}  // namespace ashvale
