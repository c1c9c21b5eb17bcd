// Wish sparks in the shipped camp: the spark's tap behaviour collects it through the shrine, its
// burst and its trail to the HUD button; the board's loot asks the shrine before a wish table drops,
// and the shipped chests, nests and used-up top flowers drop sparks; the promo's first spark is kept
// owed until it is collected.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "LevelFlowTestSupport.h"
#include "app/IKVStoreService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/Component_ParticleEffects.h"
#include "board/Component_VFX.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/FXPool.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/AbstractService.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/LootTable.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineSparkEffects.h"
#include "game/CameraManager.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/experiments/KvStoreManager.h"
#include "game/widgets/LootInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

// The key-value store answering the shipped shrine entry at once and no other key.
class ShippedShrineStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetValueForNamespaceKeyPair(const std::string&, const std::string&, const std::string& key,
                                   SuccessCallback success, ErrorCallback) override {
    if (key != "av_dragonshrine.test") return;
    std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/config/kvstore.json");
    const nlohmann::ordered_json entries = nlohmann::ordered_json::parse(in);
    for (const auto& entry : entries["entries"]) {
      if (entry["key"] != key || !success) continue;
      KVStoreData answer;
      answer.data.emplace(entry["data"]);
      success(answer);
    }
  }
};

// A preference store that keeps its flags.
class KeptFlags final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { flags[std::string(key)] = value; }
  bool GetBool(std::string_view key, bool d) const override {
    const auto found = flags.find(std::string(key));
    return found == flags.end() ? d : found->second;
  }
  std::map<std::string, bool> flags;
};

class DragonShrineSparkFlow : public game_test::LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    m_kvStore.emplace(&m_store, nullptr);
    KvStoreManager::Init();
    DragonShrineFeature::Install(game->Context());
    DragonShrineHooks& hooks = game->Context().Features().dragonShrine;
    hooks.made = hooks.create(*game);
    shrine = DragonShrineFeature::Of(game);
    ASSERT_NE(shrine, nullptr);
    shrine->Init();
    shrine->OnLoad(SaveData_DragonShrine().Export());
    ASSERT_TRUE(shrine->DragonShrineFeatureEnabled());
    // The effects the shipped spark plays when it is collected.
    DragonShrineSparkEffects::RegisterTemplates(engine);
    Enter("Level_Home");
  }
  void TearDown() override {
    game->Context().Features().dragonShrine = {};
    m_kvStore.reset();
    LevelFlowFixture::TearDown();
  }
  DrawnObject* Spark() {
    DrawnObject* spark = DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), DragonShrineManager::kFirstSparkTemplate,
                                                        ItemSource::FromLoot("Loot_Box"));
    Frames(2);
    return spark;
  }

  // The loot information's sources of the test, which the game fills.
  testing_support::OwnSlot<LootInfo::Sources> m_loot;
  ShippedShrineStore m_store;
  // The key-value store's manager of the test, over the store above, while the game runs.
  std::optional<testing_support::OwnSlot<KvStoreManager>> m_kvStore;
  DragonShrineManager* shrine = nullptr;
};

TEST_F(DragonShrineSparkFlow, ATappedSparkGoesAndGivesTwiceItsStrength) {
  DrawnObject* spark = Spark();
  ASSERT_NE(spark, nullptr);
  const platform::Handle<DrawnObject> held(spark);
  spark->TriggerTapBehavior();
  Frames(2);
  EXPECT_EQ(shrine->WishCount(), 6) << "the shipped spark's strength is 3";
  EXPECT_TRUE(!held.Get() || held.Get()->IsDying()) << "the spark is gone";
}

// A minute, so that a spark the player missed in a camp visit still gives its wishes in that visit.
TEST_F(DragonShrineSparkFlow, ASparkLeftAloneTapsItselfAfterAMinuteForItsStrengthOnce) {
  const platform::Handle<DrawnObject> held(Spark());
  ASSERT_TRUE(held.Get());
  Seconds(55.0f);
  EXPECT_EQ(shrine->WishCount(), 0);
  Seconds(10.0f);
  EXPECT_EQ(shrine->WishCount(), 3);
  EXPECT_TRUE(!held.Get() || held.Get()->IsDying());
}

