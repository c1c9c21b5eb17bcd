// Dust bunnies on the content dragon house, clock- and frame-stepped: the waiting time and the
// batch it brings, the fill from dust (a bunny worth nothing ends the walk), at least one visible
// bunny, every holder used before any gets a second, a tap letting every bunny of a holder out, a
// record of another level adding nothing, dust credited in the house and not in the camp, and the
// bunny mayhem's stamps with its crate on the third.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/CustomCallServices.h"
#include "board/CustomCalls.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DragonHouse_TapsLeft_Visualizer.h"
#include "game/creatures/DustBunny.h"
#include "game/creatures/DustBunnyHandlers.h"
#include "game/creatures/DustBunnySetup.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "platform/engine/Animation.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// Plays the dust bunny rules on a loaded house level with test services in place of the game. Two
// kinds of time are kept apart: the UTC clock is set by hand for waits and durations, while frames
// and engine steps let routines, taps and destruction run. A case usually places chairs as
// holders, sets the house or camp up, spawns bunnies, taps the holders and pumps the event bus,
// then compares the manager's save records with what the services noted down. Holders have to be
// on the board before bunnies are spawned, and the bus has to be pumped before banners or stamps
// are read.
constexpr std::int64_t kStart = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
constexpr const char* kHouse = "Level_MonsterHouse_1";

// The game as the dragon house sees it: the level, camp or house, an event bus the test pumps, and
// what was shown, credited and reported.
class BunnyTestServices : public DragonHouseServices {
 public:
  // Separate from the camp flag: some cases switch only the flag and stay on the house level,
  // while the stamp case changes both.
  std::string levelId = kHouse;
  bool camp = false;
  // Mutable because the const EventBus() hands out a pointer through which events are raised and
  // processed.
  mutable SystemEventManager<SystemEventType> bus;
  std::vector<std::string> banners;
  std::vector<std::string> dialogs;
  std::vector<std::string> funnel;
  std::int32_t dustCredited = 0;

  // Null until the fixture has loaded the level and sets it.
  Board* played = nullptr;

  std::string CurrentLevelId() const override { return levelId; }
  Board* CurrentBoard() const override { return played; }
  bool IsInCamp() const override { return camp; }
  bool InADragonHouseArea() const override { return !camp; }
  bool InLevelState() const override { return true; }
  bool LevelExists(const std::string& id) const override { return id == kHouse; }
  SystemEventManager<SystemEventType>* EventBus() const override { return &bus; }
  std::string LocalisedTerm(std::string_view term) const override {
    // The one text with a placeholder, so that the hours put into it can be checked. Every other
    // term comes back as its own key, which is what the cases compare banners with.
    if (term == "Script/DH_Bunnies_Collect_Body") return "More in {0} h.";
    return std::string(term);
  }
  void ShowBannerDustBunnies(std::string_view text) override { banners.emplace_back(text); }
  // Adds up over calls, so a case with several rounds resets the sum itself.
  void CreditDust(std::int32_t amount, DrawnObject* /*bunny*/) override { dustCredited += amount; }
  void QueueDragonHouseEntryDialog(std::int32_t stamps, const std::string& rewardId) override {
    dialogs.push_back(std::to_string(stamps) + ":" + rewardId);
  }
  void SendMayhemFunnelEvent(std::string_view step, std::string_view /*item*/) override { funnel.emplace_back(step); }
  // The camp intro's steps, in order.
  std::vector<std::string> intro;
  bool tipShows = true;
  // Above 0 a tip counts as showing. The fixture's Frames() takes one off per frame; a case can
  // set it directly to pretend that another tip is up.
  int tipFramesLeft = 0;
  void ShowBanner(std::string_view text) override { intro.push_back("banner " + std::string(text)); }
  void SetCameraFollowTarget(DrawnObject* target) override {
    intro.push_back(target ? "follow " + target->PrefabName() : "follow none");
  }
  bool ShowGameTip(std::string_view tip) override {
    intro.push_back("tip " + std::string(tip));
    // Three frames are enough to tell an arrow that waits for the tip from one that does not.
    if (tipShows) tipFramesLeft = 3;
    return tipShows;
  }
  bool AnyTutorialShowing() const override { return tipFramesLeft > 0; }
  platform::GameObject* HouseBeacon() const override { return beacon.Get(); }
  // Empty until a case places an object for it, which lets the intro start before there is a
  // beacon.
  platform::Handle<platform::GameObject> beacon;
  void EnableHelpArrow(std::string_view arrow) override {
    // The suffix makes an arrow that comes too early differ from the expected text, so the order
    // is checked along with the steps.
    intro.push_back("arrow " + std::string(arrow) + (tipFramesLeft > 0 ? " (tip still showing)" : ""));
  }
  void TryRegisterMayhemFtueEvent(std::string_view step, std::string_view type) override {
    intro.push_back("ftue " + std::string(step) + " " + std::string(type));
  }
};

// Our house document: small bunnies worth 2 and large ones worth 5, a batch every hour of 6 to 9
// dust, a mayhem of 3 camp bunnies for half an hour.
std::string HouseDocument(const std::string& usedBunnies = R"(["DustBunny_Small", "DustBunny_Large"])",
                          const std::string& dust = R"("DailyDustMin": 6, "DailyDustMax": 10)") {
  // Both arguments are pasted in as they stand: usedBunnies must be a complete JSON array, dust
  // the bare key and value pairs without a comma at the end. The hidden chances of 0 keep chance
  // hiding out, so a case that wants hidden bunnies asks for them.
  return R"({"active": true, "DragonHouseId": "Level_MonsterHouse_1",
    "DailyDeals": {"Items": [{"TimedShopId": "d"}]}, "GachaData": {"GachaTierMap": [{"PrefabName": "g"}]},
    "UsedBunnies": )" +
         usedBunnies + R"(,
    "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 49}}},
    "DustData": {"DustEntries": [{"MPRange": "Bare", )" +
         dust + R"(, "HiddenBunnyChanceMin": 0, "HiddenBunnyChanceMax": 0}]},
    "DragonDustTimeDelta": 3600,
    "MayhemConfig": {"Enabled": true, "MayhemDuration": 1800, "BunnySpawnAmount": 3,
                     "DefaultCrateId": "Chest_Red_1", "SpecialCrateID": "Chest_Victory_T3", "SpecialCrateInterval": 4}})";
}

