#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class UiProgressBarController;

// The realm HUD's arcane power bar: the saved power and level on a level-and-points bar, the power
// earned added to it as the orbs land, and a tap opening the arcane level dialog. The orbs' trails
// fly to its icon (Instance).
class ArcadiaArcaneProgressBar final : public platform::Component {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr const char* k_maxTextTerm = "Script/Arcadia_Level_Max_2";
  static constexpr const char* k_tapAnalyticsButton = "arcane_power_hud";

  struct Services {
    std::function<Bus*()> eventBus;
    // Stacks the arcane level dialog.
    std::function<void()> openLevelDialog;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the popup manager.
  static const Services& GetServices();

  // The bar last created, while it exists.
  static ArcadiaArcaneProgressBar* Instance() { return _instance.Get(); }

  ArcadiaArcaneProgressBar() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> iconSprite;
  platform::Handle<UiProgressBarController> _arcadiaProgressBar;

  void SetupProgressBar(bool canOpenPopup, std::int32_t currentPoints, std::int32_t currentLevel, std::int32_t maxLevel,
                        std::string maxText, std::map<std::int32_t, std::int32_t> levels);
  // The bar from the saved power, the power system's level and table; nothing without the system or
  // before its table is read.
  void SetupFromSave();
  void OnArcanePowerEarned(Bus::SystemEvent event);
  void OnArcanePowerDataLoaded(Bus::SystemEvent event);
  void OpenPopup();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  static inline platform::Handle<ArcadiaArcaneProgressBar> _instance;
  bool _canOpenPopup = false;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
