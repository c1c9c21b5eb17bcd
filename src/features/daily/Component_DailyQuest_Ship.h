#pragma once

#include <functional>

#include "features/daily/Component_NGUI_DailyQuest_Progress.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class BoxCollider2D;
class Engine;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class Component_NGUI_DragonPowerUnlockMeter;
class DailyQuestManager;
class DrawnObject;

// The merchant's ship on the camp board: hull and merchant shown while a quest is open, the vortex
// of an open or a closed quest, the new-quest marker, and beside it the progress widget and the
// dragon-power meter. It keeps no quest state: every frame it follows the root's daily quest.
class Component_DailyQuest_Ship final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "Vavu_Ship";
  static constexpr const char* k_dpUnlockMeterTemplate = "NGUI_InWorld_ProgressMeter_DragonPowerUnlock";
  static constexpr float k_spawnDelaySeconds = 1.5f;
  static constexpr float k_spawnScaleSeconds = 2.0f;
  static constexpr float k_tipDelaySeconds = 3.5f;

  // What the ship asks of the game: the quest, whether a dialog is showing, the quest tip, and
  // whether this ship is the first of its definition in the camp's registry.
  struct Services {
    std::function<DailyQuestManager*()> manager;
    std::function<bool()> anyDialogShowing;
    std::function<void()> showQuestTip;
    std::function<bool(const DrawnObject& ship)> isFirstRegisteredShip;
    std::function<std::int32_t()> campDragonPower;
  };

  Component_DailyQuest_Ship() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> newQuestIndicator;
  platform::Handle<DrawnObject> drawnObject;
  platform::Handle<platform::SpriteRenderer> shipRenderer;
  platform::Handle<platform::BoxCollider2D> shipCollider;
  platform::Handle<platform::GameObject> vavu;
  platform::Handle<platform::GameObject> vortexOff;
  platform::Handle<platform::GameObject> vortexOn;
  platform::Handle<Component_NGUI_DailyQuest_Progress> progressPopup;
  platform::Handle<Component_NGUI_DragonPowerUnlockMeter> dpUnlockProgressBar;
  bool checkedForDupes = false;

  void SpawnAnimation();
  void SetShipVisibility(bool visible);
  void CreatePopups();
  // The quest tip, once 3.5 s have passed and no dialog is showing.
  void WaitForPopupsThenShowQuestGiver();
  bool IsHullVisible() const;

  // The services of the game context in use (ContextSlot); set by the daily quest when it installs.
  static void InstallServices(Services services);
  static const Services& InstalledServices();
  static void RegisterTemplates(platform::Engine& engine);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  DailyQuestManager* Manager() const;
  // The creation rules: hull, merchant and collider with the open quest, the marker, the vortexes.
  void ApplyLooks();
};

}  // namespace ashvale
