// The end of a dragon mission: the claim that opens the complete screen, the completion that turns
// its rewards into loot orbs, adds its mastery points and pays badges, the grand prize and the
// repeatable rewards; and the mastery levels, badges and worlds those rules rest on.
#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Turns a finished mission instance into loot orbs and score, and answers which levels, badges and
// worlds the player has reached. A claim opens the screen; a separate call to
// TryCompleteDragonMission pays out. Mastery points raise the mission's score, the score yields
// badges, and the badge total opens worlds. The completion holds back saves while it changes the
// shared m_saveData, then hands over one copy of it together with the orbs. Level and badge rules
// follow the score until the final reward is granted and a flag afterwards, because the score is
// then lowered and starts counting towards repeatable rewards.
constexpr const char* kCompleteKillPoint = "DragonMissionComplete_Granted";
constexpr const char* kLootOrbLabel = "Dialogs/DragonMissions_Loot_Orb_Label";
// Bounds the repeatable grants of one completion. A price of zero points would otherwise keep the
// loop running forever, since the score would not fall.
constexpr std::int32_t kMaxGrindableGrants = 5;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// --- Claim and completion

bool DragonMissionsManager::TryClaimDragonMission(const SaveData_DragonMissionInstance* instance,
                                                  const std::function<void()>& closeCallback) {
  // One screen at a time: a second claim is refused until the close callback or a level load
  // clears the flag.
  if (_isMissionCompleteOpen || !instance) return false;
  if (!m_services.showMissionComplete) {
    _log().Warn("{0}", "The mission complete screen is not available");
    return false;
  }
  _isMissionCompleteOpen = true;
  const std::string missionId = instance->MissionId.value_or("");
  // Recorded before the screen opens; the completion clears it again.
  SetCurrentMissionToClaimRewards(missionId);
  // The callback may run after the manager is gone, so it holds only a weak reference to m_alive
  // and checks it before touching any member. In that case closeCallback is not called either.
  m_services.showMissionComplete(missionId, [this, alive = std::weak_ptr<bool>(m_alive), closeCallback] {
    const std::shared_ptr<bool> live = alive.lock();
    if (!live || !*live) return;
    _isMissionCompleteOpen = false;
    if (closeCallback) closeCallback();
  });
  return true;
}

// Without this reset, a screen lost with its scene would leave the flag set and
// TryClaimDragonMission would refuse later claims.
void DragonMissionsManager::HandleLevelLoaded(SystemEventManager<SystemEventType>::SystemEvent) {
  // The complete screen does not outlive its scene.
  _isMissionCompleteOpen = false;
}

// Appends one record per unit of quantity, so a quantity of 3 gives three objects. An unknown or
// empty prefab is logged, appends nothing and returns false; a quantity of zero or less appends
// nothing but still returns true.
bool DragonMissionsManager::AddRewardObjects(std::vector<SaveData_DrawnObject>& objects, const std::string& prefab,
                                             std::int32_t quantity, const std::string& missionId) const {
  const std::shared_ptr<MatchObjectDefinition> definition =
      m_services.definitions && !prefab.empty() ? m_services.definitions(prefab) : nullptr;
  if (!definition) {
    _log().Error("{0}", "Invalid MatchObjectDefinition " + prefab + " found in mission " + missionId + " rewards!");
    return false;
  }
  for (std::int32_t i = 0; i < quantity; ++i) {
    std::optional<SaveData_DrawnObject> record;
    if (m_services.makeRewardObject) {
      record = m_services.makeRewardObject(definition);
    } else {
      record.emplace();
      record->m_prefabName = prefab;
    }
    // The service may decline to make an object; that unit is then left out.
    if (record) objects.push_back(std::move(*record));
  }
  return true;
}

