// Dragons on the content camp, frame-stepped through the engine: the autonomous harvest, carry and
// drop, building a site, the player's orders (drop order, double tap), the caps, the hatchling
// bonus, the claim rules, the creature part of the save record, the visual loader and the delayed
// bundle release.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/Component_Constructible.h"
#include "board/CustomCallServices.h"
#include "board/ObjectTween.h"
#include "board/PlacementServices.h"
#include "board/VarurezuMonument.h"
#include "board/WorkableOn.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_Monster.h"
#include "economy/Currencies.h"
#include "economy/LootTable.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonIntent.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterAnim.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/MonsterTapServices.h"
#include "game/creatures/MonsterWorkTargets.h"
#include "save/SyncData_Timer.h"

namespace ashvale::game_test {
namespace {

// Homes that a test fills: which dragons are inside, and who comes out when asked.
class FakeHomes : public MonsterHomeServices {
 public:
  // Filled by a test directly or by EnterHome, and nothing in this fake takes a dragon out again.
  // The pointers are only compared, so an entry for a destroyed dragon does no harm unless a new
  // dragon gets the same address.
  std::vector<const Monster*> inside;
  // Returned as it stands, whether or not the dragon is also listed in inside. The default null
  // means that nobody comes out.
  Monster* ejects = nullptr;
  int entered = 0;

  bool IsInsideAHome(const Monster& monster) const override {
    return std::find(inside.begin(), inside.end(), &monster) != inside.end();
  }
  // Besides counting the call, this takes the dragon off the list of active dragons. The sleeper
  // test relies on that when it expects IsActive to be false and the active count to be 0. The
  // home, the reason and the loaded flag play no part here.
  void EnterHome(DrawnObject& /*home*/, Monster& monster, HomeEnterReasonID /*reason*/, bool /*loaded*/) override {
    ++entered;
    inside.push_back(&monster);
    Monster::RemoveActiveMonster(monster);
  }
  // Does not erase the dragon from inside, so a test can model a home that names a dragon which
  // still counts as being in it.
  Monster* EjectARelaxer(Monster& /*inside*/) override { return ejects; }
};

// Answers come from public fields and calls are recorded in them. The board's context holds this
// same object through a shared pointer, so a test can change a field halfway and the next question
// gets the new answer.
class TestMonsterServices : public MonsterServices {
 public:
  bool autonomy = true;
  // With one win dragons can get a name. Tests that need a nameless dragon set this to 0 before
  // they create it.
  int levelsWon = 1;
  bool dragonPause = false;
  std::vector<std::string> redTexts;
  std::vector<std::string> released;
  int orders = 0;
  FakeHomes homes;

  bool CampAutonomyOn() const override { return autonomy; }
  bool InLevelOrHome() const override { return true; }
  // Matches the home level a dragon gets when it is made in these tests, so a test moves a dragon
  // "away from home" by changing the dragon's m_homeLevelID and not this answer.
  std::string CurrentLevelID() const override { return "Level_Home"; }
  std::int32_t NumLevelsWon() const override { return levelsWon; }
  bool DragonPauseEnabled() const override { return dragonPause; }
  void ShowRedInfoText(DrawnObject& /*over*/, std::string_view text) override { redTexts.emplace_back(text); }
  void CountOrder() override { ++orders; }
  // Names are kept in the order of the calls, which is what the release-order test compares.
  void ReleaseAssetBundle(std::string_view bundle) override { released.emplace_back(bundle); }
  MonsterHomeServices& Homes() override { return homes; }
};

// Bundles that answer when the test says so.
class DeferredBundles : public PlacementServices {
 public:
  // Empty until a bundle is asked for, so testing it for true shows that the request was made. It
  // holds one callback: a second request would replace the first.
  std::function<void(bool)> pending;
  std::optional<std::string> GetBundleNameForAsset(std::string_view asset) const override {
    // Names with this prefix share one bundle, and any other asset is reported as having none.
    return std::string(asset).starts_with("Dragon_") ? std::optional<std::string>("dragons") : std::nullopt;
  }
  void LoadBundleAsync(std::string_view /*bundle*/, std::function<void(bool)> onComplete) override {
    // The callback is stored and not run, so the load stays open until the test calls pending
    // itself. This lets a test look at the time between the request and the answer.
    pending = std::move(onComplete);
  }
};

// The camera shakes the board asks for.
class ShakeRecorder : public CustomCallServices {
 public:
  int shakes = 0;
  void ShakeCamera(float /*strength*/, float /*seconds*/) override { ++shakes; }
};

// The dragons' taps, with the two-button dialogs kept for the test to answer.
class DialogTaps : public MonsterTapServices {
 public:
  std::vector<TapDialog> dialogs;
  // The dialog is copied with its button callbacks, so a test can press a button later by calling
  // the callback from the stored copy.
  void ShowTwoButtonDialog(const TapDialog& dialog) override { dialogs.push_back(dialog); }
};

// Fixture for the cases below. It leaves a loaded camp without dragons and harvestables, so counts
// and reservations come from what the test places. Statics and singletons changed here outlive a
// test, which is why SetUp sets them and TearDown puts them back.
class DragonSession : public InputSessionFixture {
 protected:
  // Seconds per frame for the long runs. RunUntil steps with it, so a limit of 600 frames stands
  // for 60 seconds of play.
  static constexpr double kStep = 0.1;

  void SetUp() override {
    InputSessionFixture::SetUp();
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    Define("Pebble");
    Define("Tower");
    auto bush = Define("Bush");
    // The reference names an object kind here, so a harvest gives one Pebble. BarrenBush below
    // names a loot table instead.
    bush->_harvestLootRef = "Pebble";
    bush->HarvestSeconds = 2.0f;
    // Two charges let a test see one being used up while the bush stays on the board: after one
    // harvest one charge is left.
    bush->HarvestCharges = 2;
    auto barren = Define("BarrenBush");
    barren->_harvestLootRef = "Loot_Nothing";
    barren->HarvestSeconds = 1.0f;
    // A table without entries makes the harvest give nothing. The table map is static, so TearDown
    // erases the entry again.
    LootTable::LootTables["Loot_Nothing"] = std::make_shared<LootTable>();
    auto site = Define("Site");
    // The template adds the construction component that the building tests fetch with GetComponent
    // and fill through InitFromSaveData. The definition is captured as a shared pointer and so
    // lives as long as the template does.
    engine.RegisterTemplate("Site", [site](platform::GameObject& go) {
      go.AddComponent<Component_Constructible>();
      go.AddComponent<DrawnObject>()->SetDefinition(site);
    });
    // Both numbers are static and could carry over from another test, so they are set here and not
    // assumed.
    Monster::s_baseNumConcurrentHarvesters = 2;
    Monster::s_earnedAdditionalConcurrentHarvesters = 0;
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = 0;
    // Has to exist before SetContext below, which hands this pointer to the board.
    monsterServices = std::make_shared<TestMonsterServices>();
    LoadLevel("Level_Home");
    SetContext();
    // The camp's own dragon is left out of these cases.
    std::vector<Monster*> mapDragons;
    // The dragons are gathered first and destroyed in a second loop, so that destroying one cannot
    // change the list while it is being walked. The harvestables below are handled in the same
    // way.
    for (const auto& handle : Monster::Monsters())
      if (Monster* monster = handle.Get()) mapDragons.push_back(monster);
    for (Monster* monster : mapDragons) monster->DestroyDrawnObject_Immediate(DeathReasonID::None);
    // And so are its harvestable flowers: each case places what its dragons work on.
    std::vector<DrawnObject*> harvestables;
    for (const auto& handle : board->Registries().harvestables)
      if (DrawnObject* object = handle.Get()) harvestables.push_back(object);
    for (DrawnObject* object : harvestables) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    Frames(1);
  }

