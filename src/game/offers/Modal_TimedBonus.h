#pragma once

#include <optional>
#include <string>

#include "board/QVAlarmClockManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_NGUI_UITransition;

// The alarm clock bonus offered for real money: a countdown with its meter, the bonus object, its
// discount and the store price. It shows and hides through its fade and closes itself when its
// countdown passes zero; the purchase goes to the store, whose grant reaches the alarm clock manager
// and then the success step here.
class Modal_TimedBonus final : public platform::Component {
 public:
  enum class TimedBonusType { ALARM = 0 };

  platform::Handle<Component_NGUI_UITransition> m_transitioner;
  platform::Handle<platform::UILabel> m_label_header;
  platform::Handle<platform::UILabel> m_label_body;
  platform::Handle<platform::UILabel> m_label_objectLevel;
  platform::Handle<platform::UILabel> m_label_timer_time;
  platform::Handle<platform::UILabel> m_label_buttonHeader;
  platform::Handle<platform::UILabel> m_label_cost;
  platform::Handle<platform::UISlider> m_progressMeter;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnIcon_Gems;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnIcon_BonusObject;
  platform::Handle<platform::GameObject> m_discountBadge;
  platform::Handle<platform::UILabel> m_discountAmount;
  float m_totalSecondsStartedWith = 180.0f;
  float m_timeLeftSeconds = 180.0f;
  std::optional<QVAlarmClock> alarmClock;

  Modal_TimedBonus() : platform::Component(platform::Ticks::Update) {}

  void Show(const QVAlarmClock* clock, float secondsRemaining);
  void SetUpValuesForOffer();
  void Hide();
  void Event_CloseButtonPressed();
  void Event_PurchaseButtonPressed();
  // Every "{SLEEPBONUS}" of an alarm text becomes the clock's reduction plus the bought clocks'.
  static std::string TryDoStringSubstitutions(std::string text, TimedBonusType type, const QVAlarmClock& clock);
  // After the store's grant: the success dialog with the total reduction.
  static void Event_PurchaseSuccess(const QVAlarmClock& clock);

 protected:
  void Update() override;
};

}  // namespace ashvale
