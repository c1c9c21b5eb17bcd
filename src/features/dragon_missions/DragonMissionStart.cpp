// Starting a dragon mission: the slot test, the success meter, the dragons for hire and their price,
// the start with its charges, and the mission's dragons leaving and rejoining the camp board.
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr const char* kStartKillPoint = "DragonMissionStart_Paid";

// The whole text must be a decimal number that fits 64 bits: "42" gives 42, while an empty text,
// "42x", "-1" or an overflowing number gives none. The parse stops at the first foreign character
// without an error, so the end it reached is compared with the end of the text.
std::optional<std::uint64_t> ParseGuid(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The breed of a dragon definition, or none for a definition that is no dragon.
const DragonBreed* BreedOfDragon(const MatchObjectDefinition* definition) {
  if (!definition || !definition->IsADragon()) return nullptr;
  const MonsterDefinition* monster = definition->AsMonsterDef();
  return monster ? &monster->Breed() : nullptr;
}

// Looks for the exact value in the breed's list. Any gets no special treatment here, so callers
// that accept any dragon test for it first.
bool HasAttribute(const DragonBreed& breed, DragonMissionDragonAttribute attribute) {
  return std::find(breed.attributes.begin(), breed.attributes.end(), attribute) != breed.attributes.end();
}

}  // namespace

// --- Hired dragons

std::int32_t DragonForHire::GetPremiumCost() const {
  // The price grows more slowly than the dragon's power and falls as the mission has more slots:
  // the divisor is 1 for one slot and 2 for five. Power 100 with five slots gives 2 * 15.85 / 2,
  // rounded up to 16; with one slot it is 32. A hire without a definition counts as power 0 and
  // costs 0.
  const float dragonPower = DragonDefinition ? static_cast<float>(DragonDefinition->DragonPower) : 0.0f;
  const float slots = 0.25f * static_cast<float>(NumSlots) + 0.75f;
  const float base = std::ceil(2.0f * std::pow(dragonPower, 0.6f) / slots);
  // A hire for a specific attribute is scaled once more and rounded up again. With a factor of
  // 1.5, the base of 16 becomes 24.
  if (Attribute != DragonMissionDragonAttribute::Unset && Attribute != DragonMissionDragonAttribute::Any)
    return static_cast<std::int32_t>(std::ceil(Config.AttributeGemCostPerDP * base));
  return static_cast<std::int32_t>(base);
}

