#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "features/beacons/FeatureBeacon.h"
#include "game/IGameObjectInputListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

class ModalDialogDefinition;

// What the event beacons ask of the game: the live event, the preference store, the popup queue. One
// set per game context; a test owns its own set. Empty members have the defaults named.
struct EventBeaconServices {
  std::function<bool()> usingBeaconV5;              // default: the live events' beacon V5 switch
  // The saved feature flag of an event type (default false: no flags are kept in this build).
  std::function<bool(std::int32_t eventType)> eventsUnlockedForPlayer;
  std::function<bool()> eventLoaded;                // default: a current live event is loaded
  // The current event's type (-1 without one) and whether it is live or counting down.
  std::function<std::int32_t()> currentEventType;
  std::function<bool()> currentEventLiveOrCountdown;
  std::function<bool()> quickEventDefined;           // default: a quick event is loaded
  std::function<bool()> usingQuickEvent;             // default QVEventManager::CheckIfUsingQuickEvent
  std::function<std::int32_t()> mainEventThreshold;  // default: the main event's dragon-power threshold
  std::function<std::int32_t()> currentEventThreshold;  // default: the current event's threshold
  std::function<void()> openLiveEvent;               // default: the HUD's event button
  std::function<bool(std::string_view key)> getFlag;  // default false (the preference store)
  std::function<void(std::string_view key)> setFlag;  // saved at once
  std::function<void(std::shared_ptr<ModalDialogDefinition>)> stack;  // default: the popup queue, STACK
  std::function<std::string(std::string_view term)> localise;         // default ScriptLocalization::Get
  // The camp experiment's event-portal switch (default: the experiment's, on without one).
  std::function<bool()> portalEnabled;
  // The camp experiment's progress-options switch (default: the experiment's, off without one).
  std::function<bool()> progressOptionsEnabled;
  // The live-event portal screen (default: "ModalEventPortal_UGUI" stacked).
  std::function<void()> openEventPortal;
};

// The live-event beacon: opens a live grinding event; otherwise explains why it cannot, or opens its
// missions. Under beacon V5 it unlocks for quick events at 25 dragon power and celebrates the main
// event's unlock once, switching to the main-event look.
class GrindingEventBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "Grinding_Event_Beacon";
  static constexpr std::string_view DB_FLAG_KEY = "GrindingBeaconTutorialSeen";
  static constexpr std::string_view DB_MAIN_FLAG_KEY = "MainGrindingBeaconUnlockSeen";
  static constexpr std::int32_t dpUnlockQuickThreshold = 25;

  static const EventBeaconServices& Services();

  platform::Handle<platform::GameObject> MainEventBeacon;
  platform::Handle<platform::GameObject> QuickEventBeacon;
  platform::Handle<platform::GameObject> QuickEventLocked;
  platform::Handle<platform::GameObject> QuickEventUnlocked;
  platform::Handle<platform::GameObject> HelpArrow;  // the tutorial's bouncing arrow, hidden at first
  std::function<void()> MainBeaconReplaceAction;
  std::function<void()> MainBeaconTutorialAction;

  void SetData(const FeatureBeaconExperiment& data) override;
  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  std::int32_t FeatureDPThreshold() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;
  void ShowLocked() override;
  void ShowUnlocked() override;

  bool MainEventUnlocked();
  std::int32_t MainFeatureDpThreshold();
  std::string MainUnlockString();
  void SetMainBeaconActive();
  // The beacon tutorial's intro, run on this beacon.
  void PlayMainBeaconIntroTutorial();
  void ShowMissionsPopup();
  platform::Routine CheckMainUnlockProgress();

 private:
  void Funnel(const std::string& step);
};

// The camp-event beacon: opens a live camp-and-chill event, else explains.
class CampEventBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "Camp_Event_Beacon";

  // Camp events opened for the player by their saved feature flag, else the base test.
  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  std::int32_t FeatureDPThreshold() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;

 private:
  void Funnel(const std::string& step);
};

// The mission badge on a beacon: available or in progress, checked once a second; its button opens
// the beacon's mission screen.
// The badge is its own button: its hit box in front of the beacon's hears the player's tap.
class BeaconMissionIndicator final : public platform::Component, public IGameObjectInputListener {
 public:
  BeaconMissionIndicator() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::GameObject> MissionAvailable;
  platform::Handle<platform::GameObject> MissionInProgress;

  void SetBeaconType(FeatureBeaconType type);
  void OpenMissions();
  void On_GameObject_Tapped() override { OpenMissions(); }
  FeatureBeaconType Type() const { return _type; }
  platform::Routine UpdateStatus();

 private:
  FeatureBeaconType _type = FeatureBeaconType::None;
};

// The two beacons' board templates: the drawn object, a hit box for taps, the looks and the badge.
void RegisterEventBeaconTemplates(platform::Engine& engine);

}  // namespace ashvale
