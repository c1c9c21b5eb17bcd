/*
 * Tracks dragon homes through handles held in function-local statics, next to a queue of dragons
 * that found no home and a handle to the focused home. A home registers through AddHome, which at
 * once tries to place the queue, and leaves through RemoveHome, which may eject its dragons and
 * then tries the queue again. Searches start from AllHomesList, so homes already destroyed are
 * dropped before a pick. The strategy pair, settled at the first request, decides which bailiff
 * and sleep behaviour are built. Dragons reach their home through ManagerHomeServices, and the
 * free functions at the end forward to the manager.
 */
#include "game/creatures/MonsterHomeManager.h"

#include <algorithm>
#include <string>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Component_SleepingBar.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterBailiffs.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterHomeManagerCalls.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterSleepBehaviours.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Built on first use, so a call during static initialisation of another source file still finds a
// constructed list.
std::vector<platform::Handle<Component_MonsterHome>>& HomesList() {
  static std::vector<platform::Handle<Component_MonsterHome>> homes;
  return homes;
}

std::vector<MonsterHomeManager::HomeTransferData>& Waiting() {
  static std::vector<MonsterHomeManager::HomeTransferData> waiting;
  return waiting;
}

platform::Handle<Component_MonsterHome>& Focused() {
  static platform::Handle<Component_MonsterHome> focused;
  return focused;
}

// Removes handles whose home no longer exists, which covers homes that went without a RemoveHome
// call. It can shift the elements of the list, so it must not run while a loop walks that list.
void DropGoneHomes() {
  std::erase_if(HomesList(), [](const auto& handle) { return handle.Get() == nullptr; });
}

Component_MonsterHome* HomeOf(DrawnObject& object) {
  return object.gameObject().GetComponent<Component_MonsterHome>();
}

// The homes' answers to what dragons ask of them.
class ManagerHomeServices final : public MonsterHomeServices {
 public:
  std::shared_ptr<AMonsterSleepBehaviourHandler> GetSleepBehaviour(Monster& monster) override {
    return MonsterHomeManager::GetSleepBehaviour(monster);
  }
  // Having a current home is not enough: the dragon must also be listed there as a sleeper or a
  // relaxer.
  bool IsInsideAHome(const Monster& monster) const override {
    const Component_MonsterHome* home = monster.HomeCurrentlyInside();
    return home != nullptr && (home->Sleepers.Contains(monster) || home->Relaxers.Contains(monster));
  }
  // An object without a home component is ignored, and the dragon stays as it was.
  void EnterHome(DrawnObject& homeObject, Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) override {
    if (Component_MonsterHome* home = HomeOf(homeObject)) home->EnterHome(monster, reason, loadedFromSave);
  }
  Monster* EjectARelaxer(Monster& inside) override {
    Component_MonsterHome* home = inside.HomeCurrentlyInside();
    return home != nullptr ? home->EjectARelaxer(false, false) : nullptr;
  }
  // Null when the dragon is in no home or the home woke nobody; the dragon passed in only
  // identifies the home and need not be the one woken.
  Monster* WakeOneSleeper(Monster& inside) override {
    Component_MonsterHome* home = inside.HomeCurrentlyInside();
    if (home == nullptr) return nullptr;
    const std::vector<Monster*> woken = home->Wake_N_Sleepers(1, 0);
    return woken.empty() ? nullptr : woken.front();
  }
  void MakeRelaxerASleeper(Monster& monster) override {
    Component_MonsterHome* home = monster.HomeCurrentlyInside();
    // Removal comes last in the test and must succeed before the dragon enters again as a sleeper.
    // A dragon that is not relaxing therefore stays in its list, and one that does is not left
    // among the relaxers.
    if (home != nullptr && monster.MonsterState == MonsterStateID::Relax && home->Relaxers.Remove(monster))
      home->EnterHome(monster, HomeEnterReasonID::Sleep, false);
  }
  bool ForceDragonOutOfHome(Monster& monster, HomeExitMovementID movement, bool wander, bool ignoreBoardLimit) override {
    Component_MonsterHome* home = monster.HomeCurrentlyInside();
    if (home == nullptr) return false;
    home->ForceDragonOutOfHome(monster, static_cast<Component_MonsterHome::ExitHomeMovementTypeID>(movement), wander,
                               ignoreBoardLimit);
    // Success is judged from the state afterwards: the dragon must be off both of its home's lists
    // and active.
    return !IsInsideAHome(monster) && monster.IsActive();
  }
};

}  // namespace