  // The dragon statics are cleaned up before the base fixture takes its own state down, since the
  // cleanup still needs the registries of the current board context.
  void TearDown() override {
    if (monumentsDefined) DiscoveryChain::DiscoveryChains.Remove(std::string(VarurezuMonument::K_CHAIN_NAME));
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    Monster::s_baseNumConcurrentHarvesters = 0;
    LootTable::LootTables.erase("Loot_Nothing");
    MonsterManager::Instance().Clear();
    InputSessionFixture::TearDown();
  }

  // Replaces the board's context by a copy with the test's services in it. The copy starts from
  // the current context, so a later call keeps what an earlier one put in. A null placement leaves
  // the present placement services alone, and home says whether the level counts as a home area.
  void SetContext(bool home = true, std::shared_ptr<PlacementServices> placement = nullptr) {
    auto context = std::make_shared<BoardContext>(board->Context());
    // The match data is copied too, so the change to inAHomeArea does not reach into the data of
    // the context being replaced.
    auto data = std::make_shared<MatchDataContext>(context->Data());
    // Captured by value because the function is called long after this method has returned.
    data->game.inAHomeArea = [home] { return home; };
    context->data = std::move(data);
    context->creatures = monsterServices;
    if (placement) context->placement = std::move(placement);
    board->SetContext(std::move(context));
  }

  // A free 1 x 1 cell from (fromX, fromY) with a free neighbour to its right.
  std::pair<int, int> FreeCell(int fromX = 1, int fromY = 1) const {
    // Scans column by column, and each new column starts again at fromY. From (3, 3) that is x = 3
    // with y = 3 and up, then x = 4 from y = 3. The scan stops one column before the edge so that
    // x + 1 is still on the board.
    for (int x = fromX; x < board->WidthInCells() - 1; ++x)
      for (int y = fromY; y < board->HeightInCells(); ++y) {
        const MetaCell here(*board, x, y, 1, 1);
        const MetaCell right(*board, x + 1, y, 1, 1);
        const Cell* cell = board->GetCell(x, y);
        if (cell && !cell->Dead() && here.HasCell() && !here.Occupied() && right.HasCell() && !right.Occupied())
          return {x, y};
      }
    // Records a failure without ending the test, because a method that returns a value cannot use
    // the ASSERT macros. The caller goes on with (0, 0) in a test that already counts as failed.
    ADD_FAILURE() << "no free cell";
    return {0, 0};
  }

  // Creates a dragon by kind and places it freely, without occupying a cell. The position is set
  // before MainInitialization, so the dragon starts its life where the test wants it. An unknown
  // kind, or one that is not a dragon, records a failure and gives null, so callers check the
  // result.
  Monster* MakeDragon(const std::string& kind, const platform::Vector2& at) {
    DrawnObject* object = DrawnObject::Create(*board, kind, ItemSource::Untracked);
    Monster* monster = object != nullptr ? object->AsMonster() : nullptr;
    EXPECT_NE(monster, nullptr) << kind;
    if (monster == nullptr) return nullptr;
    monster->SetRootPosition(at);
    monster->MainInitialization();
    return monster;
  }

  // The condition is tested before each frame, so one that already holds costs no frames. Running
  // into the limit is not a failure in itself: the caller has to check the outcome afterwards.
  // Several tests also use the condition to note down what they see in each frame.
  int RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      engine.RunFrames(1, kStep);
      ++frames;
    }
    return frames;
  }

  // Counts objects of a kind that are still alive. An unknown name and a kind without a list both
  // give 0, so a misspelt name would let a check for 0 pass unnoticed.
  int Count(const std::string& prefab) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(prefab);
    const auto* list = definition ? board->Registries().drawnObjectLists.Find(*definition) : nullptr;
    int count = 0;
    // A handle whose object has been destroyed gives null and is not counted.
    if (list)
      for (const auto& handle : *list) count += handle.Get() != nullptr ? 1 : 0;
    return count;
  }

  // Shakes and taps go to the recorders from here on.
  void RecordShakesAndTaps() {
    // Starts from the current context, so the dragon services that SetUp installed stay in place.
    auto context = std::make_shared<BoardContext>(board->Context());
    context->customCalls = shakes;
    context->taps = taps;
    board->SetContext(std::move(context));
  }

  // A chain of monuments at the item levels given (positions 1 on), each template carrying its
  // work counter; the chain is dropped again at the end of the test.
  void DefineMonuments(const std::vector<int>& itemLevels) {
    // The test's chain takes the place of the content's own monument chain.
    DiscoveryChain::DiscoveryChains.Remove(std::string(VarurezuMonument::K_CHAIN_NAME));
    // Names and positions count from 1 while the list counts from 0. The levels {1, 2} give
    // Monument_1 at position 1 with item level 1 and Monument_2 at position 2 with item level 2.
    for (std::size_t i = 0; i < itemLevels.size(); ++i) {
      const std::string name = "Monument_" + std::to_string(i + 1);
      auto definition = Define(name);
      definition->m_locKey_Chain = std::string(VarurezuMonument::K_CHAIN_NAME);
      definition->HasChain = true;
      definition->ChainPosition = static_cast<int>(i) + 1;
      definition->ItemLevel = itemLevels[i];
      // The chain gets the definition once its chain key, position and level are filled in, so
      // these lines have to stay above this one.
      DiscoveryChain::AddToChain(definition);
      engine.RegisterTemplate(name, [definition](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(definition);
        go.AddComponent<WorkableOn>();
        go.AddComponent<VarurezuMonument>();
      });
    }
    // Tells TearDown that the static chain table holds a chain of this test which has to be
    // removed.
    monumentsDefined = true;
  }

  // Creates a kind from its registered template and puts it on one cell. The object stands at the
  // centre of the cell and occupies it before MainInitialization runs, the same order in which the
  // tests set up a Site by hand.
  DrawnObject* PlaceMade(const std::string& prefab, int x, int y) {
    DrawnObject* object = DrawnObject::Create(*board, prefab, ItemSource::Untracked);
    EXPECT_NE(object, nullptr) << prefab;
    if (object == nullptr) return nullptr;
    object->SetRootPosition(MetaCell(*board, x, y, 1, 1).Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return object;
  }

  std::shared_ptr<TestMonsterServices> monsterServices;
  std::shared_ptr<ShakeRecorder> shakes = std::make_shared<ShakeRecorder>();
  std::shared_ptr<DialogTaps> taps = std::make_shared<DialogTaps>();
  bool monumentsDefined = false;
};

TEST_F(DragonSession, AnIdleDragonHarvestsCarriesAndDropsWhatTheHarvestGives) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* bush = Place("Bush", x, y);
  ASSERT_NE(bush, nullptr);
  Monster* dragon = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{-3.0f, 0.0f});
  ASSERT_NE(dragon, nullptr);
  ASSERT_TRUE(dragon->IsActive());
  // Capacity and pebbles are read before any frame runs, so the checks below compare against the
  // state before the harvest.
  const int capacity = dragon->m_workCapacityLeft;
  const int pebbles = Count("Pebble");

  std::vector<MonsterStateID> seen;
  RunUntil(
      [&] {
        // Adds a state only when it differs from the last one seen. The expected list is Idle,
        // Harvest, DropItem and Idle again. The run ends on that second Idle, since the first
        // comes while the list is still shorter than three.
        if (seen.empty() || seen.back() != dragon->MonsterState) seen.push_back(dragon->MonsterState);
        return seen.size() >= 3 && dragon->MonsterState == MonsterStateID::Idle;
      },
      600);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], MonsterStateID::Idle);
  EXPECT_EQ(seen[1], MonsterStateID::Harvest);
  EXPECT_EQ(seen[2], MonsterStateID::DropItem);
  EXPECT_FALSE(dragon->IsCarrying());
  EXPECT_EQ(Count("Pebble"), pebbles + 1) << "the harvested object rests on the board";
  EXPECT_EQ(dragon->m_workCapacityLeft, capacity - 1) << "one action in the camp";
  // The bush was defined with two charges and one harvest took one of them.
  EXPECT_EQ(bush->HarvestChargesLeft(), 1);
  EXPECT_TRUE(MonsterWorkTargets::Harvesters(*bush).empty()) << "the reservation is released";
  // The short pause after a harvest leaves the idle pause its own range.
  EXPECT_GE(dragon->IdleTimer().OriginalTime(), Monster::k_idleTimeMin);
  EXPECT_LE(dragon->IdleTimer().OriginalTime(), Monster::k_idleTimeMax);
}

