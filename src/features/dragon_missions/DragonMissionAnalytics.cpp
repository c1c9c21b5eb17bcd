// What the dragon missions report to analytics of their own: the mission funnel and the mastery
// statistics. The events' delivery is the analytics helper's, reached through the services.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_missions/DragonMissionsManager.h"

namespace ashvale {
namespace {

// Nothing inside the text is escaped, so it has to be free of quotes and backslashes for the
// result to read as one string.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Slots count from 0 but the keys from 1: slot 0 with "NULL" gives "dragon1":"NULL".
std::string Member(std::size_t slot, const std::string& value) {
  return Quoted("dragon" + std::to_string(slot + 1)) + ":" + Quoted(value);
}

}  // namespace

// Reports one step of a mission's funnel. A running mission is described from its saved run, which
// replaces the caller's charge, boosters and dragon selection; those arguments count only while no
// run is active. The skip price and the loot counts are taken from the caller in both cases.
void DragonMissionsManager::SendMissionFunnelEvent(const std::string& step, DragonMission* mission,
                                                   const std::string& overrideBooster1,
                                                   const std::string& overrideBooster2,
                                                   const std::string& overrideBooster3, std::int32_t skipPrice,
                                                   std::int32_t freeLoot, std::int32_t paidLoot, std::int32_t charge,
                                                   const std::optional<std::string>& dragonsSelected) {
  // Leaving here also means that no instance id is made for an event nobody receives.
  if (!mission || !m_services.analytics) return;
  const std::string& missionId = mission->MissionId;
  const SaveData_DragonMissionInstance* running = GetActiveMission(missionId);
  const DragonMissionMasteryLevelConfig* level = GetCurrentMasteryMissionConfig(missionId);
  // The reference below binds to this empty list when there is no mastery level, so it must be a
  // named local that lives as long as the reference.
  const std::vector<DragonMissionDragonSlot> noSlots;
  const std::vector<DragonMissionDragonSlot>& slots = level ? level->DragonSlots : noSlots;

  // Only the opening brace is set here; each of the three branches below finishes the text with
  // its own closing one.
  std::string dragons = "{";
  std::array<std::string, 3> boosters{overrideBooster1, overrideBooster2, overrideBooster3};
  std::int32_t remainingLoot = 0;
  if (running) {
    // The run's own dragons (their power from their saved records) and its hired ones.
    SaveData_DragonMissionInstance lookup = *running;
    // The charge is summed anew from the run's dragons: two own ones of power 40 and 25 and a
    // hired one of 30 give 95.
    charge = 0;
    // An empty prefab name, an absent definitions service or a prefab without a definition counts
    // as 0 power, so one unknown dragon does not stop the event.
    const auto power = [this](const std::string& prefab) {
      const std::shared_ptr<MatchObjectDefinition> definition =
          m_services.definitions && !prefab.empty() ? m_services.definitions(prefab) : nullptr;
      return definition ? definition->DragonPower : 0;
    };
    // Own dragons are stored by GUID and need their saved record to reach the prefab name; a GUID
    // without a record adds nothing. Hired dragons are stored by prefab name and go straight to
    // the power lookup.
    for (const std::string& guid : running->AssignedDragons)
      if (const std::optional<QVSyncObject> dragon = lookup.GetDragonSaveDataByGUID(guid))
        charge += power(SaveData_DrawnObject(*dragon).m_prefabName.value_or(""));
    for (const std::string& hired : running->HiredDragons) charge += power(hired);
    // Two cursors deal the dragons out to the slots: own ones first, then hired ones, then "NULL".
    // With three slots, one own dragon g and one hired h, the values are g with the first slot's
    // attribute, h with the second's, and "NULL". Dragons beyond the number of slots do not appear
    // in the text, though their power is in the charge.
    std::size_t own = 0;
    std::size_t hired = 0;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      const std::string attribute(ToString(slots[slot].DragonAttribute));
      std::string value = "NULL";
      if (own < running->AssignedDragons.size())
        value = running->AssignedDragons[own++] + ":" + attribute;
      else if (hired < running->HiredDragons.size())
        value = running->HiredDragons[hired++] + ":" + attribute;
      dragons += (slot > 0 ? "," : "") + Member(slot, value);
    }
    dragons += "}";
    // All three entries are overwritten, so a run with one booster reports two empty stones and
    // not the caller's overrides.
    for (std::size_t i = 0; i < boosters.size(); ++i)
      boosters[i] = i < running->BoostersUsed.size() ? running->BoostersUsed[i] : std::string();
    // With 3 free and 4 premium rewards, of which 3 free and 1 paid are taken, 3 remain. The sizes
    // are made signed before the subtraction, so the result is not computed in an unsigned type.
    remainingLoot = static_cast<std::int32_t>(running->FreeRewards.size() + running->PremiumRewards.size()) -
                    paidLoot - freeLoot;
  } else if (dragonsSelected) {
    // The caller's text brings its own opening brace and leaves the closing one off; it replaces
    // the brace set above.
    dragons = *dragonsSelected + "}";
  } else {
    // Without a run or a selection each slot is reported as "NULL"; without a mastery level there
    // are no slots and the text is "{}".
    for (std::size_t slot = 0; slot < slots.size(); ++slot) dragons += (slot > 0 ? "," : "") + Member(slot, "NULL");
    dragons += "}";
  }

