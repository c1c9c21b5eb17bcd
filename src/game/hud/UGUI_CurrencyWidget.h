#pragma once

#include <cstdint>
#include <optional>

#include "core/CurrencyID.h"
#include "core/SystemEventType.h"
#include "game/GameRoot.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// An engine-UI display of one currency: its amount (counted to a new value over half a second), its
// fill against the cap (empty for a cap of 0), the gems' lock while purchases are barred and the
// refill timer of a renewable currency. It follows the wallet by itself unless told not to (a fall
// below the shown amount is still counted down), punches when rewards land on it, and opens the
// gem shop or the energy refill when tapped.
class UGUI_CurrencyWidget final : public platform::Component {
 public:
  using Events = SystemEventManager<SystemEventType>;
  static constexpr float TWEEN_TEXT_DURATION = 0.5f;

  UGUI_CurrencyWidget() : platform::Component(platform::Ticks::Update) {}

  GameRootLink Root;
  CurrencyID Type = CurrencyID::Premium;
  platform::Handle<platform::TextLabel> Amount;
  platform::Handle<platform::Slider> Slider;
  platform::Handle<platform::GameObject> DooberTarget;
  platform::Handle<platform::GameObject> LockIcon;
  bool AutoUpdate = true;
  platform::Handle<platform::GameObject> TimerContainer;
  platform::Handle<platform::TextLabel> TimerLabel;

  void Render();
  void UpdateCurrentValue(bool tween);
  void OnCurrencyChanged(Events::SystemEvent event);
  std::int64_t GetCurrentAmount() const;
  void SetToCurrentAmount() { UpdateCurrentValue(false); }
  std::int64_t GetDisplayedAmount() const { return _displayedAmount; }
  void SetValue(std::int64_t amount);
  void SetTweenValue(float value) { SetValue(static_cast<std::int64_t>(value)); }
  void TweenToValue(std::int64_t amount);
  void PlayParticles();
  void KillTweens();
  bool Tweening() const { return _tween.has_value(); }
  void BT_OnGemWidgetTapped();
  void BT_OnDragonMissionEnergyWidgetTapped();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Renewable() const;
  void UpdateTimer();

  std::int64_t _displayedAmount = 0;
  std::optional<int> _tween;
  float m_tweenFrom = 0.0f;
  float m_tweenTo = 0.0f;
  float m_tweenElapsed = 0.0f;
  bool m_subscribed = false;
  static inline int s_nextTweenId = 1;
};

}  // namespace ashvale
