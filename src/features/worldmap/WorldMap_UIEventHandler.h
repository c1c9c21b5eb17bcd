#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/BoxedValue.h"
#include "core/Singleton.h"
#include "game/GameRoot.h"
#include "game/settings/Modal_Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/Component_NGUI_CRMOfferButton.h"

namespace ashvale {

class Component_CurrencyBar;

// The world-map HUD: its presence (the map finishes its set-up in the first frame in which the HUD
// exists), the arrow on its camp button, the star counter, the chalice bar and the button that
// earns chalices with a rewarded video. The video button shows while the ads can show a video, the
// day's chalice videos are not used up and the chalices are below their cap; a watched video shows
// the reward dialog, credits the chalices, counts the video and saves the essential files at once.
// Its start places the cloud-state indicator and the rate button, sets the camp arrow, the daily-pass
// button and the counters, and half a second later offers the live event's teaser or promo. Its
// buttons open the settings, the cloud settings, the live event by the event's state, the stars
// notice, the camp, the highest level, and (for developers) wipe the saves.
class WorldMap_UIEventHandler final : public Singleton<WorldMap_UIEventHandler> {
 public:
  static constexpr const char* k_rewardedTag = "chalice";
  static constexpr const char* k_earnChaliceDialog = "ModalEarnChaliceWithVideo";
  static constexpr const char* k_gotChaliceDialog = "ModalGotChaliceWithVideo";
  static constexpr const char* k_starsTitleTerm = "Script/Dialog_LevelStarsEarned_Title";
  static constexpr const char* k_starsBodyTerm = "Script/Dialog_LevelStarsEarned_Body";
  static constexpr const char* k_cloudIndicatorTemplate = "CloudState_Indicator";
  static constexpr const char* k_settingsDialog = Modal_Settings::kPrefabName;
  static constexpr const char* k_cloudSettingsDialog = "ModalCloudSettings-China";
  static constexpr const char* k_dailyGemsSpot = "DailyGems";
  static constexpr const char* k_eventTitleTerm = "Script/Event_Title";
  static constexpr const char* k_eventOfflineTerm = "Script/Event_Offline_Popup_Desc";
  static constexpr const char* k_eventOverTerm = "Script/Event_Event_Over_Popup_Desc";
  static constexpr float k_teaserDelaySeconds = 0.5f;

  WorldMap_UIEventHandler() : Singleton(platform::Ticks::Update) {}

  bool CampButtonArrowActive() const { return m_campButtonArrow; }
  void SetCampButtonArrowActive(bool active) { m_campButtonArrow = active; }
  void ToggleCampLevelButtonArrow(bool active) { SetCampButtonArrowActive(active); }

  // The star counter, the rate button, then the video button.
  void UpdateUI();
  void UpdateStarCount();
  // The rate button shows while the player asked to be reminded and has neither rated this version
  // nor declined for good.
  void UpdateRateButtonState();
  void HideRateButton();
  void UpdateRewardedVideoButton();
  static bool IsChaliceUnderThreshold(std::int64_t amount);
  static bool IsChaliceFull();
  // The season boosts changed: the chalice bar's boost tag.
  void RefreshHudForBoosts();
  // The CRM offer service's button: shown for an offer unless it shows already; hidden.
  void ShowCRMOfferButton(const AVCRMOffer& offer);
  void HideCRMOfferButton();

  // Buttons bound in the scene.
  void CampButtonClicked();
  void SettingsButtonClicked();
  // Nothing while a cloud operation runs or waits.
  void CloudButtonClicked();
  // The live event's teaser, popup or notice by the event's state.
  void EventButtonClicked();
  void EventConfirmationCancelled();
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
  platform::Handle<platform::GameObject> RateButtonObj;
  platform::Handle<platform::GameObject> DailyPassHudButton;
  platform::Handle<Component_NGUI_CRMOfferButton> crmOfferButton;
  // Made by the start from its template, beside the rate button.
  platform::Handle<platform::GameObject> CloudStateIndicator;
  // The game root the HUD was built for (set before it starts).
  GameRootLink Root;

 protected:
  // Also listens for the first rewarded video to load, which may make the video button due.
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  // The server time is no longer trusted once the application was paused or resumed.
  void OnApplicationPause(bool paused) override;

 private:
  // The live events as the root has them (the defaults without a root).
  const LiveEventHooks& LiveEvents() const;
  static platform::Routine StartUp(platform::Handle<WorldMap_UIEventHandler> self);
  void PlaceCloudIndicatorAndRateButton();
  void ShowEventTeaserOrPromo();

  bool m_campButtonArrow = false;
  std::optional<std::uint64_t> m_videoLoadedToken;
};

}  // namespace ashvale
