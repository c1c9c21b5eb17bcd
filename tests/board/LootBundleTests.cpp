// Loot bundles and the loot orbs that carry them: the bundle record, the contents an orb keeps through
// a save of its level, the drop order of an opening, and the content queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "MapTestSupport.h"
#include "TapTestSupport.h"
#include "board/AVUtils.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_LootBundle.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "save/QVSyncObject.h"
#include "save/QVSyncUtils.h"

namespace ashvale::board_test {
namespace {

// A record with just the fields the tests compare; the rest keep their defaults. It returns a new
// record for each call, which matters where tests check that two bundles do not share one.
std::shared_ptr<SaveData_DrawnObject> Kept(std::uint64_t guid, const std::string& prefab, float hp = 0.0f) {
  auto record = std::make_shared<SaveData_DrawnObject>();
  record->m_guid = guid;
  record->m_prefabName = prefab;
  record->m_hp = hp;
  return record;
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(LootBundleRecordTest, RoundTripsInItsKeyOrder) {
  SaveData_LootBundle record;
  record.m_lootPrefabNames = std::vector<std::string>{"Egg", "Nest"};
  record.m_instanceLoot = SaveData_LootBundle::InstanceList{Kept(7, "Statue", 3.5f)};
  const std::string json = record.Export().WriteToJson();
  // Names under 0 and kept objects under 1, each a list keyed by position; the kept object is a full
  // object record (its GUID as decimal text under 0).
  EXPECT_TRUE(json.starts_with(R"({"0":{"0":"Egg","1":"Nest"},"1":{"0":{"0":"7","1":"Statue",)")) << json;

  // Read back from the text and exported again, so that a field written but not read, or read into
  // the wrong list, shows up as a different text.
  const SaveData_LootBundle loaded{QVSyncObject(std::string_view(json))};
  ASSERT_TRUE(loaded.m_lootPrefabNames && loaded.m_instanceLoot);
  EXPECT_EQ(*loaded.m_lootPrefabNames, (std::vector<std::string>{"Egg", "Nest"}));
  ASSERT_EQ(loaded.m_instanceLoot->size(), 1u);
  EXPECT_EQ((*loaded.m_instanceLoot)[0]->m_guid, 7u);
  EXPECT_FLOAT_EQ((*loaded.m_instanceLoot)[0]->m_hp, 3.5f);
  EXPECT_EQ(loaded.Export().WriteToJson(), json);

  // Nested in the object record under its custom-loot key, and back.
  SaveData_DrawnObject carrier;
  carrier.m_guid = 3;
  carrier.m_prefabName = "Loot_Orb_1_Root";
  // The flag and the data are set together: the flag tells that a bundle exists, the data holds
  // it. The check after the reload asks for both.
  carrier.m_exists_customLootBundle = true;
  carrier.m_customLootData = record;
  const QVSyncObject exported = carrier.Export();
  EXPECT_EQ(exported.GetSyncObject(SyncData_DrawnObject::CustomLootData).WriteToJson(), json);
  // The text is a temporary that dies at the end of this statement, so the record must own what it
  // read by then.
  const SaveData_DrawnObject reread{QVSyncObject(std::string_view(exported.WriteToJson()))};
  ASSERT_TRUE(reread.m_exists_customLootBundle && reread.m_customLootData);
  EXPECT_EQ(reread.m_customLootData->Export().WriteToJson(), json);
}

TEST(LootBundleRecordTest, AMissingListReadsEmptyAndAnEmptyBundleIsNotSaved) {
  // Key 0 is absent from the text. It must read as a present but empty list, so that code walking
  // the names needs no separate case for a missing one.
  const SaveData_LootBundle onlyKept{QVSyncObject(std::string_view(R"({"1":{"0":{"0":"9","1":"Statue"}}})"))};
  ASSERT_TRUE(onlyKept.m_lootPrefabNames);
  EXPECT_TRUE(onlyKept.m_lootPrefabNames->empty());
  // Built without a board: reading the contents needs none.
  const LootBundle bundle(onlyKept);
  EXPECT_FALSE(bundle.HasPrefabLoot());
  ASSERT_TRUE(bundle.HasInstanceLoot());
  EXPECT_EQ(bundle.InstanceLoot[0]->m_guid, 9u);

  const SaveData_LootBundle nothing{QVSyncObject(std::string_view("{}"))};
  // Both keys are written even for empty lists, so the shape of the record does not depend on its
  // contents.
  EXPECT_EQ(nothing.Export().WriteToJson(), R"({"0":{},"1":{}})");
}

// ---------------------------------------------------------------------------------------------
// Contents

class LootBundleTest : public TapFixture {
 protected:
  // An orb definition that opens with one tap and goes; its table is never rolled while it carries loot.
  std::shared_ptr<MatchObjectDefinition> DefineOrb() {
    auto orb = DefineChest(std::string(LootOrb::k_orbTemplateName), 1, RangeI(1, 1), "Loot_Orb", false,
                           {CategoryID::LootOrbs});
    // With this set the orb dies from its tap. The tests on a full board rely on the tap being
    // given back to keep it alive while loot remains.
    orb->TapBehavior->DieOnTap = true;
    return orb;
  }

  // An orb resting on cell (x, y) holding the names and then the kept records.
  LootOrb* OrbAt(int x, int y, const std::vector<std::string>& names,
                 const std::vector<SaveData_DrawnObject>& kept = {}) {
    LootOrb* orb = LootOrb::Create(*board, names, ItemSource::FromShop(), LootOrb::LootOrbSource::Player);
    // EXPECT with a plain return, because gtest's ASSERT can be used only in functions that return
    // void. The callers check the null themselves.
    EXPECT_NE(orb, nullptr);
    if (!orb) return nullptr;
    // Records go in after the names given to Create, which matches the order in which an opening
    // hands them out.
    for (const SaveData_DrawnObject& record : kept) orb->AddTreasure(record);
    DrawnObject* object = orb->Object();
    // Position, cell and initialisation come in this order, so the orb is already at rest on its
    // cell when it is initialised.
    object->SetRootPosition(At(x, y).Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return orb;
  }

  // Reads the orb's own view of its contents, names first and then kept objects, as the open tests
  // compare it with the drop order.
  static std::vector<std::string> Names(const LootOrb& orb) {
    std::vector<std::string> names;
    for (const LootOrb::Item& item : orb.Items()) names.push_back(item.PrefabName);
    return names;
  }
};

// Indices run through the names and then on into the kept objects: with two names, index 2 is the
// first kept one. An index past the end or below zero falls back to 0 and gives "A"; an empty
// bundle has no such fallback and gives nothing.
TEST_F(LootBundleTest, GetPrefabAtIndexReadsNamesThenKeptObjectsAndIndexZeroOutOfRange) {
  LootBundle bundle(*board);
  EXPECT_EQ(bundle.GetPrefabAtIndex(0), std::nullopt) << "an empty bundle gives none";
  bundle.AddLoot("A", ItemSource::Untracked);
  bundle.AddLoot("B", ItemSource::Untracked);
  bundle.AddLoot(Kept(4, "C"));
  const struct {
    int index;
    const char* expected;
  } cases[] = {{0, "A"}, {1, "B"}, {2, "C"}, {3, "A"}, {5, "A"}, {-1, "A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(bundle.GetPrefabAtIndex(c.index), std::optional<std::string>(c.expected));
  }
  EXPECT_EQ(bundle.PeekAllPrefabIds(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(LootBundleTest, CategoryChecksTakeNamesBeforeKeptObjectsAndPassOverUnknownOnes) {
  auto nest5 = DefineItem("Nest_5", {CategoryID::Nests});
  // Level 5 and level 6 stand on the two sides of the tier-2 line: 6 counts as a tier-2 nest, 5
  // does not.
  nest5->ItemLevel = 5;
  auto nest6 = DefineItem("Nest_6", {CategoryID::Nests});
  nest6->ItemLevel = 6;
  auto coin = DefineItem("Coin", {CategoryID::Coins});
  coin->Strength = 12.7f;
  coin->ItemLevel = 1;

  LootBundle bundle(*board);
  // An unknown name comes first and an unknown record stands ahead of Nest_6, so a search that
  // stopped at a missing definition would find nothing behind it.
  bundle.AddLoot("Unknown_Name", ItemSource::Untracked);  // no definition: kept as a name, passed over
  bundle.AddLoot("Nest_5", ItemSource::Untracked);
  bundle.AddLoot("Coin", ItemSource::Untracked);
  bundle.AddLoot(Kept(1, "Gone_Template"));
  bundle.AddLoot(Kept(2, "Nest_6"));

  const struct {
    const char* what;
    std::shared_ptr<const MatchObjectDefinition> found;
    std::shared_ptr<const MatchObjectDefinition> expected;
  } cases[] = {
      {"nests: the first name", bundle.CheckContentsFor_Category_AndGetDef(CategoryID::Nests), nest5},
      {"coins", bundle.CheckContentsFor_Category_AndGetDef(CategoryID::Coins), coin},
      {"tier-2 nest among the kept objects", bundle.CheckContentsFor_Tier2Nest_AndGetDef(), nest6},
      {"no dragon", bundle.CheckContentsFor_Category_AndGetDef(CategoryID::Dragons), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.found, c.expected);
  }
  EXPECT_TRUE(bundle.CheckContentsFor_Category(CategoryID::Coins));
  EXPECT_FALSE(bundle.CheckContentsFor_Category(CategoryID::Dragons));
  EXPECT_TRUE(bundle.CheckContentsFor_Tier2Nest());
  // The two unknown contents add nothing; the sum is made of Nest_5, Coin and Nest_6.
  EXPECT_EQ(bundle.GetItemLevelSumOfLoot(), 5 + 1 + 6);
  // A coin sells for its strength cut to a whole number.
  EXPECT_EQ(bundle.GetSellValueOfLoot(), 12 + nest5->GetSellValue() + nest6->GetSellValue());
  // Nothing was logged for the contents without a definition.
  EXPECT_TRUE(log.Errors().empty());

  // The same level-5 nest alone, in a bundle without a board, shows that the answer above came
  // from the kept Nest_6.
  LootBundle nestsOnlyBelowTier2;
  nestsOnlyBelowTier2.AddLoot("Nest_5", ItemSource::Untracked);
  EXPECT_FALSE(nestsOnlyBelowTier2.CheckContentsFor_Tier2Nest());
}

TEST_F(LootBundleTest, AddingNamesListsAndBundles) {
  DefineItem("Egg");
  auto relic = DefineItem("Relic");
  relic->DisallowAsPrefabLoot = true;

  LootBundle bundle(*board);
  // A name that may not travel as a name is kept as a new object's record.
  EXPECT_EQ(bundle.AddLoot("Relic", ItemSource::FromShop()), "Relic");
  EXPECT_FALSE(bundle.HasPrefabLoot());
  ASSERT_EQ(bundle.InstanceLoot.size(), 1u);
  EXPECT_EQ(bundle.InstanceLoot[0]->m_prefabName, std::optional<std::string>("Relic"));
  // A record keeps the source it was added with, so the item's origin is known even when the drop
  // comes much later.
  EXPECT_EQ(bundle.InstanceLoot[0]->m_itemSource, ItemSource::FromShop());

  LootListDefinition list;
  // An entry with an empty name adds nothing, whatever its count: three eggs go in and the two
  // nameless ones do not. With the relic already inside, the bundle holds 4.
  list.Items = {{"Egg", 3}, {"", 2}};
  EXPECT_EQ(bundle.AddLoot(list, ItemSource::Untracked), (std::vector<std::string>{"Egg", "Egg", "Egg"}));
  EXPECT_EQ(bundle.Count(), 4);

  // Another bundle's kept objects are copied, its names added; it is left as it was.
  LootBundle other(*board);
  // Records are copied because a bundle may change or hand out its own. Were the pointer shared, a
  // change through one bundle would show in the other.
  other.AddLoot(bundle, ItemSource::Untracked);
  EXPECT_EQ(other.PrefabLoot, (std::vector<std::string>{"Egg", "Egg", "Egg"}));
  ASSERT_EQ(other.InstanceLoot.size(), 1u);
  EXPECT_NE(other.InstanceLoot[0], bundle.InstanceLoot[0]) << "no two bundles hold the same record";
  EXPECT_EQ(other.InstanceLoot[0]->m_prefabName, bundle.InstanceLoot[0]->m_prefabName);
  // The copy keeps the GUID, so it still stands for the same object. Dropping both copies would
  // bring that object back twice.
  EXPECT_EQ(other.InstanceLoot[0]->m_guid, bundle.InstanceLoot[0]->m_guid);
  EXPECT_EQ(bundle.Count(), 4);

  // The save form copies both lists; the bundle rebuilt from it has the same contents.
  const LootBundle reloaded(bundle.GetSaveDataObject(), *board);
  EXPECT_EQ(reloaded.PeekAllPrefabIds(), (std::vector<std::string>{"Egg", "Egg", "Egg", "Relic"}));
  EXPECT_NE(reloaded.InstanceLoot[0], bundle.InstanceLoot[0]) << "a bundle loaded from a record has its own records";

  // An orb kept inside a bundle brings its own kept objects, copied as well.
  auto innerOrb = Kept(20, std::string(LootOrb::k_orbTemplateName));
  // Builds an orb within a bundle: record 20 is the orb and record 21 the statue it carries.
  innerOrb->m_customLootData = SaveData_LootBundle{};
  innerOrb->m_customLootData->m_instanceLoot = SaveData_LootBundle::InstanceList{Kept(21, "Statue")};
  LootBundle outer(*board);
  outer.AddLoot(innerOrb);
  ASSERT_EQ(outer.InstanceLoot.size(), 1u);
  EXPECT_NE(outer.InstanceLoot[0], innerOrb);
  const auto& copiedInner = outer.InstanceLoot[0]->m_customLootData->m_instanceLoot;
  ASSERT_TRUE(copiedInner.has_value());
  ASSERT_EQ(copiedInner->size(), 1u);
  // The copy must go down through the nested bundle. Copying record 20 alone would leave both orbs
  // pointing at the same statue record.
  EXPECT_NE((*copiedInner)[0], (*innerOrb->m_customLootData->m_instanceLoot)[0]);
  EXPECT_EQ((*copiedInner)[0]->m_guid, 21u);
  bundle.Clear();
  EXPECT_FALSE(bundle.HasLoot());
  // The reloaded bundle holds its own names and records, so clearing the one it was saved from
  // takes nothing from it.
  EXPECT_EQ(reloaded.Count(), 4);
}

TEST_F(LootBundleTest, ASavedNameThatMayNoLongerTravelAsANameIsKeptAheadOfTheSavedObjects) {
  auto relic = DefineItem("Relic");
  relic->DisallowAsPrefabLoot = true;
  DefineItem("Egg");
  SaveData_LootBundle saved;
  // Relic is written as a plain name, as a save can hold it when the item was allowed to travel
  // that way at the time of saving.
  saved.m_lootPrefabNames = std::vector<std::string>{"Egg", "Relic"};
  saved.m_instanceLoot = SaveData_LootBundle::InstanceList{Kept(9, "Statue")};
  const LootBundle bundle(saved, *board);
  EXPECT_EQ(bundle.PrefabLoot, (std::vector<std::string>{"Egg"}));
  // Nothing of the save is lost: the relic, now a kept object, comes before the saved one.
  EXPECT_EQ(bundle.PeekAllPrefabIds(), (std::vector<std::string>{"Egg", "Relic", "Statue"}));
  // A saved name carries no source of its own, so the record made from it starts as Untracked.
  EXPECT_EQ(bundle.InstanceLoot[0]->m_itemSource, ItemSource::Untracked);
}

TEST_F(LootBundleTest, DropPrefabLootTakesNamesOnlyWithoutARoomCheck) {
  // The single cell leaves no room for the checked drop, while the unchecked one must still make
  // its object.
  BuildFullBoard(1, 1);
  DefineItem("Egg");
  LootBundle bundle(*board);
  // The kept object is there from the start, so the null below means that this call passes over
  // records and not that the bundle was empty.
  bundle.AddLoot(Kept(3, "Egg"));
  EXPECT_EQ(bundle.DropPrefabLoot(ItemSource::Untracked), nullptr) << "kept objects never leave this way";
  bundle.AddLoot("Egg", ItemSource::Untracked);
  DrawnObject* egg = bundle.DropPrefabLoot(ItemSource::FromShop());
  ASSERT_NE(egg, nullptr) << "made although the board is full";
  EXPECT_EQ(egg->Source(), ItemSource::FromShop());
  EXPECT_EQ(bundle.Count(), 1);
  // The refusal comes before anything is taken out, which is why the count after it is still 1.
  // Taking the item first would lose it whenever the board is full.
  EXPECT_EQ(bundle.TryDrop_CheckFreeCells(ItemSource::Untracked).result, DropLootResult::BoardTooFull);
  EXPECT_EQ(bundle.Count(), 1) << "refused for want of room, the kept object stays";
  bundle.Clear();
  // An empty bundle has a result of its own, so a caller can tell nothing left to drop from no
  // room to drop it.
  EXPECT_EQ(bundle.TryDrop_CheckFreeCells(ItemSource::Untracked).result, DropLootResult::UnknownError);
}

// A content that can never become an object (an empty name, a template without definition) is
// reported and taken out, so that what follows it still drops; room is still waited for.
TEST_F(LootBundleTest, LootThatCanNeverDropIsPassedOverAndReported) {
  BuildFullBoard(4, 1);
  DefineItem("Egg");
  DefineItem("Statue");
  LootBundle bundle(*board);
  // The first call passes over the empty name and Retired_Template and drops Egg; the second
  // passes over Retired_Statue and drops Statue. Two calls thus empty a bundle of five contents,
  // three of which are reported.
  bundle.AddLoot("", ItemSource::Untracked);
  bundle.AddLoot("Retired_Template", ItemSource::Untracked);
  bundle.AddLoot("Egg", ItemSource::Untracked);
  bundle.AddLoot(Kept(7, "Retired_Statue"));
  bundle.AddLoot(Kept(8, "Statue", 2.0f));

  const LootTableDrop::Outcome egg = bundle.TryDrop_CheckFreeCells(ItemSource::Untracked);
  EXPECT_EQ(egg.result, DropLootResult::Success);
  ASSERT_NE(egg.dropped, nullptr);
  EXPECT_EQ(egg.dropped->PrefabName(), "Egg");
  const LootTableDrop::Outcome statue = bundle.TryDrop_CheckFreeCells(ItemSource::Untracked);
  EXPECT_EQ(statue.result, DropLootResult::Success);
  ASSERT_NE(statue.dropped, nullptr);
  EXPECT_EQ(statue.dropped->PrefabName(), "Statue");
  EXPECT_FALSE(bundle.HasLoot());
  // Copied before the log is cleared, because the count below still needs the lines.
  const std::vector<std::string> errors = log.Errors();
  log.Clear();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "Skipped loot that cannot be dropped"), 3) << "each one reported";

  // Nothing but loot that can never drop: it all leaves, and the result says why.
  bundle.AddLoot("Retired_Template", ItemSource::Untracked);
  // With nothing left to drop behind the bad name the call cannot succeed, yet it must still empty
  // the bundle. Otherwise a carrier waiting to become empty would be stuck with it.
  const LootTableDrop::Outcome none = bundle.TryDrop_CheckFreeCells(ItemSource::Untracked);
  EXPECT_EQ(none.result, DropLootResult::LootDefinitionNotFound);
  EXPECT_EQ(none.dropped, nullptr);
  EXPECT_FALSE(bundle.HasLoot());
  log.Clear();
}

TEST_F(LootBundleTest, ALoadedCarrierTakesItsRewardMarksFromItsLabel) {
  DefineItem("Egg");
  DefineOrb();
  const struct {
    const char* label;
    bool levelReward;
    bool seasonReward;
  } cases[] = {{"Script/Event_OrbRewardsLabel", true, false},
               {"Script/Season_RewardsLabel", false, true},
               {"Script/Something_Else", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LootOrb* orb = LootOrb::Create(*board, "Egg", ItemSource::Untracked, LootOrb::LootOrbSource::LevelReward);
    ASSERT_NE(orb, nullptr);
    orb->Object()->MainInitialization();
    // The label is set before the record is taken, since the marks are worked out from the saved
    // label when the object is loaded.
    orb->Object()->SetLabel(c.label);
    SaveData_DrawnObject record = orb->Object()->GetSaveDataObject();
    // The first orb must be gone before its record is loaded, or two live objects would stand for
    // the same saved one.
    orb->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    DrawnObject* loaded = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->HasCustomLoot());
    // The marks follow the label alone. The orb source is LevelReward in all three rows, and still
    // the second and third come back without the level mark.
    EXPECT_EQ(loaded->CustomLootBundle().IsLevelReward, c.levelReward);
    EXPECT_EQ(loaded->CustomLootBundle().IsSeasonReward, c.seasonReward);
    EXPECT_EQ(loaded->LootOrbSource, LootOrb::LootOrbSource::LevelReward);
    EXPECT_NE(loaded->gameObject().GetComponent<LootOrb>(), nullptr);
    // Removes the loaded orb before the next label, so the rounds do not leave objects behind for
    // each other.
    loaded->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
}

// The board's item counts: the objects on the cells once each, plus what off-grid orbs carry, by
// the names asked for; and the gem-locked chests.
TEST_F(LootBundleTest, ItemCountsTakeTheCellsAndTheOffGridOrbs) {
  BuildFullBoard(4, 2);
  auto egg = DefineItem("Egg");
  DefineItem("Nest");
  auto big = DefineItem("Big");
  big->WidthInTiles = 2;
  auto vault = DefineItem("Vault", {CategoryID::NestVaults});
  // Without a cell to rest on, the orb's contents can be counted only through the off-grid path,
  // which is what this test is after.
  DefineOrb()->RequiresCellPlacement = false;
  PutAt(egg, 0, 0);
  DrawnObject* large = Create(big, MetaCell(*board, 1, 0, 2, 1).Center());
  // Big covers cells (1,0) and (2,0). A count taken cell by cell would find it twice; the expected
  // count is 1.
  large->OccupyMetaCell(MetaCell(*board, 1, 0, 2, 1));
  large->MainInitialization();
  EXPECT_TRUE(AVUtils::IsGemLockedChest(*PutAt(vault, 3, 0)));
  EXPECT_FALSE(AVUtils::IsGemLockedChest(*large));
  LootOrb* orb = LootOrb::Create(*board, std::vector<std::string>{"Egg", "Nest"}, ItemSource::FromShop(),
                                 LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  orb->Object()->MainInitialization();

  // Egg comes to 2, one on cell (0,0) and one in the orb; Nest exists in the orb alone. The orb
  // itself is not listed. No filter is given here, so all names are counted.
  EXPECT_EQ(AVUtils::GetAllItemCountMap(*board, std::nullopt),
            (AVUtils::ItemCounts{{"Big", 1}, {"Egg", 2}, {"Nest", 1}, {"Vault", 1}}));
  const std::vector<std::string> eggs{"Egg"};
  EXPECT_EQ(AVUtils::GetAllItemCountMap(*board, eggs), (AVUtils::ItemCounts{{"Egg", 2}}));
  EXPECT_EQ(AVUtils::FilterItems({{"Egg", 2}, {"Nest", 1}}, eggs), (AVUtils::ItemCounts{{"Egg", 2}}));
}

TEST_F(LootBundleTest, AnOpenedOrbDropsNamesThenKeptObjectsAndWaitsWhenTheBoardIsFull) {
  // 4 x 1: the orb and room for one item at a time (a 1 x 1 item needs 3 free cells).
  BuildFullBoard(4, 1);
  DefineItem("A");
  DefineItem("B");
  auto statue = DefineItem("Statue");
  DefineOrb();
  // A real statue is made and saved, so the record holds what the game itself writes and not a
  // hand-made subset.
  DrawnObject* original = PutAt(statue, 3, 0);
  original->HP = 4.5f;
  const std::uint64_t statueGuid = original->GUID();
  const SaveData_DrawnObject statueRecord = original->GetSaveDataObject();
  // Destroyed, with a frame to follow, so that its cell is free again and its GUID is not in use
  // when the record becomes an object.
  original->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  LootOrb* orb = OrbAt(0, 0, {"A", "B"}, {statueRecord});
  ASSERT_NE(orb, nullptr);
  DrawnObject* orbObject = orb->Object();
  EXPECT_EQ(Names(*orb), (std::vector<std::string>{"A", "B", "Statue"}));

  const std::vector<std::string> order = {"A", "B", "Statue"};
  // The orb takes one cell and leaves three, just enough for a drop. That drop leaves two, so the
  // next item is refused until the test sells the one on the board. Each tap thus yields one item,
  // and the orb's count goes 2, 1, 0.
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    orbObject->Tapped();
    Frames(1);
    ASSERT_EQ(Live(order[i]).size(), 1u);
    EXPECT_EQ(orb->Count(), order.size() - i - 1);
    // After the last item nothing is left to wait for, so no tap is given back and the orb is
    // allowed to die.
    if (i + 1 < order.size()) {
      // The next item found no room: it stays in the orb and the tap is given back.
      EXPECT_EQ(orbObject->TapsLeft(), 1);
      EXPECT_FALSE(orbObject->IsDying());
      // The removed item frees its cell, bringing the board back to three free cells for the next
      // tap.
      Live(order[i])[0]->DestroyDrawnObject(DeathReasonID::Sold);
      Frames(1);
    }
  }
  // The kept object comes back as it was saved.
  DrawnObject* rebuilt = Live("Statue")[0];
  // Made from the template, the statue would get a GUID and HP of its own. The saved ones show
  // that the record was used.
  EXPECT_EQ(rebuilt->GUID(), statueGuid);
  EXPECT_FLOAT_EQ(rebuilt->HP, 4.5f);
  EXPECT_TRUE(rebuilt->DroppedFromInstanceLoot);
  // Depending on how far its end has got after one frame, the orb is either marked as dying or
  // already inactive; both count as gone.
  EXPECT_TRUE(orbObject->IsDying() || !orbObject->isActiveAndEnabled());
  // No roll was asked of the orb's table, since what it carried took the table's place.
  EXPECT_TRUE(game->lootDrops["Loot_Orb"].empty());
}

TEST_F(LootBundleTest, TheOrbsOwnTapOperationDropsWhatItCarriesAndRemovesTheOrbOnceEmpty) {
  // 4 x 1: the orb and room for one item at a time. The orb names no table and does not die on tap:
  // its custom operation alone empties and removes it.
  BuildFullBoard(4, 1);
  DefineItem("A");
  DefineItem("B");
  auto orbDefinition = DefineChest(std::string(LootOrb::k_orbTemplateName), 1, RangeI(1, 1), "", false,
                                   {CategoryID::LootOrbs});
  // Cleared along with the empty table name, so no other way of creating loot is left and a drop
  // can come only from the custom operation.
  orbDefinition->TapBehavior->_createOnTapRef.clear();
  orbDefinition->TapBehavior->Event_CustomTapFunction =
      OnTapBehaviorDefinition::FindCustomTapCall(OnTapBehaviorDefinition::k_dropLootCustomLootOnlyName);
  // The operation is found by its name, so a renamed or unregistered one ends the test here
  // instead of showing up later as an orb that does nothing.
  ASSERT_NE(orbDefinition->TapBehavior->Event_CustomTapFunction, nullptr);
  LootOrb* orb = OrbAt(0, 0, {"A", "B"});
  ASSERT_NE(orb, nullptr);
  DrawnObject* orbObject = orb->Object();

  orbObject->Tapped();
  Frames(1);
  ASSERT_EQ(Live("A").size(), 1u);
  // B found no room: it stays carried, the tap is given back and the orb stays.
  EXPECT_EQ(Names(*orb), (std::vector<std::string>{"B"}));
  EXPECT_EQ(orbObject->TapsLeft(), 1);
  EXPECT_FALSE(orbObject->IsDying());

  Live("A")[0]->DestroyDrawnObject(DeathReasonID::Sold);
  Frames(1);
  orbObject->Tapped();
  Frames(1);
  EXPECT_EQ(Live("B").size(), 1u);
  // The second tap takes out the last item, and the operation itself must then end the orb, as the
  // definition does not do so.
  EXPECT_TRUE(orbObject->IsDying() || !orbObject->isActiveAndEnabled());
}

TEST_F(LootBundleTest, AnObjectShovedIntoAnOrbComesBackWithItsState) {
  BuildFullBoard(5, 1);
  auto chest = DefineChest("Chest", 5, RangeI(1, 1));
  DefineOrb();
  DrawnObject* object = PutAt(chest, 2, 0);
  // Two taps left of five, so that a rebuilt chest and a new one of the same template differ.
  object->SetTapsLeft(2);
  object->HP = 7.0f;
  const std::uint64_t guid = object->GUID();
  // Making the orb copies the object's state and leaves the object on the board. Removing it is up
  // to the caller, as the next lines do; skipping that would leave the chest in two places.
  LootOrb* orb = LootOrb::CreateFromInstance(*object, OrbSound::Silent, LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  DrawnObject* orbObject = orb->Object();
  orbObject->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));
  orbObject->SetRootPosition(At(0, 0).Center());
  orbObject->MainInitialization();
  ASSERT_EQ(orb->Items().size(), 1u);
  // The entry has a record and not just a name. A name would give back a chest with its taps and
  // HP reset.
  ASSERT_NE(orb->Items()[0].Record, nullptr);

  orbObject->Tapped();
  Frames(1);
  const auto chests = Live("Chest");
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->GUID(), guid);
  EXPECT_EQ(chests[0]->TapsLeft(), 2) << "not a fresh chest of the template";
  EXPECT_FLOAT_EQ(chests[0]->HP, 7.0f);
}

TEST_F(LootBundleTest, AnObjectMadeWithLootCarriesItAndGlidesToAFreeCell) {
  BuildFullBoard(3, 3);
  DefineItem("Gift");
  // Creates the object, gives it the egg as carried loot and sends it off from the middle cell.
  // The source given applies to the gift itself, as the check on Source shows.
  DrawnObject* gift =
      DrawnObject::CreateAndSwoopAndSetCustomLootBundle(*board, "Gift", At(1, 1).Center(), "Egg", ItemSource::FromShop());
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->HasCustomLoot());
  EXPECT_EQ(gift->CustomLootBundle().PrefabLoot, (std::vector<std::string>{"Egg"}));
  EXPECT_EQ(gift->Source(), ItemSource::FromShop());
  EXPECT_TRUE(gift->TargetMetaCell().has_value()) << "it swoops to a free meta cell";
  // A template that cannot be made gives null, so callers must check the result before they use
  // it.
  EXPECT_EQ(DrawnObject::CreateAndSwoopAndSetCustomLootBundle(*board, "No_Such_Template", {}, "Egg", ItemSource::Untracked),
            nullptr);
}

TEST_F(LootBundleTest, TryGetLootMakesTheNamedTableOnce) {
  // An empty name means no table and gives null, without making an entry for it.
  EXPECT_EQ(ObjectPlacement::TryGetLoot(""), nullptr);
  const std::shared_ptr<LootTable> table = ObjectPlacement::TryGetLoot("Egg");
  ASSERT_NE(table, nullptr);
  // The second request returns the same table object, so the registry holds one table for a name
  // however often it is asked for.
  EXPECT_EQ(ObjectPlacement::TryGetLoot("Egg"), table);
  LootBundle bundle(*board);
  // The name of an item serves as a table that yields that item: two rolls give two eggs, both
  // added to the bundle.
  EXPECT_EQ(bundle.AddLoot(*table, 2, ItemSource::Untracked), (std::vector<std::string>{"Egg", "Egg"}));
  // The registry outlives the test. Left filled, it would hand this table to a later test that
  // asks for "Egg".
  LootTable::ClearRegistry();
}

// ---------------------------------------------------------------------------------------------
// An orb saved with its level

class LootOrbLevelSaveTest : public MapFixture {
 protected:
  // Notes the names of discovered objects in the order they appear, which lets the test read the
  // drop order without watching the board.
  class Services : public ObjectGameServices {
   public:
    std::vector<std::string> discovered;
    void TryItemDiscovered(DrawnObject& object) override { discovered.push_back(object.PrefabName()); }
  };

  void SetUp() override {
    MapFixture::SetUp();
    game = std::make_shared<Services>();
    services = game;
    InstallServices(game);
    // Leftovers of earlier tests are cleared before the counters are noted, so the values put back
    // at the end belong to a clean start.
    DrawnObject::SceneChangeCleanup(board->Registries());
    // The GUID counters are static and loading a level moves them. They are kept here and put back
    // in TearDown, so the tests after this one do not depend on it.
    savedCounter = DrawnObject::s_guidCounter;
    savedHighest = DrawnObject::s_highestGuidFound;
    // A fixed seed makes random choices repeat from run to run, so a failure can be reproduced.
    Globals::SeedRandom(4242);
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    // The builder is installed before the definitions load, because the tap behaviour read with
    // them, including the orb's custom operation, has to be built at that point.
    OnTapBehaviorDefinition::InstallSheetBuilder();
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    // Each definition in the sheet gets a bare template with a DrawnObject, so the level can
    // create its objects without their real prefabs.
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    engine.RegisterTemplate(std::string(LootOrb::k_openParticlesTemplateName), [](platform::GameObject&) {});
    level = std::make_shared<TestLevel>(kLevel);
  }

  void TearDown() override {
    // Runs while the board still exists, since it works on the board's registries; the base
    // TearDown comes last for that reason.
    DrawnObject::SceneChangeCleanup(board->Registries());
    DrawnObject::s_guidCounter = savedCounter;
    DrawnObject::s_highestGuidFound = savedHighest;
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    MapFixture::TearDown();
  }

  // Takes the errors logged so far and tolerates a single kind, objects of the level that cannot
  // be made. Called after each stage, it ties any other error to the stage that caused it.
  void ExpectOnlyUncreatedObjectErrors() {
    for (const std::string& error : TakeErrors())
      EXPECT_TRUE(error.starts_with("No object can be made for '")) << error;
  }

  // Saved 1 x 1 cell objects of the sheet without taps, creatures or fog, in sheet order.
  std::vector<std::shared_ptr<MatchObjectDefinition>> PlainKinds() const {
    // Items that may not travel as names are left out too: put into an orb they would become
    // records, and the expected split of two names and one record would no longer hold.
    std::vector<std::shared_ptr<MatchObjectDefinition>> found;
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      if (definition->Saves && definition->RequiresCellPlacement && definition->WidthInTiles == 1 &&
          definition->HeightInTiles == 1 && !definition->IsAMonsterDef() && !definition->IsFog &&
          !definition->DisallowAsPrefabLoot && !definition->PrefabName.starts_with("Temporary_"))
        found.push_back(definition);
    return found;
  }

  // Writes the board under key 0 and the list of objects under key 1. ReadLevelText reads the same
  // two keys, so the two must change together.
  std::string SaveLevelText() const {
    QVSyncObject levelFile;
    levelFile.SetValue(0, board->GetSaveDataObject().Export());
    levelFile.SetValue(1, QVSyncUtils::SerializeSyncObjectList(DrawnObject::GetSaveDataForAllDrawnObjects(board->Context())));
    return levelFile.WriteToJson();
  }

  static BoardLoadSource ReadLevelText(const std::string& text) {
    const QVSyncObject levelFile{std::string_view(text)};
    BoardLoadSource source;
    source.board = SaveData_Board(levelFile.GetSyncObject(0));
    for (const SyncData_DrawnObject& record :
         QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DrawnObject>(levelFile, 1))
      source.objects.emplace_back(record);
    source.saveFileName = std::string(kLevel) + ".sav";
    return source;
  }

  // Ends the level the way leaving it would: the objects go first, then the board, then the
  // registries are cleaned. The reload must therefore get everything from the saved text and
  // nothing from live objects.
  void LeaveLevel() {
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
    // The new board is given the same context as the old one.
    const auto kept = std::make_shared<BoardContext>(board->Context());
    engine.DestroyImmediate(boardObject);
    DrawnObject::SceneChangeCleanup(kept->Registries());
    boardObject = engine.CreateGameObject("Board");
    board = boardObject->AddComponent<Board>();
    board->SetContext(kept);
    level = std::make_shared<TestLevel>(kLevel);
  }

  // Returns the live orbs in the order of the registry; the test takes the last one as the orb it
  // made itself.
  std::vector<DrawnObject*> Orbs() const {
    std::vector<DrawnObject*> orbs;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->PrefabName() == LootOrb::k_orbTemplateName)
        orbs.push_back(object);
    return orbs;
  }

  static constexpr const char* kLevel = "Level_Start_1";
  std::shared_ptr<Services> game;
  std::uint64_t savedCounter = 1;
  std::uint64_t savedHighest = 0;
};

TEST_F(LootOrbLevelSaveTest, AnOrbMadeDuringPlayKeepsItsItemsThroughASaveAndDropsThemWhenOpened) {
  const auto map = LoadMap(kLevel);
  // Off while the level is being built and on again after the first frame, so the services report
  // loading and play as they would in the game. The reload below does the same.
  game->loadComplete = false;
  Build(map);
  Frames(1);
  game->loadComplete = true;
  ExpectOnlyUncreatedObjectErrors();
  // The map may bring orbs of its own, so the test later expects this number plus one and not
  // exactly one.
  const std::size_t orbsOnMap = Orbs().size();

  const auto kinds = PlainKinds();
  ASSERT_GE(kinds.size(), 3u);
  // Copied, because placing objects takes cells out of the board's own collection while the test
  // still picks from it.
  std::vector<Cell*> free(board->EmptyLivingCells().begin(), board->EmptyLivingCells().end());
  ASSERT_GE(free.size(), 6u);

  // An object with some play on it is put away whole, beside two templates.
  const auto& keptKind = kinds[2];
  DrawnObject* kept = DrawnObject::CreateInMetaCell(*board, *keptKind, MetaCell(*board, free[0]->XIndex(), free[0]->YIndex(), *keptKind),
                                                 ItemSource::Custom("round_trip"));
  ASSERT_NE(kept, nullptr);
  kept->MainInitialization();
  kept->HP = 2.5f;
  // Noted before the object is destroyed; it is the key by which the test finds the record after
  // the load and the object after the opening.
  const std::uint64_t keptGuid = kept->GUID();
  LootOrb* orb = LootOrb::Create(*board, std::vector<std::string>{kinds[0]->PrefabName, kinds[1]->PrefabName},
                                 ItemSource::FromShop(), LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  // The saved state is added while the object is still alive, and the object is destroyed right
  // after, so it exists in one place at a time.
  orb->AddTreasure(kept->GetSaveDataObject());
  kept->DestroyDrawnObject_Immediate(DeathReasonID::None);
  DrawnObject* orbObject = orb->Object();
  orbObject->SetRootPosition(free[3]->Center());
  ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
  // Gives the glide time to end, so that the save is taken with the orb at rest and not on its
  // way.
  Frames(120);
  ExpectOnlyUncreatedObjectErrors();
  const std::vector<std::string> contents = {kinds[0]->PrefabName, kinds[1]->PrefabName, keptKind->PrefabName};

  const std::string text = SaveLevelText();
  LeaveLevel();
  const BoardLoadSource save = ReadLevelText(text);
  game->loadComplete = false;
  Build(map, &save);
  Frames(1);
  game->loadComplete = true;
  ExpectOnlyUncreatedObjectErrors();

  const auto orbs = Orbs();
  // Checked against the count from the map, so an orb that was lost or loaded twice fails here,
  // before the contents are looked at.
  ASSERT_EQ(orbs.size(), orbsOnMap + 1);
  DrawnObject* restored = orbs.back();
  ASSERT_TRUE(restored->HasCustomLoot()) << "the orb came back empty";
  const LootBundle& bundle = restored->CustomLootBundle();
  EXPECT_EQ(bundle.PrefabLoot, (std::vector<std::string>{kinds[0]->PrefabName, kinds[1]->PrefabName}));
  ASSERT_EQ(bundle.InstanceLoot.size(), 1u);
  EXPECT_EQ(bundle.InstanceLoot[0]->m_guid, keptGuid);
  // The orb was created with Player as its orb source and FromShop as its item source; after the
  // load it must read Shop.
  EXPECT_EQ(restored->LootOrbSource, LootOrb::LootOrbSource::Shop);
  const LootOrb* restoredOrb = restored->gameObject().GetComponent<LootOrb>();
  ASSERT_NE(restoredOrb, nullptr);
  std::vector<std::string> shown;
  for (const LootOrb::Item& item : restoredOrb->Items()) shown.push_back(item.PrefabName);
  // The component shows the same list as the bundle in the object, so the contents have reached
  // both and not just the record.
  EXPECT_EQ(shown, contents);
  // Saving again writes the same level file.
  EXPECT_EQ(SaveLevelText(), text);

  // Opened: the content orb's own tap operation drops the three items in order and the orb goes.
  const auto& orbDefinition = MatchObjectDefinition::Definitions[std::string(LootOrb::k_orbTemplateName)];
  ASSERT_NE(orbDefinition->TapBehavior, nullptr);
  EXPECT_NE(orbDefinition->TapBehavior->Event_CustomTapFunction, nullptr);
  // Emptied so that the list starts with the drops of this opening and not with what the build and
  // the glide discovered.
  game->discovered.clear();
  // The tap may destroy the orb within the next frame. The handle is tested for null first and
  // asked for IsDying only if the orb still exists.
  const platform::Handle<DrawnObject> orbHandle(restored);
  restored->Tapped();
  Frames(1);
  EXPECT_TRUE(orbHandle.Get() == nullptr || orbHandle->IsDying());
  // (What the drops merge into is discovered after them.)
  ASSERT_GE(game->discovered.size(), contents.size());
  EXPECT_EQ(std::vector<std::string>(game->discovered.begin(), game->discovered.begin() + 3), contents);
  // Found by the GUID noted before the save: the object has gone through a record, an orb, the
  // level's text and an opening, and is still the same one with its HP of 2.5.
  DrawnObject* back = board->Registries().TryGetFromGuidMap(keptGuid);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PrefabName(), keptKind->PrefabName);
  EXPECT_FLOAT_EQ(back->HP, 2.5f);
  ExpectOnlyUncreatedObjectErrors();
}

}  // namespace
}  // namespace ashvale::board_test
