/*
 * Tallies board activity for the current level from two sources. Game actions arrive through a
 * listener on the shared action event and go from OnGameAction to Count, while harvest orders come
 * in directly through OnHarvestUser and OnHarvestAuto. The listener is bound to the instance's
 * address, and that identity is what lets it be found, added once and removed. Only the harvest
 * orders go into and come back from a save record; the plain counters do not.
 */
#include "game/LevelStats.h"

#include <algorithm>
#include <stdexcept>

#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "core/ErrorReporting.h"
#include "game/GameActionHandler.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener;

// The game-action listener of one instance (the instance is its identity).
Listener ListenerOf(LevelStats& stats) { return Listener::Bind<&LevelStats::OnGameAction>(&stats); }

// Searches linearly and appends unknown ids at the end, which keeps first-seen order: orders for
// "a", "b", "a" give {a, 2}, {b, 1}.
void CountOrder(LevelStats::HarvestOrders& orders, const std::string& itemId) {
  if (itemId.empty()) {
    ErrorReporting::RecordException(std::invalid_argument("Value cannot be null. Parameter name: itemId"));
    return;
  }
  const auto found = std::find_if(orders.begin(), orders.end(), [&](const auto& entry) { return entry.first == itemId; });
  if (found == orders.end()) {
    orders.emplace_back(itemId, 1);
  } else if (found->second < INT32_MAX) {
    // Stops at INT32_MAX, since overflowing a signed integer is undefined behaviour.
    ++found->second;
  }
}

}  // namespace

LevelStats::LevelStats() {
  Subscribe();
  Reset();
}

// The event would otherwise keep a listener bound to a destroyed instance.
LevelStats::~LevelStats() { GameActionHandler::OnAction.RemoveListener(ListenerOf(*this)); }

bool LevelStats::Subscribed() const {
  const auto& listeners = GameActionHandler::OnAction.Listeners();
  // The listener's identity is the instance; it is only compared here, never called.
  const Listener mine = ListenerOf(const_cast<LevelStats&>(*this));
  return std::find(listeners.begin(), listeners.end(), mine) != listeners.end();
}

void LevelStats::Subscribe() {
  // Registering twice would count each action twice, so repeated calls must change nothing.
  if (!Subscribed()) GameActionHandler::OnAction.AddListener(ListenerOf(*this));
}

// Leaves the listener registered. A new counter has to be cleared here too, or it carries over
// into the next level.
void LevelStats::Reset() {
  mergeCount = movesCount = orderCount = comboCount = 0;
  coinsEarned = gemsEarned = stonesEarned = dustEarned = lifeEarned = 0;
  noOfTilesHealedByMerge = noOfTilesHealedByHearts = noOfTilesHealedByBoosts = 0;
  noOfTilesHealedByAutomaticallyAtEnd = 0;
  allTilesHealed = false;
  totalDeadLandLeft = totalSuperDeadLandLeft = totalHealAmountNeededForDeadTilesAtEnd = 0;
  totalHarvest = totalLifeflowerHarvest = eggDragonMerge = totalLifeflowerMerge = 0;
  totalActivations = noOfTilesHealed = 0;
  m_harvestOrderUser.clear();
  m_harvestOrderAuto.clear();
}

void LevelStats::OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t /*count*/) {
  Count(action, target);
}

void LevelStats::Count(GameActionTypeID action, DrawnObject* target) {
  switch (action) {
    case GameActionTypeID::Match:
      // The two checks are independent, so a target in both categories raises both counters; a
      // null target raises neither.
      if (target && target->HasCategory(CategoryID::Eggs)) ++eggDragonMerge;
      if (target && target->HasCategory(CategoryID::LifeFlowers)) ++totalLifeflowerMerge;
      break;
    case GameActionTypeID::Activate:
      ++totalActivations;
      break;
    case GameActionTypeID::HealLandCell:
      ++noOfTilesHealed;
      break;
    case GameActionTypeID::HarvestFrom:
      ++totalHarvest;
      // A harvest without a target still counts in the total above, just not as a life flower.
      if (target && target->HasCategory(CategoryID::LifeFlowers)) ++totalLifeflowerHarvest;
      break;
    default:
      break;
  }
}

void LevelStats::OnHarvestUser(const std::string& itemId) { CountOrder(m_harvestOrderUser, itemId); }
void LevelStats::OnHarvestAuto(const std::string& itemId) { CountOrder(m_harvestOrderAuto, itemId); }

SaveData_HarvestStats LevelStats::GetHarvestSaveObject() const {
  SaveData_HarvestStats saved;
  saved.HarvestOrdersUser = m_harvestOrderUser;
  saved.HarvestOrdersAuto = m_harvestOrderAuto;
  return saved;
}

// Replaces the current orders instead of adding to them. Both maps must be present: with only one,
// neither is taken.
void LevelStats::LoadHarvestSaveObject(const SaveData_HarvestStats* saved) {
  if (saved && saved->HarvestOrdersUser && saved->HarvestOrdersAuto) {
    m_harvestOrderUser = *saved->HarvestOrdersUser;
    m_harvestOrderAuto = *saved->HarvestOrdersAuto;
    return;
  }
  m_harvestOrderUser.clear();
  m_harvestOrderAuto.clear();
  ErrorReporting::RecordException(std::invalid_argument("Harvest stats or one of the dictionaries is null!"));
}

}  // namespace ashvale
