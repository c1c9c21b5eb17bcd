#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The UI shell's part in a scene change: its load transition (a screen with the loading text and a
// bar) and the UI state of the place being entered. A transition started with a loading text shows
// the screen; polled once a frame with the new place's state, it sets that state on its third poll
// and completes on its fifth, when the screen goes. The loader scene's own loading screen is not the
// shell's. The shell's layouts join with the screens of each place. The HUD is shown in the places of
// play and hidden while a scene loads (and while a cinematic or takeover holds the screen). Main
// thread only.
class UIPanelManager {
 public:
  enum class State : std::int32_t {
    Uninitialized = 0,
    LoadingScene = 1,
    InHomeCampLevel = 2,
    InNormalLevel = 3,
    InChallengeLevel = 4,
    InEventLevel = 5,
    InDragonHouseLevel = 6,
    InWorldMap = 7,
    InFriendCamp = 8,
    InDragonMissions = 9,
    ErrorScene = 10,
    InArcadiaLevel = 11,
    InFertileFieldsLevel = 12,
    InTreasureTower = 13,
  };

  // Starts a scene transition and shows the loading screen with the text.
  static void StartSceneTransition(const std::string& loadingText);
  // Advances the running transition by one step; true once it is complete (at once when none runs,
  // leaving the state alone).
  static bool UpdateSceneTransition(State target);
  // Shows the transition screen with the text (the state becomes LoadingScene) and empties the bar.
  static void ShowLoadTransition(const std::string& loadingText);
  static void HideLoadTransition();
  // The loading bar: the progress (0 to 1) and the bundle being loaded.
  static void SetLoadProgress(float progress, const std::string& bundleName);

  // Shows or hides the HUD of the scene. Hiding only stops it being drawn: its items stay enabled
  // and keep hearing the game's events, so what happens meanwhile is on the HUD when it comes back.
  static void ShowHUD(bool show) { s_hudShown = show; }
  static void HideHUD() { ShowHUD(false); }
  static bool IsHUDShown() { return s_hudShown; }

  static State ActiveState() { return s_state; }
  static bool IsTransitionRunning() { return s_step != 0; }
  static bool IsShowingLoadTransition() { return s_showingLoadTransition; }
  static float LoadProgress() { return s_progress; }
  static const std::string& LoadingText() { return s_loadingText; }
  // Back to the start state (a new run of the program, or a test).
  static void Reset();

 private:
  static void SetState(State state);

  static inline State s_state = State::Uninitialized;
  static inline int s_step = 0;
  static inline float s_progress = 0.0f;
  static inline std::string s_loadingText;
  static inline std::string s_bundleName;
  static inline bool s_showingLoadTransition = false;
  static inline bool s_hudShown = true;
};

const char* ToString(UIPanelManager::State state);

}  // namespace ashvale
