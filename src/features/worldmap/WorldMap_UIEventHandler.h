#pragma once

#include <string>

#include "core/BoxedValue.h"
#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_CurrencyBar;

// The world-map HUD: its presence (the map finishes its set-up in the first frame in which the HUD
// exists), the arrow on its camp button, the star counter, the chalice bar and the button that
// earns chalices with a rewarded video. The video button shows while the ads can show a video, the
// day's chalice videos are not used up and the chalices are below their cap; a watched video shows
// the reward dialog, credits the chalices, counts the video and saves the essential files at once.
class WorldMap_UIEventHandler final : public Singleton<WorldMap_UIEventHandler> {
 public:
  static constexpr const char* k_rewardedTag = "chalice";
  static constexpr const char* k_earnChaliceDialog = "ModalEarnChaliceWithVideo";
  static constexpr const char* k_gotChaliceDialog = "ModalGotChaliceWithVideo";
  static constexpr const char* k_starsTitleTerm = "Script/Dialog_LevelStarsEarned_Title";
  static constexpr const char* k_starsBodyTerm = "Script/Dialog_LevelStarsEarned_Body";

  WorldMap_UIEventHandler() : Singleton(platform::Ticks::Update) {}

  bool CampButtonArrowActive() const { return m_campButtonArrow; }
  void SetCampButtonArrowActive(bool active) { m_campButtonArrow = active; }
  void ToggleCampLevelButtonArrow(bool active) { SetCampButtonArrowActive(active); }

  // The star counter, then the video button.
  void UpdateUI();
  void UpdateStarCount();
  void UpdateRewardedVideoButton();
  static bool IsChaliceUnderThreshold(std::int64_t amount);
  static bool IsChaliceFull();
  // The season boosts changed: the chalice bar's boost tag.
  void RefreshHudForBoosts();

  // Buttons bound in the scene.
  void CampButtonClicked();
  void SkipToLastLevelButtonClicked();
  // The developer button: every save deleted.
  void DeleteSavesButtonClicked();
  // The notice of the stars earned out of the stars there are.
  void Event_StarCountPressed();
  void WatchRewardedVideoButtonClicked();
  void WatchRewardedVideoConfirmed();
  // The ads service's completion of a video.
  void OnRewardedVideoCompleted(const std::string& tag, const BoxedValue& data);

  platform::Handle<platform::TextLabel> Label_StarCount;
  platform::Handle<platform::GameObject> OldStarCountContainer;
  platform::Handle<platform::GameObject> rewardedVideoButton;
  platform::Handle<platform::GameObject> ChaliceObj;
  platform::Handle<platform::Component> Bar_Energy;

 protected:
  void Start() override { UpdateUI(); }
  void Update() override;
  // The server time is no longer trusted once the application was paused or resumed.
  void OnApplicationPause(bool paused) override;

 private:
  bool m_campButtonArrow = false;
};

}  // namespace ashvale