// Each hire config yields at most one offer, the dragon whose power suits that config's share of
// the top tier. No value and an empty list mean different things: no value says that no breed
// carries the attribute, an empty list that there are no slots or that no config found a dragon.
std::optional<std::vector<DragonForHire>> DragonMissionsManager::GetDragonsForHire(
    DragonMissionDragonAttribute attribute, const DragonMission* mission,
    const DragonMissionMasteryLevelConfig* masteryConfig) {
  const std::vector<DragonBreed>* breeds = m_services.breeds ? m_services.breeds() : nullptr;
  std::vector<const DragonBreed*> candidates;
  if (breeds) {
    for (const DragonBreed& breed : *breeds)
      if (attribute == DragonMissionDragonAttribute::Any || HasAttribute(breed, attribute))
        candidates.push_back(&breed);
  }
  if (candidates.empty()) return std::nullopt;

  std::vector<DragonForHire> offers;
  const std::int32_t slots = masteryConfig ? static_cast<std::int32_t>(masteryConfig->DragonSlots.size()) : 0;
  if (slots <= 0) return offers;
  const float maxDP = static_cast<float>(GetSuccessMeterMaxDP(mission, masteryConfig));
  for (const DragonForHireConfig& config : m_data._dragonForHireConfigs) {
    // The share is a fraction of the meter's maximum, split evenly over the slots. A share of 0.5
    // with 4 slots and a maximum of 200 gives 0.125 * 200, a target of 25.
    const float target = std::ceil(config.DPContributionPercentage / static_cast<float>(slots) * maxDP);
    const auto distance = [target](const MatchObjectDefinition& d) {
      return std::fabs(static_cast<float>(d.DragonPower) - target);
    };
    std::shared_ptr<MatchObjectDefinition> best;
    // The best dragon carries over from one breed to the next, so the candidates compete for a
    // single offer and their order can decide between equals.
    for (const DragonBreed* breed : candidates) {
      const auto* found = DiscoveryChain::DiscoveryChains.Find(breed->id);
      const DiscoveryChain* chain = found ? found->get() : nullptr;
      // Chain[1] is the member at position 2. The first member is never offered, and a chain
      // without a dragon in second place is passed over whole.
      if (!chain || chain->ChainSize < 2 || !chain->Chain[1] || !chain->Chain[1]->IsADragon()) continue;
      if (!best) best = chain->Chain[1];
      // The cap keeps the index within the length that chains are planned for, even if ChainSize
      // is larger.
      const std::int32_t last = std::min(chain->ChainSize, DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR);
      for (std::int32_t position = 2; position <= last; ++position) {
        const std::shared_ptr<MatchObjectDefinition>& member = chain->Chain[static_cast<std::size_t>(position - 1)];
        if (!member || member->IsEgg) continue;
        const float memberDP = static_cast<float>(member->DragonPower);
        const float bestDP = static_cast<float>(best->DragonPower);
        // A member wins by being strictly nearer, or by lying above the target while the best so
        // far lies below it. With a target of 25, a dragon of 40 replaces one of 20 although it is
        // farther off. A later breed's dragon of 24 would still replace the 40, being nearer.
        if (distance(*member) < distance(*best) || (memberDP > target && bestDP < target)) best = member;
        // The walk takes power to rise along the chain: past the first member that reaches the
        // target, later ones would only be farther away.
        if (memberDP >= target) break;
      }
    }
    if (!best) continue;
    // Two configs can settle on dragons of equal power. The second is dropped, so the list can be
    // shorter than the configs, and the earlier config keeps its offer.
    const bool sameDP = std::any_of(offers.begin(), offers.end(), [&best](const DragonForHire& offer) {
      return offer.DragonDefinition && offer.DragonDefinition->DragonPower == best->DragonPower;
    });
    if (sameDP) continue;
    DragonForHire offer;
    const std::int32_t number = m_services.randomInt ? m_services.randomInt(0, 279) : 0;
    const std::string term = "DragonName/Name_" + std::to_string(number);
    offer.Name = m_services.localize ? m_services.localize(term) : term;
    offer.Config = config;
    offer.DragonDefinition = best;
    offer.Attribute = attribute;
    offer.NumSlots = slots;
    offers.push_back(std::move(offer));
  }
  return offers;
}

// --- Success meter

std::int32_t DragonMissionsManager::GetSuccessMeterMinDPForTier(const DragonMission* mission,
                                                                const DragonMissionMasteryLevelConfig* masteryConfig,
                                                                std::int32_t tierIndex) {
  // An index outside the tiers gives 0 instead of failing. GetSuccessMeterMaxDP relies on this,
  // since it passes -1 for a mission without tiers.
  if (!mission || !masteryConfig || tierIndex < 0 ||
      static_cast<std::size_t>(tierIndex) >= mission->SuccessMeterTierValues.size())
    return 0;
  // Rounding down favours the player: a tier value of 50 at scale 1.25 needs 62 power, not 63.
  return static_cast<std::int32_t>(
      std::floor(masteryConfig->MasteryScaleFactor *
                 static_cast<float>(mission->SuccessMeterTierValues[static_cast<std::size_t>(tierIndex)])));
}

// Returns how many tiers are reached, not the index of the last one. Values 10, 20 and 40 at scale
// 1.5 need 15, 30 and 60, so power 30 gives 2, because meeting a threshold exactly counts. The
// count stops at the first threshold not met, so the values must be in rising order.
std::int32_t DragonMissionsManager::GetSuccessMeterTier(const DragonMission* mission,
                                                        const DragonMissionMasteryLevelConfig* masteryConfig,
                                                        std::int32_t inputDP) {
  if (!mission) return 0;
  std::int32_t tiers = 0;
  const auto count = static_cast<std::int32_t>(mission->SuccessMeterTierValues.size());
  while (tiers < count && GetSuccessMeterMinDPForTier(mission, masteryConfig, tiers) <= inputDP) ++tiers;
  return tiers;
}

