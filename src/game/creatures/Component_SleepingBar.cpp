/*
 * Runs the rewarded-video offer of one bar, from showing the button through the dialog to the
 * woken dragon, with a funnel step sent at each stage. The static s_active handle lets one bar at
 * a time hold the offer, and m_showingForHome remembers the home it is for. A click opens the
 * dialog, whose confirm starts the video, and the video's callback ends in the static
 * OnVideoReward, which needs no living bar.
 */
#include "game/creatures/Component_SleepingBar.h"

#include "game/creatures/Monster.h"
#include "game/creatures/MonsterHomeCalls.h"

namespace ashvale {
namespace {

// The creature services of the home's board.
MonsterServices& Creatures(const Component_MonsterHome* home) {
  // A null home still gets services, those of For(nullptr), so a funnel step can be sent after the
  // home is gone.
  return MonsterServices::For(home != nullptr ? monster_home_calls::HomeObject(*home) : nullptr);
}

void Funnel(const Component_MonsterHome* home, std::string_view step) {
  Creatures(home).SendRewardedFunnelEvent(Component_SleepingBar::k_funnelType, step);
}

}  // namespace

void Component_SleepingBar::ShowRewardedVideoButton(Component_MonsterHome& home) {
  // Any active bar blocks this, this one included, so repeated calls send "visible" once.
  if (s_active.Get() != nullptr) return;
  Funnel(&home, "visible");
  m_buttonShown = true;
  m_showingForHome = monster_home_calls::HandleTo(home);
  s_active = platform::Handle<Component_SleepingBar>(this);
}

void Component_SleepingBar::HideRewardedVideoButton() {
  m_buttonShown = false;
  m_showingForHome = {};
  // Another bar may hold the offer; only the holder gives it up.
  if (s_active.Get() == this) s_active = {};
}

void Component_SleepingBar::Update() {
  if (m_buttonShown && Monster::ActiveValidMonsterCount() > 0) HideRewardedVideoButton();
}

void Component_SleepingBar::OnDestroy() {
  if (s_active.Get() == this) HideRewardedVideoButton();
}

void Component_SleepingBar::OnRewardedButtonClicked() {
  Component_MonsterHome* home = m_showingForHome.Get();
  Monster* best = home != nullptr ? monster_home_calls::GetBestMonster(*home) : nullptr;
  // Nobody left to wake: no dialog.
  if (best == nullptr) return;
  // The dialog can outlive the bar, so its callbacks hold a handle and do nothing once the bar is
  // gone.
  const platform::Handle<Component_SleepingBar> self(this);
  Creatures(home).ShowWakeDragonDialog(
      *best,
      [self] {
        if (Component_SleepingBar* bar = self.Get()) bar->WatchRewardedVideoConfirmed();
      },
      [self] {
        if (Component_SleepingBar* bar = self.Get()) bar->WatchRewardedVideoCancelled();
      });
}

void Component_SleepingBar::WatchRewardedVideoCancelled() {
  Funnel(m_showingForHome.Get(), "cancel");
}

void Component_SleepingBar::WatchRewardedVideoConfirmed() {
  Funnel(m_showingForHome.Get(), "confirm");
  // The home rides with the video as its data; the bar may be gone when the video ends.
  const platform::Handle<Component_MonsterHome> home = m_showingForHome;
  const platform::Handle<Component_SleepingBar> self(this);
  Creatures(home.Get()).ShowRewardedVideo(k_placement, [self, home](const std::string& placement) {
    OnVideoReward(placement, home);
    if (placement != k_placement) return;
    if (Component_SleepingBar* bar = self.Get()) bar->m_showingForHome = {};
  });
}

void Component_SleepingBar::OnVideoReward(const std::string& placement,
                                          const platform::Handle<Component_MonsterHome>& home) {
  if (placement != k_placement) return;
  Component_MonsterHome* target = home.Get();
  Funnel(target, "success");
  // The best sleeper is picked afresh, as the one named in the dialog may no longer be it.
  Monster* best = target != nullptr ? monster_home_calls::GetBestMonster(*target) : nullptr;
  if (best == nullptr) return;
  monster_home_calls::WakeDragonAfterVideoReward(*target, *best);
  Creatures(target).IncrementRvDragonSleepCount();
}

}  // namespace ashvale