TEST_F(DragonShrineSparkFlow, TheBoardAndTheLootInformationKeepWishTablesBackWhileTheShrineIsLocked) {
  BoardServices& board = game->CurrentLevel()->GetBoard()->Context().Services();
  EXPECT_TRUE(board.ShrineBlocksSparksFor("Loot_Wishes"));
  EXPECT_FALSE(board.ShrineBlocksSparksFor("Loot_Chest_Red_1"));
  ASSERT_TRUE(m_loot->blockedTable);
  EXPECT_TRUE(m_loot->blockedTable("Loot_Wishes_2"));
  shrine->SetUnlocked(true);
  EXPECT_FALSE(board.ShrineBlocksSparksFor("Loot_Wishes"));
  EXPECT_FALSE(m_loot->blockedTable("Loot_Wishes_2"));
}

// The shipped camp's chests and nests: each opening rolls the wish table as its second bonus, a
// quarter of the time, once the shrine is unlocked; the top flower the dragons have harvested away
// leaves a spark. While the shrine is locked none of them drops one.
TEST_F(DragonShrineSparkFlow, TheShippedChestsNestsAndUsedUpFlowersDropSparksOnlyOnceTheShrineIsUnlocked) {
  LootTable::ClearRegistry();
  ASSERT_TRUE(LootTable::LoadLootTables(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Loot_Tables").get()).Ok());
  Globals::SeedRandom(11);
  std::set<const DrawnObject*> before;
  for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) before.insert(object);
  // Opens chests of the template one after the other; the sparks their openings dropped. What the
  // openings drop is cleared away, so the camp keeps room for the next.
  const auto sparksFrom = [&](const std::string& chestTemplate, int openings) {
    int sparks = 0;
    DrawnObject* chest = nullptr;
    for (int opened = 0; opened < openings; ++opened) {
      if (!chest || !chest->HasTapsAvailable() || chest->IsDying()) {
        chest = DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), chestTemplate, ItemSource::Untracked);
        if (!chest) {
          ADD_FAILURE() << "no " << chestTemplate;
          return sparks;
        }
        Frames(2);
      }
      chest->TriggerTapBehavior();
      Frames(1);
      for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) {
        if (before.contains(object) || object == chest || object->IsDying()) continue;
        if (object->PrefabName() == DragonShrineManager::kFirstSparkTemplate) ++sparks;
        object->DestroyDrawnObject(DeathReasonID::CheatUsed);
      }
    }
    return sparks;
  };
  for (const char* chest : {"Chest_Red_1", "Nest_Crimson_1", "Chest_LevelProgress_Bronze", "Stone_Chest_1"}) {
    SCOPED_TRACE(chest);
    shrine->SetUnlocked(false);
    EXPECT_EQ(sparksFrom(chest, 24), 0) << "the shrine is locked";
    shrine->SetUnlocked(true);
    const int sparks = sparksFrom(chest, 80);
    EXPECT_GE(sparks, 8) << "about one opening in four";
    EXPECT_LE(sparks, 32) << "about one opening in four";
  }
  // The flower's last harvest: it shrinks away, and its death loot follows.
  const auto sparkOfAFlowerHarvestedAway = [&] {
    DrawnObject* flower =
        DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), "Dreamflower_6", ItemSource::Untracked);
    if (!flower) return false;
    Frames(2);
    flower->TrySetToSetToDying(DeathReasonID::HarvestedAway);
    Seconds(2.0f);
    bool dropped = false;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) {
      if (before.contains(object) || object->IsDying()) continue;
      dropped = dropped || object->PrefabName() == DragonShrineManager::kFirstSparkTemplate;
      object->DestroyDrawnObject(DeathReasonID::CheatUsed);
    }
    return dropped;
  };
  shrine->SetUnlocked(false);
  EXPECT_FALSE(sparkOfAFlowerHarvestedAway()) << "the shrine is locked";
  shrine->SetUnlocked(true);
  EXPECT_TRUE(sparkOfAFlowerHarvestedAway());
  LootTable::ClearRegistry();
}