// Takes the timer service's time only when the date is synced and a service is attached; otherwise
// it falls back to the device clock, which the player can change.
std::int64_t MonsterServices::NowUnixSeconds() const {
  if (QVDate::IsSynced())
    if (const ITimerService* timer = QVDate::AttachedTimerService())
      return QVDate::ToUnixTime(timer->UtcNow());
  return QVDate::ToUnixTime(DateTimeUtils::DeviceUtcNow());
}

MonsterHomeServices& MonsterHomeManager::Services() {
  static ManagerHomeServices services;
  return services;
}

MonsterHomeManager::HomeTransferData MonsterHomeManager::HomeTransferData::CreateInstance(HomeEnterReasonID purpose,
                                                                                          bool loadedFromSave,
                                                                                          Monster& monster) {
  HomeTransferData data;
  data.LoadedFromSave = loadedFromSave;
  data.PurposeInHouse = purpose;
  data.monster = platform::Handle<Monster>(&monster);
  return data;
}

// ---------------------------------------------------------------------------------------------
// Strategies

void MonsterHomeManager::AssignSleepAndBailiffDelegates() {
  // A pair that is already set wins, whether it came from an earlier request or from
  // UseStrategyPair, so a later change of the experiment flag has no effect. Setting the pair to
  // empty makes the next request read the flag again.
  if (s_pair) return;
  s_pair = ScalableDragonsExperimentData::s_UseNewExcessDragonFlow() ? StrategyPair::Capped : StrategyPair::Legacy;
}

// Builds a new bailiff at each call, bound to the given home; the manager keeps no reference to
// it.
std::shared_ptr<AMonsterBailiff> MonsterHomeManager::GetBailiff(Component_MonsterHome& home) {
  AssignSleepAndBailiffDelegates();
  if (s_pair == StrategyPair::Legacy) return std::make_shared<LegacyMonsterBailiff>(home);
  return std::make_shared<HardcapMonsterBailiff>(home);
}

// The dragon has no influence on the choice, so bailiffs and sleep behaviours come from the same
// pair while that pair stands.
std::shared_ptr<AMonsterSleepBehaviourHandler> MonsterHomeManager::GetSleepBehaviour(Monster& /*monster*/) {
  AssignSleepAndBailiffDelegates();
  if (s_pair == StrategyPair::Legacy) return std::make_shared<LegacyMonsterSleepBehaviour>();
  return std::make_shared<HardCapMonsterSleepBehaviour>();
}

// ---------------------------------------------------------------------------------------------
// The registry

const std::vector<platform::Handle<Component_MonsterHome>>& MonsterHomeManager::AllHomesList() {
  // Every call prunes the shared list before returning a reference to it. A caller that loops over
  // the result while running code that may add, remove or look up homes needs its own copy.
  DropGoneHomes();
  return HomesList();
}

std::size_t MonsterHomeManager::HomeCount() {
  return AllHomesList().size();
}

bool MonsterHomeManager::IsRegistered(const Component_MonsterHome& home) {
  const auto& homes = AllHomesList();
  return std::any_of(homes.begin(), homes.end(), [&home](const auto& handle) { return handle.Get() == &home; });
}

Component_MonsterHome* MonsterHomeManager::FindHome(std::uint64_t guid) {
  for (const auto& handle : AllHomesList())
    if (Component_MonsterHome* home = handle.Get(); home != nullptr && home->GUID() == guid) return home;
  return nullptr;
}

void MonsterHomeManager::AddHome(Component_MonsterHome& home) {
  // Icons are not homes dragons can live in, and a GUID that is already listed is not added twice.
  if (home.IsIcon() || FindHome(home.GUID()) != nullptr) return;
  HomesList().emplace_back(&home);
  TryRelocateAllMonstersAwaitingAHome();
}

void MonsterHomeManager::RemoveHome(Component_MonsterHome& home, DeathReasonID homeDestroyedReason) {
  if (home.IsIcon() || !IsRegistered(home)) return;
  // The home leaves the list before its dragons are ejected, so Random and GetBestHome can no
  // longer send them back into it.
  std::erase_if(HomesList(), [&home](const auto& handle) { return handle.Get() == nullptr || handle.Get() == &home; });
  if (Component_MonsterHome* focused = Focused().Get(); focused != nullptr && focused->GUID() == home.GUID())
    Focused() = {};
  const bool matchedAway = homeDestroyedReason == DeathReasonID::MasterMatched ||
                           homeDestroyedReason == DeathReasonID::SlaveMatched ||
                           homeDestroyedReason == DeathReasonID::Replaced;
  const bool sold = homeDestroyedReason == DeathReasonID::Sold;
  if (matchedAway || sold) {
    // Read before the ejection, which may change both lists. A sold home with only sleepers shows
    // the notice, while one that was matched away with only sleepers does not; relaxers bring it
    // up in both cases.
    const bool notice = !home.Relaxers.Empty() || (sold && !home.Sleepers.Empty());
    if (notice) home.ShowInfoText(k_houseSoldNotice, "blue");
    home.Bailiff().EjectAllMonstersWithoutRest();
  }
  // Runs for every removal reason. If that was the last home, the waiting dragons simply stay
  // queued until AddHome.
  TryRelocateAllMonstersAwaitingAHome();
}

