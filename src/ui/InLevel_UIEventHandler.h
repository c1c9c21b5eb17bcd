#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/ProgressBarPool.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

// The level HUD: its countdown timer, the time-up banner, the win-condition panel and the currency
// bars with the chalice icon. The one
// enabled handler of the level scene is its instance. Main thread only.
class InLevel_UIEventHandler final : public platform::Component {
 public:
  InLevel_UIEventHandler() : platform::Component(platform::Ticks::None) {}
  ~InLevel_UIEventHandler() override;

  static InLevel_UIEventHandler* Instance() { return s_instance.Get(); }
  static bool Exists() { return Instance() != nullptr; }

  // The kind of area a level is, as the HUD set-up tells them apart.
  enum class LevelArea { Home, Away };
  // Heal meters made ready for a level: more in the camp and the dragon house.
  static constexpr std::size_t k_meterPoolAtHome = 32;
  static constexpr std::size_t k_meterPoolElsewhere = 16;

  // Sets the HUD up for the level just loaded: the heal-meter pool is filled for the area, the event
  // state is shown, then every HUD item of the scene is told.
  void CurrentLevelReady(LevelArea area = LevelArea::Away);
  // The level's event state: the background behind the board (bound by the HUD's scene).
  void UpdateEventUIState() {
    if (onUpdateEventUIState) onUpdateEventUIState();
  }
  std::function<void()> onUpdateEventUIState;
  int LevelReadyCount() const { return m_levelReadyCount; }
  // The level is won: every HUD item of the scene hides what does not belong to the win screen.
  void HideNonLevelWinUI();

  platform::Handle<Component_NGUI_LevelTimer> LevelTimer;
  // The banner's transition; the banner is its scene object.
  platform::Handle<Component_NGUI_UITransition> TimeUpBanner;
  // The win-condition panel's component.
  platform::Handle<platform::Component> ToWinPanel;

  // The currency bars (components implementing ICurrencyBar) and the chalice icon, the target of
  // the chalice purchase effect.
  platform::Handle<platform::Component> Bar_Emblems;
  platform::Handle<platform::Component> Bar_Stone;
  platform::Handle<platform::Component> Bar_Energy;
  platform::Handle<platform::Component> Bar_Premium;
  platform::Handle<platform::GameObject> Obj_ChaliceIcon;
  // The chalice bar's refill button, bound by the HUD's template.
  std::function<void()> onChaliceRefillClicked;
  // The pool of in-world bars for the heal meters of dead land.
  std::unique_ptr<ProgressBarPool> HealMeterBars;

  // The season-pass boosts changed: the coin, stone and chalice bars show or hide their boost tags.
  void RefreshHudForBoosts();
  // The chalice bar's refill button.
  void OnChaliceRefillClicked() {
    if (onChaliceRefillClicked) onChaliceRefillClicked();
  }
  // The egg bank and the gacha shop, opened from the level screen's buttons; set by the features
  // that own those screens (nothing opens until they are).
  std::function<void()> onShowEggBank;
  std::function<void()> onOpenGacha;
  void ShowEggBank() {
    if (onShowEggBank) onShowEggBank();
  }
  void OpenGacha() {
    if (onOpenGacha) onOpenGacha();
  }

 protected:
  void OnEnable() override { s_instance = this; }
  void OnDisable() override;

 private:
  static inline platform::Handle<InLevel_UIEventHandler> s_instance;
  int m_levelReadyCount = 0;
};

}  // namespace ashvale