// Gives each case an empty house level at a fixed time. Holders are not placed here, since the
// cases differ in how many they need and some write records before the house is set up.
class DustBunnyTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    // Set first, so that every timestamp taken during a case can be written as kStart plus or
    // minus some seconds.
    engine.clock().SetUtcNowSeconds(static_cast<double>(kStart));
    CreatureSceneTemplates::RegisterFor(engine);
    chair = Define("Test_Chair");
    chair->Saves = true;
    zero = Define("Test_Bunny_Zero");
    // A strength of 0 is what makes this bunny worth no dust.
    zero->Strength = 0.0f;
    services = std::make_shared<BunnyTestServices>();
    ownHouse.emplace(services);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(HouseDocument()));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    LoadLevel(kHouse);
    // Only possible now, because the board comes from loading the level.
    services->played = board;
    // The map's own objects are left out: each case places its holders.
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    // Lets a frame pass after the clearing, before a case looks for free cells.
    Frames(1);
  }
  void TearDown() override {
    // The house goes before the base fixture takes down what it was set up on.
    ownHouse.reset();
    InputSessionFixture::TearDown();
  }

  // Chairs on the first free cells, one per cell.
  std::vector<DrawnObject*> Chairs(int count) {
    std::vector<DrawnObject*> placed;
    // Both loops test the count, so reaching it in the middle of a row ends the scan. A level with
    // too few free cells gives a shorter list.
    for (int y = 0; y < board->HeightInCells() && static_cast<int>(placed.size()) < count; ++y)
      for (int x = 0; x < board->WidthInCells() && static_cast<int>(placed.size()) < count; ++x) {
        const MetaCell cell(*board, x, y, 1, 1);
        if (!cell.HasCell() || cell.Occupied()) continue;
        placed.push_back(Place("Test_Chair", x, y));
        // Grows over several calls. Index i matches the i-th chair of the latest call only if the
        // list was cleared before it, which the cases that loop do.
        chairCells.emplace_back(x, y);
      }
    Frames(1);
    return placed;
  }
  // The house set up as the game does once its level has loaded.
  DustBunnySpawnHandler& SetUpHouse() {
    DustBunnySetup::InitInHouse();
    Frames(1);
    DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance();
    EXPECT_NE(spawner, nullptr);
    return *spawner;
  }
  // Hides the base fixture's method in order to age the shown tip by one before each frame.
  // Anything that waits for a tip to go therefore needs this method, not Seconds().
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (services && services->tipFramesLeft > 0) --services->tipFramesLeft;
      InputSessionFixture::Frames(1);
    }
  }
  void Pump() {
    // A raised event reaches its listeners only on the second pass, so a single one would not do.
    for (int i = 0; i < 3; ++i) services->bus.ProcessSystemEvents();
  }
  void Seconds(double seconds) {
    // Steps the engine in quarters of a second, so 1.25 gives five steps and a remainder below a
    // quarter is dropped. The tip counter does not move here.
    for (int i = 0; i < static_cast<int>(seconds * 4.0); ++i) engine.Advance(0.25);
  }
  void AdvanceClock(double seconds) {
    // Moves only the clock. Work that has become due is done at the next frame or update, which
    // lets a case look at the moment in between.
    engine.clock().SetUtcNowSeconds(engine.clock().UtcNowSeconds() + seconds);
  }
  static std::vector<SaveData_DustBunnyItem>& Items() {
    // A reference to the live record of the level the services name, house or camp; erasing from
    // it changes what the manager and the markers count.
    return DragonHouseManager::CurrentLevelBunnySaveData().o_bunniesData;
  }
  // Lets every bunny out by tapping each holder through the board.
  void TapAllHolders(DustBunnySpawnHandler& spawner) {
    for (const auto& [x, y] : chairCells) {
      const Cell* cell = board->GetCell(x, y);
      DrawnObject* holder = cell ? cell->Occupant() : nullptr;
      // Looks the occupant up at the time of the tap and skips cells whose holder has no bunnies,
      // because bunnies let out by an earlier tap may have changed the board.
      if (holder && spawner.HasBunnies(holder->GUID())) Tap(x, y);
    }
    Frames(2);
  }

  // Hides the base fixture's member of the same name, which holds the board's session services. In
  // this class the name means the house's services.
  std::shared_ptr<BunnyTestServices> services;
  // Optional so that the house can start after the base fixture's set-up and end before its
  // tear-down.
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::shared_ptr<MatchObjectDefinition> chair;
  std::shared_ptr<MatchObjectDefinition> zero;
  std::vector<std::pair<int, int>> chairCells;
};

TEST_F(DustBunnyTest, TheFillFromDustTakesTheLargestFittingBunnyAndEndsOnABunnyWorthNothing) {
  struct Case {
    const char* name;
    // JSON text of the array, placed in the document unchanged.
    std::string used;
    std::int32_t dust;
    std::vector<std::string> expected;
  };
  const std::string both = R"(["DustBunny_Small", "DustBunny_Large"])";
  const std::vector<Case> cases = {
      {"7 from 2 and 5", both, 7, {"DustBunny_Large", "DustBunny_Small"}},
      {"1 fits nothing", both, 1, {}},
      {"0 asks for nothing", both, 0, {}},
      {"11 is two large and nothing for the 1 left", both, 11, {"DustBunny_Large", "DustBunny_Large"}},
      // Scanned first (listed last), the bunny worth nothing is passed over: the walk ends.
      {"a bunny of no dust", R"(["DustBunny_Small", "Test_Bunny_Zero"])", 4, {"DustBunny_Small", "DustBunny_Small"}},
      {"only a bunny of no dust", R"(["Test_Bunny_Zero"])", 3, {}},
      {"no bunnies configured", "[]", 5, {}},
  };
  Chairs(1);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The spawner is made once and the config swapped under it, so it has to read the bunny list
    // on each call.
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(HouseDocument(c.used)));
    // The order counts too, largest first: 7 takes a 5 and then a 2; 11 takes two 5s, and the 1
    // left over is less than the smallest bunny.
    EXPECT_EQ(spawner.GetBunniesFromDust(c.dust), c.expected);
  }
}