// The promo's first spark glides to a free cell from the view, where the player taps it: made at the
// board's origin it took the free cell nearest that corner, off the camp's land and out of the
// camera's reach.
TEST_F(DragonShrineSparkFlow, ThePromosFirstSparkLandsWhereThePlayerSeesIt) {
  shrine->SetUnlocked(true);
  const platform::Camera* camera = GlobalsSceneUtils::GetMainCamera();
  ASSERT_NE(camera, nullptr);
  const auto inView = [&](const std::string& prefab) -> ::testing::AssertionResult {
    for (const DrawnObject* object : platform::Engine::Current()->FindObjectsOfType<DrawnObject>()) {
      if (object->PrefabName() != prefab || object->IsDying()) continue;
      if (!object->GetMetaCell()) return ::testing::AssertionFailure() << prefab << " is on no cell";
      const platform::Vector3 at = camera->WorldToScreenPoint({object->X(), object->Y(), 0.0f});
      if (at.x < 0 || at.y < 0 || at.x > camera->pixelWidth() || at.y > camera->pixelHeight())
        return ::testing::AssertionFailure() << prefab << " lies off the screen at " << at.x << "," << at.y;
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no " << prefab;
  };
  // The view rests on the camp's far east, as after a celebration there.
  DrawnObject* east = nullptr;
  for (DrawnObject* object : platform::Engine::Current()->FindObjectsOfType<DrawnObject>())
    if (object->GetMetaCell() && (!east || object->X() > east->X())) east = object;
  ASSERT_NE(east, nullptr);
  CameraManager* cameraManager = CameraManager::Instance();
  ASSERT_NE(cameraManager, nullptr);
  cameraManager->CenterOn(east);
  Frames(2);
  shrine->RunFirstSparkAction();
  Seconds(3.0f);
  EXPECT_TRUE(inView(DragonShrineManager::kFirstSparkTemplate));
}

// The promo's confirm owes the first spark until it is collected. The player leaving the camp while
// the spark waits for a quiet camp (for the world map, a scene of its own) cost it before; now the
// next camp load drops it, once, and a collected spark leaves nothing owed.
TEST_F(DragonShrineSparkFlow, ThePromosSparkOwedAcrossASceneChangeDropsOnceAtTheNextCampLoad) {
  // The shrine keeps what it owes in the preference store.
  ASSERT_FALSE(ServiceLocator::Instance().HasService<IPersistencyService>());
  ServiceBatch batch;
  batch.Add<IPersistencyService>(std::make_shared<KeptFlags>());
  ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
  struct Gone {
    ~Gone() { ServiceLocator::Instance().Destroy(); }
  } gone;
  shrine->SetUnlocked(true);
  testing_support::LogCapture log;
  const auto sparks = [&] {
    std::vector<DrawnObject*> found;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->PrefabName() == DragonShrineManager::kFirstSparkTemplate && !object->IsDying())
        found.push_back(object);
    return found;
  };
  shrine->RunFirstSparkAction();
  Frames(2);
  game->Request_LoadWorldMap();
  for (int i = 0; i < 24 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  Seconds(5.0f);
  EXPECT_TRUE(sparks().empty());
  Enter("Level_Home");
  EXPECT_TRUE(shrine->FirstSparkOwed());
  Seconds(5.0f);
  ASSERT_EQ(sparks().size(), 1u) << "the owed spark dropped in the camp loaded next";
  EXPECT_EQ(log.Count("Dragon Shrine: the promo's first spark is still owed; it drops again"), 1);

  // Collected, it is owed no more: the camp's next load drops nothing.
  sparks().front()->TriggerTapBehavior();
  Frames(2);
  EXPECT_EQ(shrine->WishCount(), 6);
  EXPECT_FALSE(shrine->FirstSparkOwed());
  Enter("Level_Home");
  Seconds(5.0f);
  EXPECT_TRUE(sparks().empty());
  EXPECT_EQ(log.Count("Dragon Shrine: the promo's first spark is still owed; it drops again"), 1);
  EXPECT_EQ(log.Count("Dragon Shrine: collected the promo's first spark, tapped: 6 wishes, 6 in all"), 1);
}

// The collect effects with the shipped spark: the burst where it was, and for a player's tap while
// the chest timer is not running the trail that flies to the HUD button and punches it on arrival.
class DragonShrineSparkEffectsFlow : public DragonShrineSparkFlow {
 protected:
  void SetUp() override {
    DragonShrineSparkFlow::SetUp();
    button = engine.CreateGameObject("ShrineButton");
    button->transform().SetPosition({4.0f, 6.0f, 0.0f});
    const platform::Handle<platform::GameObject> target(button);
    DragonShrineFeature::SetSparkTrailTarget([target] { return target.Get(); });
    game->SystemEventManager().Subscribe(SystemEventType::DragonShrineHudTweenFinished,
                                         [this](SystemEventManager<SystemEventType>::SystemEvent) { ++punches; });
  }
  void TearDown() override {
    DragonShrineFeature::SetSparkTrailTarget(nullptr);
    DragonShrineSparkFlow::TearDown();
  }
  template <class T>
  std::vector<T*> Live(const char* name) {
    std::vector<T*> found;
    for (T* effect : engine.FindObjectsOfType<T>())
      if (effect->gameObject().activeInHierarchy() && !effect->gameObject().IsDestroyPending() &&
          effect->gameObject().Name().find(name) != std::string::npos)
        found.push_back(effect);
    return found;
  }
  std::vector<Component_ParticleAutoKill*> Bursts() {
    return Live<Component_ParticleAutoKill>(DragonShrineFeature::kSparkBurstTemplate);
  }
  std::vector<Component_VFX*> Trails() { return Live<Component_VFX>(DragonShrineFeature::kSparkTrailTemplate); }

  platform::GameObject* button = nullptr;
  int punches = 0;
};

TEST_F(DragonShrineSparkEffectsFlow, ATappedSparksTrailFliesToTheButtonAndPunchesItOnArrival) {
  testing_support::LogCapture log;
  DrawnObject* spark = Spark();
  ASSERT_NE(spark, nullptr);
  const platform::Vector3 from = spark->DrawnCenter();
  spark->TriggerTapBehavior();
  Frames(1);
  ASSERT_EQ(Bursts().size(), 1u) << "the burst plays where the spark was";
  EXPECT_NEAR(Bursts().front()->transform().position().x, from.x, 0.01f);
  ASSERT_EQ(Trails().size(), 1u);
  const auto distance = [&] {
    const platform::Vector3 at = Trails().front()->transform().position();
    const platform::Vector3 to = button->transform().position();
    return std::hypot(at.x - to.x, at.y - to.y);
  };
  const float start = distance();
  Frames(3);
  ASSERT_EQ(Trails().size(), 1u);
  EXPECT_EQ(Bursts().size(), 1u) << "the burst plays on for a moment";
  EXPECT_LT(distance(), start) << "the trail flies towards the button";
  EXPECT_EQ(punches, 0) << "the button punches only when the trail lands";
  for (int frame = 0; frame < 600 && punches == 0; ++frame) Frames(1);
  EXPECT_EQ(punches, 1);
  EXPECT_EQ(log.Count("Dragon Shrine: a spark's trail reached the HUD button"), 1);
  Seconds(2.0f);
  EXPECT_TRUE(Trails().empty()) << "the landed trail goes back to its pool";
  EXPECT_TRUE(Bursts().empty()) << "the burst removes itself once played";
  EXPECT_EQ(punches, 1);
}

TEST_F(DragonShrineSparkEffectsFlow, OnlyBurstsWithoutATrailWhenItTappedItselfOrTheChestTimerRuns) {
  struct Case {
    const char* what;
    bool timerRunning;
    bool playerTaps;
  };
  const Case cases[] = {
      {"a spark that tapped itself", false, false},
      {"a player's tap while the chest timer runs", true, true},
      {"a spark that tapped itself while the chest timer runs", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shrine->RestartDragonShrineChestSaveData();
    if (c.timerRunning) shrine->SetWishProgress(1000000);
    ASSERT_EQ(shrine->IsWaitingForChestToExpire(), c.timerRunning);
    Seconds(2.0f);
    punches = 0;
    const std::size_t trailsBefore = FXPool::InstancesMade(DragonShrineFeature::kSparkTrailTemplate);
    const std::int32_t wishes = shrine->WishCount();
    DrawnObject* spark = Spark();
    ASSERT_NE(spark, nullptr);
    if (c.playerTaps) {
      spark->TriggerTapBehavior();
      Frames(1);
    } else {
      Seconds(spark->Definition()->TapBehavior->AutoTap_Seconds + 1.0f);
    }
    EXPECT_GT(shrine->WishCount(), wishes) << "the spark was collected";
    EXPECT_EQ(Bursts().size(), 1u) << "it bursts where it was";
    EXPECT_TRUE(Trails().empty());
    EXPECT_EQ(FXPool::InstancesMade(DragonShrineFeature::kSparkTrailTemplate), trailsBefore) << "no trail was made";
    Seconds(2.0f);
    EXPECT_EQ(punches, 0) << "the button does not punch";
    EXPECT_TRUE(Bursts().empty());
  }
}

}  // namespace
}  // namespace ashvale