void MonsterHomeManager::RelocateToRandomHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) {
  if (Component_MonsterHome* home = Random()) {
    home->EnterHome(monster, reason, loadedFromSave);
    return;
  }
  // The queue holds a handle, so a dragon destroyed while waiting is skipped later instead of
  // being reached through a dangling pointer.
  Waiting().push_back(HomeTransferData::CreateInstance(reason, loadedFromSave, monster));
}

void MonsterHomeManager::TryRelocateAllMonstersAwaitingAHome() {
  if (Waiting().empty()) return;
  // Picked once, so the whole queue goes to the same home. Without a home the function returns
  // before the queue is touched.
  Component_MonsterHome* home = Random();
  if (home == nullptr) return;
  std::vector<HomeTransferData> waiting;
  // Emptying the shared queue first keeps the loop valid if entering a home queues a dragon again;
  // that entry lands in the new queue and waits for the next attempt.
  waiting.swap(Waiting());
  for (const HomeTransferData& data : waiting)
    if (Monster* monster = data.monster.Get()) home->EnterHome(*monster, data.PurposeInHouse, data.LoadedFromSave);
}

std::size_t MonsterHomeManager::NumMonstersAwaitingAHouse() {
  return Waiting().size();
}

Component_MonsterHome* MonsterHomeManager::Random() {
  const auto& homes = AllHomesList();
  if (homes.empty()) return nullptr;
  return Globals::RandomElement(homes).Get();
}

