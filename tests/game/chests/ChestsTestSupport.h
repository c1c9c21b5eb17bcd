/*
 * Gives the chest manager a set of services that are lambdas over the fixture's fields: a test
 * steers the chests by assigning to a field and learns what they did from the recorded vectors.
 * Set-up builds on the rewards fixture, adding the engine, one wallet hook, the texts and then the
 * manager, and tear-down puts the static tables and counters back. Chest time and engine time are
 * separate: Step moves only the clock and Frame only the engine, so a test that needs both must
 * call both.
 */
#pragma once

// The victory chests in a running engine, with the wallet and the watch-to-earn manager of the
// reward tests: a chest clock the test steps, chest definitions of its own, and every save set,
// report, sound and purchase-limit request recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IPurchaseLimitService.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/TermTable.h"
#include "economy/rewards/RewardsTestSupport.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/Engine.h"
#include "save/facade/SaveSet.h"
#include "support/OwnSlot.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale::chests_test {

// One chest event as recorded. The event's type is not kept, because the recording service checks
// it on arrival.
struct ChestReport {
  std::string step;
  std::string chestId;
  std::int32_t slots = 0;
  std::int32_t cooldown = 0;
  bool operator==(const ChestReport&) const = default;
};

// GoogleTest prints mismatches through this operator; a report of step "open", chest "c1", 2 slots
// and cooldown 30 reads {open, c1, 2, 30}.
inline std::ostream& operator<<(std::ostream& out, const ChestReport& r) {
  return out << "{" << r.step << ", " << r.chestId << ", " << r.slots << ", " << r.cooldown << "}";
}

// The partner's purchase-limit counters, answering when the test calls Answer.
class PendingLimits final : public IPurchaseLimitService {
 public:
  // Holds the callback until the test answers, so a test can look at the chests while a request is
  // still open. The call's first argument is not recorded.
  struct Request {
    std::string kind;  // "get" or "inc"
    std::string key;
    PurchaseCountCallback callback;
  };
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsBusy() const override { return busy; }
  void GetPurchaseCount(const std::string&, const std::string& key, PurchaseCountCallback callback) override {
    requests.push_back({"get", key, std::move(callback)});
  }
  void IncPurchaseCount(const std::string&, const std::string& key, PurchaseCountCallback callback) override {
    requests.push_back({"inc", key, std::move(callback)});
  }
  // Answers the oldest open request.
  void Answer(int count, int limit, const std::string& status) {
    // A fatal assertion in a helper leaves only the helper; the test that called Answer goes on.
    ASSERT_FALSE(requests.empty());
    // The request is moved out and erased before its callback runs, because the callback may ask
    // again and so append to the same vector.
    Request request = std::move(requests.front());
    requests.erase(requests.begin());
    request.callback(count, limit, status);
  }
  // Changes only what IsBusy reports; requests made while it is set are still recorded.
  bool busy = false;
  std::vector<Request> requests;
};

