// The dragon house's mood points on the content house: the running total and the stored one never
// below 0 with the maximum never falling, a load counted silently and told once by the house's
// set-up, the listeners, the event and the goals after a change, and house items adding their
// points on their cells, keeping them through a move and taking them off into the inventory.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DustBunnySetup.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

constexpr const char* kHouse = "Level_MonsterHouse_1";

// The game as the house sees it: in the house, loading or playing, an event bus the test pumps and
// the totals the goals were given.
class MoodServices : public DragonHouseServices {
 public:
  bool loading = false;
  mutable SystemEventManager<SystemEventType> bus;
  std::vector<std::int32_t> goals;

  std::string CurrentLevelId() const override { return kHouse; }
  bool InADragonHouseArea() const override { return true; }
  bool IsLoadingLevel() const override { return loading; }
  bool LevelExists(const std::string& id) const override { return id == kHouse; }
  SystemEventManager<SystemEventType>* EventBus() const override { return &bus; }
  void GoalsMoodPointsChanged(std::int32_t total) override { goals.push_back(total); }
};

// The board hands the points of the objects it places to the house, as the game's level does.
class HouseBoardServices : public SessionServices {
 public:
  void AddMoodPoints(DrawnObject& object) override { DragonHouseManager::AddMoodPoints(object); }
  void ReduceMoodPoints(DrawnObject& object) override { DragonHouseManager::ReduceMoodPoints(object); }
};

class MoodPointsTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    services = std::make_shared<HouseBoardServices>();
    house = std::make_shared<MoodServices>();
    ownHouse.emplace(house);
    listener = [this](std::int32_t zone, std::int32_t delta, std::int32_t total) {
      heard.push_back(std::to_string(zone) + ":" + std::to_string(delta) + ":" + std::to_string(total));
    };
    DragonHouseManager::ListenForMoodPoints(listener);
    cushion = Define("Test_Cushion");
    cushion->MoodPoints = 5;
    rug = Define("Test_Rug");
    rug->MoodPoints = 12;
    LoadLevel(kHouse);
    // The board's objects are in the dragon house.
    auto context = std::make_shared<BoardContext>(board->Context());
    auto data = std::make_shared<MatchDataContext>(context->Data());
    data->game.inADragonHouseArea = [] { return true; };
    context->data = data;
    board->SetContext(context);
  }
  void TearDown() override {
    ownHouse.reset();
    InputSessionFixture::TearDown();
  }

  // A free cell of the house, counted from the lower left.
  std::pair<int, int> FreeCell(int skip = 0) {
    for (int y = 0; y < board->HeightInCells(); ++y)
      for (int x = 0; x < board->WidthInCells(); ++x) {
        const MetaCell cell(*board, x, y, 1, 1);
        if (cell.HasCell() && !cell.Occupied() && skip-- == 0) return {x, y};
      }
    ADD_FAILURE() << "no free cell";
    return {0, 0};
  }
  int Events() {
    int count = 0;
    using Bus = SystemEventManager<SystemEventType>;
    const Bus::SystemEventListener counter = [&count](Bus::SystemEvent) { ++count; };
    house->bus.Subscribe(SystemEventType::MoodPointsChanged, counter);
    // Raised events reach their listeners on the second pass.
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
    house->bus.Unsubscribe(SystemEventType::MoodPointsChanged, counter);
    return count;
  }

  std::shared_ptr<MoodServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  DragonHouseManager::MoodPointsChangedDelegate listener;
  std::vector<std::string> heard;
  std::shared_ptr<MatchObjectDefinition> cushion;
  std::shared_ptr<MatchObjectDefinition> rug;
};

TEST_F(MoodPointsTest, TheTotalsNeverFallBelowZeroAndTheMaximumNeverFalls) {
  struct Step {
    std::int32_t delta;
    std::int32_t total;
    std::int32_t maximum;
  };
  DragonHouseManager::SetMaximumMoodPoints(20);
  for (const Step& step : {Step{30, 30, 30}, Step{-50, 0, 30}, Step{10, 10, 30}, Step{0, 10, 30}, Step{25, 35, 35}}) {
    SCOPED_TRACE(step.delta);
    DragonHouseManager::ChangeMoodPoints(nullptr, step.delta);
    EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), step.total);
    EXPECT_EQ(DragonHouseManager::SaveData().TotalMoodPoints, step.total) << "stored";
    EXPECT_EQ(DragonHouseManager::MaximumMoodPoints(), step.maximum);
  }
  // A change of 0 tells nobody; a change without an object changes no room.
  EXPECT_EQ(heard, (std::vector<std::string>{"0:30:30", "0:-50:0", "0:10:10", "0:25:35"}));
  EXPECT_EQ(house->goals, (std::vector<std::int32_t>{30, 0, 10, 35}));
  EXPECT_EQ(Events(), 4);
  EXPECT_EQ(DragonHouseManager::GetRoomMoodPoints(0), 0);
}

TEST_F(MoodPointsTest, ALoadCountsSilentlyAndTheHousesSetUpTellsEveryoneOnce) {
  house->loading = true;
  auto [x, y] = FreeCell();
  Place("Test_Rug", x, y);
  std::tie(x, y) = FreeCell();
  Place("Test_Cushion", x, y);
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 17) << "the stored total follows the count";
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(house->goals.empty());
  EXPECT_EQ(Events(), 0);

  house->loading = false;
  DustBunnySetup::InitInHouse();
  EXPECT_EQ(heard, (std::vector<std::string>{"1:0:17", "0:0:17"}))
      << "the house's rooms (both items stand in its first), then the house";
  EXPECT_EQ(house->goals, (std::vector<std::int32_t>{17}));
  EXPECT_EQ(Events(), 1);
}

TEST_F(MoodPointsTest, HouseItemsKeepTheirPointsThroughAMoveAndTakeThemIntoTheInventory) {
  auto [x, y] = FreeCell();
  DrawnObject* rugOnFloor = Place("Test_Rug", x, y);
  std::tie(x, y) = FreeCell();
  DrawnObject* cushionOnFloor = Place("Test_Cushion", x, y);
  ASSERT_NE(rugOnFloor, nullptr);
  ASSERT_NE(cushionOnFloor, nullptr);
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 17);
  const auto [toX, toY] = FreeCell();
  cushionOnFloor->OccupyMetaCell(MetaCell(*board, toX, toY, 1, 1));
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 17) << "moved inside the house";
  rugOnFloor->DestroyDrawnObject(DeathReasonID::MoveToInventory);
  Frames(2);
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 5);
  EXPECT_EQ(DragonHouseManager::MaximumMoodPoints(), 17);
  // Leaving the house empties the running count; the stored total stays for the camp to read.
  DragonHouseManager::SceneChangeCleanup();
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 5);
  DragonHouseManager::ChangeMoodPoints(nullptr, 3);
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 3) << "the next house load counts afresh";
}

}  // namespace
}  // namespace ashvale::game_test