// The chance grows with the mission's length. With a multiplier of 0.5, a duration of 7200 seconds
// and a base time of 14400, it is 0.5 * 7200 / 14400 = 0.25. The duration is the instance's own,
// so a supercharge shortens it and lowers the chance.
void DragonMissionsManager::RollForBonusChest(std::vector<SaveData_DrawnObject>& rewards,
                                              const SaveData_DragonMissionInstance& instance) {
  const DragonMission* mission = GetMissionById(instance.MissionId.value_or(""));
  // No base time: no chance at all (instead of a division by zero).
  if (!mission || mission->BonusChestBaseTimeS <= 0) return;
  const float duration = static_cast<float>(GetModifiedDurationSeconds(&instance));
  const float chance =
      mission->BonusChestChanceMultiplier * duration / static_cast<float>(mission->BonusChestBaseTimeS);
  // A chance of 1 or more wins and one of 0 or less loses, both without drawing a random number.
  const bool won =
      chance >= 1.0f || (chance > 0.0f && (m_services.chance ? m_services.chance(chance) : RandomFloat() <= chance));
  if (!won || m_data._bonusRewardChests.empty()) return;
  const std::int32_t index = RandomRange(0, static_cast<std::int32_t>(m_data._bonusRewardChests.size()));
  const std::shared_ptr<MatchObjectDefinition>& chest = m_data._bonusRewardChests[static_cast<std::size_t>(index)];
  if (chest) AddRewardObjects(rewards, chest->PrefabName, 1, mission->MissionId);
}

// Pays out one finished mission. A false return comes before any change to the progress or the
// list of active missions, so the caller may try again. The instance must be an element of
// ActiveMissions itself, not a copy, because it is found by address.
bool DragonMissionsManager::TryCompleteDragonMission(
    const SaveData_DragonMissionInstance* instance,
    const std::vector<SaveData_DragonMissionReward>* bonusRewardsToPurchase) {
  if (!instance || !m_saveData || m_fileUnreadable) return false;
  if (GetSecondsRemaining(instance) > 0) return false;
  const std::string missionId = instance->MissionId.value_or("");
  const DragonMission* mission = GetMissionById(missionId);
  if (!mission) return false;
  const auto running =
      std::find_if(m_saveData->ActiveMissions.begin(), m_saveData->ActiveMissions.end(),
                   [instance](const SaveData_DragonMissionInstance& active) { return &active == instance; });
  if (running == m_saveData->ActiveMissions.end()) {
    _log().Error("{0}", "The mission " + missionId + " to complete is not running");
    return false;
  }
  // The instance leaves the list below; its copy carries the rewards.
  const SaveData_DragonMissionInstance finished = *instance;
  // Copied before this point because the erase further down ends the life of the object that
  // instance points to. From there on only the copy may be read.
  _currentMissionClaimingRewards.clear();

  // Every save asked for below waits for the completion's one save set.
  m_deferSaves = true;
  SaveData_DragonMissionProgression& progression = GetOrCreateMissionProgression(missionId);
  std::vector<SaveData_DrawnObject> objects;
  std::int32_t masteryPoints = 0;
  // Mastery points are summed up for the score and do not become board objects. Other rewards are
  // appended as objects, and one with an unknown prefab is logged and skipped while the rest still
  // pay out.
  const auto take = [&](const SaveData_DragonMissionReward& reward) {
    const std::string prefab = reward.PrefabName.value_or("");
    if (prefab == kMasteryPointPrefab)
      masteryPoints += reward.Quantity;
    else
      AddRewardObjects(objects, prefab, reward.Quantity, missionId);
  };
  for (const SaveData_DragonMissionReward& reward : finished.FreeRewards) take(reward);
  if (bonusRewardsToPurchase)
    for (const SaveData_DragonMissionReward& reward : *bonusRewardsToPurchase) take(reward);
  RollForBonusChest(objects, finished);
  // Added before the badges and the mastery test, so points from this very mission can earn a
  // badge or the grand prize at once.
  progression.MasteryScore += masteryPoints;

  if (!progression.DidGrantFinalMasteryReward) {
    // The count is a total, so only the difference is awarded. With level minimums 0, 10 and 25, a
    // score going from 8 to 27 yields 2 badges; with none earned before, both are awarded now.
    const std::int32_t badges = CalculateNumEarnedMasteryBadges(progression);
    if (badges > progression.EarnedMasteryBadges) {
      AwardBadges(badges - progression.EarnedMasteryBadges);
      progression.EarnedMasteryBadges = badges;
      // Sent after AwardBadges so that the reported progress includes the new badges.
      SendWorldFunnel("progress", mission->WorldId);
      SendMasteryPointsStat();
    }
  }

  std::vector<std::vector<SaveData_DrawnObject>> orbs;
  if (HasMasteredMission(mission)) {
    // Either the grand prize or the repeatable rewards are paid in one completion, not both. Score
    // left after the grand prize waits for a later completion.
    if (progression.DidGrantFinalMasteryReward) {
      std::int32_t grants = 0;
      // Each grant costs its price in points and the rest is kept. At a price of 20, a score of 45
      // gives two grants and leaves 5.
      while (progression.MasteryScore >= mission->GrindableRewardMasteryPoints) {
        if (grants == kMaxGrindableGrants) {
          _log().Warn("{0}", "Too many iterations granting multiple grindable rewards! Something is wrong");
          // Score above the cap is not lost: it stays in the progression for the next completion.
          break;
        }
        std::vector<SaveData_DrawnObject> grant;
        for (const SaveData_DragonMissionReward& reward : finished.GrindableRewards)
          if (reward.PrefabName && !reward.PrefabName->empty())
            AddRewardObjects(grant, *reward.PrefabName, reward.Quantity, missionId);
        if (!grant.empty()) orbs.push_back(std::move(grant));
        progression.MasteryScore -= mission->GrindableRewardMasteryPoints;
        ++grants;
      }
    } else {
      if (!mission->GrandPrize.empty()) {
        std::vector<SaveData_DrawnObject> prize;
        AddRewardObjects(prize, mission->GrandPrize, mission->GrandPrizeQuantity, missionId);
        if (!prize.empty()) orbs.push_back(std::move(prize));
        if (m_services.analytics)
          m_services.analytics("dm_mission_reward", {{"mission_id", missionId},
                                                     {"mission_instance", finished.InstanceId.value_or("")},
                                                     {"type", "mastery_reward"},
                                                     {"item_id", mission->GrandPrize},
                                                     {"quantity", std::to_string(mission->GrandPrizeQuantity)}});
      }
      // From here on the flag, not the score, says that the mission is mastered. It must be set
      // along with the subtraction below, or the lowered score would make the mission look
      // unmastered again.
      progression.DidGrantFinalMasteryReward = true;
      if (!mission->InstanceConfigs.empty())
        progression.MasteryScore -= mission->InstanceConfigs.back()->MinMasteryScore;
    }
  }
  // The ordinary rewards form a single orb, placed after the grand prize or repeatable ones.
  if (!objects.empty()) orbs.push_back(std::move(objects));

  // The iterator was found at the top, so nothing before this line may add to or remove from
  // ActiveMissions.
  m_saveData->ActiveMissions.erase(running);
  MarkFTUEStateComplete(FTUEState::CompleteMission);
  // Lifted only after the first-time step is marked, so that a save asked for there is held back
  // too.
  m_deferSaves = false;
  // The dragons are back before the camp's board is written with the orbs, so the saved camp holds
  // them at home.
  ReturnDragonsFromMission(finished);
  TestKillPoint::Reach(kCompleteKillPoint);
  // The record without the instance and the file holding its orbs, in one save set.
  const std::string label = m_services.localize ? m_services.localize(kLootOrbLabel) : std::string(kLootOrbLabel);
  // A snapshot taken after all changes above; later changes to m_saveData do not reach the record
  // being written.
  auto record = std::make_shared<const SaveData_DragonMissions>(*m_saveData);
  if (m_services.grantOrbsAndSave && !m_fileUnreadable)
    m_services.grantOrbsAndSave(orbs, label, std::move(record));
  else
    Save();
  std::size_t orbObjects = 0;
  for (const auto& orb : orbs) orbObjects += orb.size();
  platform::EngineLog::Log("DragonMissions: the mission " + missionId + " completed: " + std::to_string(orbs.size()) +
                           " orbs of " + std::to_string(orbObjects) + " objects, " + std::to_string(masteryPoints) +
                           " mastery points (score " + std::to_string(progression.MasteryScore) + ")");
  OnUpdateDragonStates();
  return true;
}

