#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

enum class HUDButtonSharedSpotIDs { NONE = 0, Discovery = 1, Ad = 2, DailyGems = 3 };
const char* ToString(HUDButtonSharedSpotIDs id);

// The one screen spot three HUD buttons share: the daily-gems button first (while the daily pass has
// gems to collect today), then the ad button, then the discovery button. The spot is worked out only
// when UpdateButtonVisibility is called. The buttons' features tell the spot about themselves
// through Sources; a feature that is not there stands for a button that never wants the spot. The
// sources read are the ones of the game context in use, else the process ones (which the game's
// root adopts); a new set is empty.
class HUDButtonSpotManager {
 public:
  struct Sources {
    // The daily pass has gems to collect today. Unset: the daily pass's own answer.
    std::function<bool()> dailyPassHasGemsToCollectToday;
    // The daily-pass HUD button of the world map, or of the level HUD; none without one. Unset: the
    // level HUD's button.
    std::function<platform::GameObject*()> dailyPassButtonObj;
    // The discovery button wants to show, and its object. Unset: no; none.
    std::function<bool()> discoveryButtonWantsToShow;
    std::function<platform::GameObject*()> discoveryButtonObj;
  };
  static void Install(Sources sources);

  static bool DailyGemsWantsToShow();
  static bool AdButtonWantsToShow();
  static bool DiscoveryButtonWantsToShow();
  static platform::GameObject* DailyGemsButtonObj();
  static platform::GameObject* AdButtonObj();
  static platform::GameObject* DiscoveryButtonObj();

  static HUDButtonSharedSpotIDs GetButtonThatShouldBeShowing();
  static bool ShouldShow(HUDButtonSharedSpotIDs id) { return GetButtonThatShouldBeShowing() == id; }
  // The spot by its name ("DailyGems", "Ad", "Discovery"); an unknown name never shows.
  static bool ShouldShow(std::string_view id);
  // Each existing button shows exactly when it is the chosen one.
  static void UpdateButtonVisibility();
  static void HideAll();

 private:
  static Sources& Installed();
};

// The ad button of the shared spot: it shows a reward template picked when it starts and offers a
// rewarded video for a random reward. The ad manager of this build never has an ad to show, so the
// button never takes the spot, and a triggered ad does nothing.
class HUD_Button_Ad final : public platform::Component {
 public:
  HUD_Button_Ad() : platform::Component(platform::Ticks::None) {}

  std::vector<std::string> PossibleRewardTemplates;
  platform::Handle<platform::GameObject> m_drawnButtonIcon;
  std::string m_templateForCurrentReward;
  // Picks a random index below the count (both bounds included: 0 and count - 1). Unset: 0.
  std::function<int(int count)> randomIndex;

  static HUD_Button_Ad* Instance() { return s_instance.Get(); }
  static platform::GameObject* AdButtonObj();
  static bool WantsToShow();

  void SetTemplateForReward();
  void RefreshButtonRewardIcon();
  void Event_Pressed();
  void Event_TriggerAd();
  void Event_DialogClosed() {}

 protected:
  void Awake() override { s_instance = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  int RandomIndex(int count) const;
  static inline platform::Handle<HUD_Button_Ad> s_instance;
};

}  // namespace ashvale
