#pragma once

#include "core/SystemEventType.h"
#include "game/GameRoot.h"
#include "net/SystemEventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

// The star tally of home areas: the stars earned over the whole game, refreshed with its rays when
// the total changes and shortly after a star quest completes.
class HUD_StarQuestTotal final : public HUD_ContainerItem {
 public:
  using SystemEvent = SystemEventManager<SystemEventType>::SystemEvent;

  // The tally refreshes this long after a completion's feedback delay.
  static constexpr float k_refreshAfterFeedback = 1.5f;
  static constexpr const char* k_punchAnimationName = "PunchStarTally";

  struct Widgets {
    platform::Handle<platform::GameObject> StarTally_Obj;
    platform::Handle<Component_NGUI_UITransition> StarTally_RaysTransitioner;
    platform::Handle<platform::TextLabel> StarTally_Label;
  };
  explicit HUD_StarQuestTotal(Widgets widgets)
      : HUD_ContainerItem(platform::Ticks::Update), m_widgets(std::move(widgets)) {}

  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelLoaded() override;
  void TryUpdateHomeStarTally(bool playFeedback);
  void OnClick_StarQuestTotal();

  // Game time (seconds) of the pending refresh; 0 for none.
  double UpdateTime() const { return _updateTime; }
  // Refreshes asked with feedback, and those that showed it (in a home area with stars earned).
  int FeedbackRefreshes() const { return m_feedbackRefreshes; }
  int FeedbackCount() const { return m_feedbackCount; }
  const Widgets& widgets() const { return m_widgets; }
  // The game root whose events the tally follows (set when the HUD is built, before it is enabled).
  GameRootLink Root;

 protected:
  void Update() override;

 private:
  void OnTotalStarsChanged(SystemEvent event);
  void OnStarQuestComplete(SystemEvent event);

  Widgets m_widgets;
  double _updateTime = 0.0;
  int m_feedbackRefreshes = 0;
  int m_feedbackCount = 0;
};

}  // namespace ashvale
