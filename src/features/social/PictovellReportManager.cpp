#include "features/social/PictovellReportManager.h"

#include "app/AshvaleAppConfig.h"

namespace ashvale {

PictovellReportManager& PictovellReportManager::Instance() {
  static PictovellReportManager instance;
  return instance;
}

std::shared_ptr<PictovellUserState> PictovellReportManager::GetUserState() const {
  if (!AshvaleAppConfig::FRIEND_REPORTING_ENABLED()) return nullptr;
  return m_state;
}

bool PictovellReportManager::IsBanned() const {
  const std::shared_ptr<PictovellUserState> state = GetUserState();
  if (!state || state->State != PictovellUserState::Kind::Ban) return false;
  const std::optional<std::int64_t> now = m_serverClock ? m_serverClock() : std::nullopt;
  return !now || !state->BanExpiry || *state->BanExpiry > *now;
}

bool PictovellReportManager::ShouldWarnPlayer() const {
  const std::shared_ptr<PictovellUserState> state = GetUserState();
  return state && state->State == PictovellUserState::Kind::Warning && !state->Informed;
}

bool PictovellReportManager::ShouldWarnDen() const { return false; }

QuorEvent<>& PictovellReportManager::OnUserStateChange() {
  static QuorEvent<> event;
  return event;
}

}  // namespace ashvale