TEST_F(DustBunnyTest, AHouseBatchComesOnceTheWaitingHourHasPassedAndFillsItsDust) {
  Chairs(3);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // The first set-up starts the waiting time.
  EXPECT_TRUE(spawner.IsInitialized());
  // The clock has not moved since the fixture set it, so the start of the wait is exactly kStart.
  EXPECT_EQ(DragonHouseManager::GetHouseBunniesSave().m_timestamp, static_cast<std::uint64_t>(kStart));
  EXPECT_TRUE(DragonHouseManager::Current().bunniesWaitingToRespawn);

  // One second short of the configured 3600; together with the next step this pins the border, a
  // batch being due at 3600 and not after it.
  AdvanceClock(3599);
  Frames(2);
  EXPECT_TRUE(Items().empty()) << "a second early";

  AdvanceClock(1);
  Frames(1);
  ASSERT_FALSE(Items().empty());
  // The flag drops with the batch; while it is down no further wait is running.
  EXPECT_FALSE(DragonHouseManager::Current().bunniesWaitingToRespawn);
  std::int32_t dust = 0;
  for (const SaveData_DustBunnyItem& item : Items()) {
    dust += item.dust;
    // Each record carries its level, which later decides whether it is brought back there.
    EXPECT_EQ(item.levelId, std::optional<std::string>(kHouse));
    EXPECT_FALSE(item.isHidden) << "the document hides none";
    EXPECT_TRUE(spawner.HasBunnies(item.objectId));
  }
  // Drawn from 6 to 9 and filled with 5s and 2s, largest first: 5 (6 leaves 1), 5+2 (7), 5+2 (8
  // leaves 1), 5+2+2 (9).
  EXPECT_GE(dust, 5);
  EXPECT_LE(dust, 9);
  Frames(5);
  EXPECT_FALSE(Items().empty()) << "no second batch while one is out";
}

TEST_F(DustBunnyTest, AtLeastOneBunnyOfABatchStaysVisible) {
  struct Case {
    std::int32_t dust;
    std::int32_t hidden;
    std::size_t bunnies;
    // The smaller of the wish and the number of bunnies less one: 5 asked of one bunny gives 0, 5
    // asked of three gives 2, and 1 asked of three gives 1.
    int hiddenExpected;
  };
  // One bunny (dust 2) asked to hide 5; three bunnies (dust 9: 5+2+2) asked to hide 5; three asked
  // to hide 1.
  const Case cases[] = {{2, 5, 1, 0}, {9, 5, 3, 2}, {9, 1, 3, 1}};
  Chairs(3);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  for (const Case& c : cases) {
    SCOPED_TRACE("dust " + std::to_string(c.dust) + ", hidden " + std::to_string(c.hidden));
    // No clearing between the rounds: a new house batch replaces the records of the last one, as
    // the size check shows.
    ASSERT_TRUE(spawner.SpawnHouseBunnies(c.dust, c.hidden));
    ASSERT_EQ(Items().size(), c.bunnies);
    EXPECT_EQ(std::count_if(Items().begin(), Items().end(), [](const auto& item) { return item.isHidden; }),
              c.hiddenExpected);
    EXPECT_GE(DragonHouseManager::GetVisibleBunniesCount(), 1);
  }
}

TEST_F(DustBunnyTest, EveryHolderGetsABunnyBeforeAnyGetsASecond) {
  Chairs(3);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // Five camp bunnies over three chairs, in five different draws.
  for (int draw = 0; draw < 5; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    // Empties the record first, so the five entries below belong to this draw alone.
    spawner.RemoveAllBunnies();
    ASSERT_TRUE(spawner.SpawnNewBunnies(0, 0, 5));
    ASSERT_EQ(Items().size(), 5u);
    std::set<std::uint64_t> firstThree;
    // Records stand in the order the bunnies were placed, so the first three must name three
    // different chairs.
    for (std::size_t i = 0; i < 3; ++i) firstThree.insert(Items()[i].objectId);
    EXPECT_EQ(firstThree.size(), 3u);
    std::map<std::uint64_t, int> perHolder;
    for (const auto& item : Items()) ++perHolder[item.objectId];
    for (const auto& [guid, count] : perHolder) {
      EXPECT_EQ(spawner.BunniesIn(guid), count);
      // Five over three chairs can only end as 2, 2 and 1 when no chair gets a third.
      EXPECT_LE(count, 2);
    }
  }
}

TEST_F(DustBunnyTest, ATapLetsEveryBunnyOfTheHolderOutAndTakesItsMarkerAway) {
  std::vector<DrawnObject*> chairs = Chairs(2);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // Forced adding picks the holder by hand, where a spawn would choose it by draw.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Small", false));
  ASSERT_TRUE(spawner.AddBunnyForced(*chairs[1], "DustBunny_Large", false));
  // A prefab name without a definition is refused and leaves no record, so the chair still holds
  // one bunny at the end.
  EXPECT_FALSE(spawner.AddBunnyForced(*chairs[1], "No_Such_Bunny", false));
  const std::uint64_t guid = chairs[0]->GUID();
  // The marker sits on a child of the holder, so a holder without children is taken to have none.
  const auto* marker = chairs[0]->Root().transform().childCount() > 0
                           ? chairs[0]->Root().GetComponentInChildren<DragonHouse_TapsLeft_Visualizer>()
                           : nullptr;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetNumActiveIcons(), 3);

  const auto [x, y] = chairCells[0];
  Tap(x, y);
  Frames(2);
  EXPECT_FALSE(spawner.HasBunnies(guid));
  // Counts the bunnies that are out on the board; the one still inside the other chair is not
  // among them.
  EXPECT_EQ(DustBunny::Count(), 3u);
  EXPECT_EQ(chairs[0]->Root().GetComponentInChildren<DragonHouse_TapsLeft_Visualizer>(), nullptr);
  ASSERT_EQ(Items().size(), 1u) << "the other chair keeps its bunny";
  EXPECT_EQ(Items()[0].objectId, chairs[1]->GUID());
}