TEST_F(DragonSession, AHarvestThatGivesNothingEndsIdleWithoutCarrying) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* bush = Place("BarrenBush", x, y);
  ASSERT_NE(bush, nullptr);
  Monster* dragon = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{-1.0f, 0.0f});
  ASSERT_NE(dragon, nullptr);
  const int capacity = dragon->m_workCapacityLeft;
  bool harvested = false;
  RunUntil(
      [&] {
        // Remembers that a harvest was seen. Without this the run would end at once, because the
        // dragon starts out in a state other than Harvest.
        harvested = harvested || dragon->MonsterState == MonsterStateID::Harvest;
        return harvested && dragon->MonsterState != MonsterStateID::Harvest;
      },
      400);
  ASSERT_TRUE(harvested);
  // DropItem follows a harvest when there is something to carry. Here there is nothing, yet the
  // work still costs one action, as the capacity check below shows.
  EXPECT_NE(dragon->MonsterState, MonsterStateID::DropItem);
  EXPECT_FALSE(dragon->IsCarrying());
  EXPECT_EQ(dragon->m_workCapacityLeft, capacity - 1);
}

TEST_F(DragonSession, ABuilderBuildsASiteIntoItsBuilding) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* site = DrawnObject::Create(*board, "Site", ItemSource::Untracked);
  ASSERT_NE(site, nullptr);
  site->SetRootPosition(MetaCell(*board, x, y, 1, 1).Center());
  site->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
  site->MainInitialization();
  auto* constructible = site->gameObject().GetComponent<Component_Constructible>();
  // A site takes its target and its remaining time from a save record, so the test writes one by
  // hand instead of going through a purchase or a merge.
  QVSyncObject record;
  record.SetValue(Component_Constructible::Keys::TargetPrefabName, std::string("Tower"));
  // The time is stored as an exported timer and not as a plain number. This one leaves three
  // seconds of building.
  record.SetValue(Component_Constructible::Keys::TimeLeft, SyncData_Timer::Export(Timer(3.0f).GetSaveDataObject()));
  constructible->InitFromSaveData(record);
  // Checked before the builder exists, so that a site which was never offered as work fails here
  // and not as a time-out further down.
  ASSERT_TRUE(MonsterWorkTargets::BuildingAvailableForWork(board->Registries()));
  Monster* builder = MakeDragon("Dragon_Verdant_3", site->Position2D() + platform::Vector2{2.0f, 0.0f});
  ASSERT_NE(builder, nullptr);
  const int capacity = builder->m_workCapacityLeft;
  bool built = false;
  RunUntil(
      [&] {
        // Noted during the run, because by the time the tower stands the dragon may already have
        // left the Build state.
        built = built || builder->MonsterState == MonsterStateID::Build;
        return Count("Tower") == 1;
      },
      600);
  EXPECT_TRUE(built);
  EXPECT_EQ(Count("Tower"), 1);
  EXPECT_EQ(Count("Site"), 0);
  EXPECT_EQ(builder->m_workCapacityLeft, capacity - 1);
  // The dragon gets two frames to notice that its site is gone before its state is checked.
  Frames(2);
  EXPECT_EQ(builder->MonsterState, MonsterStateID::Idle);
}

TEST_F(DragonSession, ABuildSavedAndLoadedHalfwayGoesOnFromTheTimeItHadLeft) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* site = DrawnObject::Create(*board, "Site", ItemSource::Untracked);
  ASSERT_NE(site, nullptr);
  site->SetRootPosition(MetaCell(*board, x, y, 1, 1).Center());
  site->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
  site->MainInitialization();
  auto* constructible = site->gameObject().GetComponent<Component_Constructible>();
  QVSyncObject start;
  start.SetValue(Component_Constructible::Keys::TargetPrefabName, std::string("Tower"));
  start.SetValue(Component_Constructible::Keys::TimeLeft, SyncData_Timer::Export(Timer(4.0f).GetSaveDataObject()));
  start.SetValue(Component_Constructible::Keys::SpeedUpCost, 12);
  constructible->InitFromSaveData(start);
  ASSERT_NE(MakeDragon("Dragon_Verdant_3", site->Position2D() + platform::Vector2{2.0f, 0.0f}), nullptr);
  // Stops partway through the four seconds. Because building goes on in steps of 0.1 s, the time
  // left should lie just under 2.5 s, and the exact value is read afterwards.
  RunUntil([&] { return constructible->TimeLeft() < 2.5f; }, 900);
  const float left = constructible->TimeLeft();
  ASSERT_LT(left, 2.5f);
  ASSERT_GT(left, 0.0f) << "halfway, not finished";
  ASSERT_NE(constructible->ProgressMeter(), nullptr) << "the build bar is up while the dragon builds";
  // The bar shows the share already built. With 2.4 s left of 4 that is (4 - 2.4) / 4 = 0.4. The
  // tolerance allows for the bar being a step behind the timer.
  EXPECT_NEAR(constructible->ProgressMeter()->Value(), (4.0f - left) / 4.0f, 0.05f);

  // The record is taken while the site is alive and holds its own data, so it can still be loaded
  // after the site has been destroyed.
  SaveData_DrawnObject record = site->GetSaveDataObject();
  ASSERT_TRUE(record.m_exists_constructible);
  site->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  DrawnObject* restored = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(restored, nullptr);
  restored->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));  // as the board's load places its objects
  auto* again = restored->gameObject().GetComponent<Component_Constructible>();
  ASSERT_NE(again, nullptr);
  // The load must give back the time that was left at the save, not the full four seconds.
  EXPECT_FLOAT_EQ(again->TimeLeft(), left);
  EXPECT_EQ(again->TargetPrefabName(), "Tower");
  EXPECT_EQ(again->SpeedUpCost(), 12);
  EXPECT_FALSE(again->SpedUp());
  EXPECT_EQ(again->ProgressMeter(), nullptr) << "no bar until a dragon builds again";
  // The first dragon was not removed and is still on the board, so either of the two may finish
  // the building. The test asks only that one tower comes out of it.
  Monster* second = MakeDragon("Dragon_Verdant_3", restored->Position2D() + platform::Vector2{-2.0f, 0.0f});
  ASSERT_NE(second, nullptr);
  RunUntil([&] { return Count("Tower") == 1; }, 900);
  EXPECT_EQ(Count("Tower"), 1);
  EXPECT_EQ(Count("Site"), 0);
}

