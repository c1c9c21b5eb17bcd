#pragma once

#include <cstdint>

#include "features/royal_pass/ui/Component_UGUI_SeasonPassSpeedBoostHUD.h"
#include "features/royal_pass/ui/RoyalPassIconWidgets.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

enum class SeasonPassHUDState : std::int32_t {
  Disabled = 0,
  NotEnoughMagicPower = 1,
  Progress = 2,
  ProgressGolden = 3,
  Claimable = 4,
  WaitForNextQuest = 5,
  Offline = 6,
  Loading = 7,
  NoProgress = 8,
  Finished = 9,
};
const char* SeasonPassHUDStateName(SeasonPassHUDState state);

// The season's button on the world map and in levels: the season's free or gold icon and, by the
// season's state, the active quest's progress, a claim badge, the countdown to the next quest, an
// offline or loading marker or the finished marker. Hidden for its first seconds and while a level
// shows its completion. Its tap opens the royal pass screen, or says why it cannot; while the
// feature waits for the camp's dragon power it tries the unlock. One live instance at a time.
class Component_UGUI_SeasonPassHUD final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "SeasonPassHUD";
  // The same button placed for the world map's HUD.
  static constexpr const char* kMapTemplateName = "SeasonPassHUD_Map";

  Component_UGUI_SeasonPassHUD() : platform::Component(platform::Ticks::Update) {}

  RoyalPassUI UI;
  platform::Handle<platform::GameObject> ContainerAll;
  platform::Handle<platform::GameObject> ContainerClaim, ContainerQuestProgress, ContainerQuestProgressGolden,
      ContainerOffline, ContainerLoading, ContainerWait, ContainerFinished;
  platform::Handle<platform::GameObject> IconContainer;
  platform::Handle<RoyalPassQuestIconToggler> IconQuest;
  platform::Handle<platform::TextLabel> LabelCountdown;
  platform::Handle<Component_UGUI_SeasonPassSpeedBoostHUD> BarBoostSpeed;
  float AppearanceDelay = 3.0f;

  static Component_UGUI_SeasonPassHUD* Instance() { return _instance.Get(); }
  static void Refresh();
  static void OnDragonPowerChanged();

  void RefreshState();
  void SetState(SeasonPassHUDState state);
  void OnStateChanged();
  void UpdateByState();
  void UpdateActiveQuestProgress();
  void RefreshHudForBoosts();
  void PlayAnimationForLabelProgress();
  void OnClick();
  void HideOnPopupOpen();
  void ShowOnPopupClose();

  SeasonPassHUDState State() const { return _state; }
  bool Appeared() const { return _appeared; }
  // Progress pulses played (the pulse's look is the template's).
  int Pulses() const { return _pulses; }
  platform::GameObject* FreeIcon() const { return _iconFree.Get(); }
  platform::GameObject* GoldIcon() const { return _iconGold.Get(); }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Appear();
  void OnQuestUpdated();
  void OnQuestCompleted();

  static inline platform::Handle<Component_UGUI_SeasonPassHUD> _instance;
  SeasonPassHUDState _state = SeasonPassHUDState::Disabled;
  bool _initializeIcon = true;
  platform::Handle<platform::GameObject> _iconFree, _iconGold;
  bool _appeared = false;
  double _appearAt = 0.0;
  double _nextUpdate = 0.0;
  bool _refreshNextFrame = false;
  int _pulses = 0;
  struct ListenerIds {
    int questCompleted = 0, questAssigned = 0, questUpdated = 0, rewardClaimed = 0, configStatus = 0, seasonStarted = 0,
        seasonEnded = 0;
  } _listeners;
  bool _subscribed = false;
};

}  // namespace ashvale
