/*
 * Keeps one currency's label, bar, lock and timer in step with the wallet. Enabling subscribes to
 * the HUD's event queue and draws the current state at once; a later change event starts a count
 * that Update advances frame by frame. Each step goes through SetValue, which moves label and bar
 * together and records the shown amount, from which the next count starts. Disabling unsubscribes
 * and drops a running count.
 */
#include "game/hud/UGUI_CurrencyWidget.h"

#include <algorithm>
#include <string>

#include "assets/audio/AudioManager.h"
#include "board/Tween.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "game/hud/HudText.h"
#include "net/Logger.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/HUD_UpdatePoints.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Listener = UGUI_CurrencyWidget::Events::SystemEventListener;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.UGUI_CurrencyWidget");
  return logger;
}

// The getter itself may be unset, which also gives null, so callers check the result each time
// they need the queue.
UGUI_CurrencyWidget::Events* Queue() {
  return HUD_ContainerItem::EventQueue ? HUD_ContainerItem::EventQueue() : nullptr;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again and cannot loop forever. The searched text must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void UGUI_CurrencyWidget::OnEnable() {
  if (AutoUpdate) {
    if (Events* events = Queue()) {
      // Removing the listener first keeps it from being registered twice when the widget is
      // enabled again.
      events->Unsubscribe(SystemEventType::CurrencyChanged,
                          Listener::Bind<&UGUI_CurrencyWidget::OnCurrencyChanged>(this));
      events->Subscribe(SystemEventType::CurrencyChanged,
                        Listener::Bind<&UGUI_CurrencyWidget::OnCurrencyChanged>(this));
      m_subscribed = true;
    }
  }
  Render();
}

void UGUI_CurrencyWidget::OnDisable() {
  // Goes by the recorded subscription, not by AutoUpdate, which is public and may have been
  // switched off since OnEnable.
  if (m_subscribed) {
    if (Events* events = Queue())
      events->Unsubscribe(SystemEventType::CurrencyChanged,
                          Listener::Bind<&UGUI_CurrencyWidget::OnCurrencyChanged>(this));
    m_subscribed = false;
  }
  KillTweens();
}

bool UGUI_CurrencyWidget::Renewable() const {
  GameRoot* game = Root.Get();
  return game && game->Renewables().IsRenewableCurrency(Type);
}

void UGUI_CurrencyWidget::Render() {
  UpdateCurrentValue(false);
  if (platform::GameObject* lock = LockIcon.Get())
    lock->SetActive(Type == CurrencyID::Premium && !Currencies::Services().CanMakePurchase());
  if (platform::GameObject* timer = TimerContainer.Get()) {
    GameRoot* game = Root.Get();
    // Renewable() is false without a game root, so the short circuit also guards the use of game.
    timer->SetActive(Renewable() && game->Renewables().GetSecondsUntilFull(Type) > 0);
  }
}

std::int64_t UGUI_CurrencyWidget::GetCurrentAmount() const {
  return Currencies::GetCurrencyAmount(Type);
}

void UGUI_CurrencyWidget::OnCurrencyChanged(Events::SystemEvent event) {
  const CurrencyID* currency = event.Data.As<CurrencyID>();
  if (!currency) {
    Log().Error("currency changed event with bad data");
    return;
  }
  if (*currency != Type) return;
  // With AutoUpdate off, a gain waits but a loss shows at once: with 100 shown, a wallet of 120
  // changes nothing, while 80 counts down.
  if (AutoUpdate || GetCurrentAmount() < _displayedAmount) {
    UpdateCurrentValue(true);
    // Shown without asking for the time left; UpdateTimer hides it again when less than a second
    // remains.
    if (platform::GameObject* timer = TimerContainer.Get()) timer->SetActive(Renewable());
  }
}

void UGUI_CurrencyWidget::UpdateCurrentValue(bool tween) {
  if (!tween) {
    SetValue(GetCurrentAmount());
    return;
  }
  TweenToValue(GetCurrentAmount());
}

void UGUI_CurrencyWidget::TweenToValue(std::int64_t amount) {
  KillTweens();
  // Starts from the amount on screen, so a change that arrives while a count to 200 stands at 150
  // goes on from 150 without a jump.
  m_tweenFrom = static_cast<float>(_displayedAmount);
  m_tweenTo = static_cast<float>(amount);
  m_tweenElapsed = 0.0f;
  _tween = s_nextTweenId++;
}

void UGUI_CurrencyWidget::KillTweens() {
  // The shown amount stays where the count stopped until the next SetValue.
  _tween.reset();
}

void UGUI_CurrencyWidget::SetValue(std::int64_t amount) {
  _displayedAmount = amount;
  if (platform::TextLabel* label = Amount.Get()) label->SetText(HUD_UpdatePoints::FormatGrouped(amount));
  if (platform::Slider* slider = Slider.Get()) {
    const std::int64_t cap = Currencies::GetCurrencyCapWithBoost(Type);
    // A cap of 0 (or below) has nothing to fill.
    slider->SetValue(cap > 0 ? static_cast<float>(static_cast<double>(amount) / static_cast<double>(cap)) : 0.0f);
  }
}

void UGUI_CurrencyWidget::Update() {
  if (_tween) {
    m_tweenElapsed += static_cast<float>(engine().clock().deltaTime());
    // The cap at 1 keeps a long frame from overshooting. Counting from 100 to 200, 0.25 s gives t
    // = 0.5 and shows 150; 0.6 s gives 1.2, cut to 1.
    const float t = std::min(1.0f, m_tweenElapsed / TWEEN_TEXT_DURATION);
    SetTweenValue(m_tweenFrom + (m_tweenTo - m_tweenFrom) * t);
    if (t >= 1.0f) _tween.reset();
  }
  UpdateTimer();
}

void UGUI_CurrencyWidget::UpdateTimer() {
  platform::GameObject* timer = TimerContainer.Get();
  // A hidden timer is left alone and not shown again from here; Render or a currency change does
  // that.
  if (!timer || !timer->activeInHierarchy()) return;
  GameRoot* game = Root.Get();
  const std::int64_t seconds = game ? game->Renewables().GetSecondsUntilNextRenew(Type) : 0;
  if (seconds < 1) {
    timer->SetActive(false);
    return;
  }
  platform::TextLabel* label = TimerLabel.Get();
  if (!label) return;
  std::string text = HudText("Dialogs/Currency_Widget_Timer_Label");
  Replace(text, "{Amount}", "1");
  Replace(text, "{Time}", Timer::GetDisplayString(static_cast<double>(seconds), LeadingZeros::No));
  // This runs every frame, so the label is set only when the text differs.
  if (text != label->text()) label->SetText(std::move(text));
}

void UGUI_CurrencyWidget::PlayParticles() {
  platform::GameObject* target = DooberTarget.Get();
  // Without a target the sound is skipped along with the punch.
  if (!target) return;
  AudioManager::PlayAtGui(SoundClipId::SFX_EmblemHitsUI, *target);
  Tween::PunchScale(*target, "Punch " + CurrencyIDName(Type), 1.0f, 0.25f);
}

void UGUI_CurrencyWidget::BT_OnGemWidgetTapped() { Component_NGUI_PremiumPurchaseButton::OpenGemShopOfPlace(); }

void UGUI_CurrencyWidget::BT_OnDragonMissionEnergyWidgetTapped() {
  UiAnalytics::SendUIEvent(QVAnalyticsHelper::GetCurrentScreenId(), "energy_info");
  if (GameRoot* game = Root.Get())
    game->Renewables().ShowRefillCurrencyPopup(CurrencyID::DragonMission_Energy, nullptr, nullptr);
}

}  // namespace ashvale