TEST_F(DustBunnyTest, ARecordOfAnotherLevelAddsNothingHere) {
  std::vector<DrawnObject*> chairs = Chairs(1);
  SaveData_DustBunnies& house = DragonHouseManager::GetHouseBunniesSave();
  house.m_timestamp = static_cast<std::uint64_t>(kStart - 10);
  // Both records are written before the set-up, which has to sort them out: one belongs to another
  // level, the other names a holder that does not exist.
  house.AddBunnyData(chairs[0]->GUID(), "DustBunny_Small", 2, false, "Level_Home");
  house.AddBunnyData(chairs[0]->GUID() + 1000, "DustBunny_Small", 2, false, kHouse);  // no such object
  DustBunnySpawnHandler& spawner = SetUpHouse();
  EXPECT_FALSE(spawner.HasBunnies(chairs[0]->GUID()));
  EXPECT_TRUE(DragonHouseManager::Current().bunniesWaitingToRespawn) << "no visible bunny was added";
  // Its own level's record comes back into its holder.
  house.o_bunniesData[0].levelId = kHouse;
  // Clears the old records so that the one added next is the only one to come back.
  spawner.RemoveAllBunnies();
  house.AddBunnyData(chairs[0]->GUID(), "DustBunny_Large", 5, false, kHouse);
  DustBunnySpawnHandler* fresh = nullptr;
  // Records are turned into bunnies when a spawner is set up, so the old one has to go first. The
  // frame after it lets the destruction finish.
  engine.Destroy(&spawner.gameObject());
  Frames(1);
  // The comma operator runs the set-up before the instance is read; as two separate arguments the
  // order would not be fixed.
  fresh = (DustBunnySetup::InitInHouse(), DustBunnySpawnHandler::Instance());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->BunniesIn(chairs[0]->GUID()), 1);
  EXPECT_FALSE(DragonHouseManager::Current().bunniesWaitingToRespawn);
}

TEST_F(DustBunnyTest, ACollectedBunnyCreditsItsDustInTheHouseAndNothingInTheCamp) {
  struct Case {
    bool camp;
    std::int32_t credited;
  };
  // Only the camp flag differs between the rounds; the level, the chair and the bunny are the
  // same, so the credit depends on the flag alone.
  for (const Case c : {Case{false, 5}, Case{true, 0}}) {
    SCOPED_TRACE(c.camp ? "camp" : "house");
    services->camp = c.camp;
    services->dustCredited = 0;
    std::vector<DrawnObject*> chairs = Chairs(1);
    DustBunnySpawnHandler& spawner = SetUpHouse();
    ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Large", false));
    // Despite its name the call does the releasing itself, so no tap is needed here.
    ASSERT_TRUE(spawner.DoesReleaseBunnyOnTap(*chairs[0]));
    Frames(30);
    std::vector<DrawnObject*> bunnies;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->gameObject().GetComponent<DustBunny>())
        bunnies.push_back(object);
    ASSERT_EQ(bunnies.size(), 1u);
    // Removing the bunny's object is what collects it, and the dust is credited from there.
    bunnies[0]->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(5);
    EXPECT_EQ(services->dustCredited, c.credited);
    EXPECT_EQ(DustBunny::Count(), 0u);
    chairs[0]->DestroyDrawnObject_Immediate(DeathReasonID::None);
    // The chair is gone as well, so the next round starts with the same free cells and an empty
    // list.
    chairCells.clear();
    Frames(1);
  }
}

TEST_F(DustBunnyTest, AllHouseBunniesFoundRestartTheWaitAndOfferTheMayhem) {
  struct Case {
    bool beaconUnlocked;
    std::string banner;
    bool mayhemStarts;
  };
  // The locked round expects the full hour again, 3600 seconds as 1 h, although ten minutes pass
  // first: the wait is counted from the last find.
  const Case cases[] = {{false, "More in 1 h.", false}, {true, "Script/DH_BM_Notif_Body", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beaconUnlocked ? "beacon unlocked" : "beacon locked");
    DragonHouseManager::SaveData().BeaconUnlocked = c.beaconUnlocked;
    DragonHouseManager::SaveData().MayhemStartTimestamp = 0;
    services->banners.clear();
    std::vector<DrawnObject*> chairs = Chairs(2);
    DustBunnySetup::InitInHouse();
    DustBunnyInHouseHandler* house = DustBunnyInHouseHandler::Instance();
    ASSERT_NE(house, nullptr);
    Frames(1);
    DustBunnySpawnHandler& spawner = *DustBunnySpawnHandler::Instance();
    // 7 dust makes two bunnies, a 5 and a 2, one for each chair.
    ASSERT_TRUE(spawner.SpawnHouseBunnies(7, 0));
    // Without this step the restarted timestamp would equal the first one and the check below
    // would prove nothing.
    AdvanceClock(600);
    TapAllHolders(spawner);
    // What follows the last find arrives over the event bus, so the checks have to wait for it.
    Pump();
    EXPECT_TRUE(DragonHouseManager::Current().bunniesWaitingToRespawn);
    EXPECT_EQ(DragonHouseManager::GetHouseBunniesSave().m_timestamp,
              static_cast<std::uint64_t>(engine.clock().UtcNowSeconds()))
        << "the wait restarts when the last one is found";
    EXPECT_EQ(services->banners, std::vector<std::string>{c.banner});
    EXPECT_EQ(DragonHouseManager::IsMayhemActive(), c.mayhemStarts);
    for (DrawnObject* object : chairs) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    chairCells.clear();
    Frames(1);
  }
}