TEST_F(DragonSession, ASpeedUpChargesOnceAndOnlyForABuildStillRunningAtConfirm) {
  const auto [x, y] = FreeCell(3, 3);
  // Gives a fresh site on the same cell for each case, at a speed-up price of 12. The cell numbers
  // are copied in by name because they are structured bindings, which not every compiler lets a
  // lambda capture directly.
  const auto makeSite = [&, x = x, y = y](float seconds) {
    DrawnObject* site = DrawnObject::Create(*board, "Site", ItemSource::Untracked);
    site->SetRootPosition(MetaCell(*board, x, y, 1, 1).Center());
    site->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    site->MainInitialization();
    auto* constructible = site->gameObject().GetComponent<Component_Constructible>();
    QVSyncObject record;
    record.SetValue(Component_Constructible::Keys::TargetPrefabName, std::string("Tower"));
    record.SetValue(Component_Constructible::Keys::TimeLeft, SyncData_Timer::Export(Timer(seconds).GetSaveDataObject()));
    record.SetValue(Component_Constructible::Keys::SpeedUpCost, 12);
    constructible->InitFromSaveData(record);
    return constructible;
  };
  Component_Constructible* site = nullptr;
  struct Case {
    const char* what;
    std::int64_t gems;
    float secondsBuilt;
    bool charged;
  };
  // The price is 12, so 11 gems are one too few. In the second case 600 - 599.5 leaves 0.5 s,
  // which is too short to be sold. In the third the full 600 s are left, so 12 of the 100 gems go,
  // 88 stay, and the time left drops to 1 s.
  for (const Case& c : {Case{"too few gems", 11, 0.0f, false}, Case{"one second or less left", 100, 599.5f, false},
                        Case{"running", 100, 0.0f, true}}) {
    SCOPED_TRACE(c.what);
    site = makeSite(600.0f);
    site->AddProgress(c.secondsBuilt);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, c.gems);
    // Read after AddProgress, so a refused speed-up is compared with the time that was really
    // left.
    const float before = site->TimeLeft();
    site->Event_SpeedUpConfirmed();
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.charged ? c.gems - 12 : c.gems);
    EXPECT_EQ(site->SpedUp(), c.charged);
    EXPECT_FLOAT_EQ(site->TimeLeft(), c.charged ? 1.0f : before);
    // A second confirmation must not charge again. In the paid case the site is then already sped
    // up with one second left, and the gems stay at 88.
    site->Event_SpeedUpConfirmed();
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.charged ? c.gems - 12 : c.gems) << "once";
    site->gameObject().GetComponent<DrawnObject>()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    // The next case puts its site on the same cell, so the destroyed one gets a frame to go away
    // first.
    Frames(1);
  }
  site = makeSite(600.0f);
  // Uses up the whole build time without a dragon, so the site is done before the confirmation
  // arrives. This is what happens when a dialog stays open until the build has ended.
  site->AddProgress(600.0f);
  ASSERT_TRUE(site->Done());
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  site->Event_SpeedUpConfirmed();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100) << "a finished site is not paid for";
  // One frame is enough for a finished site to turn into its tower, with no dragon near it.
  Frames(1);
  EXPECT_EQ(Count("Tower"), 1);
}

TEST_F(DragonSession, DroppedOnAnObjectTheDragonBuildsFirstThenHarvestsAndIsTiredWithoutCapacity) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* bush = Place("Bush", x, y);
  ASSERT_NE(bush, nullptr);
  Monster* dragon = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{-4.0f, 0.0f});
  ASSERT_NE(dragon, nullptr);
  // Stands for the player letting go of the dragon over the bush. The bush is not a building site,
  // so the order becomes a harvest and is kept as the dragon's camp intent.
  dragon->DroppedOnPotentialActionObject(bush, ShowFeedback::Yes);
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::Harvest);
  EXPECT_EQ(dragon->AutonomyLevel, AutonomyLevelID::UserDirected);
  EXPECT_EQ(dragon->UserCampIntent().ActionType, MonsterStateID::Harvest);
  // A player-directed walk is five times the walk speed.
  const platform::Vector2 before = dragon->Position2D();
  Frames(1);
  const float moved = before.x - dragon->Position2D().x < 0 ? dragon->Position2D().x - before.x : before.x - dragon->Position2D().x;
  // Frames(1) advances a sixtieth of a second. At a walk speed of 1.2 the dragon would cover 1.2 *
  // 5 / 60 = 0.1 units in it.
  EXPECT_NEAR(moved, dragon->MonsterDef()->WalkSpeed() * 5.0f / 60.0f, 1e-3f);

  Monster* tired = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{4.0f, 0.0f});
  ASSERT_NE(tired, nullptr);
  // In the camp a dragon without capacity refuses the order: it stays idle and the player is told
  // why in red text.
  tired->m_workCapacityLeft = 0;
  tired->DroppedOnPotentialActionObject(bush, ShowFeedback::Yes);
  EXPECT_EQ(tired->MonsterState, MonsterStateID::Idle);
  ASSERT_EQ(monsterServices->redTexts.size(), 1u);
  EXPECT_EQ(monsterServices->redTexts[0], "Script/Info_TooTired");
  // Away from the camp capacity plays no part, and a player-directed dragon takes the slot of an
  // autonomous harvester.
  SetContext(false);
  // The first dragon was sent by the player, and it is an autonomous harvester that gives way to a
  // player's order. Setting the level by hand makes it one without waiting for it to pick the bush
  // itself.
  dragon->AutonomyLevel = AutonomyLevelID::Autonomous;
  tired->DroppedOnPotentialActionObject(bush, ShowFeedback::Yes);
  EXPECT_EQ(tired->MonsterState, MonsterStateID::Harvest);
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::Idle);
  // One harvester is left on the bush, so the newcomer replaced the first dragon and did not join
  // it.
  EXPECT_EQ(MonsterWorkTargets::Harvesters(*bush), std::vector<Monster*>{tired});
}

TEST_F(DragonSession, ADoubleTapSendsAFreeDragonAndNeverOneStillInAHome) {
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* bush = Place("Bush", x, y);
  ASSERT_NE(bush, nullptr);
  Monster* sleeper = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{-2.0f, 0.0f});
  ASSERT_NE(sleeper, nullptr);
  // The state and the home's list are set separately, because the fake home knows nothing of the
  // dragon's state. Both are needed for a dragon that relaxes inside a home.
  sleeper->MonsterState = MonsterStateID::Relax;
  monsterServices->homes.inside.push_back(sleeper);
  monsterServices->dragonPause = true;
  // The home "ejects" a dragon that is still inside: it is not sent.
  monsterServices->homes.ejects = sleeper;
  Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(*bush);
  EXPECT_EQ(sleeper->MonsterState, MonsterStateID::Relax);
  ASSERT_EQ(monsterServices->redTexts.size(), 1u);
  EXPECT_EQ(monsterServices->redTexts[0], "Script/Info_NoDragonsAvailable");
  // An attempt that finds no dragon is not counted as an order, which is why the count further
  // down is 1 and not 2.
  EXPECT_EQ(monsterServices->orders, 0);

  Monster* free = MakeDragon("Dragon_Verdant_2", bush->Position2D() + platform::Vector2{2.0f, 0.0f});
  ASSERT_NE(free, nullptr);
  // Gives the second dragon a state from which it can be sent. The sleeper is still inside the
  // home, so the order has to go to this one.
  free->SetToWander();
  Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(*bush);
  EXPECT_EQ(free->MonsterState, MonsterStateID::Harvest);
  EXPECT_EQ(free->AutonomyLevel, AutonomyLevelID::UserDirected);
  EXPECT_EQ(monsterServices->orders, 1);
}

TEST_F(DragonSession, TheBoardHoldsFifteenDragonsWithCampAutonomyAndThreeWithout) {
  // Four dragons lie under the cap of fifteen and above the cap of three, so one set of dragons
  // serves both cases.
  for (int i = 0; i < 4; ++i) ASSERT_NE(MakeDragon("Dragon_Verdant_1", {2.0f + i, 2.0f}), nullptr);
  struct Case {
    bool autonomy;
    int max;
    bool over;
    bool atOrOver;
  };
  for (const Case c : {Case{true, 15, false, false}, Case{false, 3, true, true}}) {
    SCOPED_TRACE(c.autonomy ? "autonomy on" : "autonomy off");
    monsterServices->autonomy = c.autonomy;
    EXPECT_EQ(Monster::MaxActiveMonsters(*monsterServices), c.max);
    EXPECT_EQ(Monster::ActiveValidMonsterCount(), 4);
    EXPECT_EQ(Monster::IsBoardOverActiveMonsterLimit(*monsterServices), c.over);
    EXPECT_EQ(Monster::IsBoardAtOrOverActiveMonsterLimit(*monsterServices), c.atOrOver);
    // The number is not held at zero: with autonomy there are 15 - 4 = 11 slots left, without it 3
    // - 4 = -1.
    EXPECT_EQ(Monster::MonsterSlotsLeftBeforeCap(*monsterServices), c.max - 4);
  }
}