// Reports the badge total against the world's requirement; an unknown world is reported as
// requiring 0.
void DragonMissionsManager::SendWorldFunnel(const std::string& step, const std::string& worldId) const {
  if (!m_services.analytics) return;
  const DragonMissionWorld* world = GetWorldById(worldId);
  m_services.analytics("dm_world_funnel", {{"step", step},
                                           {"world", worldId},
                                           {"required", std::to_string(world ? world->UnlockBadges : 0)},
                                           {"progress", std::to_string(GetNumBadges())}});
}

// --- Mastery levels

DragonMissionMasteryLevelConfig* DragonMissionsManager::GetNextMasteryMissionConfig(
    const std::string& missionId, const DragonMissionMasteryLevelConfig* level) const {
  const DragonMission* mission = GetMissionById(missionId);
  if (!mission || !level) return nullptr;
  const auto& levels = mission->InstanceConfigs;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].get() == level) return (i + 1 < levels.size() ? levels[i + 1] : levels[i]).get();
  return nullptr;
}

bool DragonMissionsManager::IsFinalMasteryConfig(const std::string& missionId,
                                                 const DragonMissionMasteryLevelConfig* level) const {
  const DragonMission* mission = GetMissionById(missionId);
  return level && mission && !mission->InstanceConfigs.empty() && mission->InstanceConfigs.back().get() == level;
}

