// Level: the per-frame play of a level (its auto-save, its enemies, its win, defeat and reset
// sequences, the challenge countdown and the HUD that shows the level) and its state changes.
#include "app/AshvaleAppConfig.h"
#include "game/AttributionEvents.h"
#include "game/EnemyDirector.h"
#include "game/GameRoot.h"
#include "game/HUD_StarQuests.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDefeatSequence.h"
#include "game/LevelUtils.h"
#include "game/LevelWinSequence.h"
#include "game/QVChallengeLevelController.h"
#include "platform/engine/Engine.h"
#include "services/Track.h"
#include "ui/InLevel_UIEventHandler.h"

namespace ashvale {

void Level::BringHomeMenuDone() {
  m_win->BringHomeMenuDone(*this);
}

// The result is empty when the hook is unset or nothing was chosen, and RewardsSavedToFile then
// keeps its value. Otherwise the flag is set before the selection is handed to the win sequence;
// GetSaveDataObject copies it into the level record.
std::optional<int> Level::SaveBringHomeSelection() {
  const LevelHooks& hooks = Hooks();
  std::optional<BringHomeSelection> chosen =
      hooks.bringHomeSelection ? hooks.bringHomeSelection() : std::nullopt;
  if (!chosen) return std::nullopt;
  RewardsSavedToFile = true;
  return m_win->AddBringHomeSelection(std::move(*chosen));
}

// Runs the shared work first (UI readiness, timers, auto-save, enemy director) and then the step
// of the current state. The director is therefore updated in every state, even when the level
// itself is held.
void Level::Update() {
  const float dt =
      platform::Engine::Current() ? static_cast<float>(platform::Engine::Current()->clock().deltaTime()) : 0.0f;
  // Checked each frame until the UI handler exists; the flag that OnLevelUIReady sets then keeps
  // this from firing again.
  if (!m_levelUIReady && InLevel_UIEventHandler::Exists()) OnLevelUIReady();
  if (TimeUntilCanReplayDiscoverySound) TimeUntilCanReplayDiscoverySound->Update(dt);
  autoSaveElapsed += dt;
  if (autoSaveElapsed > static_cast<float>(AshvaleAppConfig::AUTO_SAVE_INTERVAL())) {
    AutoSaveLevel();
    // Starts again from zero instead of subtracting the interval, so the overshoot is dropped.
    // With an interval of 30, a frame that reaches 30.4 saves once and counts on from 0, not 0.4.
    autoSaveElapsed = 0.0f;
  }
  m_director->Update(*this);
  switch (m_state) {
    case LevelStateID::Playing:
      Update_Playing(dt);
      break;
    case LevelStateID::Resetting:
      Update_Resetting(dt);
      break;
    case LevelStateID::Complete:
      m_win->Update(*this, dt);
      break;
    case LevelStateID::Defeat:
      // The delay advances before the defeat sequence runs, so this frame's time is already
      // counted in it.
      m_stateDelay.Update(dt);
      m_defeat->Update(*this);
      break;
    case LevelStateID::NONE:
      break;
  }
}

void Level::OnLevelUIReady() {
  m_levelUIReady = true;
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->CurrentLevelReady();
  if (m_root) m_root->SystemEventManager().RaiseEvent(SystemEventType::StarQuestActivated);
}

void Level::Update_Playing(float dt) {
  // The countdown runs exactly while the level simulates.
  if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance())
    challenge->SetPaused(!ShouldSimulateLevel());
  // The countdown has to be told about the pause before this return, or it would never hear that
  // the level is held. Past this point the play time and session time grow, so held frames add
  // nothing to either.
  if (!ShouldSimulateLevel()) return;
  m_playerSeconds += static_cast<double>(dt);
  m_sessionDuration.AddTime(dt);
  if (m_data && m_data->WindLootData) m_data->WindLootData->Update(dt);
  const LevelHooks& hooks = Hooks();
  if (IsHomeLevel()) {
    if (hooks.dragonHouseUpdateCamp) hooks.dragonHouseUpdateCamp();
  } else if (m_data && m_data->IsDragonHouseLevel()) {
    if (hooks.dragonHouseUpdateDragonHouse) hooks.dragonHouseUpdateDragonHouse();
  }
}

