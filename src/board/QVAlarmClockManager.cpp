/*
 * Hands out alarm clock bonuses on the board as the star count reaches set goals, and records the
 * clocks that are bought. Star updates and entering home both pass through CanSpawnAlarm and
 * GetAwardingStarGoals to SpawnFor, which marks a goal as used and creates its bonus. A purchase
 * is recorded once, sets the sleep reduction and, at home, changes the objects on the board. Game
 * facts and side effects come through the hooks, and the spawned goals, bought ids and sleep
 * reduction travel with the player data.
 */
#include "board/QVAlarmClockManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "core/ContextSlot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

// The alarm clocks' part of the player data.
class AlarmClockPlayerDataHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { QVAlarmClockManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVAlarmClockManager::OnLoad(record); }
};

}  // namespace

// Replaces the whole set on the current manager, so a hook left empty in the new set is unset
// afterwards.
void AlarmClockHooks::Install(AlarmClockHooks hooks) {
  QVAlarmClockManager::Current().m_hooks = std::move(hooks);
}

QVAlarmClockManager::QVAlarmClockManager(AlarmClockHooks hooks) : m_hooks(std::move(hooks)) {}

QVAlarmClockManager& QVAlarmClockManager::Current() {
  return ContextSlot<QVAlarmClockManager>::Current();
}

// One list for the whole process, not one per manager. The lookups below return pointers into it,
// which hold only while the vector is not resized.
std::vector<QVAlarmClock>& QVAlarmClockManager::alarmClocks() {
  static std::vector<QVAlarmClock> s_clocks{
      {"alarm_bonus_1", "alarm_bonus_1", "Alarm_Bonus_0", 15, 1800, 75},
      {"alarm_bonus_2", "alarm_bonus_2", "Alarm_Bonus_0", 15, 7200, 25},
      {"alarm_bonus_3", "alarm_bonus_3", "Alarm_Bonus_0", 15, 86400, 0},
  };
  return s_clocks;
}

const std::vector<int>& QVAlarmClockManager::starGoals() {
  static const std::vector<int> s_goals{10, 15, 22, 40, 55, 70, 125, 135, 145};
  return s_goals;
}

// Without the hook the feature counts as off.
bool QVAlarmClockManager::IsEnabled() {
  const auto& hook = Hooks().isEnabled;
  return hook && hook();
}

bool QVAlarmClockManager::IsInHome() {
  const auto& hook = Hooks().isInHome;
  if (hook) return hook();
  const Board* board = CurrentBoard();
  // Without a hook the board's context answers, or the default context when there is no board.
  return (board ? board->Context() : BoardContext::Defaults()).Game().InAHomeArea();
}

Board* QVAlarmClockManager::CurrentBoard() {
  const auto& hook = Hooks().board;
  return hook ? hook() : nullptr;
}

int QVAlarmClockManager::GetStarCount() {
  const auto& hook = Hooks().starCount;
  return hook ? hook() : 0;
}

QVAlarmClock* QVAlarmClockManager::GetAlarmClockWithId(std::string_view id) {
  for (QVAlarmClock& clock : alarmClocks())
    if (clock.id == id) return &clock;
  return nullptr;
}

QVAlarmClock* QVAlarmClockManager::GetAlarmClockWithStoreId(std::string_view storeId) {
  for (QVAlarmClock& clock : alarmClocks())
    if (clock.iapId == storeId) return &clock;
  return nullptr;
}

void QVAlarmClockManager::SendAlarmFunnelEvent(std::string_view type, std::string_view alarmId, std::string_view guid) {
  if (const auto& send = Hooks().sendAlarmFunnelEvent) send(type, alarmId, guid);
}

// Finds orbs whose custom loot has the bonus prefab as its first entry; a bonus further down the
// bundle is not counted. HasLoot is tested before entry 0 is read.
std::vector<DrawnObject*> QVAlarmClockManager::GetAlarmBonusesInsideOrbs() {
  std::vector<DrawnObject*> carriers;
  const Board* board = CurrentBoard();
  if (board == nullptr) return carriers;
  for (LootOrb* orb : board->engine().FindObjectsOfType<LootOrb>()) {
    DrawnObject* object = orb->Object();
    const LootBundle* carried = object ? object->CustomLootBundleIfMade() : nullptr;
    if (carried == nullptr || !carried->HasLoot()) continue;
    if (carried->GetPrefabAtIndex(0) == std::optional<std::string>(std::string(k_bonusPrefab))) carriers.push_back(object);
  }
  return carriers;
}

// A bonus still inside an orb takes up a place just like one lying on the board.
int QVAlarmClockManager::GetAlarmBonusCountOnBoard() {
  return static_cast<int>(GetAlarmBonusesOnBoard().size() + GetAlarmBonusesInsideOrbs().size());
}

bool QVAlarmClockManager::HasRemainingAlarms() {
  return purchasedAlarmIds().size() < alarmClocks().size();
}

bool QVAlarmClockManager::HasRemainingStarGoals() {
  return spawnedStarGoals().size() < starGoals().size();
}

bool QVAlarmClockManager::CanSpawnAlarm() {
  return HasRemainingAlarms() && HasRemainingStarGoals() && GetAlarmBonusCountOnBoard() < k_maxBonusesOut;
}