// The score to aim for from a level, or from the current one when level is null. Below the last
// level that is the next level's minimum; on the last it is the price of a repeatable reward,
// since the score restarts after the grand prize.
std::int32_t DragonMissionsManager::GetTargetMasteryForNextMasteryConfig(
    const std::string& missionId, const DragonMissionMasteryLevelConfig* level) const {
  if (!level) level = GetCurrentMasteryMissionConfig(missionId);
  if (IsFinalMasteryConfig(missionId, level)) {
    const DragonMission* mission = GetMissionById(missionId);
    return mission ? mission->GrindableRewardMasteryPoints : 0;
  }
  const DragonMissionMasteryLevelConfig* next = GetNextMasteryMissionConfig(missionId, level);
  return next ? next->MinMasteryScore : 0;
}

bool DragonMissionsManager::HasMasteredMission(const DragonMission* mission) const {
  if (!mission || mission->InstanceConfigs.empty()) return false;
  const SaveData_DragonMissionProgression* progression =
      m_saveData ? m_saveData->MissionProgression.Find(mission->MissionId) : nullptr;
  // Tested first because granting the final reward lowers the score, which by itself could point
  // to an earlier level.
  if (progression && progression->DidGrantFinalMasteryReward) return true;
  return GetCurrentMasteryMissionConfig(mission->MissionId) == mission->InstanceConfigs.back().get();
}

bool DragonMissionsManager::HasMasteredMission(const std::string& missionId) const {
  return HasMasteredMission(GetMissionById(missionId));
}

// --- Badges

std::int32_t DragonMissionsManager::CalculateNumEarnedMasteryBadges(
    const SaveData_DragonMissionProgression& progression) const {
  const DragonMission* mission = GetMissionById(progression.MissionId.value_or(""));
  if (!mission || mission->InstanceConfigs.empty()) return 0;
  const auto& levels = mission->InstanceConfigs;
  // The score no longer tells the level once the final reward is granted, so the full count is
  // returned: 3 for four levels.
  if (progression.DidGrantFinalMasteryReward) return static_cast<std::int32_t>(levels.size()) - 1;
  std::int32_t badges = 0;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    if (levels[i]->MinMasteryScore <= 0) continue;
    // Stopping at the first level out of reach relies on the levels being listed by rising
    // minimum.
    if (levels[i]->MinMasteryScore > progression.MasteryScore) break;
    ++badges;
  }
  return badges;
}

// An amount of 0 still raises the event and asks for a save; only negative amounts are refused.
// During a completion that save is held back.
void DragonMissionsManager::AwardBadges(std::int32_t amount) {
  if (amount < 0 || !m_saveData) return;
  m_saveData->NumBadges += amount;
  if (SystemEventManager<SystemEventType>* events = m_services.eventBus ? m_services.eventBus() : nullptr)
    events->RaiseEvent(SystemEventType::DragonMissionsMasteryBadgeEarned);
  Save();
}

std::int32_t DragonMissionsManager::GetNumBadges() const {
  return m_saveData ? m_saveData->NumBadges : 0;
}

// Not const: a mission without a progression record gets one here.
std::int32_t DragonMissionsManager::GetEarnedMasteryBadgesForWorld(const std::string& worldId) {
  const DragonMissionWorld* world = GetWorldById(worldId);
  if (!world || !m_saveData) return 0;
  std::int32_t badges = 0;
  for (const std::string& missionId : world->Missions)
    badges += GetOrCreateMissionProgression(missionId).EarnedMasteryBadges;
  return badges;
}

// One badge for each level after the first, so missions of 4 and 3 levels allow 3 + 2 = 5.
std::int32_t DragonMissionsManager::GetMaximumBadgesForWorld(const std::string& worldId) const {
  const DragonMissionWorld* world = GetWorldById(worldId);
  if (!world) return 0;
  std::int32_t badges = 0;
  for (const std::string& missionId : world->Missions)
    if (const DragonMission* mission = GetMissionById(missionId); mission && !mission->InstanceConfigs.empty())
      badges += static_cast<std::int32_t>(mission->InstanceConfigs.size()) - 1;
  return badges;
}