TEST_F(DustBunnyTest, TheThirdMayhemStampGivesACrateAndTheFirstTwoNone) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  // A non-zero house timestamp counts as a finished tutorial. The mayhem cases set it along with
  // the beacon before they start one.
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  services->camp = true;
  // With another level and the camp flag set, Items() now answers with the camp's record.
  services->levelId = "Level_Home";
  Chairs(3);
  for (int mayhem = 1; mayhem <= 3; ++mayhem) {
    SCOPED_TRACE("mayhem " + std::to_string(mayhem));
    ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
    // Repeated for every mayhem, as a real load of the camp would be; the new batch is out two
    // frames later.
    DustBunnySetup::OnLevelLoaded();
    ASSERT_NE(DustBunnyInCampHandler::Instance(), nullptr);
    Frames(2);
    // The camp batch is due at once.
    ASSERT_EQ(Items().size(), 3u);
    DustBunnySpawnHandler& spawner = *DustBunnySpawnHandler::Instance();
    TapAllHolders(spawner);
    Pump();
    // The third stamp completes the set: the saved count goes from 2 back to 0 and the crate count
    // rises to 1.
    const std::int32_t expectedStamps = mayhem == 3 ? 0 : mayhem;
    EXPECT_EQ(DragonHouseManager::SaveData().MayhemStampCount, expectedStamps);
    EXPECT_EQ(DragonHouseManager::SaveData().MayhemCrateCollectedCount, mayhem == 3 ? 1 : 0);
    EXPECT_EQ(DustBunnyInCampHandler::Instance()->LastCrate() != nullptr, mayhem == 3);
    EXPECT_FALSE(DragonHouseManager::IsMayhemActive());
    // The camera visits the last bunny, then the entry dialog names the stamp and the crate.
    Seconds(3.0);
    ASSERT_EQ(services->dialogs.size(), static_cast<std::size_t>(mayhem));
    // The dialog is told 3 on the third mayhem although the saved count is already 0, so it gets
    // the number from before the reset.
    EXPECT_EQ(services->dialogs.back(), std::to_string(mayhem) + ":Chest_Red_1");
  }
  // Stored as year, month and day in one number, 2027-01-15.
  EXPECT_EQ(DragonHouseManager::SaveData().MayhemCrateCollectedDay, 20270115);
  EXPECT_FALSE(DragonHouseManager::IsMayhemAvailable()) << "no second crate on the same day";
  // One whole day leads to the 16th, another date, and the mayhem is open again.
  AdvanceClock(86400);
  EXPECT_TRUE(DragonHouseManager::IsMayhemAvailable());
}

TEST_F(DustBunnyTest, TheHouseRecordTravelsWithThePlayerData) {
  std::vector<DrawnObject*> chairs = Chairs(1);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // Hidden on purpose: true is not what the other cases use, so its return shows that the flag
  // itself was saved.
  ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Small", true));
  DragonHouseManager::SaveData().MayhemStampCount = 2;
  SaveData_PlayerData player;
  DragonHouseManager::OnSave(player);
  // A copy, and taken before the second slot is opened; afterwards SaveData() answers for the new
  // house.
  const SaveData_DragonHouse saved = DragonHouseManager::SaveData();
  // A house of its own, as a new game's, loads the record.
  testing_support::OwnSlot<DragonHouseManager> loading(services);
  DragonHouseManager::OnLoad(player);
  // The new house has had no stamps set, so the 2 can only come from the player record.
  EXPECT_EQ(DragonHouseManager::SaveData().MayhemStampCount, 2);
  EXPECT_EQ(DragonHouseManager::GetHouseBunniesSave(), saved.dustBunniesInDragonHouse);
  ASSERT_EQ(DragonHouseManager::GetHouseBunniesSave().o_bunniesData.size(), 1u);
  EXPECT_TRUE(DragonHouseManager::GetHouseBunniesSave().o_bunniesData[0].isHidden);
  // A player record without a house record keeps the live one.
  SaveData_PlayerData empty;
  // Emptied explicitly, so that the load meets an absent record and not a default one.
  empty.DragonHouseData.reset();
  DragonHouseManager::OnLoad(empty);
  EXPECT_EQ(DragonHouseManager::SaveData().MayhemStampCount, 2);
}

TEST_F(DustBunnyTest, TheSpawnerClosingRecordsWhenTheNextBatchIsDue) {
  Chairs(1);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // Separates the two possible answers: the due time is counted from the start of the wait, kStart
  // + 3600, and not from the moment of closing, which would give kStart + 3700.
  AdvanceClock(100);
  engine.Destroy(&spawner.gameObject());
  Frames(1);
  EXPECT_EQ(DragonHouseManager::DustSpawnTimestamp(), static_cast<std::uint64_t>(kStart + 3600));
}

TEST_F(DustBunnyTest, AMayhemThatRunsOutEndsWithItsHeadlineAndKeepsTheStamps) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::SaveData().MayhemStampCount = 2;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  // A leftover from an earlier mayhem, there to be removed by the start.
  DragonHouseManager::GetCampBunniesSave().AddBunnyData(7, "DustBunny_Small", 2, false, "Level_Home");
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  EXPECT_TRUE(DragonHouseManager::GetCampBunniesSave().o_bunniesData.empty()) << "a new mayhem starts clean";
  // One full DragonDustTimeDelta back, so the camp does not have to wait an hour for its first
  // batch.
  EXPECT_EQ(DragonHouseManager::GetCampBunniesSave().m_timestamp, static_cast<std::uint64_t>(kStart - 3600))
      << "its batch is due at once";
  EXPECT_FALSE(DragonHouseManager::TryStartMayhem()) << "one at a time";
  // 1799 of 1800 seconds: an update now must neither end the mayhem nor show a banner.
  AdvanceClock(1799);
  DragonHouseManager::UpdateCamp();
  EXPECT_TRUE(DragonHouseManager::IsMayhemActive());
  EXPECT_TRUE(services->banners.empty());
  AdvanceClock(1);
  // Whether a mayhem is active follows from the time left, so it is over even while its start is
  // still stored.
  EXPECT_FALSE(DragonHouseManager::IsMayhemActive()) << "no time left, before the camp's update clears it";
  // The update does the tidying: it clears the stored start, shows the headline and reports the
  // expiry.
  DragonHouseManager::UpdateCamp();
  EXPECT_EQ(DragonHouseManager::SaveData().MayhemStartTimestamp, 0u);
  EXPECT_EQ(services->banners, std::vector<std::string>{"Script/DH_BM_Ends"});
  EXPECT_EQ(DragonHouseManager::SaveData().MayhemStampCount, 2);
  EXPECT_EQ(services->funnel, (std::vector<std::string>{"start", "expired"}));
}

TEST_F(DustBunnyTest, EveryFourthCrateIsTheSpecialOneAndAnOffMayhemNamesNone) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  // The count is of crates already collected and the answer is for the next one: with 3 collected
  // the fourth is due and with 7 the eighth, both special, while the ninth is a default crate
  // again.
  for (const auto& [collected, reward] : std::vector<std::pair<int, std::string>>{
           {0, "Chest_Red_1"}, {2, "Chest_Red_1"}, {3, "Chest_Victory_T3"}, {7, "Chest_Victory_T3"}, {8, "Chest_Red_1"}}) {
    SCOPED_TRACE(collected);
    DragonHouseManager::SaveData().MayhemCrateCollectedCount = collected;
    EXPECT_EQ(DragonHouseManager::GetNextMayhemRewardId(), std::optional<std::string>(reward));
  }
  DragonHouseManager::SaveData().BeaconUnlocked = false;
  // With the beacon locked the answer is empty and an error is logged, unlike the counters, which
  // answer with plain numbers.
  EXPECT_EQ(DragonHouseManager::GetNextMayhemRewardId(), std::nullopt);
  EXPECT_TRUE(log.Contains("Tried to get Mayhem rewardID when feature is not active!"));
  log.Clear();
  EXPECT_EQ(DragonHouseManager::GetMayhemSecondsRemaining(), -1);
}

