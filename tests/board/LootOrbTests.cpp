// Loot orbs on a running board: the contents an empty orb takes at its start, the item shown and its
// cycling (ten orbs at most), the orb look by the contents' item-level sum, the creation event, the
// orb sources of feature beacons and coin or stone pickups packed into one orb.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PlacementTestSupport.h"
#include "TapTestSupport.h"
#include "board/Component_KeyObject.h"
#include "board/LootOrb.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale::board_test {
namespace {

// Taps that also keep the bubble events: type, contents and orb source.
class BubbleRecordingTaps : public RecordingTapServices {
 public:
  // One entry per event, in the order sent, so a test can check both the number of events and
  // their sequence.
  std::vector<std::tuple<std::string, std::vector<std::string>, LootOrb::LootOrbSource>> bubbles;
  void SendBubbleFunnelEvent(std::string_view type, const std::vector<std::string>& contents,
                             LootOrb::LootOrbSource orbSource) override {
    // The type arrives as a view, which may point at text that ends with the call, so the entry
    // keeps a string of its own.
    bubbles.emplace_back(std::string(type), contents, orbSource);
  }
};

// The builder given to the engine runs after this function has returned. It therefore captures the
// sprite name and the flag by value; captured references would dangle. Items need the DrawnObject,
// while the orb looks are registered without one.
void RegisterSpriteTemplate(platform::Engine& engine, const std::string& name, const std::string& sprite,
                            bool drawnObject) {
  engine.RegisterTemplate(name, [sprite, drawnObject](platform::GameObject& go) {
    go.AddComponent<platform::SpriteRenderer>()->SetSprite(sprite);
    if (drawnObject) go.AddComponent<DrawnObject>();
  });
}

// Adds the orb templates and the recording taps to the tap fixture. The helpers below turn what is
// on screen into sprite names, which is how the tests tell which look and which item an orb shows.
class LootOrbTest : public TapFixture {
 protected:
  void SetUp() override {
    // The base goes first, because the engine, the limits and the define helpers used below are
    // inherited.
    TapFixture::SetUp();
    bubbleTaps = std::make_shared<BubbleRecordingTaps>();
    // The recorder gets a pointer to the fixture's own limits, so a later change to them is seen
    // through both.
    bubbleTaps->limits = &limits;
    InstallTaps(bubbleTaps);
    // The six orb looks; the first is also the template every orb is made from.
    for (int look = 1; look <= 6; ++look) {
      // Names count from 1, while OrbSpriteIndexFor counts from 0: index 1 is Loot_Orb_2_Root with
      // the sprite "orb2", and index 5 is "orb6".
      const std::string name = "Loot_Orb_" + std::to_string(look) + "_Root";
      RegisterSpriteTemplate(engine, name, "orb" + std::to_string(look), false);
    }
    // A range from 2 to 2 fixes the number of rolls, so an orb filled from this template holds
    // exactly two items. Loot_Orb_Default is the table name a test passes to Rolls to choose them.
    auto orb = DefineChest(std::string(LootOrb::k_orbTemplateName), 1, RangeI(2, 2), "Loot_Orb_Default", false,
                           {CategoryID::LootOrbs});
    orb->TapBehavior->DieOnTap = true;
  }
  void TearDown() override {
    // Orbs still cycling stop with the scene, so that the next test starts with no cycling orb.
    for (LootOrb* orb : Orbs()) {
      // The count of cycling orbs is read without a board, so it is not tied to one fixture. An
      // orb left over here would hold one of the ten places in the next test.
      if (DrawnObject* object = orb->Object()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    }
    // The removal gets a frame to take effect while the base fixture is still standing.
    Frames(1);
    TapFixture::TearDown();
  }

  // An item of that item level whose template draws the sprite named after it.
  void DefineLevelled(const std::string& name, int itemLevel) {
    // The sprite name carries the item name, so seeing "sprite:B" proves that item B is on show.
    RegisterSpriteTemplate(engine, name, "sprite:" + name, true);
    DefineItem(name)->ItemLevel = itemLevel;
  }
  // A missing renderer gives an empty string, so a comparison with a sprite name fails instead of
  // crashing the test run.
  static std::string OrbSprite(const LootOrb& orb) {
    const auto* renderer = orb.gameObject().GetComponent<platform::SpriteRenderer>();
    return renderer != nullptr ? renderer->sprite() : std::string();
  }
  // Reads the item drawn in the orb, which has a renderer apart from the orb's own look.
  static std::string TreasureSprite(const LootOrb& orb) {
    const platform::SpriteRenderer* treasure = orb.TreasureRenderer();
    return treasure != nullptr ? treasure->sprite() : std::string();
  }
  // Until the orb's first change of item: after the random first delay (up to 6 s) and one cycle of
  // 6 s, so at most 12 s.
  void UntilFirstChange(const LootOrb& orb) {
    // 125 frames of 0.1 s make 12.5 s, just above the longest wait. The loop also ends without a
    // change, so a caller has to check OrbSpriteRefreshed itself.
    for (int frame = 0; frame < 125 && !orb.OrbSpriteRefreshed(); ++frame) Frames(1, 0.1);
  }

  std::shared_ptr<BubbleRecordingTaps> bubbleTaps;
};

TEST_F(LootOrbTest, TheOrbLookFollowsTheItemLevelSum) {
  // The sums sit on both sides of the steps: 2 still gives index 0 and 3 gives 1, 7 gives 2 and 8
  // gives 3, 12 gives 3 and 13 gives 4.
  const struct {
    int sum;
    std::size_t look;
  } bounds[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {12, 3}, {13, 4}, {16, 4}, {20, 5}, {25, 5}};
  for (const auto& b : bounds) {
    SCOPED_TRACE(b.sum);
    EXPECT_EQ(LootOrb::OrbSpriteIndexFor(b.sum), b.look);
  }

  // A cycling orb takes its look at its first change of item, and from the third look on its tap sound.
  const struct {
    int firstLevel;
    int secondLevel;
    const char* look;
    bool popSound;
  } orbs[] = {{2, 2, "orb2", false}, {2, 3, "orb3", true}, {12, 13, "orb6", true}};
  for (const auto& c : orbs) {
    SCOPED_TRACE(c.look);
    // Both items are defined again on each pass, so that the levels of the current row count.
    DefineLevelled("A", c.firstLevel);
    DefineLevelled("B", c.secondLevel);
    LootOrb* orb = LootOrb::Create(*board, std::vector<std::string>{"A", "B"}, ItemSource::Untracked,
                                   LootOrb::LootOrbSource::Player);
    ASSERT_NE(orb, nullptr);
    // Cycling is decided when the orb starts, not inside Create, so one frame has to pass before
    // it is checked.
    Frames(1);
    EXPECT_TRUE(orb->Cycling());
    EXPECT_EQ(OrbSprite(*orb), "orb1") << "the look of the template until the first change";
    EXPECT_EQ(TreasureSprite(*orb), "sprite:A");
    const std::size_t objects = engine.RootObjects().size();
    UntilFirstChange(*orb);
    EXPECT_EQ(engine.RootObjects().size(), objects) << "reading a look leaves no object behind";
    EXPECT_TRUE(orb->OrbSpriteRefreshed());
    EXPECT_EQ(OrbSprite(*orb), c.look);
    EXPECT_EQ(TreasureSprite(*orb), "sprite:B");
    EXPECT_EQ(orb->Object()->OnTapAudioOverride, c.popSound ? "SFX_PopHighLevelLootOrb" : "");
    orb->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
  // Each pass destroyed its orb and ran a frame, so every place taken by a cycling orb must have
  // been given back.
  EXPECT_EQ(LootOrb::UpdatedOrbCount(), 0);
}

TEST_F(LootOrbTest, TheBoardListsItsActiveOrbsAndKeysAsASceneSearchFindsThem) {
  // The auto-play reads these lists instead of searching the scene: both must agree at every step.
  DefineLevelled("A", 1);
  std::vector<LootOrb*> made;
  std::vector<Component_KeyObject*> keys;
  for (int i = 0; i < 3; ++i) {
    made.push_back(LootOrb::Create(*board, "A", ItemSource::Untracked, LootOrb::LootOrbSource::Player));
    ASSERT_NE(made.back(), nullptr);
    keys.push_back(engine.CreateGameObject("Key")->AddComponent<Component_KeyObject>());
    // A key is entered in the board's registries by this explicit call; the orbs above need no
    // such step from the test.
    keys.back()->ListIn(board->Registries());
  }
  // Whole lists are compared, so the order counts as well as the members. The expected sizes catch
  // the case where both sides agree but are wrong together.
  const auto agree = [&](std::size_t orbs, std::size_t keyCount) {
    EXPECT_EQ(LootOrb::ActiveOrbs(board->Registries()), engine.FindObjectsOfType<LootOrb>());
    EXPECT_EQ(LootOrb::ActiveOrbs(board->Registries()).size(), orbs);
    EXPECT_EQ(Component_KeyObject::ActiveKeys(board->Registries()), engine.FindObjectsOfType<Component_KeyObject>());
    EXPECT_EQ(Component_KeyObject::ActiveKeys(board->Registries()).size(), keyCount);
  };
  Frames(1);
  agree(3, 3);
  // Inactive objects must drop out of both lists at once: no frame runs before the check, and
  // three of each become two.
  made[1]->gameObject().SetActive(false);
  keys[0]->gameObject().SetActive(false);
  agree(2, 2);
  // With the second orb and first key still inactive, losing the first orb and third key leaves
  // one active of each. Destruction needs the frame below before the lists are compared.
  made[0]->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  engine.Destroy(&keys[2]->gameObject());
  Frames(1);
  agree(1, 1);
  made[1]->gameObject().SetActive(true);
  keys[0]->gameObject().SetActive(true);
  agree(2, 2);
  EXPECT_EQ(LootOrb::ActiveOrbs(board->Registries()).front(), made[1]) << "made before the third";
  // The first key was switched on again last, yet it stands before the second: a returning object
  // regains its old position and is not appended.
  EXPECT_EQ(Component_KeyObject::ActiveKeys(board->Registries()).front(), keys[0]);
}

TEST_F(LootOrbTest, AtMostTenOrbsCycleAndAOneItemOrbNeverDoes) {
  DefineLevelled("A", 1);
  DefineLevelled("B", 1);
  // Made before the pairs, while all ten places are free, so its not cycling comes from having one
  // item and not from a lack of room.
  LootOrb* single = LootOrb::Create(*board, "A", ItemSource::Untracked, LootOrb::LootOrbSource::Player);
  std::vector<LootOrb*> pairs;
  for (int i = 0; i < 11; ++i) {
    pairs.push_back(
        LootOrb::Create(*board, std::vector<std::string>{"A", "B"}, ItemSource::Untracked, LootOrb::LootOrbSource::Player));
  }
  Frames(1);
  EXPECT_FALSE(single->Cycling());
  EXPECT_EQ(LootOrb::UpdatedOrbCount(), 10);
  EXPECT_FALSE(pairs.back()->Cycling()) << "the eleventh keeps showing its first item";
  // Again 12.5 s, longer than the 12 s a first change can take, so an orb still showing A was not
  // merely waiting for its turn.
  Frames(125, 0.1);
  EXPECT_EQ(TreasureSprite(*single), "sprite:A");
  EXPECT_FALSE(single->OrbSpriteRefreshed());
  EXPECT_EQ(TreasureSprite(*pairs.back()), "sprite:A");
  EXPECT_FALSE(pairs.back()->OrbSpriteRefreshed());
  EXPECT_TRUE(pairs.front()->OrbSpriteRefreshed()) << "within 12 s every cycling orb has changed its item";

  // A cycling orb that goes frees its place for the next orb to start.
  pairs.front()->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  // Nine, not ten: the eleventh orb, passed over at its start, does not move up into the free
  // place.
  EXPECT_EQ(LootOrb::UpdatedOrbCount(), 9);
  LootOrb* next =
      LootOrb::Create(*board, std::vector<std::string>{"A", "B"}, ItemSource::Untracked, LootOrb::LootOrbSource::Player);
  Frames(1);
  EXPECT_TRUE(next->Cycling());
  EXPECT_EQ(LootOrb::UpdatedOrbCount(), 10);
}

TEST_F(LootOrbTest, AnOrbThatStartsEmptyTakesItsTemplatesTapLoot) {
  DefineLevelled("Gem", 1);
  // Two results for the two rolls that the template's range asks for.
  Rolls("Loot_Orb_Default", {"Gem", "Gem"});
  LootBundle empty(*board);
  std::vector<std::string> reported;
  LootOrb* orb = LootOrb::Create(*board, empty, ItemSource::Untracked, LootOrb::LootOrbSource::LevelReward, reported);
  ASSERT_NE(orb, nullptr);
  // Create leaves the orb empty; the contents are rolled when it starts, in the frame that
  // follows.
  EXPECT_EQ(orb->Count(), 0u);
  Frames(1);
  ASSERT_EQ(orb->Count(), 2u) << "the template's count range of rolls";
  EXPECT_EQ(orb->Items()[0].PrefabName, "Gem");
  EXPECT_TRUE(orb->Cycling());
  EXPECT_TRUE(orb->Object()->MakeImmuneToDeathOnCreation);
}

TEST_F(LootOrbTest, TheCreationEventListsNamesElseKeptObjects) {
  DefineLevelled("Egg", 1);
  DefineLevelled("Statue", 1);
  LootOrb::Create(*board, std::vector<std::string>{"Egg", "Egg"}, ItemSource::Untracked, LootOrb::LootOrbSource::Player);
  SaveData_DrawnObject statue;
  // The event is expected to list the prefab name of a kept object, not this id.
  statue.m_guid = 12;
  statue.m_prefabName = "Statue";
  LootOrb::Create(*board, std::vector<SaveData_DrawnObject>{statue}, LootOrb::LootOrbSource::VictoryChest);
  // No frame has run, so both events were sent from within Create. The size is asserted because
  // the entries are indexed next.
  ASSERT_EQ(bubbleTaps->bubbles.size(), 2u);
  EXPECT_EQ(bubbleTaps->bubbles[0], std::make_tuple(std::string("bubble_create"), std::vector<std::string>{"Egg", "Egg"},
                                                    LootOrb::LootOrbSource::Player));
  EXPECT_EQ(bubbleTaps->bubbles[1], std::make_tuple(std::string("bubble_get"), std::vector<std::string>{"Statue"},
                                                    LootOrb::LootOrbSource::VictoryChest));
}

TEST_F(LootOrbTest, FeatureBeaconsGiveTheirOrbSources) {
  using S = LootOrb::LootOrbSource;
  const struct {
    FeatureBeaconType type;
    S source;
  } cases[] = {{FeatureBeaconType::None, S::Unknown},
               {FeatureBeaconType::GrindingEvent, S::GrindingEventBeacon},
               {FeatureBeaconType::Season, S::SeasonBeacon},
               {FeatureBeaconType::CampEvent, S::CampEventBeacon},
               {FeatureBeaconType::DragonHouse, S::DragonHouseBeacon},
               {FeatureBeaconType::DragonMissions, S::DragonMissionsBeacon},
               {FeatureBeaconType::CloudIsle, S::CloudIsle},
               {FeatureBeaconType::Arcadia, S::Arcadia},
               {FeatureBeaconType::TreasureTower, S::TreasureTower}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(LootOrb::GetLootOrbSource(c.type), c.source);
  }
  // Pins the number behind the name, so inserting or reordering enumerators ahead of it fails
  // here.
  EXPECT_EQ(static_cast<int>(LootOrb::GetLootOrbSource(FeatureBeaconType::Arcadia)), 25);
  // None gives Unknown without an error, whereas the unmapped value 8 below gives the same Unknown
  // and logs one; only the log tells them apart.
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(LootOrb::GetLootOrbSource(static_cast<FeatureBeaconType>(8)), S::Unknown);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[LootOrb] No orb source for the beacon type 8"});
  log.Clear();

  EXPECT_EQ(LootOrb::LootOrbSourceLabel(S::CampEventBeacon), "camp_beacon");
  EXPECT_EQ(LootOrb::LootOrbSourceLabel(S::StarQuest), "StarQuest") << "no label: the member name";
}

TEST_F(LootOrbTest, StonePickupsArriveInOneOrbAndTheUncoveredRestIsCredited) {
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, 1000);
  Currencies::Init();
  // The amount a pickup stands for is its Strength, and the category ties it to stone.
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{{"Stone_5", 5.0f}, {"Stone_25", 25.0f}})
    DefineItem(name, {CategoryID::StoneBricks})->Strength = value;
  const int before = Held(CurrencyID::Stone);
  // Packed from the largest pickup down: 137 takes five of 25 (125), then two of 5 (10), which
  // leaves 2 that no defined pickup can cover.
  LootOrb* orb = LootOrb::CreateCurrencyPickupsOrb(*board, CurrencyID::Stone, 137, ItemSource::FromShop(),
                                                   LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  std::vector<std::string> names;
  for (const LootOrb::Item& item : orb->Items()) names.push_back(item.PrefabName);
  EXPECT_EQ(names, (std::vector<std::string>{"Stone_25", "Stone_25", "Stone_25", "Stone_25", "Stone_25", "Stone_5",
                                             "Stone_5"}));
  EXPECT_EQ(orb->OrbSource(), LootOrb::LootOrbSource::Shop) << "a shop source makes the player's orb a shop orb";
  EXPECT_EQ(Held(CurrencyID::Stone) - before, 2) << "the 2 no pickup stands for reach the wallet";
  // No orb can be made for this currency, and the result is null, so callers have to check it.
  EXPECT_EQ(LootOrb::CreateCurrencyPickupsOrb(*board, CurrencyID::Premium, 10, ItemSource::Untracked,
                                              LootOrb::LootOrbSource::Player),
            nullptr);
}

TEST_F(LootOrbTest, CurrencyForTheCampArrivesAsOneOrbInTheCampAndAsABringHomeRewardElsewhere) {
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, 1000);
  Currencies::Init();
  // With a pickup worth 1 there is never a rest: 137 = 100 + 25 + 5 + 5 + 1 + 1, so nothing is
  // credited beside the orb.
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{{"Stone_1", 1.0f}, {"Stone_5", 5.0f},
                                                                              {"Stone_25", 25.0f}, {"Stone_100", 100.0f}})
    DefineItem(name, {CategoryID::StoneBricks})->Strength = value;
  ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages":["en"],"terms":{"Script/Support_OrbPackLabel":{"en":"Pack"}}})",
                                      "test"));
  auto placement = std::make_shared<RecordingPlacementServices>();
  // The test keeps its own share of the recorder, so it can switch the answer and read the entries
  // between rows.
  ChangeContext(*board, [&placement](BoardContext& context) { context.placement = placement; });
  // In the camp the orb stays on the board. In a level it goes and one bring-home entry remains,
  // naming Stone_100, the pickup packed first. If that is refused, the full 137 reaches the
  // wallet, so the currency is not lost.
  const struct {
    const char* name;
    Area area;
    bool bringHomeTakes;
    std::size_t orbsLeft;
    std::vector<std::string> bringHome;
    int credited;
  } cases[] = {
      {"in the camp", Area::Home, true, 1, {}, 0},
      {"in a level", Area::Level, true, 0, {"Level_Home Stone_100"}, 0},
      {"bring-home refused", Area::Level, false, 0, {}, 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Log, bring-home entries and the amount held are all taken afresh, so each row measures its
    // own call alone.
    log.Clear();
    SetArea(c.area);
    placement->bringHomeTakes = c.bringHomeTakes;
    placement->bringHome.clear();
    const int before = Held(CurrencyID::Stone);
    LootOrb::CreateCurrencyInCamp(*board, CurrencyID::Stone, 137, ItemSource::Untracked, LootOrb::LootOrbSource::Player);
    // Looked up directly after the call, with no frame between: the orb must already be gone in
    // the two level rows.
    const auto orbs = Orbs();
    ASSERT_EQ(orbs.size(), c.orbsLeft);
    if (c.orbsLeft == 1) {
      std::vector<std::string> names;
      for (const LootOrb::Item& item : orbs[0]->Items()) names.push_back(item.PrefabName);
      EXPECT_EQ(names, (std::vector<std::string>{"Stone_100", "Stone_25", "Stone_5", "Stone_5", "Stone_1", "Stone_1"}));
      orbs[0]->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    }
    EXPECT_EQ(placement->bringHome, c.bringHome);
    EXPECT_EQ(Held(CurrencyID::Stone) - before, c.credited);
    // Falling back to the wallet is reported as exactly one error; the other two rows must log
    // none.
    EXPECT_EQ(log.Errors().size(), c.bringHomeTakes ? 0u : 1u);
    log.Clear();
    Frames(1);
  }
}

}  // namespace
}  // namespace ashvale::board_test
