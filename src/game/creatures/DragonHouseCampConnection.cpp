// The dragon house manager's camp-connection rewards: whether they are active and can be introduced,
// and their two tutorials (the in-house tip, and the camp intro that ends with the entry dialog).

#include <string>

#include "board/DrawnObject.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/Logger.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

constexpr const char* k_inHouseTip = "DH_CC_Tutorial_InHouse";
constexpr const char* k_inCampTip = "DH_CC_Tutorial_InCamp";

using Bus = SystemEventManager<SystemEventType>;

void OnCCTutorialFinishListener(Bus::SystemEvent event) { DragonHouseManager::OnCCTutorialFinish(event); }

// Built anew for each call but from the same function, so that Unsubscribe is given the
// counterpart of what Subscribe got.
Bus::SystemEventListener CCTutorialListener() { return Bus::SystemEventListener::FromFunction(&OnCCTutorialFinishListener); }

}  // namespace

// True also guarantees that the config and its CCRewards exist, which CanShowRewardsTutorial
// relies on when it reads them unchecked.
bool DragonHouseManager::IsCCRewardsActive() {
  const DragonHouseConfig* config = Config();
  return IsLoaded() && config && config->CCRewards && config->CCRewards->Enabled;
}

bool DragonHouseManager::CanShowRewardsTutorial() {
  if (!IsCCRewardsActive()) return false;
  const std::int32_t reached = MaximumMoodPoints();
  // One reward within reach is enough: with 50 points, rewards at 40 and 80 give true; with 30
  // points they give false. An empty list gives false.
  for (const DragonHouseCCRewardsEntryR0& reward : Config()->CCRewards->Items)
    if (reward.Moodpoints <= reached) return true;
  return false;
}

void DragonHouseManager::StartCampConnectionTutorial() {
  if (!IsCCRewardsActive() || !CanShowRewardsTutorial()) return;
  (void)Services().ShowGameTip(k_inHouseTip);
}

// Either tip counts, so a player who has seen the one in the house does not get the camp intro.
bool DragonHouseManager::HasSeenCCTutorial() {
  return Services().TipEverShown(k_inCampTip) || Services().TipEverShown(k_inHouseTip);
}

bool DragonHouseManager::TryCampConnectionIntroSequence(platform::Component& handler) {
  if (!IsLoaded() || !Services().IsInCamp() || HasSeenCCTutorial() || !CanShowRewardsTutorial()) return false;
  // The intro can be asked for again before its tip has been shown; the flag keeps that from
  // subscribing twice. It stays false without a bus, so a later try can still subscribe.
  if (!Current().m_listeningForCCTutorial) {
    if (Bus* bus = Services().EventBus()) {
      bus->Subscribe(SystemEventType::TomeTipFinishedShowing, CCTutorialListener());
      Current().m_listeningForCCTutorial = true;
    }
  }
  platform::EngineLog::Log("Dragon house: the camp-connection intro starts");
  // The routine runs on the handler, and true only means that it was started.
  handler.StartRoutine(DoCampConnectionIntroSequence());
  return true;
}

platform::Routine DragonHouseManager::DoCampConnectionIntroSequence() {
  co_await platform::NextFrame{};
  while (!Services().HouseBeacon()) co_await platform::NextFrame{};
  // Asked for again rather than assumed; a beacon that draws nothing skips the camera move, not
  // the tip.
  if (platform::GameObject* beacon = Services().HouseBeacon()) {
    if (DrawnObject* drawn = beacon->GetComponent<DrawnObject>()) {
      Services().SetCameraFollowTarget(drawn);
      co_await platform::WaitForSeconds{1.0f};
    }
  }
  // Waits until no other tutorial is showing before the tip goes up. Its finish event then leads
  // to OnCCTutorialFinish.
  co_await platform::NextFrame{};
  while (Services().AnyTutorialShowing()) co_await platform::NextFrame{};
  (void)Services().ShowGameTip(k_inCampTip);
}

void DragonHouseManager::OnCCTutorialFinish(const Bus::SystemEvent& event) {
  // Other tips raise the same event; the subscription stays until the camp tip itself has
  // finished.
  if (Services().FinishedTipId(event) != k_inCampTip) return;
  if (Bus* bus = Services().EventBus()) bus->Unsubscribe(SystemEventType::TomeTipFinishedShowing, CCTutorialListener());
  Current().m_listeningForCCTutorial = false;
  // The next crate is only asked for while the mayhem runs (asking otherwise reports an error).
  const std::string reward = IsMayhemFeatureEnabled() ? GetNextMayhemRewardId().value_or(std::string()) : std::string();
  platform::EngineLog::Log("Dragon house: the camp-connection intro ends with the entry dialog");
  // The reward is empty when the mayhem is off or has no next crate, and the dialog is queued all
  // the same.
  Services().QueueDragonHouseEntryDialog(GetMayhemStampCount(), reward);
}

}  // namespace ashvale
