#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Rarity.h"
#include "core/SystemEventType.h"
#include "game/PopupFactory.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_DragonMissions.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
class RectTransform;
}  // namespace platform

namespace ashvale {

class Component_ProjectileLauncher;
class Component_UGUI_DrawnObjectIcon;
class Component_UGUI_ModalChallengeVictory;
class DragonAttributeViewSet;
class DragonMissionRemainingLootView;
class DragonMissionRewardView;
class DragonMissionsEnvironmentBackground;
class DragonMissionsManager;
class Logger;
class ModalDragonMissions_MasteryMeter;
class ModalDragonMissions_SuccessMeter;
class StateSwitch;
class UGUI_CurrencyWidget;
struct DragonMission;
struct DragonMissionMasteryLevelConfig;

// The screen of a finished mission's rewards: the mission's dragons in booths above face-down cards.
// Each tap on a card has a dragon shoot it and turns it to the next free reward in list order;
// mastery points fly into the meter one at a time; once every free reward shows, the other cards
// offer the premium rewards for gems at a price that grows with each purchase. The claim completes
// the mission through the manager (after the grand prize's or replay's celebration when one is due).
// Every step is written to the instance's saved screen progress, so the screen reopens where it
// stood. Made under the missions' panel root by the popup factory; destroyed by Hide.
class Component_UGUI_ModalDragonMissions_MissionComplete final : public platform::Component,
                                                                 public IDragonMissionCompleteScreen {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* k_templateName = PopupFactory::kDragonMissionCompletePrefab;
  // The shown screen's object name: a UI path cannot name the template's (it holds a "/").
  static constexpr const char* k_objectName = "ModalDragonMissionComplete";
  static constexpr int k_templateCards = 6;
  static constexpr int k_templateBooths = 3;
  static constexpr int k_templateRemainingLootViews = 4;
  static constexpr float k_pickMeStartSeconds = 5.0f;
  static constexpr float k_flightSeconds = 1.0f;
  static constexpr float k_flightWaitSeconds = 0.2f;
  static constexpr float k_meterTweenSeconds = 0.5f;
  static constexpr int k_maxRenderedMasteryIterations = 9;

  struct FlyDooberQueueElement {
    platform::Handle<DragonMissionRewardView> RewardView;
    SaveData_DragonMissionReward Reward;
    bool IsFlying = false;
  };
  struct RarityFloatingText {
    RarityID Rarity = RarityID::NONE;
    std::string Prefab;
    float Scale = 0.5f;
  };

  // True while a screen is enabled (the analytics screen name "dm_loot").
  static inline bool IsVisible = false;

  Component_UGUI_ModalDragonMissions_MissionComplete() : platform::Component(platform::Ticks::Update) {}

  // The screen with its cards, meters, remaining-loot views, rarity texts and celebration dialog.
  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);

  // --- Template references
  platform::Handle<DragonMissionsEnvironmentBackground> EnvironmentBackground;
  std::vector<platform::Handle<Component_UGUI_DrawnObjectIcon>> DragonVideoBooths;
  std::vector<platform::Handle<DragonMissionRewardView>> RewardViews;
  platform::Handle<StateSwitch> ButtonStateSwitch;
  platform::Handle<platform::RectTransform> MasteryDooberTarget;
  platform::Handle<platform::GameObject> MasteryBadgeEarnedContainer;
  platform::Handle<UGUI_CurrencyWidget> PremiumCurrencyWidget;
  platform::Handle<Component_UGUI_ModalChallengeVictory> ModalChallengeVictory;
  platform::Handle<ModalDragonMissions_SuccessMeter> SuccessMeter;
  platform::Handle<StateSwitch> RewardStateSwitch;
  platform::Handle<Component_UGUI_DrawnObjectIcon> GrandPrizeIcon;
  platform::Handle<platform::Image> GrindableRewardIcon;
  platform::Handle<DragonAttributeViewSet> RewardAttributeViews;
  platform::Handle<platform::TextLabel> RewardLabel;
  platform::Handle<ModalDragonMissions_MasteryMeter> MasteryProgressBar;
  std::vector<platform::Handle<DragonMissionRemainingLootView>> RemainingLootViews;
  platform::Handle<platform::GameObject> RemainingAttemptsGO;
  platform::Handle<platform::TextLabel> NumRemainingAttemptsLabel;
  platform::Handle<platform::GameObject> ClaimTapArrow;
  platform::Handle<platform::GameObject> RarityFloatingTextAnchor;
  std::vector<RarityFloatingText> RarityFloatingTextPrefabs;