// The maximum is the last tier's threshold, which again needs the values in rising order. The
// supercharge threshold is not part of it.
std::int32_t DragonMissionsManager::GetSuccessMeterMaxDP(const DragonMission* mission,
                                                         const DragonMissionMasteryLevelConfig* masteryConfig) {
  if (!mission) return 0;
  return GetSuccessMeterMinDPForTier(mission, masteryConfig,
                                     static_cast<std::int32_t>(mission->SuccessMeterTierValues.size()) - 1);
}

std::int32_t DragonMissionsManager::GetSuperchargeMinDP(const DragonMission* mission,
                                                        const DragonMissionMasteryLevelConfig* masteryConfig) {
  if (!mission || !masteryConfig) return 0;
  return static_cast<std::int32_t>(
      std::floor(masteryConfig->MasteryScaleFactor * static_cast<float>(mission->SuperchargeBaseValue)));
}

// The list has one entry more than the mission has tiers: the thresholds in order, then the
// supercharge threshold at the end. Without a mission it is a single 0.
std::vector<std::int32_t> DragonMissionsManager::GetSuccessMeterValues(
    const DragonMission* mission, const DragonMissionMasteryLevelConfig* masteryConfig) {
  std::vector<std::int32_t> values;
  if (mission) {
    for (std::size_t i = 0; i < mission->SuccessMeterTierValues.size(); ++i)
      values.push_back(GetSuccessMeterMinDPForTier(mission, masteryConfig, static_cast<std::int32_t>(i)));
  }
  values.push_back(GetSuperchargeMinDP(mission, masteryConfig));
  return values;
}

// --- Running missions

bool DragonMissionsManager::AtMaxActiveMissions() const {
  const std::size_t running = m_saveData ? m_saveData->ActiveMissions.size() : 0;
  // Without save data the count is 0, so a limit of 0 or less still reports the maximum as
  // reached. The signed comparison keeps a negative limit from turning into a huge one.
  return static_cast<std::int64_t>(running) >= ExperimentData().MaxActiveMissions;
}

// The save data must be present: it is dereferenced without a test here, unlike in the methods
// around it.
std::vector<SaveData_DragonMissionInstance>& DragonMissionsManager::GetActiveMissions() {
  return m_saveData->ActiveMissions;
}

bool DragonMissionsManager::HasActiveMission() const {
  return m_saveData && !m_saveData->ActiveMissions.empty();
}

// The pointer goes into the vector of active missions, so adding or removing a mission can leave
// it dangling. An instance without a mission id matches nothing.
SaveData_DragonMissionInstance* DragonMissionsManager::GetActiveMission(const std::string& missionId) {
  if (!m_saveData) return nullptr;
  for (SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions)
    if (instance.MissionId == missionId) return &instance;
  return nullptr;
}

bool DragonMissionsManager::WorldHasActiveMission(const std::string& worldId) const {
  if (!m_saveData) return false;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions) {
    // An instance that has no id, or whose mission GetMissionById does not find, is skipped and so
    // does not mark its world as busy.
    const DragonMission* mission = instance.MissionId ? GetMissionById(*instance.MissionId) : nullptr;
    if (mission && mission->WorldId == worldId) return true;
  }
  return false;
}

bool DragonMissionsManager::IsDragonAvailable(const SaveData_DrawnObject* dragon) const {
  if (!dragon) return false;
  return IsDragonAvailable(std::to_string(dragon->m_guid));
}

bool DragonMissionsManager::IsDragonAvailable(const std::string& guid) const {
  // With the feature off or no save data no dragon is held back, even if the save still lists it
  // on a mission.
  if (!IsFeatureEnabled() || !m_saveData) return true;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions)
    for (const std::string& assigned : instance.AssignedDragons)
      if (assigned == guid) return false;
  return true;
}

// --- The start