// The crate day is a full UTC date: a crate blocks a new mayhem for the rest of its own day only,
// not the same day of another year, and an older day-of-year value reads as another day.
TEST_F(DustBunnyTest, ACrateBlocksTheMayhemForItsOwnDateOnly) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  EXPECT_EQ(DragonHouseManager::UtcDate(kStart), 20270115);
  // kStart is 08:00 UTC, so 16 hours later it is exactly midnight, while 15 hours later, at 23:00,
  // the date is unchanged.
  EXPECT_EQ(DragonHouseManager::UtcDate(kStart + 16 * 3600), 20270116) << "past midnight UTC";
  struct Case {
    std::int32_t storedDay;
    std::int64_t now;
    bool blocked;
  };
  constexpr std::int64_t kYear = 365 * 86400;  // 2027 is no leap year: 2028-01-15
  // 0 stands for no crate so far and matches no date.
  for (const Case& c : {Case{20270115, kStart, true}, Case{20270115, kStart + 15 * 3600, true},
                        Case{20270115, kStart + 16 * 3600, false}, Case{20270115, kStart + kYear, false},
                        Case{20260115, kStart, false}, Case{15, kStart, false}, Case{0, kStart, false}}) {
    SCOPED_TRACE(std::to_string(c.storedDay) + " at " + std::to_string(c.now));
    engine.clock().SetUtcNowSeconds(static_cast<double>(c.now));
    DragonHouseManager::SaveData().MayhemCrateCollectedDay = c.storedDay;
    EXPECT_EQ(DragonHouseManager::DidCollectMayhemCrateToday(), c.blocked);
    // With the beacon open and the house timer started, the crate day is the only thing left to
    // decide, so the two answers must be opposite.
    EXPECT_EQ(DragonHouseManager::IsMayhemAvailable(), !c.blocked);
  }
}

// The house is due for cleaning with visible bunnies, or once its started timer has run out while
// no bunny is out; a house whose timer never started (the tutorial) never is.
TEST_F(DustBunnyTest, TheHouseIsDueForCleaningWithBunniesOutOrOnceItsStartedTimerRanOut) {
  struct Case {
    const char* name;
    std::int64_t timerStartedAgo;  // -1: never started
    bool visibleBunny;
    bool due;
  };
  for (const Case& c : {Case{"never started", -1, false, false}, Case{"waiting", 100, false, false},
                        Case{"one second left", 3599, false, false}, Case{"due", 3600, false, true},
                        Case{"a bunny is out", 100, true, true}}) {
    SCOPED_TRACE(c.name);
    // A reference to the live record: the assignment below wipes the timer and the bunny of the
    // round before.
    SaveData_DustBunnies& house = DragonHouseManager::GetHouseBunniesSave();
    house = SaveData_DustBunnies();
    // 0 means the timer never started, which is also why the tutorial then counts as not complete.
    house.m_timestamp = c.timerStartedAgo < 0 ? 0 : static_cast<std::uint64_t>(kStart - c.timerStartedAgo);
    // No chair has the number 7; the check reads the records and needs no such object on the
    // board.
    if (c.visibleBunny) house.AddBunnyData(7, "DustBunny_Small", 2, false, kHouse);
    EXPECT_EQ(DragonHouseManager::IsTimeToClean(), c.due);
    EXPECT_EQ(DragonHouseManager::IsTutorialComplete(), c.timerStartedAgo >= 0);
  }
  // The due time is a value of its own, set here apart from the house record. The clock still
  // stands at kStart, so exactly 90 seconds remain.
  DragonHouseManager::SetDustSpawnTimestamp(static_cast<std::uint64_t>(kStart + 90));
  EXPECT_FLOAT_EQ(DragonHouseManager::GetDustSpawnTimeRemaining(), 90.0f);
  EXPECT_TRUE(DragonHouseManager::IsWaitingBunnySpawnTime());
  AdvanceClock(90);
  EXPECT_FALSE(DragonHouseManager::IsWaitingBunnySpawnTime());
}

TEST_F(DustBunnyTest, TheMayhemCountersAnswerTheirOffValuesUntilTheFeatureIsOn) {
  // Stored while the feature is off, to show that the getter hides the value without losing it: it
  // answers 2 once the beacon is open.
  DragonHouseManager::SaveData().MayhemStampCount = 2;
  EXPECT_EQ(DragonHouseManager::GetMayhemStampCount(), 0) << "the beacon is still locked";
  // -1 sets an inactive mayhem apart from an active one with 0 bunnies.
  EXPECT_EQ(DragonHouseManager::GetMayhemBunniesRemaining(), -1);
  EXPECT_EQ(DragonHouseManager::GetMayhemBunniesCollected(), -1);
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  // Three records, matching the BunnySpawnAmount from which the collected number is worked out.
  for (std::uint64_t holder : {11u, 12u, 13u})
    DragonHouseManager::GetCampBunniesSave().AddBunnyData(holder, "DustBunny_Small", 2, false, "Level_Home");
  // A hidden bunny is not counted as remaining, so it falls on the collected side.
  DragonHouseManager::GetCampBunniesSave().o_bunniesData.back().isHidden = true;
  AdvanceClock(60);
  EXPECT_EQ(DragonHouseManager::GetMayhemStampCount(), 2);
  EXPECT_EQ(DragonHouseManager::GetMayhemBunniesRemaining(), 2);
  EXPECT_EQ(DragonHouseManager::GetMayhemBunniesCollected(), 1) << "3 in the batch, 2 still visible";
  EXPECT_EQ(DragonHouseManager::GetMayhemSecondsElapsed(), 60);
  // The 1800 seconds of MayhemDuration less the 60 that have passed.
  EXPECT_EQ(DragonHouseManager::GetMayhemSecondsRemaining(), 1740);
}