  const std::vector<std::int32_t> meter = GetSuccessMeterValues(mission, level);
  const std::int32_t levels = static_cast<std::int32_t>(mission->InstanceConfigs.size());
  // A plain lookup, so a mission without saved progress reports 0 badges and gets no entry through
  // this event.
  const SaveData_DragonMissionProgression* progression =
      m_saveData ? m_saveData->MissionProgression.Find(missionId) : nullptr;
  // A run reports its own id, and only without one is an id asked for or made. The badges are one
  // fewer than the mastery levels, as 5 levels give "4" in total_badges and "5" in
  // mastery_required. The charge status turns to "supercharge" exactly at the minimum, not just
  // above it.
  std::map<std::string, std::string> fields = {
      {"step", step},
      {"mission_id", missionId},
      {"mission_instance", running ? running->InstanceId.value_or("") : GetOrMakeInstanceId(*mission)},
      {"display_name", m_services.localize ? m_services.localize(mission->NameLocKey) : mission->NameLocKey},
      {"island", mission->WorldId},
      {"difficulty", level ? level->Difficulty : std::string()},
      {"duration", std::to_string(level ? level->DurationSeconds : 0)},
      {"energy_cost", std::to_string(mission->EnergyCost)},
      {"charge", std::to_string(charge)},
      {"charge_required", std::to_string(meter.empty() ? 0 : meter.front())},
      {"charge_status", charge >= GetSuperchargeMinDP(mission, level) ? "supercharge" : "charged"},
      {"total_badges", std::to_string(levels - 1)},
      {"dragons", dragons},
      {"stone_1", boosters[0]},
      {"stone_2", boosters[1]},
      {"stone_3", boosters[2]},
      {"mastery_required", std::to_string(levels)},
      {"mastery_reached", std::to_string(progression ? progression->EarnedMasteryBadges : 0)},
      {"start_price", "0"},
      {"skip_price", std::to_string(skipPrice)},
      {"free_loot", std::to_string(freeLoot)},
      {"paid_loot", std::to_string(paidLoot)},
      {"remaining_loot", std::to_string(remainingLoot)},
  };
  m_services.analytics("dm_mission_funnel", fields);
}

// Builds one text over the missions of all known worlds, such as {a:2/5, b:0/4}: levels reached
// over levels there are. Unknown worlds and missions and those without levels are left out. The
// ids stand unquoted.
std::string DragonMissionsManager::MasteryStatsText() {
  std::string text = "{";
  bool first = true;
  for (const std::string& worldId : m_data._allWorldIds) {
    const DragonMissionWorld* world = GetWorldById(worldId);
    if (!world) continue;
    for (const std::string& missionId : world->Missions) {
      const DragonMission* mission = GetMissionById(missionId);
      if (!mission || mission->InstanceConfigs.empty()) continue;
      const SaveData_DragonMissionProgression& progression = GetOrCreateMissionProgression(missionId);
      const auto& levels = mission->InstanceConfigs;
      std::size_t reached = levels.size();
      // The final reward marks every level as reached, whatever the score. Otherwise the levels
      // are counted from the first up to one whose minimum exceeds the score, which relies on
      // ascending minimums: with 0, 10 and 30 and a score of 12, two of three are reached.
      if (!progression.DidGrantFinalMasteryReward) {
        reached = 0;
        while (reached < levels.size() && levels[reached]->MinMasteryScore <= progression.MasteryScore) ++reached;
      }
      // The comma depends on whether anything has been written, not on an index, because the first
      // worlds or missions may have been skipped.
      text += (first ? "" : ", ") + missionId + ":" + std::to_string(reached) + "/" + std::to_string(levels.size());
      first = false;
    }
  }
  return text + "}";
}

