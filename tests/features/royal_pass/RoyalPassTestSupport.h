/*
 * Plays the game for the season managers: World holds the clock, wallet, preferences and saved
 * records, and Services and Beacon hand out lambdas that read and change that state. A test
 * arranges the World, calls Start or LiveSeason so that the config is fetched through those
 * lambdas, then moves time with Advance and checks what they recorded. The lambdas point into the
 * World they came from, so it must stay at its address while the season uses it. Reset makes a new
 * season set, so a test adds its listeners after it.
 */
#pragma once

// The season's fixture: a small record, a frozen UTC clock, a scheduler stepped by hand, a captured
// "RoyalPass" file and a small wallet, as the game's side gives them to the season.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/RoyalPassRedeemHelper.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "save/records/SaveData_RoyalPass.h"
#include "support/OwnSlot.h"

namespace ashvale::royal_pass_test {

using Status = RoyalPassConfigStatus;
using Migration = RoyalPassProgressManager::MigrationResult;
using RT = SeasonQuestRewardType;

// This start still fits a signed 32-bit integer (at most 2147483647) while kEnd does not, so one
// narrow field on the way would lose the end and keep the start.
constexpr std::int64_t kStart = 1'900'000'000;
// After 2038: the season's times are 64-bit.
constexpr std::int64_t kEnd = 2'200'000'000;

inline nlohmann::json Reward(const std::string& id, RT type, int amount) {
  return {{"Id", id}, {"Description", ""}, {"Type", static_cast<int>(type)}, {"Amount", amount}};
}

// Both unlock times default to the season's start, so a quest is open from then on unless a test
// says otherwise. The shared fast finish costs 100 with at most half off, so its price lies
// between 50 and 100.
inline nlohmann::json Quest(int id, int target, int type, int category, nlohmann::json free, nlohmann::json royal,
                     std::int64_t unlock = kStart, std::int64_t goldUnlock = kStart) {
  return {{"Id", id},
          {"Name", "Q" + std::to_string(id)},
          {"Target", target},
          {"Type", type},
          {"Category", category},
          {"FreeReward", std::move(free)},
          {"RoyalReward", std::move(royal)},
          {"FastFinish", {{"Cost", 100}, {"MaxDiscount", 0.5}}},
          {"UnlockTimestamp", unlock},
          {"GoldPassUnlockTimestamp", goldUnlock}};
}

// Season "S1": four quests; quest 3 unlocks a day later without the gold pass.
inline nlohmann::json Record(const std::string& id = "S1") {
  // Quests are stored in id order and tests reach quest N at index N - 1, so a quest added in the
  // middle would shift those edits to the wrong one.
  nlohmann::json quests = nlohmann::json::array();
  quests.push_back(Quest(1, 3, 0, 0, Reward("", RT::Coin, 50), Reward("", RT::SpeedBoost, 10)));
  quests.push_back(Quest(2, 2, 6, 42, Reward("", RT::StorageBoost, 20), Reward("", RT::Gem, 5)));
  quests.push_back(Quest(3, 2, 4, 1, Reward("", RT::Stone, 30), Reward("Season_Egg", RT::CampObject, 1), kStart + 86400, kStart));
  quests.push_back(Quest(4, 1, 4, 7, Reward("Relic", RT::Arcadia, 1), Reward("", RT::EnergyBoost, 15)));
  // The World's dragon power of 20 is above the threshold of 10, so the season opens without
  // further arranging. The base boosts are percentages that come with the gold pass: 25 makes a
  // storage multiplier of 1.25.
  return {{"Config",
           {{"Id", id},
            {"Name", "Season One"},
            {"Start", kStart},
            {"End", kEnd},
            {"DragonPowerThreshold", 10},
            {"DragonPowerTeaserThreshold", 5},
            {"DragonPowerIconThreshold", 1},
            {"GoldIcon", "Icon_Gold"},
            {"PurchaseInfo", {{"BaseSpeedBoost", 5}, {"BaseChaliceBoost", 7}, {"BaseStorageBoost", 25}}}}},
          {"Quests", quests}};
}

// The due time is a point on World's clock, not the seconds still left, so waits can be compared
// with each other directly.
struct Wait {
  int handle;
  double due;
  std::function<void()> then;
};

// The game's side, as a test plays it.
struct World {
  // Setting this by hand runs no wait, and the next Advance overwrites it from kStartBase plus the
  // clock. A test that jumps in time and then advances must move kStartBase too.
  std::int64_t now = kStart - 100;
  double clock = 0.0;
  std::vector<Wait> waits;
  int nextHandle = 0;
  std::optional<nlohmann::json> record = Record();
  std::map<std::string, std::string> bundles;  // asset -> bundle
  std::optional<std::string> bundleError;
  std::vector<std::vector<std::string>> bundleLoads;
  // The answer to a bundle load is held here until the test calls it, which lets a test do
  // something else while the load is open.
  std::function<void(std::optional<std::string>)> pendingBundle;
  std::shared_ptr<SaveData_RoyalPassProgress> saved;
  bool unreadable = false;
  int saves = 0;
  int essentialSaves = 0;
  std::int32_t dragonPower = 20;
  bool timeDirty = false;
  std::map<CurrencyID, std::int64_t> amounts = {{CurrencyID::Emblems, 0}, {CurrencyID::Stone, 0}, {CurrencyID::Premium, 0}};
  std::map<CurrencyID, std::int64_t> caps = {{CurrencyID::Emblems, 100}, {CurrencyID::Stone, 100}};
  std::vector<CurrencyID> capped;
  std::vector<std::string> events;
  std::vector<std::string> dialogs;
  int firstTimeArrows = 0;  // the first-time tip and arrow asked for
  std::map<std::string, std::int32_t> ints;
  std::map<std::string, bool> bools;
  std::map<std::string, std::string> strings;
  std::vector<std::string> storedRedemptions;
  std::vector<std::string> campObjects;
  std::shared_ptr<SaveData_RoyalPassBeaconProgress> beaconSaved;
  std::int32_t beaconLevel = 0;
  std::int32_t missionsInLevel = 0;
  bool inBeaconTest = false;
  // The mission numbers are running totals: going from level 1 to 2 takes 5 - 3 = 2 missions. The
  // dragon power numbers are used as they stand.
  std::vector<SeasonBeaconLevelData> levels = {{100, 3, "R0", 1}, {200, 5, "R1", 1}, {300, 9, "R2", 1}};