// The camp intro of a started mayhem: once, only in the camp, and dropped (its flag cleared) when
// the mayhem has ended before the camp was loaded.
TEST_F(DustBunnyTest, TheCampIntroPlaysOnceAndIsDroppedWhenTheMayhemEndedFirst) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  // The intro runs as a routine on a component; the animation serves only as its owner.
  platform::Component& hud = *engine.CreateGameObject("Hud")->AddComponent<platform::Animation>();
  struct Case {
    const char* name;
    bool inCamp;
    double secondsAfterStart;
    bool plays;
    bool stillPending;
  };
  for (const Case& c : {Case{"in the house", false, 10, false, true}, Case{"in the camp", true, 10, true, false},
                        Case{"after the mayhem ended", true, 1800, false, false}}) {
    SCOPED_TRACE(c.name);
    // The clock, the start and the crate day all go back, or the next round could not start a
    // mayhem of its own.
    engine.clock().SetUtcNowSeconds(static_cast<double>(kStart));
    DragonHouseManager::SaveData().MayhemStartTimestamp = 0;
    DragonHouseManager::SaveData().MayhemCrateCollectedDay = 0;
    ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
    services->camp = c.inCamp;
    // 1800 seconds is the whole duration, so in the last round nothing is left of the mayhem.
    AdvanceClock(c.secondsAfterStart);
    EXPECT_EQ(DragonHouseManager::TryPlayMayhemIntroSequence(hud), c.plays);
    // In the house the flag stays up so that the camp can still play the intro; in the camp it is
    // cleared whether the intro plays or is too late.
    EXPECT_EQ(DragonHouseManager::SaveData().MayhemCampIntroIsPending, c.stillPending);
    EXPECT_FALSE(DragonHouseManager::TryPlayMayhemIntroSequence(hud)) << "never twice";
    // Stops an intro that is still running, so that it does not go on into the next round.
    hud.StopAllRoutines();
  }
}

TEST_F(DustBunnyTest, TheCampIntroWaitsForTheBeaconFollowsItAndPointsAtItAfterTheTip) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  services->camp = true;
  platform::Component& hud = *engine.CreateGameObject("Hud")->AddComponent<platform::Animation>();
  ASSERT_TRUE(DragonHouseManager::TryPlayMayhemIntroSequence(hud));
  // The banner does not need the beacon, but everything after it does.
  Frames(5);
  EXPECT_EQ(services->intro, std::vector<std::string>{"banner Script/DH_BM_Banner"}) << "no beacon yet";
  DrawnObject* beacon = Place("Test_Chair", 2, 2);
  // A chair can act as the beacon, since the services hand out whatever object is set here.
  services->beacon = &beacon->gameObject();
  Frames(2);
  EXPECT_EQ(services->intro.back(), "follow Test_Chair");
  Seconds(1.25);
  // The tip lasts three frames and only Frames() counts them down, so six are enough to reach the
  // arrow.
  Frames(6);
  EXPECT_EQ(services->intro,
            (std::vector<std::string>{"banner Script/DH_BM_Banner", "follow Test_Chair", "tip DH_BM_Tutorial_InCamp",
                                      "ftue camp_dialogue start", "arrow DragonHouseBeacon"}));
}

// Another feature's tip up as the camp loads (a tip never waits behind another): the intro holds its
// own tip until that one has gone, then shows it and points at the beacon.
TEST_F(DustBunnyTest, TheCampIntroShowsItsTipOnceATipAlreadyUpHasGone) {
  DragonHouseManager::SaveData().BeaconUnlocked = true;
  DragonHouseManager::GetHouseBunniesSave().m_timestamp = static_cast<std::uint64_t>(kStart - 100);
  ASSERT_TRUE(DragonHouseManager::TryStartMayhem());
  services->camp = true;
  DrawnObject* beacon = Place("Test_Chair", 2, 2);
  services->beacon = &beacon->gameObject();
  // Set before the intro begins, so its own tip finds the place taken.
  services->tipFramesLeft = 30;  // another tip, read for a while
  platform::Component& hud = *engine.CreateGameObject("Hud")->AddComponent<platform::Animation>();
  ASSERT_TRUE(DragonHouseManager::TryPlayMayhemIntroSequence(hud));
  // Leaves the other tip at 30, because Seconds() does not age it; the two frames after it bring
  // it to 28.
  Seconds(1.25);
  Frames(2);
  EXPECT_EQ(services->intro, (std::vector<std::string>{"banner Script/DH_BM_Banner", "follow Test_Chair"}))
      << "the tip waits while the other one shows";
  // Enough for the 28 frames left of the other tip and the three of the intro's own.
  Frames(40);
  EXPECT_EQ(services->intro,
            (std::vector<std::string>{"banner Script/DH_BM_Banner", "follow Test_Chair", "tip DH_BM_Tutorial_InCamp",
                                      "ftue camp_dialogue start", "arrow DragonHouseBeacon"}));
}

// The tutorial's rigged item hides the document's rigged bunnies once per save, visible.
TEST_F(DustBunnyTest, TheRiggedTutorialItemHidesItsBunniesOnce) {
  const std::string document = HouseDocument();
  // Cuts the closing brace off the document, appends the tutorial part and closes it again.
  DragonHouseManager::SetConfig(DragonHouseConfig::Import(
      document.substr(0, document.size() - 1) + R"(, "Tutorial": {"RiggedItemDusts": ["DustBunny_Small", "DustBunny_Large"]}})"));
  std::vector<DrawnObject*> chairs = Chairs(2);
  // Called without the house being set up, so no spawner exists yet and the call has to make one.
  CustomCalls::DH_Rigged_Item_Create(*chairs[0]);
  DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance();
  ASSERT_NE(spawner, nullptr) << "made on demand";
  EXPECT_EQ(spawner->BunniesIn(chairs[0]->GUID()), 2);
  EXPECT_EQ(DragonHouseManager::GetVisibleBunniesCount(), 2);
  EXPECT_TRUE(DragonHouseManager::TutorialRecord().DidSpawnRiggedItem);
  // A second rigged item finds the flag set and leaves its holder empty.
  CustomCalls::DH_Rigged_Item_Create(*chairs[1]);
  EXPECT_FALSE(spawner->HasBunnies(chairs[1]->GUID()));
  SaveData_PlayerData player;
  DragonHouseManager::OnSave(player);
  // The flag is written with the player data, so loading the game again does not bring the bunnies
  // back.
  EXPECT_TRUE(SaveData_DragonHouse(*player.DragonHouseData).Tutorial.DidSpawnRiggedItem);
}

