#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/data/LootOrbSourceID.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ContextSlot.h"
#include "economy/EconTypes.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

// The tier an ended event's points stopped in: its index, the points gained in it and its span.
// With every tier reached the tier is the tier count and gained and span are 0.
struct EndOfEventTier {
  std::int32_t tier = 0;
  std::int32_t gained = 0;
  std::int32_t span = 0;
  bool allReached = false;
};

// The rules of the offers made after an event ended (the reward doubler and the upsell of the tier
// in progress), and what their grants ask of the game. The dialogs hold copies of the event's
// record; what they change goes to the event manager's live record, found again by the event id.
class EndOfEventOffers {
 public:
  // The built-in prices of the doubler's spins, the first spin first; the last repeats.
  static constexpr std::array<std::int32_t, 6> EVENT_DOUBLE_SPIN_COSTS{170, 20, 40, 80, 160, 320};
  static constexpr std::int32_t kQuickEventDoubledRewards = 2;
  static constexpr std::int32_t kDoubledRewards = 3;
  // Gems per missing point of the upsell.
  static constexpr float kUpsellGemsPerPoint = 0.15f;

  // The tier in progress at the points: the first threshold above them.
  static EndOfEventTier TierOf(const std::vector<std::int32_t>& thresholds, std::int32_t points);
  // The price of the spin after spinCount paid ones: the record's own costs when it has some.
  static std::int32_t SpinCost(const SaveData_Event& record, std::int32_t spinCount);
  // ceiling(missing points x 0.15) in single precision, as the price is shown.
  static std::int32_t UpsellCost(std::int32_t pointsToNextItem);
  // One entry per reached tier; `doubled` of them (all, when fewer) chosen by a shuffle of the
  // indices with the generator.
  static std::vector<bool> GenerateDoublingVector(std::int32_t levelReached, std::int32_t doubled,
                                                  std::mt19937& random);
  // The indices of the doubled entries, ascending.
  static std::vector<std::int32_t> DoubledIndices(const std::vector<bool>& vector);
  // The event manager's record of the event id; none when it is gone.
  static SaveData_Event* LiveRecord(const std::optional<std::string>& eventId);

  // What the grants ask of the game. Without a member: not in a home area; nothing is placed or
  // made (logged); the grant's save is the event manager's player-file save; the camp is not loaded.
  struct Services {
    std::function<bool()> inHomeArea;
    // One object of the template in a free cell of the home board (else an orb), kept for the
    // grant's save; false when it could not be made.
    std::function<bool(const std::string& templateName, const std::string& eventId)> placeInFreeCell;
    // A level loot orb of the objects dropped from the screen centre of the home board, kept for the
    // grant's save; false when it could not be made.
    std::function<bool(const std::vector<SaveData_DrawnObject>& objects, LootOrbSourceID source)> dropLootOrb;
    // The saved objects of the templates, from the live event of the id (one record each).
    std::function<std::vector<SaveData_DrawnObject>(const std::vector<std::string>& templateNames,
                                                    const std::string& eventId)>
        makeObjects;
    // The grant's one save set: the essential files (the wallet and the event records), the home
    // board with what was placed since the last grant save, and the loot orbs of the objects
    // appended to the camp's carried-home rewards.
    std::function<void(std::vector<SaveData_DrawnObject> carriedHome, LootOrbSourceID source)> saveGrant;
    std::function<void()> loadHome;
  };
  // The services sit with the game context (its calls reach the context in use; a test may hold
  // its own with OwnSlot<Services>).
  static void InstallServices(Services services) { ContextSlot<Services>::Current() = std::move(services); }
  static const Services& GetServices() { return ContextSlot<Services>::Current(); }

  static bool InHomeArea() { return GetServices().inHomeArea && GetServices().inHomeArea(); }
  static std::vector<SaveData_DrawnObject> MakeObjects(const std::vector<std::string>& names,
                                                       const std::string& eventId);
  static void SaveGrant(std::vector<SaveData_DrawnObject> carriedHome, LootOrbSourceID source);
  // The economy spend event of an offer's gems, with its own level and object (none: empty).
  static void SendSpend(EnumEconSpendType spendType, std::int64_t gems, const std::string& level,
                        const std::string& object, std::int64_t itemId);
  // The question before an offer closes, stacked: the green button runs onConfirm, the red one only
  // closes the question.
  static void ShowCloseConfirmation(std::function<void()> onConfirm);
  // The body of a granted reward's notice: the count and the name (plural from 2).
  static std::string RewardBody(const std::string& templateName, std::int32_t count, bool sentToArcadia);
};

}  // namespace ashvale