TEST_F(DragonSession, AHatchlingInTheCampGetsItsBonusOnceByTheCampsDragonPower) {
  struct Case {
    int power;
    int bonus;
  };
  const int base = MatchObjectDefinition::Definitions["Dragon_Verdant_1"]->AsMonsterDef()->WorkCapacity;
  // A dragon's own power joins the camp total while it is being initialized, before its bonus is
  // worked out. The loop therefore sets the total to c.power - own, so that the hatchling reads
  // exactly c.power.
  const int own = MatchObjectDefinition::Definitions["Dragon_Verdant_1"]->DragonPower;
  // The camp's power as the hatchling reads it, its own power counted in.
  for (const Case c : {Case{5, 6}, Case{9, 6}, Case{10, 5}, Case{40, 5}}) {
    SCOPED_TRACE(c.power);
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = c.power - own;
    Monster* hatchling = MakeDragon("Dragon_Verdant_1", {3.0f, 3.0f});
    EXPECT_EQ(ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower, c.power);
    ASSERT_NE(hatchling, nullptr);
    EXPECT_EQ(hatchling->m_workCapacityLeft, base + c.bonus);
    EXPECT_EQ(hatchling->m_workCapacityInitial, base + c.bonus);
    // The total is set afresh in each round, so it does not matter what the destroyed hatchling
    // leaves behind in it.
    hatchling->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
  // A kind without power of its own reads the camp's: 8, 7 and 6 extra actions.
  auto light = std::make_shared<MonsterDefinition>();
  light->PrefabName = "Dragon_Test_Light";
  light->ItemLevel = 1;
  light->ChainPosition = 1;
  light->WorkCapacity = base;
  light->RequiresCellPlacement = false;
  // MakeDragon creates by name, so the new kind has to be in the dictionary first.
  MatchObjectDefinition::AddDefinitionToDictionary(light);
  ownDefinitions.push_back(light->PrefabName);
  // Powers 0 and 1 both give 8, then 2 gives 7 and 3 gives 6. Together with the cases above, 3, 5
  // and 9 share the same bonus.
  for (const Case c : {Case{0, 8}, Case{1, 8}, Case{2, 7}, Case{3, 6}}) {
    SCOPED_TRACE(c.power);
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = c.power;
    Monster* hatchling = MakeDragon("Dragon_Test_Light", {3.0f, 3.0f});
    ASSERT_NE(hatchling, nullptr);
    EXPECT_EQ(hatchling->m_workCapacityLeft, base + c.bonus);
    hatchling->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
  // Not item level 1, or not in a home area: no bonus.
  ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = 1;
  // With a total of 1 a kind of item level 1 was just given 8 extra actions, so the missing bonus
  // here comes from the kind and not from the camp's power.
  Monster* older = MakeDragon("Dragon_Verdant_2", {3.0f, 3.0f});
  EXPECT_EQ(older->m_workCapacityLeft, older->MonsterDef()->WorkCapacity);
  SetContext(false);
  Monster* away = MakeDragon("Dragon_Verdant_1", {4.0f, 3.0f});
  EXPECT_EQ(away->m_workCapacityLeft, base);
  SetContext(true);

  // Restored nameless (no level won yet), it keeps its saved capacity: no second bonus.
  monsterServices->levelsWon = 0;
  Monster* born = MakeDragon("Dragon_Verdant_1", {5.0f, 3.0f});
  ASSERT_TRUE(born->FirstName.empty());
  // A value above the kind's own capacity, such as a hatchling has after its bonus. A load that
  // fell back to the kind's capacity or added a bonus would both show up against it.
  born->m_workCapacityLeft = base + 5;
  SaveData_DrawnObject record = born->GetSaveDataObject();
  born->DestroyDrawnObject_Immediate(DeathReasonID::None);
  // The second round loads the record saved by the first, so a bonus given on loading would add up
  // and be seen.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    DrawnObject* restored = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
    ASSERT_NE(restored, nullptr);
    ASSERT_NE(restored->AsMonster(), nullptr);
    EXPECT_EQ(restored->AsMonster()->m_workCapacityLeft, base + 5);
    EXPECT_EQ(restored->AsMonster()->m_workCapacityInitial, base + 5);
    record = restored->GetSaveDataObject();
    restored->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
  // Named on a load after the first win.
  monsterServices->levelsWon = 1;
  // The record still holds an empty name. Getting a name on this load must leave the capacity as
  // it was saved.
  DrawnObject* named = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(named->AsMonster()->FirstName.empty());
  EXPECT_EQ(named->AsMonster()->m_workCapacityLeft, base + 5);
}

TEST_F(DragonSession, TheCreatureRecordKeepsKeysZeroToFourAndACarriedObject) {
  Monster* dragon = MakeDragon("Dragon_Verdant_2", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  dragon->FirstName = "Ember";
  dragon->m_workCapacityLeft = 3;
  DrawnObject* pebble = DrawnObject::Create(*board, "Pebble", ItemSource::Untracked);
  pebble->MainInitialization();
  // Puts the pebble in the dragon's claws and gives it the task of dropping it. The record is
  // taken before any frame runs, so the pebble is still being carried in it.
  dragon->CarryAndDrop(*pebble);
  SaveData_DrawnObject record = dragon->GetSaveDataObject();
  ASSERT_TRUE(record.m_exists_monsterData);
  const QVSyncObject& creature = *record.m_monsterData;
  EXPECT_EQ(creature.GetString(SyncData_Monster::HomeLevelID), "Level_Home");
  EXPECT_EQ(creature.GetString(SyncData_Monster::CurrentLevelID), "Level_Home");
  EXPECT_TRUE(creature.HasKey(SyncData_Monster::CarryObject));
  EXPECT_EQ(creature.GetInt(SyncData_Monster::WorkCapacityLeft), 3);
  EXPECT_EQ(creature.GetString(SyncData_Monster::Name), "Ember");
  EXPECT_TRUE(dragon->ShouldSaveToLevelFile()) << "kept with the level until dragons have a register of their own";

  // Counted while the dragon holds the pebble. The pebble is destroyed along with the dragon
  // below, so an equal count after the load means that the record brought back one pebble, not
  // none and not two.
  const int pebbles = Count("Pebble");
  // The carried object is removed by its own call before the dragon goes, so that it cannot stay
  // behind on the board and blur the count.
  dragon->DestroyCarryObjectWhileCarried();
  dragon->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  DrawnObject* restored = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(restored, nullptr);
  Monster* again = restored->AsMonster();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->FirstName, "Ember");
  EXPECT_EQ(again->m_workCapacityLeft, 3);
  // The initial capacity follows the saved value of 3 and not the capacity of the kind.
  EXPECT_EQ(again->m_workCapacityInitial, 3);
  EXPECT_EQ(again->m_homeLevelID, "Level_Home");
  EXPECT_TRUE(again->IsCarrying());
  // A dragon loaded with something in its claws takes up the drop again.
  EXPECT_EQ(again->MonsterState, MonsterStateID::DropItem);
  EXPECT_EQ(Count("Pebble"), pebbles) << "the carried object came back once";
}

TEST_F(DragonSession, OnlyADragonOnTheBoardAndAtHomeJoinsAMerge) {
  struct Case {
    const char* name;
    std::function<void(Monster&)> set;
    // Two separate questions: claimable is whether this dragon can be reserved for a match now,
    // mergeable is whether its kind of situation allows a merge at all. Sleeping, relaxing and
    // inactive dragons may merge but cannot be claimed from the board.
    bool claimable;
    bool mergeable;
  };
  const Case cases[] = {
      {"idle on the board", [](Monster&) {}, true, true},
      {"not active", [](Monster& m) { Monster::RemoveActiveMonster(m); }, false, true},
      {"away from home", [](Monster& m) { m.m_homeLevelID = "Level_Grasslands_1"; }, false, false},
      {"asleep", [](Monster& m) { m.MonsterState = MonsterStateID::Sleep; }, false, true},
      {"relaxing", [](Monster& m) { m.MonsterState = MonsterStateID::Relax; }, false, true},
      {"on a mission", [](Monster& m) { m.MonsterState = MonsterStateID::OnDragonMission; }, false, false},
  };
  float at = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Monster* dragon = MakeDragon("Dragon_Verdant_1", {at, 2.0f});
    at += 1.0f;
    ASSERT_NE(dragon, nullptr);
    // Changes one thing about a fresh dragon, so a refused claim can be put down to that change.
    c.set(*dragon);
    // The claim comes first on purpose: in the idle case CanMergeMonster is then asked while the
    // dragon is reserved, and must still say yes.
    EXPECT_EQ(dragon->TryClaimForMatch(nullptr), c.claimable);
    EXPECT_EQ(dragon->CanMergeMonster(), c.mergeable);
    // A reservation exists only where the claim succeeded, so only then is there one to give back.
    if (c.claimable) dragon->ReleaseMatchReservation();
  }
}

TEST_F(DragonSession, ARestoredSleeperStaysInItsHomeAndOutOfTheActiveDragons) {
  const auto [x, y] = FreeCell(3, 3);
  // Any placed object will do as a home, because the fake services ignore which object they are
  // given. What counts is its GUID in the map below.
  DrawnObject* home = Place("Pebble", x, y);
  ASSERT_NE(home, nullptr);
  monsterServices->levelsWon = 0;
  Monster* dragon = MakeDragon("Dragon_Verdant_2", {3.0f, 3.0f});
  ASSERT_TRUE(dragon->FirstName.empty());
  SaveData_DrawnObject record = dragon->GetSaveDataObject();
  dragon->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  // The GUID is the key under which the load looks up the sleeper's home, so the record must carry
  // a real one.
  ASSERT_NE(record.m_guid, DrawnObject::k_NO_GUID);
  // Has to be filled before the load, which reads it to learn that this dragon belongs in a home.
  // The load also takes the entry out again, as the last check shows.
  Monster::LoadingSleeperToHomeGuidMap().Add(record.m_guid, home->GUID());
  DrawnObject* restored = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(restored, nullptr);
  Monster* sleeper = restored->AsMonster();
  EXPECT_EQ(sleeper->MonsterState, MonsterStateID::Sleep);
  EXPECT_EQ(monsterServices->homes.entered, 1);
  EXPECT_FALSE(sleeper->IsActive()) << "a nameless sleeper is not put back on the board";
  // The original dragon was destroyed and the restored one went into the home, so none is active.
  EXPECT_EQ(Monster::ActiveValidMonsterCount(), 0);
  EXPECT_FALSE(Monster::LoadingSleeperToHomeGuidMap().ContainsKey(record.m_guid));
}

TEST_F(DragonSession, TheVisualLoadsAfterTheEngineAnswersAndTheSilhouetteWaitsForIt) {
  auto bundles = std::make_shared<DeferredBundles>();
  // Comes before the dragon is made, so that its visual is requested from these bundles and not
  // from those SetUp left in place.
  SetContext(true, bundles);
  Monster* dragon = MakeDragon("Dragon_Verdant_1", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  ASSERT_NE(dragon->DragonSilhouetteRoot(), nullptr);
  // IsSilhouette says which form the dragon has, and activeSelf says whether the silhouette is
  // really drawn. Early on the first is true while the second is false, which leaves nothing
  // visible for a moment instead of a short flash of the silhouette.
  EXPECT_TRUE(dragon->IsSilhouette());
  // The three runs add up to 3, 9 and 39 frames. The first ends before the silhouette may show,
  // the second after the bundle has been requested, the third after the wait of 0.5 s is over.
  engine.RunFrames(3, kFrame);
  EXPECT_FALSE(dragon->DragonSilhouetteRoot()->activeSelf()) << "hidden while the visual may still come quickly";
  engine.RunFrames(6, kFrame);
  ASSERT_TRUE(bundles->pending) << "the bundle is asked for after 0.1 s";
  EXPECT_TRUE(dragon->IsSilhouette());
  engine.RunFrames(30, kFrame);
  EXPECT_TRUE(dragon->DragonSilhouetteRoot()->activeSelf()) << "no visual after 0.5 s: the silhouette shows";
  // The swap to the visual happens inside this call, since no frame runs before the checks that
  // follow.
  bundles->pending(true);
  EXPECT_FALSE(dragon->IsSilhouette());
  EXPECT_FALSE(dragon->DragonSilhouetteRoot()->activeSelf());
  EXPECT_EQ(dragon->VisualBundleName(), std::optional<std::string>("dragons"));

  // With no delay the bundle is released inside UnloadVisual, so the recorded name can be checked
  // straight away.
  MonsterManager::Instance().AssetChurnDelayInS = 0.0f;
  dragon->UnloadVisual();
  EXPECT_TRUE(dragon->IsSilhouette());
  // After an unload the silhouette is shown at once, without the wait that applies to a first
  // load.
  EXPECT_TRUE(dragon->DragonSilhouetteRoot()->activeSelf());
  EXPECT_EQ(monsterServices->released, std::vector<std::string>{"dragons"});
  // The manager is a singleton shared with other tests, so its usual delay is put back.
  MonsterManager::Instance().AssetChurnDelayInS = ScalableDragonsExperimentData::s_AssetChurnDelayInS();
}

// A dragon shown as an icon tells its holder what it shows: the silhouette once the visual has not
// come within 0.5 s, and the visual when it comes.
TEST_F(DragonSession, ADragonIconTellsItsHolderWhenTheSilhouetteAndThenTheVisualIsShown) {
  auto bundles = std::make_shared<DeferredBundles>();
  SetContext(true, bundles);
  std::vector<bool> shown;  // per call: the visual (true) or the silhouette (false)
  DrawnObject::IconOptionsDescription options;
  // Notes what the icon shows at the moment of each call. The vector is captured by reference,
  // which holds because it is declared before the icon and the icon is destroyed before the test
  // ends.
  options.onPlaceholderSwapped = [&shown](DrawnObject& icon) {
    const Monster* dragon = icon.AsMonster();
    shown.push_back(dragon != nullptr && !dragon->IsSilhouette());
  };
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(*board, "Dragon_Verdant_1", options);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->AsMonster(), nullptr);
  engine.RunFrames(3, kFrame);
  EXPECT_TRUE(shown.empty()) << "nothing to tell while the visual may still come quickly";
  engine.RunFrames(36, kFrame);
  ASSERT_TRUE(bundles->pending);
  // Compares the whole list, so a silhouette that was announced twice would fail as well.
  EXPECT_EQ(shown, std::vector<bool>{false}) << "the silhouette after 0.5 s";
  bundles->pending(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "then the visual";
  icon->DestroyDrawnObject_Immediate(DeathReasonID::None);
}

TEST_F(DragonSession, ARandomDragonIsDrawnOnlyFromTheDragonsOfAList) {
  Monster* dragon = MakeDragon("Dragon_Verdant_1", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* flower = Place("Bush", x, y);
  ASSERT_NE(flower, nullptr);
  const std::vector<DrawnObject*> none;
  const std::vector<DrawnObject*> flowers{flower, nullptr};
  const std::vector<DrawnObject*> mixed{flower, dragon, nullptr};
  // No list, an empty list and a list with no dragon in it each give null. The null entry in
  // flowers shows that gaps in a list are passed over.
  EXPECT_EQ(Monster::GetRandomMonsterFromList(nullptr), nullptr);
  EXPECT_EQ(Monster::GetRandomMonsterFromList(&none), nullptr);
  EXPECT_EQ(Monster::GetRandomMonsterFromList(&flowers), nullptr);
  // The draw is random, so a single pass proves little. If all three entries could be drawn, ten
  // correct draws in a row would come up about once in 59049 tries.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Monster::GetRandomMonsterFromList(&mixed), dragon);
}

TEST_F(DragonSession, AVisualWithNoTemplateIsReportedAndTheSilhouetteStays) {
  auto odd = std::make_shared<MonsterDefinition>();
  odd->PrefabName = "Dragon_Without_Art";
  odd->ChainPosition = 1;
  odd->DragonPower = 1;
  odd->RequiresCellPlacement = false;
  MatchObjectDefinition::AddDefinitionToDictionary(odd);
  ownDefinitions.push_back("Dragon_Without_Art");
  Monster* dragon = MakeDragon("Dragon_Without_Art", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  // Long enough for the load to have been tried and for the silhouette's wait of 0.5 s to be over.
  engine.RunFrames(40, kFrame);
  EXPECT_TRUE(dragon->IsSilhouette());
  EXPECT_TRUE(dragon->DragonSilhouetteRoot()->activeSelf());
  bool reported = false;
  // Looks for a part of the message, so the check does not depend on what else the line says, such
  // as the name of the dragon.
  for (const auto& line : log.Errors())
    reported = reported || line.find("Monster visual asset is in invalid state") != std::string::npos;
  EXPECT_TRUE(reported);
  log.Clear();
}

TEST_F(DragonSession, BundleReleasesWaitTheirDelayInTheOrderTheyCame) {
  MonsterManager& manager = MonsterManager::Instance();
  manager.AssetChurnDelayInS = 0.0f;
  // With a delay of zero the release happens inside the call and needs no Update.
  manager.ReleaseBundle("now", monsterServices);
  EXPECT_EQ(monsterServices->released, std::vector<std::string>{"now"});
  manager.AssetChurnDelayInS = 1.0f;
  manager.ReleaseBundle("first", monsterServices);
  engine.RunFrames(5, kStep);
  // Changes the delay for requests from here on. "first" keeps the 1 s that applied when it was
  // asked for and is due at 1.0 s. "second" is asked for at 0.5 s and is due at 0.7 s.
  manager.AssetChurnDelayInS = 0.2f;
  manager.ReleaseBundle("second", monsterServices);
  manager.Update();
  // At 0.5 s "first" has waited longer than the new delay of 0.2 s, yet it must still be held, so
  // only "now" is in the list.
  EXPECT_EQ(monsterServices->released.size(), 1u);
  // Brings the time to 1.1 s, when both are due. "second" was due earlier, but the releases keep
  // the order in which they were asked for.
  engine.RunFrames(6, kStep);
  manager.Update();
  EXPECT_EQ(monsterServices->released, (std::vector<std::string>{"now", "first", "second"}));
  manager.AssetChurnDelayInS = ScalableDragonsExperimentData::s_AssetChurnDelayInS();
}

TEST_F(DragonSession, TheBuildBobPlaysItsEffectOnEverySecondLeg) {
  Monster* dragon = MakeDragon("Dragon_Verdant_3", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  MonsterAnim::PlayBuild(*dragon);
  // Four legs of 0.35 s.
  engine.RunFrames(15, kStep);
  EXPECT_EQ(dragon->BuildEffectsPlayed(), 2);
  MonsterAnim::StopBuild(*dragon);
  engine.RunFrames(5, kStep);
  EXPECT_EQ(dragon->BuildEffectsPlayed(), 2);
}

TEST_F(DragonSession, TheHarvestTurnPlaysItsEffectOnTheFirstLegAndEverySecondOneAfter) {
  Monster* dragon = MakeDragon("Dragon_Verdant_3", {3.0f, 3.0f});
  ASSERT_NE(dragon, nullptr);
  MonsterAnim::PlayHarvest(*dragon);
  // Legs of 0.35 s: the 1st and 3rd of four, then the 5th.
  engine.RunFrames(15, kStep);
  EXPECT_EQ(dragon->HarvestEffectsPlayed(), 2);
  engine.RunFrames(4, kStep);
  EXPECT_EQ(dragon->HarvestEffectsPlayed(), 3);
  MonsterAnim::StopHarvest(*dragon);
  engine.RunFrames(5, kStep);
  EXPECT_EQ(dragon->HarvestEffectsPlayed(), 3);
}

TEST_F(DragonSession, HarvestSlotsTakeAutonomousDragonsUpToTheLimitAndPlayerDirectedOnesDisplaceThem) {
  struct Case {
    const char* what;
    int maxHarvesters;
    int charges;  // 0: not exhaustible
    int holders;  // autonomous dragons harvesting first
    AutonomyLevelID newcomer;
    bool accepted;
  };
  // The limit is the smaller of the slots and the charges left: with room for five but two
  // charges, two harvesters already fill the object. A player's order can push out an autonomous
  // harvester, but it cannot make a slot where the kind has none.
  const Case cases[] = {
      {"full, autonomous newcomer", 1, 0, 1, AutonomyLevelID::Autonomous, false},
      {"full, player-directed newcomer", 1, 0, 1, AutonomyLevelID::UserDirected, true},
      {"a free slot", 2, 0, 1, AutonomyLevelID::Autonomous, true},
      {"two charges, two harvesters, room for five", 5, 2, 2, AutonomyLevelID::Autonomous, false},
      {"two charges, two harvesters, player-directed", 2, 2, 2, AutonomyLevelID::UserDirected, true},
      {"no slots (an empty sheet cell), autonomous", 0, 0, 0, AutonomyLevelID::Autonomous, false},
      {"no slots (an empty sheet cell), player-directed", 0, 0, 0, AutonomyLevelID::UserDirected, false},
  };
  const auto [x, y] = FreeCell(3, 3);
  int kind = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a kind of its own, Shrub_1, Shrub_2 and so on, so its limits do not change
    // those of an earlier one.
    auto definition = Define("Shrub_" + std::to_string(++kind));
    definition->_harvestLootRef = "Pebble";
    definition->HarvestSeconds = 2.0f;
    definition->HarvestCharges = c.charges;
    definition->MaxConcurrentHarvesters = c.maxHarvesters;
    DrawnObject* shrub = Place(definition->PrefabName, x, y);
    ASSERT_NE(shrub, nullptr);
    std::vector<Monster*> holders;
    for (int i = 0; i < c.holders; ++i) {
      Monster* holder = MakeDragon("Dragon_Verdant_2", shrub->Position2D() + platform::Vector2{-2.0f, 0.0f});
      ASSERT_NE(holder, nullptr);
      // The slot is reserved first, because InitiateHarvestOnReservedObject expects the dragon to
      // hold it already.
      ASSERT_TRUE(MonsterWorkTargets::TryReserveForHarvest(*shrub, *holder, AutonomyLevelID::Autonomous));
      holder->InitiateHarvestOnReservedObject(*shrub, AutonomyLevelID::Autonomous);
      holders.push_back(holder);
    }
    Monster* newcomer = MakeDragon("Dragon_Verdant_2", shrub->Position2D() + platform::Vector2{2.0f, 0.0f});
    ASSERT_NE(newcomer, nullptr);
    newcomer->AutonomyLevel = c.newcomer;
    // Asked before the reservation, which changes who holds the slots. Both answers must agree.
    EXPECT_EQ(MonsterWorkTargets::Harvest_IsAvailable(*shrub, c.newcomer), c.accepted);
    EXPECT_EQ(MonsterWorkTargets::TryReserveForHarvest(*shrub, *newcomer, c.newcomer), c.accepted);
    const std::vector<Monster*> after = MonsterWorkTargets::Harvesters(*shrub);
    // An accepted newcomer that leaves the number of harvesters unchanged has taken someone's
    // place. With one slot and one holder the list still has one entry, so a holder was displaced.
    // With two slots it grows from 1 to 2, so nobody was.
    const bool displaced = c.accepted && static_cast<int>(after.size()) == c.holders;
    EXPECT_EQ(std::count(after.begin(), after.end(), newcomer), c.accepted ? 1 : 0);
    EXPECT_EQ(static_cast<int>(after.size()), c.holders + (c.accepted && !displaced ? 1 : 0));
    if (displaced) {
      // Holders are stored in the order in which they reserved, so the front one is the earliest.
      EXPECT_EQ(holders.front()->MonsterState, MonsterStateID::Idle) << "the first autonomous harvester gives way";
      EXPECT_EQ(std::count(after.begin(), after.end(), holders.front()), 0);
    }
    for (Monster* monster : holders) monster->DestroyDrawnObject_Immediate(DeathReasonID::None);
    newcomer->DestroyDrawnObject_Immediate(DeathReasonID::None);
    shrub->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(DragonSession, AHarvestTimeOutAndDeadLandNeedsHoldBackAutonomousHarvests) {
  const auto [x, y] = FreeCell(3, 3);
  auto timed = Define("TimedBush");
  timed->_harvestLootRef = "Pebble";
  timed->HarvestSeconds = 1.0f;
  timed->HarvestTimeoutSeconds = 2.0f;
  DrawnObject* bush = Place("TimedBush", x, y);
  ASSERT_NE(bush, nullptr);
  ASSERT_TRUE(MonsterWorkTargets::Harvest_IsAvailable(*bush, AutonomyLevelID::Autonomous));
  // Harvests directly, without a dragon, so the time-out starts at a known moment and no walking
  // time gets in the way.
  DrawnObject* pebble = MonsterWorkTargets::Harvest(*bush);
  ASSERT_NE(pebble, nullptr);
  EXPECT_EQ(pebble->Source().Type, ItemSource::SourceType::Harvest);
  EXPECT_EQ(pebble->Source().Id, std::optional<std::string>("TimedBush"));
  EXPECT_FALSE(MonsterWorkTargets::Harvest_IsAvailable(*bush, AutonomyLevelID::Autonomous));
  // The time-out also binds the player, unlike the dead-land rule further down.
  EXPECT_FALSE(MonsterWorkTargets::Harvest_IsAvailable(*bush, AutonomyLevelID::UserDirected));
  // 21 steps of 0.1 s make 2.1 s, a little more than the time-out of 2 s, so rounding in the steps
  // cannot matter.
  engine.RunFrames(21, kStep);
  EXPECT_TRUE(MonsterWorkTargets::Harvest_IsAvailable(*bush, AutonomyLevelID::Autonomous)) << "after 2 s";

  // The camp has no dead land: a kind that needs it is left to the player.
  ASSERT_FALSE(board->HasDeadCells());
  auto needsDeath = Define("GraveBush");
  needsDeath->_harvestLootRef = "Pebble";
  needsDeath->HarvestRequiresDeadLand = true;
  // Starts two columns further right, which keeps clear of the timed bush and the cell beside it.
  const auto [gx, gy] = FreeCell(x + 2, 1);
  DrawnObject* grave = Place("GraveBush", gx, gy);
  ASSERT_NE(grave, nullptr);
  EXPECT_FALSE(MonsterWorkTargets::Harvest_IsAvailable(*grave, AutonomyLevelID::Autonomous));
  EXPECT_TRUE(MonsterWorkTargets::Harvest_IsAvailable(*grave, AutonomyLevelID::UserDirected));
}

TEST_F(DragonSession, DragonsSentFromAMonumentsTapWorkItIntoTheNextMonument) {
  RecordShakesAndTaps();
  DefineMonuments({1, 2});
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* monument = PlaceMade("Monument_1", x, y);
  ASSERT_NE(monument, nullptr);
  // The monument gets a frame before its work counter is read.
  Frames(1);
  auto* work = monument->gameObject().GetComponent<WorkableOn>();
  ASSERT_NE(work, nullptr);
  EXPECT_FLOAT_EQ(work->TotalWorkNeededToFinish, 10.0f);
  ASSERT_TRUE(MonsterWorkTargets::WorkOnIsAvailable(*monument));
  Monster* dragon = MakeDragon("Dragon_Verdant_3", monument->Position2D() + platform::Vector2{2.5f, 0.0f});
  ASSERT_NE(dragon, nullptr);
  monument->gameObject().GetComponent<VarurezuMonument>()->Tapped();
  ASSERT_EQ(taps->dialogs.size(), 1u);
  // Presses the dialog's green button. The order goes out inside this call, so the dragon's state
  // can be checked without running a frame.
  taps->dialogs[0].onGreen();
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::WorkOn);
  EXPECT_EQ(monsterServices->orders, 1);

  bool barShown = false;
  float lastShare = 0.0f;
  // The monument is destroyed when the next one takes its place, which would leave the plain
  // pointer dangling while the loop still runs. The handle gives null from then on.
  const platform::Handle<WorkableOn> counter(work);
  RunUntil(
      [&] {
        if (const WorkableOn* live = counter.Get(); live != nullptr && live->ProgressMeter() != nullptr) {
          barShown = true;
          // Keeps the last share seen while the monument lived, since it cannot be asked for
          // afterwards.
          lastShare = live->PercentDone();
        }
        return Count("Monument_2") == 1;
      },
      600);
  EXPECT_TRUE(barShown);
  EXPECT_GT(lastShare, 0.0f);
  EXPECT_EQ(Count("Monument_1"), 0);
  ASSERT_EQ(Count("Monument_2"), 1);
  Frames(2);
  EXPECT_NE(dragon->MonsterState, MonsterStateID::WorkOn) << "the worked-on monument is gone";
}

TEST_F(DragonSession, ASiteSpedUpBeforeASaveIsNotSpedUpAfterTheLoadAndFinishesWithoutAShake) {
  RecordShakesAndTaps();
  const auto [x, y] = FreeCell(3, 3);
  DrawnObject* site = DrawnObject::Create(*board, "Site", ItemSource::Untracked);
  ASSERT_NE(site, nullptr);
  site->SetRootPosition(MetaCell(*board, x, y, 1, 1).Center());
  site->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
  site->MainInitialization();
  auto* constructible = site->gameObject().GetComponent<Component_Constructible>();
  QVSyncObject start;
  start.SetValue(Component_Constructible::Keys::TargetPrefabName, std::string("Tower"));
  start.SetValue(Component_Constructible::Keys::TimeLeft, SyncData_Timer::Export(Timer(600.0f).GetSaveDataObject()));
  start.SetValue(Component_Constructible::Keys::SpeedUpCost, 12);
  constructible->InitFromSaveData(start);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 50);
  // Pays 12 of the 50 gems and cuts the time left from 600 s to 1 s.
  constructible->Event_SpeedUpConfirmed();
  ASSERT_TRUE(constructible->SpedUp());
  ASSERT_FLOAT_EQ(constructible->TimeLeft(), 1.0f);

  SaveData_DrawnObject record = site->GetSaveDataObject();
  site->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  DrawnObject* restored = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(restored, nullptr);
  restored->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
  auto* again = restored->gameObject().GetComponent<Component_Constructible>();
  ASSERT_NE(again, nullptr);
  // The time left survives the load but the sped-up mark does not, so the restored site is an
  // ordinary one with one second to go.
  EXPECT_FALSE(again->SpedUp());
  EXPECT_FLOAT_EQ(again->TimeLeft(), 1.0f);
  // The restored site still needs a dragon to work off its last second.
  ASSERT_NE(MakeDragon("Dragon_Verdant_3", restored->Position2D() + platform::Vector2{2.0f, 0.0f}), nullptr);
  RunUntil([&] { return Count("Tower") == 1; }, 900);
  EXPECT_EQ(Count("Tower"), 1);
  // The restored site is no longer marked as sped up, so its finish asks for no camera shake.
  EXPECT_EQ(shakes->shakes, 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 38) << "paid once, before the save";
}

}  // namespace
}  // namespace ashvale::game_test