TEST(DragonHouseConfigTest, ReadsKeysWithoutRegardToCaseKeepsTheRangeOrderAndRefusesBadDocuments) {
  const auto config = DragonHouseConfig::Import(R"({"ACTIVE": true, "mprangedata": {"MPRangeMap": {
      "Wide": {"RangeLabel": "W", "Min": 0, "Max": 100}, "Low": {"RangeLabel": "L", "Min": 0, "Max": 10}}},
      "DragonDustTimeDelta": 60})");
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->Active);
  // The document has no such key, so this is the default.
  EXPECT_EQ(config->DragonHouseId, "Level_House_4_Rooms");
  EXPECT_EQ(config->DragonDustTimeDelta, 60u);
  ASSERT_NE(config->GetMPRange(5), nullptr);
  EXPECT_EQ(config->GetMPRange(5)->RangeLabel, "W") << "overlapping ranges: the first in the document";
  // Found by its key in the map: the label of this range is L, not Low.
  EXPECT_EQ(config->GetMPRange("Low")->Max, 10);
  EXPECT_EQ(config->GetMPRange("None"), nullptr);
  EXPECT_FALSE(config->HasDailyDealItems);
  // From empty and cut-off text to an array in place of the object and wrong value types, one of
  // them nested. A single bad value refuses the whole document, with no partly filled config.
  for (const char* bad : {"", "{", "[1]", R"({"UsedBunnies": 3})", R"({"MayhemConfig": {"MayhemDuration": "x"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(DragonHouseConfig::Import(bad), nullptr);
  }
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The marker's icons follow the visible bunnies of its holder, one per spot at most: five bunnies on
// three spots show three, and as the record loses bunnies the icons drop to two, one and none; a
// later spawn shows an icon again, reusing the ones already made.
TEST_F(DustBunnyTest, TheTapsLeftIconsFollowTheVisibleBunniesUpToTheSpots) {
  std::vector<DrawnObject*> chairs = Chairs(1);
  DustBunnySpawnHandler& spawner = SetUpHouse();
  // Two more than the marker has spots, so the first drops must leave all three icons showing.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Small", false));
  ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Small", true)) << "a hidden one shows no icon";
  auto* marker = chairs[0]->Root().GetComponentInChildren<DragonHouse_TapsLeft_Visualizer>();
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ(marker->SlotCount, 3);
  EXPECT_EQ(marker->IconTemplate(), "House_Dust_Object_VFX");
  EXPECT_EQ(marker->GetNumActiveIcons(), 3);
  // Kept as plain addresses to prove at the end that the same objects are used again.
  std::vector<const DrawnObject*> made;
  for (const auto& icon : marker->CurrentIcons) made.push_back(icon.Get());
  for (const DrawnObject* icon : made) ASSERT_NE(icon, nullptr);

  // Erases the first visible record behind the spawner's back, which is why the marker has to be
  // told with TapAmountChanged().
  const auto dropOneVisible = [&] {
    auto& items = Items();
    const auto found = std::find_if(items.begin(), items.end(), [](const SaveData_DustBunnyItem& item) {
      return !item.isHidden;
    });
    ASSERT_NE(found, items.end());
    items.erase(found);
    marker->TapAmountChanged();
    Frames(1);
  };
  // What shows after each drop: four and three bunnies left still fill the three spots, then the
  // icons follow down to 0. The hidden bunny stays recorded and never counts.
  for (const int expected : {3, 3, 2, 1, 0}) {
    dropOneVisible();
    SCOPED_TRACE(expected);
    EXPECT_EQ(marker->GetNumActiveIcons(), expected);
    // Counted from the objects themselves, as a check on the marker's own number.
    int activeRoots = 0;
    for (const auto& icon : marker->CurrentIcons)
      if (icon.Get() && icon.Get()->Root().activeSelf()) ++activeRoots;
    EXPECT_EQ(activeRoots, expected) << "a hidden icon's root is switched off";
  }

  ASSERT_TRUE(spawner.AddBunnyForced(*chairs[0], "DustBunny_Small", false));
  EXPECT_EQ(marker->GetNumActiveIcons(), 1) << "a later spawn shows an icon again";
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(marker->CurrentIcons[i].Get(), made[i]) << "icons are reused";
}

// A marker without spot children removes itself; a spot without a box collider is reported and
// takes the default size.
TEST_F(DustBunnyTest, AMarkerWithoutSpotsRemovesItselfAndASpotWithoutABoxIsReported) {
  std::vector<DrawnObject*> chairs = Chairs(1);
  platform::GameObject* bare = engine.CreateGameObject("Bare", &chairs[0]->Root().transform());
  auto* lonely = bare->AddComponent<DragonHouse_TapsLeft_Visualizer>();
  // Init() works for the holder given here, so it has to be assigned first, as for the second
  // marker below.
  lonely->m_drawnObject = chairs[0];
  lonely->Init();
  // The removed component is gone only after a frame.
  Frames(1);
  EXPECT_EQ(bare->GetComponent<DragonHouse_TapsLeft_Visualizer>(), nullptr);

  platform::GameObject* spots = engine.CreateGameObject("Spots", &chairs[0]->Root().transform());
  // One child makes one spot; it is given no collider.
  engine.CreateGameObject("NoBox", &spots->transform());
  auto* visualizer = spots->AddComponent<DragonHouse_TapsLeft_Visualizer>();
  visualizer->m_drawnObject = chairs[0];
  visualizer->Init();
  ASSERT_EQ(log.Errors().size(), 1u);
  // The message names the marker's object, Spots, and not the child that lacks the box.
  EXPECT_NE(log.Errors()[0].find("DH item has a Locator without a BoxCollider2D: Spots"), std::string::npos);
  log.Clear();
  ASSERT_EQ(visualizer->SlotCount, 1);
  // The spot is kept and stays usable with the default size; only the error tells that its box was
  // absent.
  EXPECT_FLOAT_EQ(visualizer->LocatorSize[0], 0.5f);
}

}  // namespace
}  // namespace ashvale::game_test