  // Runs every wait due within the seconds, in due order.
  void Advance(double seconds) {
    const double until = clock + seconds;
    for (;;) {
      // The earliest wait is looked up again on each pass because a callback may add or cancel
      // waits. Waits due at the same moment run in the order they were added.
      auto next = std::min_element(waits.begin(), waits.end(), [](const Wait& a, const Wait& b) { return a.due < b.due; });
      if (next == waits.end() || next->due > until) break;
      // The wait is copied and erased before it runs: the callback may push to the vector, which
      // would invalidate the iterator, and a wait must not fire twice.
      Wait wait = *next;
      waits.erase(next);
      // The clock stands at the wait's own due time while it runs, so a callback that arms the
      // next wait counts from there and can fire again within the same Advance.
      clock = wait.due;
      now = kStartBase + static_cast<std::int64_t>(clock);
      wait.then();
    }
    clock = until;
    now = kStartBase + static_cast<std::int64_t>(clock);
  }
  // The UTC second that matches clock 0. Start derives it from the current time, so Advance
  // belongs after Start.
  std::int64_t kStartBase = 0;

  RoyalPassServices Services() {
    RoyalPassServices s;
    s.utcNow = [this] { return now; };
    s.servicesReady = [] { return true; };
    s.serverTimeDirty = [this] { return timeDirty; };
    s.experimentRecord = [this] { return record; };
    s.bundleOf = [this](const std::string& asset) -> std::optional<std::string> {
      const auto it = bundles.find(asset);
      if (it == bundles.end()) return std::nullopt;
      return it->second;
    };
    s.loadBundles = [this](const std::vector<std::string>& names, std::function<void(std::optional<std::string>)> done) {
      bundleLoads.push_back(names);
      pendingBundle = std::move(done);
    };
    // The fields follow the name in key order, since they come from a map, which keeps the
    // recorded line the same from run to run.
    s.analytics = [this](const std::string& event, const std::map<std::string, std::string>& fields) {
      std::string line = event;
      for (const auto& [k, v] : fields) line += " " + k + "=" + v;
      events.push_back(line);
    };
    s.onPurchaseSeasonPass = [this] { events.emplace_back("event_season_pass_purchased"); };
    s.onCompleteSeason = [this] { events.emplace_back("event_season_pass_completed"); };
    s.campDragonPower = [this] { return dragonPower; };
    s.showFirstTimeArrow = [this] { ++firstTimeArrows; };
    s.goalProgressAllowed = [] { return true; };
    // Dialogs stay in the list once queued, so the intro can be queued once per World.
    s.canQueueIntro = [this] { return std::find(dialogs.begin(), dialogs.end(), "ModalSeasonIntro") == dialogs.end(); };
    s.queueDialog = [this](const std::string& name) { dialogs.push_back(name); };
    s.getInt = [this](const std::string& key, std::int32_t fallback) { return ints.count(key) ? ints[key] : fallback; };
    s.setInt = [this](const std::string& key, std::int32_t value) { ints[key] = value; };
    s.getBool = [this](const std::string& key, bool fallback) { return bools.count(key) ? bools[key] : fallback; };
    s.setBool = [this](const std::string& key, bool value, bool) { bools[key] = value; };
    s.getString = [this](const std::string& key) { return strings[key]; };
    s.setString = [this](const std::string& key, const std::string& value, bool) { strings[key] = value; };
    s.isStoredRedemption = [this](const std::string& id) {
      return std::find(storedRedemptions.begin(), storedRedemptions.end(), id) != storedRedemptions.end();
    };
    // The season gets a copy, so its changes reach the saved record only through a save. An
    // unreadable file gives the flag and no record; a missing one gives neither.
    s.loadProgress = [this] {
      RoyalPassServices::ProgressLoad load;
      load.unreadable = unreadable;
      if (saved && !unreadable) load.record = std::make_shared<SaveData_RoyalPassProgress>(*saved);
      return load;
    };
    s.saveProgress = [this](const SaveData_RoyalPassProgress& r) {
      saved = std::make_shared<SaveData_RoyalPassProgress>(r);
      ++saves;
    };
    // Writes the same record as saveProgress but counts apart, so a test can tell a save made
    // together with the wallet from a plain one.
    s.saveProgressWithEssentials = [this](const SaveData_RoyalPassProgress& r) {
      saved = std::make_shared<SaveData_RoyalPassProgress>(r);
      ++essentialSaves;
    };
    s.canStore = [this](CurrencyID c, std::int64_t amount) { return amounts[c] + amount <= caps[c]; };
    // Adds without looking at the cap, so a full wallet is refused only if canStore was asked
    // first.
    s.credit = [this](CurrencyID c, std::int64_t amount) -> std::int64_t {
      amounts[c] += amount;
      return 0;
    };
    // The call is recorded even when the amount is already under the cap, so the list shows the
    // order of the calls, not what was cut.
    s.capWithoutBoost = [this](CurrencyID c) {
      capped.push_back(c);
      amounts[c] = std::min(amounts[c], caps[c]);
    };
    s.canAffordGems = [this](std::int64_t gems) { return amounts[CurrencyID::Premium] >= gems; };
    s.chargeGems = [this](std::int64_t gems, std::int32_t, std::int32_t) {
      amounts[CurrencyID::Premium] -= gems;
      return true;
    };
    s.grantCampObjects = [this](const std::string& def, std::int32_t amount, const std::string& season) {
      campObjects.push_back(def + "x" + std::to_string(amount) + "@" + season);
      return true;
    };
    // Handles start at 1, so 0 is not given to a wait.
    s.after = [this](double seconds, std::function<void()> then) {
      waits.push_back({++nextHandle, clock + seconds, std::move(then)});
      return nextHandle;
    };
    s.cancel = [this](int handle) { std::erase_if(waits, [handle](const Wait& w) { return w.handle == handle; }); };
    // Taking the low end makes the random delays of the fetch schedule repeatable.
    s.randomRange = [](std::int32_t low, std::int32_t) { return low; };
    return s;
  }