bool DragonMissionsManager::IsCloseToMasteringAnyMission() const {
  if (!m_saveData) return false;
  for (const auto& [missionId, progression] : m_saveData->MissionProgression) {
    const DragonMission* mission = GetMissionById(missionId);
    // A mission has one badge fewer than levels, so a gap of 2 means exactly one badge is left: 4
    // levels with 2 earned. With all 3 earned the gap is 1 and the mission no longer counts.
    if (mission && static_cast<std::int32_t>(mission->InstanceConfigs.size()) == progression.EarnedMasteryBadges + 2)
      return true;
  }
  return false;
}

// --- Worlds

bool DragonMissionsManager::IsWorldUnlocked(const std::string& worldId) const {
  const DragonMissionWorld* world = GetWorldById(worldId);
  if (!world || world->Missions.empty()) return false;
  for (const std::string& missionId : world->Missions) {
    const DragonMission* mission = GetMissionById(missionId);
    if (!mission || mission->InstanceConfigs.empty()) return false;
  }
  return GetNumBadges() >= world->UnlockBadges;
}

// The order of _allWorldIds decides: the first locked world is the next one, and any later locked
// world answers false.
bool DragonMissionsManager::IsWorldNextToBeUnlocked(const std::string& worldId) const {
  for (const std::string& id : m_data._allWorldIds)
    if (!IsWorldUnlocked(id)) return id == worldId;
  return false;
}

bool DragonMissionsManager::ShouldBadgeWorld(const std::string& worldId) const {
  // UnlockedWorlds holds the worlds already passed to MarkWorldSeen, not those whose badge
  // requirement is met; IsWorldUnlocked answers that.
  return IsWorldUnlocked(worldId) && m_saveData && !Contains(m_saveData->UnlockedWorlds, worldId);
}

bool DragonMissionsManager::ShouldRevealWorldUnlock(const std::string& worldId) const {
  // Kept in a list separate from the one for the badge, so seeing a world and seeing its unlock
  // are settled independently.
  return IsWorldUnlocked(worldId) && m_saveData && !Contains(m_saveData->WorldsSeenUnlock, worldId);
}

// The list check keeps the "unlock" step from being sent twice for one world. Whether the world is
// really unlocked is not tested here, so callers must know it.
void DragonMissionsManager::MarkWorldSeen(const std::string& worldId) {
  if (!m_saveData || Contains(m_saveData->UnlockedWorlds, worldId)) return;
  m_saveData->UnlockedWorlds.push_back(worldId);
  SendWorldFunnel("unlock", worldId);
  Save();
}

void DragonMissionsManager::MarkWorldUnlockSeen(const std::string& worldId) {
  if (!m_saveData || Contains(m_saveData->WorldsSeenUnlock, worldId)) return;
  m_saveData->WorldsSeenUnlock.push_back(worldId);
  Save();
}

// An unknown world is not mastered, but a known world without missions counts as mastered, because
// no mission fails the test.
bool DragonMissionsManager::HasMasteredWorld(const std::string& worldId) const {
  const DragonMissionWorld* world = worldId.empty() ? nullptr : GetWorldById(worldId);
  if (!world) return false;
  return std::all_of(world->Missions.begin(), world->Missions.end(),
                     [this](const std::string& missionId) { return HasMasteredMission(missionId); });
}

bool DragonMissionsManager::HasNonMasteredMission(const std::string& worldId) const {
  const DragonMissionWorld* world = GetWorldById(worldId);
  if (!world) return false;
  return std::any_of(world->Missions.begin(), world->Missions.end(),
                     [this](const std::string& missionId) { return !HasMasteredMission(missionId); });
}

bool DragonMissionsManager::HasNewlyUnlockedWorld() const {
  return std::any_of(m_data._allWorldIds.begin(), m_data._allWorldIds.end(),
                     [this](const std::string& id) { return ShouldBadgeWorld(id); });
}

bool DragonMissionsManager::ShouldBadgeHUDAndBeacon() const {
  return HasReadyToClaimMission() || HasNewlyUnlockedWorld();
}

std::int64_t DragonMissionsManager::GetLastMissionStartTime() const {
  return m_saveData ? m_saveData->LastMissionStartTime : 0;
}

}  // namespace ashvale
