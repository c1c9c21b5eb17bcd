#include "ui/UIPanelManager.h"

namespace ashvale {

const char* ToString(UIPanelManager::State state) {
  using S = UIPanelManager::State;
  switch (state) {
    case S::Uninitialized: return "Uninitialized";
    case S::LoadingScene: return "LoadingScene";
    case S::InHomeCampLevel: return "InHomeCampLevel";
    case S::InNormalLevel: return "InNormalLevel";
    case S::InChallengeLevel: return "InChallengeLevel";
    case S::InEventLevel: return "InEventLevel";
    case S::InDragonHouseLevel: return "InDragonHouseLevel";
    case S::InWorldMap: return "InWorldMap";
    case S::InFriendCamp: return "InFriendCamp";
    case S::InDragonMissions: return "InDragonMissions";
    case S::ErrorScene: return "ErrorScene";
    case S::InArcadiaLevel: return "InArcadiaLevel";
    case S::InFertileFieldsLevel: return "InFertileFieldsLevel";
    case S::InTreasureTower: return "InTreasureTower";
  }
  return "?";
}

void UIPanelManager::StartSceneTransition(const std::string& loadingText) {
  s_step = 1;
  ShowLoadTransition(loadingText);
}

bool UIPanelManager::UpdateSceneTransition(State target) {
  switch (s_step) {
    case 0:
      return true;
    case 1:
      s_step = 3;
      return false;
    case 3:
      // The shell lives with the game root, so there is no UI scene to wait for.
      s_step = 5;
      return false;
    case 5:
      SetState(target);
      s_step = 6;
      return false;
    case 6:
      s_step = 7;
      return false;
    default:
      s_step = 0;
      HideLoadTransition();
      return true;
  }
}

void UIPanelManager::ShowLoadTransition(const std::string& loadingText) {
  SetState(State::LoadingScene);
  s_loadingText = loadingText;
  s_progress = 0.0f;
  s_bundleName.clear();
  s_showingLoadTransition = true;
}

void UIPanelManager::HideLoadTransition() {
  s_showingLoadTransition = false;
}

void UIPanelManager::SetLoadProgress(float progress, const std::string& bundleName) {
  s_progress = progress;
  s_bundleName = bundleName;
}

void UIPanelManager::Reset() {
  s_state = State::Uninitialized;
  s_step = 0;
  s_progress = 0.0f;
  s_loadingText.clear();
  s_bundleName.clear();
  s_showingLoadTransition = false;
  s_hudShown = true;
}

void UIPanelManager::SetState(State state) {
  s_state = state;
  // The places of play show the HUD; loading and the error scene hide it. So a HUD hidden by a
  // cinematic that ended with its scene comes back in the next place.
  switch (state) {
    case State::LoadingScene:
    case State::ErrorScene:
      ShowHUD(false);
      break;
    case State::Uninitialized:
    case State::InFertileFieldsLevel:
      break;
    default:
      ShowHUD(true);
      break;
  }
}

}  // namespace ashvale