// Picks the goals to award now, in list order, which is ascending. Bonuses that are out and clocks
// already bought each use up one of the three clocks. With one bonus out, one clock bought and 25
// stars, n is 1, so only goal 10 is awarded if it is unused, and 15 and 22 wait.
std::vector<int> QVAlarmClockManager::GetAwardingStarGoals(int starCount) {
  const int clocks = static_cast<int>(alarmClocks().size());
  // The lower bound matters when bonuses out and clocks bought together exceed the number of
  // clocks; the result is then 0, not negative.
  const int n = std::clamp(clocks - GetAlarmBonusCountOnBoard() - static_cast<int>(purchasedAlarmIds().size()), 0, clocks);
  std::vector<int> awarding;
  for (const int goal : starGoals()) {
    if (static_cast<int>(awarding.size()) >= n) break;
    if (goal <= starCount && !spawnedStarGoals().contains(goal)) awarding.push_back(goal);
  }
  return awarding;
}

DrawnObject* QVAlarmClockManager::CreateBonusObject(std::string_view prefabName) {
  Board* board = CurrentBoard();
  // Without a board an empty site is passed. The result can be null, which SpawnFor checks before
  // it plays the sound.
  return DrawnObject::CreateInFreeCell(board ? BoardSite(*board) : BoardSite(), prefabName, ItemSource{}, k_impactParticles, DrawnObject::ShakeCamera::Yes,
                                       DrawnObject::AllowLootOrb::Yes, std::nullopt, -0.5f, DrawnObject::ForceLootOrb::No);
}

void QVAlarmClockManager::SpawnFor(int starGoal) {
  // The goal is marked before the object is made and stays marked when none is made, so it is not
  // awarded again.
  spawnedStarGoals().insert(starGoal);
  DrawnObject* created = CreateBonusObject(k_bonusPrefab);
  if (created == nullptr) return;
  created->Context().Services().PlaySoundAt(BoardSoundId::SFX_StarImpact, &created->Root(),
                                               {created->X(), created->Y(), created->Z()});
}

void QVAlarmClockManager::OnStarCountUpdated() {
  if (!IsEnabled() || !IsInHome() || !CanSpawnAlarm()) return;
  // The list is complete before the first spawn, so the growing board count and goal set do not
  // alter it midway.
  for (const int goal : GetAwardingStarGoals(GetStarCount())) SpawnFor(goal);
}

void QVAlarmClockManager::OnEnterHome() {
  if (!IsEnabled() || !CanSpawnAlarm()) return;
  const int stars = GetStarCount();
  const std::vector<int>& goals = starGoals();
  // The goals before the last three that the camp already passed are used up without a bonus.
  for (std::size_t i = 0; i + 3 < goals.size(); ++i) {
    // With nine goals this covers 10 to 70 and leaves 125, 135 and 145. At 130 stars the first six
    // are marked, and 125 is what the award below can still give. Writing i + 3 avoids the
    // unsigned wrap that size() - 3 would have on a shorter list.
    if (goals[i] <= stars) spawnedStarGoals().insert(goals[i]);
  }
  for (const int goal : GetAwardingStarGoals(stars)) SpawnFor(goal);
}

// Everything after the insert depends on the id being new, so a repeated grant changes neither the
// board nor the save.
void QVAlarmClockManager::OnPurchaseAlarm(std::string_view storeId) {
  QVAlarmClock* clock = GetAlarmClockWithStoreId(storeId);
  if (clock == nullptr) {
    platform::EngineLog::LogError("QVAlarmClockManager: no alarm clock is sold as " + std::string(storeId));
    return;
  }
  // A grant of a clock already bought (a store grant delivered twice) gives nothing more.
  if (!purchasedAlarmIds().insert(clock->id).second) {
    platform::EngineLog::LogWarning("QVAlarmClockManager: the alarm clock " + clock->id + " was already bought");
    return;
  }
  // Worked out from the number of clocks bought, not added to the old value, so it always matches
  // the set at this point.
  totalSleepReduction() = static_cast<int>(purchasedAlarmIds().size()) * k_sleepReductionPerClock;
  // Away from home only the record and the reduction change; no object is removed or created.
  if (IsInHome()) {
    RemoveBonusBoundTo(clock->id);
    CreateBonusObject(k_boughtPrefab);
  }
  // The purchase and what it gave are saved together, at once.
  if (const auto& save = Hooks().saveAfterChange) save();
  // Runs after the save, so the purchase has been handed over for saving before the success is
  // shown.
  if (const auto& show = Hooks().showPurchaseSuccess) show(*clock);
}

// Puts the fixed merged value in place of the per-clock product and saves at once.
void QVAlarmClockManager::OnAlarmsMerge() {
  totalSleepReduction() = k_mergedSleepReduction;
  if (const auto& save = Hooks().saveAfterChange) save();
}

// Replaces the state in memory and does not merge with it; the sets drop duplicates in the record.
void QVAlarmClockManager::OnLoad(const SaveData_PlayerData& record) {
  spawnedStarGoals() = std::set<int>(record.spawnedStarGoals.begin(), record.spawnedStarGoals.end());
  purchasedAlarmIds() = std::set<std::string>(record.purchasedAlarmIds.begin(), record.purchasedAlarmIds.end());
  totalSleepReduction() = record.totalSleepReduction;
}

// assign overwrites what the record held, and the sets write their entries in sorted order.
void QVAlarmClockManager::OnSave(SaveData_PlayerData& record) {
  record.spawnedStarGoals.assign(spawnedStarGoals().begin(), spawnedStarGoals().end());
  record.purchasedAlarmIds.assign(purchasedAlarmIds().begin(), purchasedAlarmIds().end());
  record.totalSleepReduction = totalSleepReduction();
}

void QVAlarmClockManager::InstallPlayerDataHook() {
  PlayerDataHooks::Install(PlayerDataPart::AlarmClock, std::make_shared<AlarmClockPlayerDataHook>());
}

}  // namespace ashvale