// Makes at most one transition per call, so a reset is spread over several frames. When the
// unsummoning returns true, the order is StartReset, PauseBeforeExit until the delay is done, then
// ResetAndExit; otherwise the pause is left out.
void Level::Update_Resetting(float dt) {
  switch (m_resettingState) {
    case ResettingStateID::NONE:
      m_resettingState = ResettingStateID::StartReset;
      break;
    case ResettingStateID::StartReset:
      if (Update_Instant_UnSummonAll()) {
        m_resettingState = ResettingStateID::PauseBeforeExit;
        m_stateDelay = Timer(k_resetDelayAfterUnsummon);
      } else {
        m_resettingState = ResettingStateID::ResetAndExit;
      }
      // Reached from both branches, before any pause. StartReset has already been left by now, so
      // the level is ended once per reset and not again on the frames that wait.
      LevelUtils::EndLevel(this, m_specialStateID == SpecialStateID::ResetIsASuccess ? EnumLevelEndStatus::SUCCESS
                                                                                     : EnumLevelEndStatus::RESTART);
      break;
    case ResettingStateID::PauseBeforeExit:
      m_stateDelay.Update(dt);
      if (m_stateDelay.Done()) m_resettingState = ResettingStateID::ResetAndExit;
      break;
    case ResettingStateID::ResetAndExit:
      if (m_root) {
        m_root->DeleteCurrentLevel = true;
        m_root->Request_LoadWorldMap();
      }
      break;
  }
}

bool Level::ShouldSimulateLevel() const {
  // A won level goes on simulating through its other completion steps; only these two hold it. An
  // unset hook below counts as nothing playing or showing.
  if (m_state == LevelStateID::Complete && (m_completedState == LevelCompleteStateID::BringHomeMenu ||
                                            m_completedState == LevelCompleteStateID::ReturnToWorldMap))
    return false;
  const LevelHooks& hooks = Hooks();
  if (hooks.advertPlaying && hooks.advertPlaying()) return false;
  if (hooks.anyDialogShowing && hooks.anyDialogShowing()) return false;
  if (GameRoot::IsChangingScenes) return false;
  // The challenge shop tutorial holds the level while it runs.
  if (const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
      challenge && challenge->ShopTutorialState != QVChallengeLevelController::TutorialState::Disabled)
    return false;
  return true;
}

// Setting the current state again does nothing, so the entry work runs once per change and a
// running reset cannot be restarted. Complete is accepted only from Playing: a level in Defeat or
// Resetting stays there, and the caller is not told.
void Level::SetState(LevelStateID state) {
  if (state == m_state) return;
  if (state == LevelStateID::Complete) {
    if (m_state != LevelStateID::Playing) return;
    m_state = LevelStateID::Complete;
    // The state and this flag are set before the event, the UI calls and the win sequence, so code
    // they run that asks the level already finds it won.
    LevelComplete = true;
    LogState("");
    if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance()) challenge->Deactivate();
    if (m_root) m_root->SystemEventManager().RaiseEvent(SystemEventType::LevelWin);
    // The in-level UI that does not belong to the win screen goes: the HUD items and the star quests.
    if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) handler->HideNonLevelWinUI();
    if (HUD_StarQuests* quests = HUD_StarQuests::Instance()) quests->HideNonLevelWinUI();
    if (const LevelHooks& hooks = Hooks(); hooks.fadeOutMusic) hooks.fadeOutMusic(5.0f);
    // The first win of a level and the attribution milestones of chosen levels.
    if (m_data && m_data->TimesWon == 0) Track::LevelWin_FirstTime(ID());
    AttributionEvents::OnLevelComplete(ID());
    m_win->Begin(*this);
    return;
  }
  m_state = state;
  LogState("");
  if (state == LevelStateID::Resetting) {
    // Skips NONE, which would cost one more update before the reset begins.
    m_resettingState = ResettingStateID::StartReset;
  } else if (state == LevelStateID::Defeat) {
    m_defeat->Begin(*this);
  }
}

}  // namespace ashvale