bool DragonMissionsManager::DoDragonsSatisfyMissionRequirements(
    const DragonMissionMasteryLevelConfig* masteryConfig, const std::map<std::int32_t, std::uint64_t>& assignedDragons,
    const std::map<std::int32_t, DragonForHire>& hiredDragons) {
  // The set is a member used as scratch space, emptied on entry so that guids from an earlier call
  // do not count as duplicates.
  _tmpDragons.clear();
  if (!masteryConfig) return false;
  // The two maps must together have as many entries as there are slots, and no slot may be filled
  // from both. A level with 3 slots takes 2 own dragons and 1 hired one, but not 2 and 2.
  if (assignedDragons.size() + hiredDragons.size() != masteryConfig->DragonSlots.size()) return false;
  for (const auto& [slot, guid] : assignedDragons)
    if (hiredDragons.count(slot) != 0) return false;
  const OwnedMonsterManager* owned = m_services.ownedMonsters ? m_services.ownedMonsters() : nullptr;
  for (std::size_t i = 0; i < masteryConfig->DragonSlots.size(); ++i) {
    const DragonMissionDragonAttribute attribute = masteryConfig->DragonSlots[i].DragonAttribute;
    // A slot for any dragon is not looked at further, so own dragons there are neither resolved
    // nor entered as duplicates. TryStartDragonMission makes up for that with its own pass over
    // the assigned dragons.
    if (attribute == DragonMissionDragonAttribute::Any) continue;
    const auto slot = static_cast<std::int32_t>(i);
    if (const auto own = assignedDragons.find(slot); own != assignedDragons.end()) {
      const SaveData_DrawnObject* record = owned ? owned->GetMonsterSaveDataWithGUID(own->second) : nullptr;
      // The shared pointer stays in a local because the breed pointer below refers to data reached
      // through it.
      const std::shared_ptr<const MatchObjectDefinition> definition = record ? record->Definition() : nullptr;
      const DragonBreed* breed = BreedOfDragon(definition.get());
      if (!breed || !HasAttribute(*breed, attribute) || _tmpDragons.count(own->second) != 0) return false;
      _tmpDragons.insert(own->second);
    } else if (const auto hired = hiredDragons.find(slot); hired != hiredDragons.end()) {
      const DragonBreed* breed = BreedOfDragon(hired->second.DragonDefinition.get());
      if (!breed || !HasAttribute(*breed, attribute)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Runs in three stages: tests that change nothing, the charges and record changes made while saves
// are deferred, and one save followed by the dragons leaving the board. A new test belongs in the
// first stage, where returning early needs no undoing.
bool DragonMissionsManager::TryStartDragonMission(const DragonMissionParams& params) {
  const auto refuse = [](const std::string& message) {
    _log().Error("{0}", "Failed to start dragon mission: " + message);
    return false;
  };
  if (!IsFeatureEnabled() || !m_saveData || !m_saveData->DidUnlockDP) return refuse("feature not unlocked");
  if (m_fileUnreadable) return refuse("the saved missions do not read");
  if (AtMaxActiveMissions()) return refuse("at max allowed already");
  DragonMission* mission = GetMissionById(params.MissionId);
  if (!mission) return refuse("invalid mission id " + params.MissionId);
  // This only reads the balance, to refuse early. The charge further down has its own result,
  // which is checked again.
  if (Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy) < mission->EnergyCost)
    return refuse("not enough energy");
  const DragonMissionMasteryLevelConfig* level = GetCurrentMasteryMissionConfig(params.MissionId);
  if (!level) return refuse("failed to find current mastery config for mission " + params.MissionId);
  if (!DoDragonsSatisfyMissionRequirements(level, params.AssignedDragons, params.HiredDragons))
    return refuse("assigned dragons don't satisfy requirements");
  // Every own dragon of the start is a distinct owned dragon that no running mission holds, also in
  // the slots that take any dragon.
  const OwnedMonsterManager* owned = m_services.ownedMonsters ? m_services.ownedMonsters() : nullptr;
  // Inserting into the set fails for a guid already seen, so one dragon put in two slots is
  // refused even when both slots take any dragon.
  std::set<std::uint64_t> seen;
  for (const auto& [slot, guid] : params.AssignedDragons) {
    const SaveData_DrawnObject* record = owned ? owned->GetMonsterSaveDataWithGUID(guid) : nullptr;
    const std::shared_ptr<const MatchObjectDefinition> definition = record ? record->Definition() : nullptr;
    if (!seen.insert(guid).second || !definition || !definition->IsADragon() || !IsDragonAvailable(record))
      return refuse("dragon " + std::to_string(guid) + " cannot be sent (not an owned dragon free of missions)");
  }
  // The hire is priced and tested before anything changes, so a start the wallet cannot pay for
  // leaves the save as it was.
  // The boosters the start uses must all be in the inventory: none is taken below 0.
  for (const auto& [boosterId, count] : params.BoosterCounts) {
    // A negative count is refused as well, because subtracting it later would add boosters to the
    // inventory.
    if (count < 0 || count > GetBoosterInventoryCount(boosterId))
      return refuse("booster " + boosterId + " x" + std::to_string(count) + " is not in the inventory");
  }
  Currencies::Amount hirePrice = 0;
  // The hires are summed and tested as one amount, since a wallet may cover each of them but not
  // their total: hires at 16 and 24 gems need 40.
  for (const auto& [slot, hired] : params.HiredDragons) hirePrice += hired.GetPremiumCost();
  if (!params.HiredDragons.empty() && !Currencies::CanAfford(CurrencyID::Premium, hirePrice)) return false;

  SaveData_DragonMissionInstance instance;
  instance.MissionId = params.MissionId;
  instance.MasteryLevelConfig = level->ID;
  instance.StartTimeSeconds = m_services.nowSeconds ? m_services.nowSeconds() : 0;
  // The map is walked in slot order, so the list is too, but the slot numbers themselves are not
  // stored.
  for (const auto& [slot, guid] : params.AssignedDragons) instance.AssignedDragons.push_back(std::to_string(guid));
  instance.DidSupercharge = params.DidSupercharge;
  for (const auto& [slot, hired] : params.HiredDragons)
    instance.HiredDragons.push_back(hired.DragonDefinition ? hired.DragonDefinition->PrefabName : std::string());
  instance.BoostersUsed = params.BoostersUsed;
  // Everything below is written in one save set with the player file: the charges and the mission
  // are saved together, or not at all. The charges come first, so that a refused one leaves the
  // missions' record as it was (no roll counted, no instance id used up).
  m_deferSaves = true;
  if (hirePrice > 0) {
    const Currencies::ChargeResult gems = Currencies::Charge(
        CurrencyID::Premium, hirePrice, EnumEconSpendType::DM_HIRE_DRAGON, nullptr, {}, {}, kSpendLocation);
    if (!gems.charged) {
      m_deferSaves = false;
      return refuse("the hire of " + std::to_string(hirePrice) + " gems could not be charged");
    }
  }
  const Currencies::ChargeResult energy =
      Currencies::Charge(CurrencyID::DragonMission_Energy, mission->EnergyCost, EnumEconSpendType::DM_SPEND_ENERGY,
                         nullptr, {}, {}, kSpendLocation);
  if (!energy.charged) {
    // No mission runs unpaid: the hire's gems, still unsaved, go back.
    if (hirePrice > 0) (void)Currencies::Credit(CurrencyID::Premium, hirePrice);
    m_deferSaves = false;
    return refuse("the energy of " + std::to_string(mission->EnergyCost) + " could not be charged");
  }
  instance.InstanceId = GetOrMakeInstanceId(*mission);
  // The next run of the mission gets an id of its own.
  mission->InstanceId.reset();
  SaveData_DragonMissionProgression& progression = GetOrCreateMissionProgression(params.MissionId);
  // The flag is set before the roll, which is handed the same progression and so already finds it
  // on.
  if (params.DidSupercharge && !progression.HasSeenSupercharge) progression.HasSeenSupercharge = true;
  RollMissionRewards(instance, *mission, *level, params, progression);
  for (const auto& [boosterId, count] : params.BoosterCounts)
    if (count > 0) GetOrCreateBoosterInventory(boosterId).InventoryCount -= count;
  // This point lies after both charges and before the mission joins the list and SaveWith runs, so
  // a stop here tests that an unfinished start leaves no half-written state.
  TestKillPoint::Reach(kStartKillPoint);
  MarkFTUEStateComplete(FTUEState::MissionPrep);
  // The instance is moved from here on, so the lines below read it back from the end of the list.
  m_saveData->ActiveMissions.push_back(std::move(instance));
  m_saveData->LastMissionStartTime = m_saveData->ActiveMissions.back().StartTimeSeconds;
  m_deferSaves = false;
  SaveWith(WithPlayerFile::Yes);

  const SaveData_DragonMissionInstance& started = m_saveData->ActiveMissions.back();
  std::string dragons;
  for (const std::string& guid : started.AssignedDragons) dragons += (dragons.empty() ? "" : ", ") + guid;
  platform::EngineLog::Log("DragonMissions: the mission " + params.MissionId + " started (" + *started.InstanceId +
                           ") with dragons [" + dragons + "] and " + std::to_string(started.HiredDragons.size()) +
                           " hired; " + std::to_string(mission->EnergyCost) + " energy spent, " +
                           std::to_string(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy)) + " left");
  // The board follows the save, not the other way round. Outside a home area nothing is moved now,
  // and SendDragonsOnAllMissions can later send the dragons from the list of active missions.
  if (m_services.inAHomeArea && m_services.inAHomeArea()) {
    SendDragonsOnMission(started);
    OnUpdateDragonStates();
  }
  return true;
}

// --- Dragons on the board

void DragonMissionsManager::MoveDragons(const SaveData_DragonMissionInstance& instance, MissionMove move) {
  if (!m_services.liveObject) return;
  for (const std::string& text : instance.AssignedDragons) {
    // The try block sits inside the loop so that an exception over one dragon is recorded and the
    // remaining ones are still moved.
    try {
      const std::optional<std::uint64_t> guid = ParseGuid(text);
      DrawnObject* object = guid ? m_services.liveObject(*guid) : nullptr;
      Monster* dragon = object ? object->AsMonster() : nullptr;
      // Guids that do not parse, and dragons with no live object, are passed over; the mission
      // itself is not affected.
      if (!dragon) continue;
      // The dragon's present state decides whether anything happens, so sending or returning the
      // same mission twice changes nothing the second time.
      const bool away = dragon->MonsterState == MonsterStateID::OnDragonMission;
      const std::string mission = instance.MissionId.value_or("");
      if (move == MissionMove::Send && !away) {
        dragon->SetToOnDragonMission();
        platform::EngineLog::Log("DragonMissions: dragon " + text + " (" + object->PrefabName() +
                                 ") is away on the dragon mission " + mission);
      } else if (move == MissionMove::Return && away) {
        dragon->ReturnFromDragonMission();
        platform::EngineLog::Log("DragonMissions: dragon " + text + " (" + object->PrefabName() +
                                 ") is back from the dragon mission " + mission);
      }
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
    }
  }
}

void DragonMissionsManager::SendDragonsOnMission(const SaveData_DragonMissionInstance& instance) {
  MoveDragons(instance, MissionMove::Send);
}

// Puts the board in line with the save, for instance after the camp has loaded. The event is
// raised once, after the last mission's dragons have been handled, so listeners see the finished
// state.
void DragonMissionsManager::SendDragonsOnAllMissions() {
  if (!m_saveData || !m_services.inHomeCampArea || !m_services.inHomeCampArea()) return;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions) SendDragonsOnMission(instance);
  OnUpdateDragonStates();
}

// Raises no event itself; a caller that needs listeners to refresh calls OnUpdateDragonStates
// afterwards.
void DragonMissionsManager::ReturnDragonsFromMission(const SaveData_DragonMissionInstance& instance) {
  if (!m_services.inAHomeArea || !m_services.inAHomeArea()) return;
  MoveDragons(instance, MissionMove::Return);
}

void DragonMissionsManager::OnUpdateDragonStates() {
  if (SystemEventManager<SystemEventType>* events = m_services.eventBus ? m_services.eventBus() : nullptr)
    events->RaiseEvent(SystemEventType::DragonMissionStateUpdated);
}

}  // namespace ashvale
