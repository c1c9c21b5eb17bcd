#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_MonsterHome;

// The rewarded-video button of a home's sleep meter: while every dragon of the level sleeps, one bar
// at a time offers a video that wakes the best sleeping dragon of its home. The button goes as soon
// as any dragon is awake and when the bar goes with its meter.
class Component_SleepingBar : public platform::Component {
 public:
  static constexpr const char* k_placement = "wake_dragons";
  static constexpr const char* k_funnelType = "wake_up";

  Component_SleepingBar() : platform::Component(platform::Ticks::Update) {}

  static Component_SleepingBar* ActiveRewardedVideoButton() { return s_active.Get(); }
  bool ButtonShown() const { return m_buttonShown; }
  Component_MonsterHome* ShowingForHome() const { return m_showingForHome.Get(); }

  void ShowRewardedVideoButton(Component_MonsterHome& home);
  void HideRewardedVideoButton();
  void OnRewardedButtonClicked();
  void WatchRewardedVideoConfirmed();
  void WatchRewardedVideoCancelled();
  // The ads' reward for a finished video of the placement, with the home the video was shown for
  // as its data: the home wakes its best sleeper even when the bar is gone by then (a dragon woke
  // while the video played and the bar went with the meter).
  static void OnVideoReward(const std::string& placement, const platform::Handle<Component_MonsterHome>& home);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<Component_SleepingBar> s_active;
  platform::Handle<Component_MonsterHome> m_showingForHome;
  bool m_buttonShown = false;
};

}  // namespace ashvale
