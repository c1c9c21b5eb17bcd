/*
 * Counts an alarm clock offer down on screen and sends its purchase to the store. Show takes a
 * copy of the clock, and that copy drives the rest: the texts and price, the frame-by-frame
 * countdown, and the button events. When the time runs out the copy is dropped, which stops the
 * countdown and turns a late purchase press into a plain hide. The success step is static and
 * works from the clock handed to it, so it does not need a dialog that still holds one.
 */
#include "game/offers/Modal_TimedBonus.h"

#include <memory>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Timer.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kPlaceholder = "{SLEEPBONUS}";

// The search resumes behind the inserted value, so a value that itself held the placeholder could
// not loop forever. With "30", "-{SLEEPBONUS} min" becomes "-30 min".
std::string ReplaceAllOf(std::string text, const std::string& value) {
  for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + value.size()))
    text.replace(at, std::char_traits<char>::length(kPlaceholder), value);
  return text;
}

void SetText(const platform::Handle<platform::UILabel>& label, const std::string& text) {
  if (platform::UILabel* widget = label.Get()) widget->SetText(text);
}

}  // namespace

void Modal_TimedBonus::Show(const QVAlarmClock* clock, float secondsRemaining) {
  if (!clock) return;
  alarmClock = *clock;
  // The meter's full length is the clock's whole timeout, not the time left at opening: shown with
  // 90 of 180 seconds left, it starts at 90 / 180 = 0.5.
  m_totalSecondsStartedWith = static_cast<float>(clock->timeout);
  m_timeLeftSeconds = secondsRemaining;
  // Needs alarmClock set above, as it returns at once without one.
  SetUpValuesForOffer();
  if (Component_NGUI_UITransition* transition = m_transitioner.Get()) transition->Show();
  AudioManager::Play(SoundClipId::SFX_OpenSpecialMenu);
  QVAnalyticsHelper::SendAlarmFunnelEvent("click", clock->id, clock->attachedDrawnObjectGuid);
}

void Modal_TimedBonus::SetUpValuesForOffer() {
  if (!alarmClock) return;
  std::shared_ptr<MatchObjectDefinition> bonus;
  if (MatchObjectDefinition::Definitions.TryGetValue("Alarm_Bonus_0", bonus) && bonus) {
    SetText(m_label_header, bonus->Name());
    SetText(m_label_objectLevel, bonus->GetVisibleLevelText());
  }
  SetText(m_label_body, TryDoStringSubstitutions(ScriptLocalization::Get("Dialogs/TimedBonus_Alarm_Offer_Body"),
                                                 TimedBonusType::ALARM, *alarmClock));
  SetText(m_label_buttonHeader, ScriptLocalization::Get("Dialogs/TimedBonus_Alarm_Offer_ButtonLabel"));
  // An unknown pack leaves the price empty instead of keeping the last offer's price.
  const auto pack = PremiumCurrencyPackDefinition::GetDefinitionById(alarmClock->iapId);
  SetText(m_label_cost, pack ? pack->LocalizedCost : std::string());
  SetText(m_discountAmount, "-" + std::to_string(alarmClock->discount) + "%");
  if (platform::GameObject* badge = m_discountBadge.Get()) badge->SetActive(alarmClock->discount > 0);
  if (Component_NGUI_DrawnObjectIcon* icon = m_drawnIcon_BonusObject.Get()) icon->DrawObject("Alarm_Bonus_1", false);
}

std::string Modal_TimedBonus::TryDoStringSubstitutions(std::string text, TimedBonusType type, const QVAlarmClock& clock) {
  if (type != TimedBonusType::ALARM) return text;
  // The offer promises the total after buying: a clock worth 30 on top of 60 already bought reads
  // 90.
  return ReplaceAllOf(std::move(text), std::to_string(clock.sleepReduction + QVAlarmClockManager::totalSleepReduction()));
}

void Modal_TimedBonus::Update() {
  if (!alarmClock) return;
  m_timeLeftSeconds -= static_cast<float>(engine().clock().deltaTime());
  // At exactly zero the dialog still draws one more frame. Dropping the clock afterwards makes
  // later frames return at the top, so the expiry runs once per Show.
  if (m_timeLeftSeconds < 0.0f) {
    Hide();
    alarmClock.reset();
    return;
  }
  SetText(m_label_timer_time, Timer::GetDisplayString(m_timeLeftSeconds, LeadingZeros::No));
  // A clock with a timeout of zero would divide by zero here, so its meter is left alone.
  if (platform::UISlider* meter = m_progressMeter.Get(); meter && m_totalSecondsStartedWith > 0.0f)
    meter->SetValue(m_timeLeftSeconds / m_totalSecondsStartedWith);
}

void Modal_TimedBonus::Hide() {
  if (Component_NGUI_UITransition* transition = m_transitioner.Get()) transition->Hide();
}

void Modal_TimedBonus::Event_CloseButtonPressed() {
  Hide();
  // Hide keeps the clock, so its id can still be read here.
  if (alarmClock) QVAnalyticsHelper::SendAlarmFunnelEvent("close", alarmClock->id, alarmClock->attachedDrawnObjectGuid);
}

void Modal_TimedBonus::Event_PurchaseButtonPressed() {
  Hide();
  if (!alarmClock) return;
  QVAnalyticsHelper::SendAlarmFunnelEvent("buyClick", alarmClock->id, alarmClock->attachedDrawnObjectGuid);
  (void)Billing::TryMakePurchase(PremiumCurrencyPackDefinition::GetDefinitionById(alarmClock->iapId));
}

void Modal_TimedBonus::Event_PurchaseSuccess(const QVAlarmClock& clock) {
  QVAnalyticsHelper::SendAlarmFunnelEvent("success", clock.id, clock.attachedDrawnObjectGuid);
  std::shared_ptr<MatchObjectDefinition> focal;
  (void)MatchObjectDefinition::Definitions.TryGetValue("Alarm_Bonus_1", focal);
  // Unlike the offer text, this adds no reduction of the clock's own: the grant has already
  // reached the manager's total.
  const std::string body = ReplaceAllOf(ScriptLocalization::Get("Dialogs/TimedBonus_Alarm_Success_Body"),
                                        std::to_string(QVAlarmClockManager::totalSleepReduction()));
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/SuccessExclamation"), body,
                         ScriptLocalization::Get("Script/Button_Awesome"), true, focal, true, nullptr, nullptr),
                     PopupAdditionMode::STACK);
  AudioManager::Play(SoundClipId::SFX_PremiumPurchased);
}

}  // namespace ashvale