  SeasonBeaconServices Beacon() {
    SeasonBeaconServices b;
    b.isPlayerInTest = [this] { return inBeaconTest; };
    b.beaconLevel = [this] { return beaconLevel; };
    b.missionProgressInLevel = [this] { return missionsInLevel; };
    b.levels = [this] { return levels; };
    b.campDragonPower = [this] { return dragonPower; };
    b.load = [this] { return beaconSaved ? std::make_shared<SaveData_RoyalPassBeaconProgress>(*beaconSaved) : nullptr; };
    b.save = [this](const SaveData_RoyalPassBeaconProgress& r) { beaconSaved = std::make_shared<SaveData_RoyalPassBeaconProgress>(r); };
    return b;
  }

  // Matches the start of the line, because the fields follow the event's name there.
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
  }
};

class RoyalPassTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // A season of the test's own at a process start, set up on the world.
  void Reset() {
    // Emplacing destroys the old set before the new one is built, and Setup has to follow because
    // a new set starts without services.
    royalPass.emplace();
    RoyalPassManager::Setup(world.Services(), world.Beacon());
  }

  // A process start: the load step, then the first wait of the fetch schedule.
  void Start() {
    // Ties the clock to the present UTC time: with now at kStart + 10 and the clock at 0, the
    // one-second Advance below ends at kStart + 11.
    world.kStartBase = world.now - static_cast<std::int64_t>(world.clock);
    RoyalPassManager::Init();
    RoyalPassManager::WaitAndFetchSeasonConfig();
    world.Advance(1.0);
  }

  // A new process on the same saved files.
  void Restart() {
    const std::int64_t now = world.now;
    // Waits left from the old process would call into a season that Reset is about to destroy.
    world.waits.clear();
    world.clock = 0.0;
    world.now = now;
    Reset();
    Start();
  }

  void LiveSeason() {
    // Ten seconds in, because the start second itself does not yet count as started.
    world.now = kStart + 10;
    Start();
  }

  // Declared before royalPass so that it is destroyed after it: the season's services point into
  // this object.
  World world;
  // The season of the test, gone with it (a new process: emplace again).
  std::optional<testing_support::OwnSlot<RoyalPassEvents>> royalPass;
};

}  // namespace ashvale::royal_pass_test