// The manager's services capture this fixture, and several fields they use are declared after the
// manager and would be destroyed before it, so TearDown ends the manager explicitly.
class ChestFixture : public rewards_test::RewardsFixture {
 protected:
  // 2026-03-01 00:00:00 UTC.
  static constexpr std::int64_t kClockStart = 1'772'323'200;

  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    // Must come before the lines below, which start from the wallet services already in place.
    RewardsFixture::SetUp();
    engine = std::make_unique<platform::Engine>();
    // Takes the current services, replaces one hook and hands the set back, so the others stay as
    // the rewards fixture left them.
    WalletServices wallet = Currencies::Services();
    wallet.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    Wallet().SetServices(std::move(wallet));
    // The day, hour and minute units end in a space and the seconds unit does not, so parts set
    // side by side read "2 h 5 min 10 s".
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Time_Day_Unit": {"en": "{0} d "}, "Script/Time_Hour_Unit": {"en": "{0} h "},
        "Script/Time_Minute_Unit": {"en": "{0} min "}, "Script/Time_Second_Unit": {"en": "{0} s"},
        "Script/Victory_Chest_Misc_5": {"en": "Ready!"}, "Script/Chest_Room_Collect": {"en": "Collect"},
        "Script/Level_OrbChestLabel": {"en": "Victory chest"}}})",
                                        "chest tests"));
    clock = UtcDateTime{std::chrono::seconds(kClockStart)};
    VictoryChestServices services;
    services.now = [this] { return clock; };
    // The file ids are read before the set is moved into lastSave; the other way round they would
    // come from a moved-from object.
    services.savePlayerData = [this](SaveSet set) { saves.push_back(set.FileIds()); lastSave = std::move(set); };
    // Recorded as the single entry "camp" and reported as successful; lastSave keeps the last
    // player-data set.
    services.saveCampAndPlayerData = [this] {
      saves.push_back({"camp"});
      return true;
    };
    services.inAHomeArea = [this] { return inHomeArea; };
    // Both area answers come from one flag, so the chests are always in exactly one of the two; by
    // default that is an away level.
    services.inAwayLevel = [this] { return !inHomeArea; };
    services.homeHealedLand = [this] { return healedLand; };
    services.unlockedRewardsYet = [] { return true; };
    services.w2eManager = [this] { return &w2e; };
    services.purchaseLimits = [this]() -> IPurchaseLimitService* { return &limits; };
    services.signedInPlayerId = [] { return std::string("player-1"); };
    services.sendRewardChestEvent = [this](const std::string& type, const std::string& step, const std::string& id,
                                           std::int32_t slots, std::int32_t cooldown) {
      EXPECT_EQ(type, "victory");
      reports.push_back({step, id, slots, cooldown});
    };
    services.sendPurchaseLimitEvent = [this](const std::string& key, std::int32_t remaining, const std::string& status) {
      // Flattened to one string for easy comparison: key "gems", 2 remaining and status "ok"
      // become "gems 2 ok".
      limitEvents.push_back(key + " " + std::to_string(remaining) + " " + status);
    };
    services.sendUIEvent = [this](const std::string& button, const std::string&) { uiEvents.push_back(button); };
    services.playSound = [this](SoundClipId id) { sounds.push_back(id); };
    chests.emplace(std::move(services));
    // Added once the manager exists, so the count starts after its construction.
    VictoryChestManager::UpdatedChests().Add([this] { ++updates; });
    // The guid counters are static, so they are noted here and restored at the end; objects made
    // by a chest test then do not shift the ids later tests see.
    savedGuidCounter = DrawnObject::s_guidCounter;
    savedHighestGuid = DrawnObject::s_highestGuidFound;
  }

  // Scene cleanup comes before the counters are restored, so the saved values have the last word.
  // The engine goes after the manager, and the base fixture last.
  void TearDown() override {
    for (const std::string& name : defined) MatchObjectDefinition::Definitions.Remove(name);
    chests.reset();
    DrawnObject::SceneChangeCleanup(BoardContext::Defaults().Registries());
    DrawnObject::s_guidCounter = savedGuidCounter;
    DrawnObject::s_highestGuidFound = savedHighestGuid;
    engine.reset();
    RewardsFixture::TearDown();
  }

  // A chest template: its unlock seconds and gem price; creatable as a board object.
  void DefineChest(const std::string& name, float unlockSeconds, std::int32_t gems) {
    // Needs the engine, so it can be called only after SetUp. The name ties three things together:
    // the definition's table entry, the engine template and the list TearDown removes from.
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    definition->WidthInTiles = 1;
    definition->HeightInTiles = 1;
    definition->RequiresCellPlacement = true;
    definition->Saves = true;
    definition->TimedUnlockSeconds = unlockSeconds;
    definition->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
    definition->TapBehavior->OnTapGemCost = gems;
    MatchObjectDefinition::Definitions.Set(name, definition);
    defined.push_back(name);
    engine->RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
  }

  void Step(std::int64_t seconds) { clock += std::chrono::seconds(seconds); }
  void Frame() { engine->Advance(1.0 / 60.0); }

  // Dereferences the manager's pointer unchecked, so the index must be one for which the manager
  // has a slot.
  static VictoryChestVO& SlotAt(int index) { return *VictoryChestManager::Slot(index); }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const ChestReport& report : reports) steps.push_back(report.step);
    return steps;
  }

  // The first star opens the optional, the second the slot; valid only between SetUp and TearDown.
  VictoryChestManager& Chests() { return **chests; }

  // The test's chests, over its services, from set-up to tear-down.
  std::optional<testing_support::OwnSlot<VictoryChestManager>> chests;
  std::unique_ptr<platform::Engine> engine;
  UtcDateTime clock{};
  bool inHomeArea = false;
  std::optional<std::int32_t> healedLand;
  PendingLimits limits;
  // One inner vector per save, in call order, holding that save's file ids.
  std::vector<std::vector<std::string>> saves;
  SaveSet lastSave;
  std::vector<ChestReport> reports;
  std::vector<std::string> limitEvents;
  std::vector<std::string> uiEvents;
  std::vector<SoundClipId> sounds;
  int updates = 0;
  std::vector<std::string> defined;
  std::uint64_t savedGuidCounter = 1;
  std::uint64_t savedHighestGuid = 0;
};

}  // namespace ashvale::chests_test