  void Show(const SaveData_DragonMissionInstance& mission, std::function<void()> closeCallback) override;
  void Hide();
  void Refresh();
  void Render();

  // --- Card callbacks and buttons
  void OnRewardViewTapped(DragonMissionRewardView& view);
  void OnTryPurchasePremiumReward(DragonMissionRewardView& view, int premiumRewardIndex);
  int GetPremiumCost() const;
  void BT_OnClaimRewardsButtonClicked();
  void BT_DismissMasteryScrollEarned();

  // --- What the screen shows (for its tests and the host's)
  const SaveData_DragonMissionInstance* Mission() const;
  int RevealedRewardsCount() const { return _revealedRewardsCount; }
  const std::map<RarityID, int>& RemainingLoot() const { return _remainingLoot; }
  const std::vector<SaveData_DragonMissionReward>& PremiumRewardsToPurchase() const {
    return _premiumRewardsToPurchase;
  }
  std::int32_t RenderedMasteryPoints() const { return _renderedMasteryPoints; }
  const DragonMissionMasteryLevelConfig* RenderedMasteryLevel() const { return _renderedMasteryLevel; }
  std::size_t QueuedFlights() const { return _dooberQueue.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static Logger& _log();
  static DragonMissionsManager* Manager();
  SaveData_DragonMissionInstance* LiveMission() const;
  SaveData_DragonMissionRewardScreenProgress* Progress() const;

  void CountRemainingLoot();
  void DecrementRemainingLoot(const SaveData_DragonMissionReward& reward);
  void RenderRemainingLoot();
  void RestoreSavedProgress();
  void LockOrOfferRemainingCards();
  void LayPremiumRewards();
  void RenderEnvironment();
  void RenderDragons();
  void RenderReward();
  void RenderPicksLeft();
  void RenderClaimButton();
  void RefreshRenderedMastery();
  void SetMeterToRenderedMastery(bool tween);

  enum class RevealKind { Free, Purchased };
  void PlayRevealAnimation(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward, RevealKind kind,
                           std::function<void()> onComplete);
  void ShowRevealedReward(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward, RevealKind kind,
                          const std::function<void()>& onComplete);
  void PlayRarityText(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward);
  void OnFreeRevealEnded();

  void AddToFlightQueue(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward);
  void PumpFlightQueue();
  platform::Routine FlyHead();
  platform::Routine IncrementMeter();
  void PlayCelebratoryAnimation();
  void CompleteMission();
  void PlayCelebration(const std::string& prefab, const std::string& headerTerm);

  void Subscribe();
  void Unsubscribe();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  bool IsFTUEStep(SaveData_DragonMissionFTUE::DragonMissionFTUEState state) const;
  bool FinalRewardGranted() const;
  std::string Localise(const std::string& term) const;

  std::string _missionId;
  std::string _instanceId;
  const DragonMission* _missionConfig = nullptr;
  const DragonMissionMasteryLevelConfig* _masteryLevelConfig = nullptr;
  int _revealedRewardsCount = 0;
  std::vector<SaveData_DragonMissionReward> _premiumRewardsToPurchase;
  std::set<int> _premiumRewardIndicesToPurchase;
  bool _hasMastered = false;
  std::int32_t _renderedMasteryPoints = 0;
  std::int32_t _renderedMasteryPointsMax = 0;
  const DragonMissionMasteryLevelConfig* _renderedMasteryLevel = nullptr;
  std::map<RarityID, int> _remainingLoot;
  float _pickMeTimer = k_pickMeStartSeconds;
  std::vector<platform::Handle<Component_ProjectileLauncher>> _projectileLaunchers;
  std::vector<FlyDooberQueueElement> _dooberQueue;
  std::function<void()> _closeCallback;
  SystemEventManager<SystemEventType>* m_events = nullptr;
  bool _shown = false;
  bool _hidden = false;
};

}  // namespace ashvale
