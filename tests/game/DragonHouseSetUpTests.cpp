// The content house entered through the game's level flow: its set-up sends the camp's dragons
// into its two rooms as wandering dragons, one a room, never one that is away or carrying
// something, never the same dragon twice; the rooms visited last go without when dragons run out,
// and entering again replaces the wandering dragons instead of adding to them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/HeadlessDragon.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/OwnedMonsterManager.h"

namespace ashvale::game_test {
namespace {

constexpr const char* kHouse = "Level_MonsterHouse_1";

struct OwnedDragon {
  std::uint64_t guid;
  std::string currentLevel;
  bool carrying = false;
};

SaveData_DrawnObject DragonRecord(const OwnedDragon& dragon) {
  SaveData_DrawnObject record;
  record.m_guid = dragon.guid;
  record.m_prefabName = "Dragon_Crimson_1";
  SaveData_Monster monster;
  monster.m_homeLevelID = "Level_Home";
  monster.m_currentLevelID = dragon.currentLevel;
  monster.m_exists_carryObject = dragon.carrying;
  if (dragon.carrying) {
    SaveData_DrawnObject carried;
    carried.m_guid = dragon.guid + 1000;
    carried.m_prefabName = "Stone_1";
    monster.m_carryObject = carried;
  }
  record.m_exists_monsterData = true;
  record.m_monsterData = monster.Export();
  return record;
}

class DragonHouseSetUpTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    CreatureSceneTemplates::RegisterFor(engine);
  }
  void TearDown() override {
    MonsterManager::Instance().Clear();
    LevelFlowFixture::TearDown();
  }
  void Own(const std::vector<OwnedDragon>& dragons) {
    auto owned = std::make_shared<SaveData_OwnedMonsters>();
    for (const OwnedDragon& dragon : dragons) owned->OwnedMonsters.Set(dragon.guid, DragonRecord(dragon));
    game->OwnedMonsters()->Init(owned);
  }
  int Wanderers() {
    int count = 0;
    for (QVWanderer* wanderer : engine.FindObjectsOfType<QVWanderer>()) count += wanderer->gameObject().activeInHierarchy();
    return count;
  }
};

TEST_F(DragonHouseSetUpTest, EachRoomGetsADifferentDragonAtHomeThatCarriesNothing) {
  Own({{1, "Level_Home"}, {2, "Level_Grasslands_1"}, {3, "Level_Home", true}, {4, "Level_Home"}});
  Enter(kHouse);
  EXPECT_EQ(log.Count("Dragon house: Dragon_Crimson_1 wanders in room 1"), 1);
  EXPECT_EQ(log.Count("Dragon house: Dragon_Crimson_1 wanders in room 2"), 1);
  EXPECT_EQ(log.Count("Dragon house: "), 2);
  EXPECT_EQ(Wanderers(), 2);

  // Entered again, the house's dragons are replaced, not added to.
  log.Clear();
  Enter(kHouse);
  EXPECT_EQ(log.Count("Dragon house: "), 2);
  EXPECT_EQ(Wanderers(), 2);
}

TEST_F(DragonHouseSetUpTest, WithFewerDragonsThanRoomsTheLastRoomsGoWithout) {
  Own({{1, "Level_Home"}, {2, "Level_Home", true}});
  Enter(kHouse);
  EXPECT_EQ(log.Count("Dragon house: Dragon_Crimson_1 wanders in room 1"), 1);
  EXPECT_EQ(log.Count("Dragon house: "), 1);
  EXPECT_EQ(Wanderers(), 1);
}

}  // namespace
}  // namespace ashvale::game_test