// Picks the home with the least total sleep time left, or null after recording the exception when
// there is none.
Component_MonsterHome* MonsterHomeManager::GetBestHome() {
  const auto& homes = AllHomesList();
  if (homes.empty()) {
    ErrorReporting::RecordException(std::string(k_noHomesException), std::string(k_noHomesMessage));
    return nullptr;
  }
  Component_MonsterHome* best = nullptr;
  float bestSeconds = 0.0f;
  for (const auto& handle : homes) {
    Component_MonsterHome* home = handle.Get();
    if (home == nullptr) continue;
    const float seconds = home->GetSleepSecondsLeftForAllOccupants();
    // With homes at 40, 10 and 10 seconds, the second replaces the first, and a coin flip decides
    // whether the third replaces the second.
    if (best == nullptr || seconds < bestSeconds || (seconds == bestSeconds && Globals::CoinFlip())) {
      best = home;
      bestSeconds = seconds;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The rewarded video

void MonsterHomeManager::UpdateMonsterHomeRewardedVideoOverlay(MonsterServices& services) {
  // The offer needs the feature enabled and no active dragon at all, since it exists to wake one
  // when all are away.
  if (!services.RewardedVideoEnabled() || !Monster::ActiveMonsters().empty()) return;
  if (services.RvDragonSleepWatchesLeft() < 1) return;
  // One button at a time: while a sleeping bar already shows it, no other home is offered.
  if (!services.CanShowRewardedVideo() || Component_SleepingBar::ActiveRewardedVideoButton() != nullptr) return;
  if (Component_MonsterHome* home = GetRewardedVideoCandidateHome()) ShowRewardedVideoOverlay(*home);
}

void MonsterHomeManager::ShowRewardedVideoOverlay(Component_MonsterHome& home) {
  // Homes with the manual wake control get no video button.
  if (MonsterServices::For(home.HomeObject()).ManualWakeSleepEnabled()) return;
  if (Component_SleepingBar* bar = home.SleepingBar()) bar->ShowRewardedVideoButton(home);
}

Component_MonsterHome* MonsterHomeManager::GetRewardedVideoCandidateHome() {
  struct Candidate {
    Monster* monster;
    Component_MonsterHome* home;
    std::int32_t capacity;
  };
  std::vector<Candidate> sleepers;
  for (const auto& handle : AllHomesList()) {
    Component_MonsterHome* home = handle.Get();
    if (home == nullptr) continue;
    for (Monster* sleeper : home->Sleepers.Snapshot()) {
      const MonsterDefinition* definition = sleeper->MonsterDef();
      // A sleeper without a definition ranks as capacity 0, behind those with a positive one.
      sleepers.push_back({sleeper, home, definition != nullptr ? definition->WorkCapacity : 0});
    }
  }
  // Strongest workers first; the stable sort keeps equal capacities in registry order.
  std::stable_sort(sleepers.begin(), sleepers.end(),
                   [](const Candidate& a, const Candidate& b) { return a.capacity > b.capacity; });
  // Capacities 3, 5 and 5 in homes A, B and C are tried as B, C, A. A home with exactly 60 seconds
  // left is passed over, one with 61 qualifies.
  for (const Candidate& candidate : sleepers)
    if (candidate.home->HasAppointment() && candidate.home->AppointmentSecondsLeft() > 60) return candidate.home;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Focus, resume and scene changes

Component_MonsterHome* MonsterHomeManager::FocusedHome() {
  return Focused().Get();
}

void MonsterHomeManager::SetHomeFocus() {
  Component_MonsterHome* best = nullptr;
  double bestScore = 0.0;
  for (const auto& handle : AllHomesList()) {
    Component_MonsterHome* home = handle.Get();
    if (home == nullptr) continue;
    const DrawnObject* object = home->HomeObject();
    const MatchObjectDefinition* definition = object != nullptr ? object->Definition() : nullptr;
    // Sleepers count whole points and the item level hundredths, so below level 100 the level only
    // separates homes with equal sleepers: level 5 with two sleepers scores 2.05 and beats level 9
    // with one at 1.09.
    const double score =
        (definition != nullptr ? definition->ItemLevel * 0.01 : 0.0) + static_cast<double>(home->Sleepers.Count());
    // A strict comparison leaves a tie with the home registered first.
    if (best == nullptr || score > bestScore) {
      best = home;
      bestScore = score;
    }
  }
  // With no homes the previous focus handle is left untouched.
  if (best != nullptr) Focused() = platform::Handle<Component_MonsterHome>(best);
}

void MonsterHomeManager::SetFocused(Component_MonsterHome* home) {
  Focused() = platform::Handle<Component_MonsterHome>(home);
}

void MonsterHomeManager::Application_UnSuspended(BoardRegistries& registries, bool inFriendCamp) {
  if (inFriendCamp) return;
  const auto* houses = registries.categoryObjects.Find(CategoryID::MonsterHouse);
  if (houses == nullptr || houses->empty()) return;
  // Copied first, because a home catching up may wake dragons or change the registry, which would
  // invalidate a loop over the shared list.
  std::vector<Component_MonsterHome*> homes;
  for (const auto& handle : AllHomesList())
    if (Component_MonsterHome* home = handle.Get()) homes.push_back(home);
  for (Component_MonsterHome* home : homes) home->UnSuspended();
}

// Homes that still exist stay registered; only the handles of destroyed ones are dropped.
void MonsterHomeManager::SceneChangeCleanup() {
  Waiting().clear();
  Focused() = {};
  DropGoneHomes();
}

// ---------------------------------------------------------------------------------------------
// What the homes and the sleep behaviours below the manager ask of it

namespace monster_home_manager_calls {

void AddHome(Component_MonsterHome& home) {
  MonsterHomeManager::AddHome(home);
}

void RemoveHome(Component_MonsterHome& home, DeathReasonID homeDestroyedReason) {
  MonsterHomeManager::RemoveHome(home, homeDestroyedReason);
}

bool IsRegistered(const Component_MonsterHome& home) {
  return MonsterHomeManager::IsRegistered(home);
}

std::shared_ptr<AMonsterBailiff> GetBailiff(Component_MonsterHome& home) {
  return MonsterHomeManager::GetBailiff(home);
}

// Callers must handle null, which is returned when no home is registered.
Component_MonsterHome* GetBestHome() {
  return MonsterHomeManager::GetBestHome();
}

Component_MonsterHome* FocusedHome() {
  return MonsterHomeManager::FocusedHome();
}

void SetHomeFocus() {
  MonsterHomeManager::SetHomeFocus();
}

void UpdateMonsterHomeRewardedVideoOverlay(MonsterServices& services) {
  MonsterHomeManager::UpdateMonsterHomeRewardedVideoOverlay(services);
}

// On return the dragon may be queued rather than housed, if no home existed.
void RelocateToRandomHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) {
  MonsterHomeManager::RelocateToRandomHome(monster, reason, loadedFromSave);
}

}  // namespace monster_home_manager_calls
}  // namespace ashvale
