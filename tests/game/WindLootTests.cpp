// Wind loot, frame-stepped: items come in waves at their drawn intervals, a new wave's first item
// comes the frame after the delay ends, a wave of one (or of a count of 0) ends after its item, a
// sleeping camp shortens a long delay to 6-120 s, nothing runs while the simulation is paused, and
// wind loot without its ranges or whose item cannot be made says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Component_WindCarried.h"
#include "board/DrawnObject.h"
#include "game/WindLoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

class WindLootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindLoot::Hooks() = {};
    WindLoot::Hooks().isSimulationPaused = [this] { return paused; };
    WindLoot::Hooks().inCampWithAllDragonsAsleep = [this] { return campAsleep; };
    WindLoot::Hooks().createItem = [this](const std::string& prefab) -> DrawnObject* {
      if (failCreation) return nullptr;
      made.push_back(prefab + "@" + std::to_string(time));
      // An inactive object: the wind's component waits to wake, as a new board object's does.
      platform::GameObject* object = engine.CreateGameObject(prefab);
      object->SetActive(false);
      return object->AddComponent<DrawnObject>();
    };
  }
  void TearDown() override { WindLoot::Hooks() = {}; }

  static WindLoot Make(RangeI count, RangeF spawnDelay, RangeF waveDelay) {
    WindLoot wind;
    wind.LootTable = "Dreamflower_1";
    wind.SpeedRange = RangeF(2.0f, 2.0f);
    wind.SpawnDelayRangeSeconds = spawnDelay;
    wind.CountPerWaveRange = count;
    wind.WaveDelayRangeSeconds = waveDelay;
    return wind;
  }
  // Steps the wind loot in frames of a quarter second.
  void Run(WindLoot& wind, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f) {
      time += 0.25f;
      wind.Update(0.25f);
    }
  }

  platform::Engine engine;
  testing_support::LogCapture log;
  std::vector<std::string> made;
  float time = 0.0f;
  bool paused = false;
  bool campAsleep = false;
  bool failCreation = false;
};

TEST_F(WindLootTest, ItemsComeInWavesAndANewWaveStartsTheFrameAfterItsDelay) {
  WindLoot wind = Make(RangeI(2, 2), RangeF(1.0f, 1.0f), RangeF(5.0f, 5.0f));
  wind.InitForNewLevel();
  Run(wind, 9.0f);
  EXPECT_EQ(made, (std::vector<std::string>{"Dreamflower_1@1.000000", "Dreamflower_1@2.000000",
                                            "Dreamflower_1@7.250000", "Dreamflower_1@8.250000"}));
  for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>(platform::IncludeInactive::Yes)) {
    auto* carried = object->gameObject().GetComponent<Component_WindCarried>();
    ASSERT_NE(carried, nullptr) << "every item is carried by the wind";
    EXPECT_FLOAT_EQ(carried->m_speed, 2.0f);
  }
}

TEST_F(WindLootTest, AWaveOfOneOrOfNoneEndsAfterItsItem) {
  struct Case {
    int count;
    int leftAfter;
  };
  for (const Case c : {Case{1, 0}, Case{0, -1}}) {
    SCOPED_TRACE("a count of " + std::to_string(c.count));
    made.clear();
    WindLoot wind = Make(RangeI(c.count, c.count), RangeF(1.0f, 1.0f), RangeF(100.0f, 100.0f));
    wind.InitForNewLevel();
    Run(wind, 1.0f);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(wind.SpawnsLeftThisWave(), c.leftAfter);
    EXPECT_TRUE(wind.InWaveDelay());
    Run(wind, 50.0f);
    EXPECT_EQ(made.size(), 1u);
  }
}

TEST_F(WindLootTest, ASleepingCampShortensALongDelayBetweenWaves) {
  WindLoot wind = Make(RangeI(1, 1), RangeF(1.0f, 1.0f), RangeF(300.0f, 300.0f));
  wind.InitForNewLevel();
  Run(wind, 1.0f);
  ASSERT_TRUE(wind.InWaveDelay());
  Run(wind, 50.0f);  // 250 s left
  wind.AllCampMonstersAsleep();
  EXPECT_GE(wind.WaveTimer().TimeLeft(), 6.0f);
  EXPECT_LE(wind.WaveTimer().TimeLeft(), 120.0f);

  WindLoot nearlyDone = Make(RangeI(1, 1), RangeF(1.0f, 1.0f), RangeF(6.0f, 6.0f));
  nearlyDone.InitForNewLevel();
  Run(nearlyDone, 2.0f);  // 5 s left
  nearlyDone.AllCampMonstersAsleep();
  EXPECT_FLOAT_EQ(nearlyDone.WaveTimer().TimeLeft(), 5.0f) << "a shorter delay is kept";

  // A wave that ends while the camp sleeps waits 6 to 120 s instead of its own delay.
  campAsleep = true;
  WindLoot sleeping = Make(RangeI(1, 1), RangeF(1.0f, 1.0f), RangeF(300.0f, 300.0f));
  sleeping.InitForNewLevel();
  Run(sleeping, 1.0f);
  ASSERT_TRUE(sleeping.InWaveDelay());
  EXPECT_LE(sleeping.WaveTimer().TimeLeft(), 120.0f);
  EXPECT_GE(sleeping.WaveTimer().TimeLeft(), 6.0f);
}

TEST_F(WindLootTest, NothingRunsWhileTheSimulationIsPaused) {
  WindLoot wind = Make(RangeI(3, 3), RangeF(1.0f, 1.0f), RangeF(5.0f, 5.0f));
  wind.InitForNewLevel();
  paused = true;
  Run(wind, 30.0f);
  EXPECT_TRUE(made.empty());
  EXPECT_FLOAT_EQ(wind.SpawnTimer().TimeLeft(), 1.0f);
  paused = false;
  Run(wind, 1.0f);
  EXPECT_EQ(made.size(), 1u);
}

TEST_F(WindLootTest, IncompleteWindLootAndFailedItemsAreReported) {
  WindLoot incomplete = Make(RangeI(1, 1), RangeF(1.0f, 1.0f), RangeF(5.0f, 5.0f));
  incomplete.WaveDelayRangeSeconds.reset();
  incomplete.InitForNewLevel();
  EXPECT_FALSE(incomplete.Runs());
  Run(incomplete, 10.0f);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(log.Count("Wind loot 'Dreamflower_1' lacks one of its"), 1);

  failCreation = true;
  WindLoot failing = Make(RangeI(2, 2), RangeF(1.0f, 1.0f), RangeF(5.0f, 5.0f));
  failing.InitForNewLevel();
  Run(failing, 1.0f);
  EXPECT_TRUE(log.Contains("Failed to spawn wind loot!  loot=Dreamflower_1"));
  EXPECT_EQ(failing.SpawnsLeftThisWave(), 1) << "the item is counted off all the same";
}

}  // namespace
}  // namespace ashvale