void DragonMissionsManager::SendMasteryPointsStat() {
  // Checked first, so the walk over all missions is spared when nobody listens.
  if (!m_services.analytics) return;
  m_services.analytics("dm_mastery_stats",
                       {{"total_mastery", std::to_string(GetNumBadges())}, {"island_mastery", MasteryStatsText()}});
}

// Reports a bought bonus card. The counts come from the instance's screen progress, so the card
// must already be recorded there, as TryPurchaseBonusReward does before calling; otherwise the
// event would lag one card behind.
void DragonMissionsManager::SendDMBonusChest(const SaveData_DragonMissionInstance& instance,
                                             const SaveData_DragonMissionReward& reward, std::int32_t gemCost,
                                             std::int32_t position) {
  if (!m_services.analytics) return;
  const SaveData_DragonMissionRewardScreenProgress& progress = instance.InProgressRewardScreen;
  const std::int32_t paid = progress.NumRevealedPremiumRewards;
  // RevealedSlots holds free and paid cards together, so the free ones are what is left after the
  // paid: 5 revealed with 2 paid gives 3 free. Of 8 rewards in all, 3 then remain.
  const std::int32_t free = static_cast<std::int32_t>(progress.RevealedSlots.size()) - paid;
  const std::int32_t remaining =
      static_cast<std::int32_t>(instance.PremiumRewards.size() + instance.FreeRewards.size()) - free - paid;
  m_services.analytics("dm_bonus_chest", {{"mission_id", instance.MissionId.value_or("")},
                                          {"mission_instance", instance.InstanceId.value_or("")},
                                          {"item_id", reward.PrefabName.value_or("")},
                                          {"quantity", std::to_string(reward.Quantity)},
                                          {"amount", std::to_string(gemCost)},
                                          {"position", std::to_string(position)},
                                          {"free_loot", std::to_string(free)},
                                          {"paid_loot", std::to_string(paid)},
                                          {"remaining_loot", std::to_string(remaining)}});
}

// Describes a single reward by plain values instead of a reward record, so the caller chooses the
// type; the bonus purchase passes "bonus_reward".
void DragonMissionsManager::SendDMMissionReward(const SaveData_DragonMissionInstance& instance,
                                                const std::string& type, const std::string& itemId,
                                                std::int32_t quantity) {
  if (!m_services.analytics) return;
  m_services.analytics("dm_mission_reward", {{"mission_id", instance.MissionId.value_or("")},
                                             {"mission_instance", instance.InstanceId.value_or("")},
                                             {"type", type},
                                             {"item_id", itemId},
                                             {"quantity", std::to_string(quantity)}});
}

}  // namespace ashvale

namespace ashvale {

void DragonMissionsManager::SendDragonFunnelEvent(DragonMission* mission, const DragonFunnel& dragon) {
  if (!mission || !m_services.analytics) return;
  // The requirement is the first of the mission's own tier values, read without regard to the
  // mastery level; an empty list gives 0.
  const std::int32_t required = mission->SuccessMeterTierValues.empty() ? 0 : mission->SuccessMeterTierValues.front();
  // The event's fields are all text, so the two booleans are spelled out.
  const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  m_services.analytics("dm_dragon_funnel", {{"type", dragon.type},
                                            {"mission_id", mission->MissionId},
                                            {"mission_instance", GetOrMakeInstanceId(*mission)},
                                            {"item_id", dragon.itemId},
                                            {"item_fid", dragon.chainName},
                                            {"level", std::to_string(dragon.level)},
                                            {"cost", std::to_string(dragon.cost)},
                                            {"d_power_contr", std::to_string(dragon.dragonPower)},
                                            {"autofill", flag(dragon.autoFill)},
                                            {"total_required_dp", std::to_string(required)},
                                            {"sleeping", flag(dragon.sleeping)},
                                            {"position", std::to_string(dragon.position)}});
}

void DragonMissionsManager::SendBoostEvent(DragonMission* mission, const std::string& boosterId,
                                           const std::string& step, std::int32_t amount, std::int32_t slotNumber) {
  // Both are checked before the fields are built, since the mission is dereferenced there and its
  // instance id may be made.
  if (!mission || !m_services.analytics) return;
  m_services.analytics("dm_boost", {{"mission_id", mission->MissionId},
                                    {"mission_instance", GetOrMakeInstanceId(*mission)},
                                    {"boost_id", boosterId},
                                    {"step", step},
                                    {"amount", std::to_string(amount)},
                                    {"slot_number", std::to_string(slotNumber)}});
}

}  // namespace ashvale
