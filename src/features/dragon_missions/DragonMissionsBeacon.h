#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/CurrencyID.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/tips/table/GameTipTypeID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_ProgressMeter;
class Component_ProgressMeterRider;
class DragonMissionsManager;

// What the missions beacon and HUD button ask of the game, one set per game context; a test owns its
// own set. An empty member has the default named.
struct DragonMissionsEntryServices {
  std::function<DragonMissionsManager*()> manager;  // default: the game root's manager
  std::function<void()> openMap;                    // default Game::Request_LoadDragonMissionsWorldMap
  std::function<void(GameTipTypeID)> showTip;       // default TomeTipManager::ShowDragonMissionsTomeTip
  std::function<bool()> inCamp;                     // default Game::IsInCamp
  // The soft maximum of a renewable currency (default: the game root's renewable currencies).
  std::function<std::int64_t(CurrencyID)> softMax;
  std::function<std::string(std::string_view term)> localise;  // default ScriptLocalization::Get
};

// The dragon missions' camp beacon: unlocked by the missions' own unlock, it opens the missions map
// when tapped. While unlocked it shows a countdown bar to the nearest mission's end (refreshed once a
// second), the attention badge, an effect while a mission runs and, during the first-time step that
// asks for the tap, an arrow with its tip.
class DragonMissionsBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "DragonMissions_Beacon";
  static constexpr const char* k_timerBarTemplate = "NGUI_InWorld_ProgressMeter_AlarmBonus";
  static constexpr float k_timerBarOffset = -1.75f;

  static const DragonMissionsEntryServices& Services();

  DragonMissionsBeacon();

  platform::Handle<platform::GameObject> TapArrow;
  platform::Handle<platform::GameObject> BadgeContainer;
  platform::Handle<platform::GameObject> TimerAnchor;
  platform::Handle<platform::GameObject> ActiveVFXContainer;

  bool IsFeatureUnlocked() override;
  bool IsFeatureLive() override;
  std::int32_t FeatureDPThreshold() override;
  std::string UnlockString() override;
  void OnUnlock() override;
  void OnUnlockAnimationCompleted() override;
  void OnTap() override;

  void RenderTapArrow();
  void RenderActiveState();
  void OnTick();

  Component_ProgressMeter* TimerMeter() const { return _timerMeter.Get(); }
  platform::GameObject* TimerMeterObject() const { return _timerMeterGO.Get(); }
  // The label the countdown is written to; none without a bar.
  platform::UILabel* TimerLabel() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  DragonMissionsManager* Manager() const;
  void AttachTimerBar();
  void OnBecameEnabled();
  platform::Routine Tick();

  platform::Handle<Component_ProgressMeter> _timerMeter;
  platform::Handle<platform::GameObject> _timerMeterGO;
  platform::Handle<Component_ProgressMeterRider> _timerRider;
  platform::RoutineHandle _tick;
  bool _started = false;
};

// "DragonMissions_Beacon": the drawn object, a hit box, the locked and unlocked looks, the tap
// arrow, badge, timer anchor and running-mission effect.
void RegisterDragonMissionsBeaconTemplates(platform::Engine& engine);

}  // namespace ashvale
