// The dragon book over the content breeds and the content camp: tabs and their flags, items kept in
// step with the board, merge information and its cache, the per-level counts and the breeds sheet.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/data/ItemSource.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/DragonBookBuilder.h"
#include "game/GameBoardHooks.h"
#include "game/GameData.h"
#include "game/InputSessionTestSupport.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonBreedLoader.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"

namespace ashvale::game_test {
namespace {

using Merge = DragonBookItem::MergeInfo;

// Keeps the order of GetBreeds, so comparing the result checks the tab order as well as the set of
// ids.
std::vector<std::string> TabIds(const DragonBook& book) {
  std::vector<std::string> ids;
  for (const DragonBookTab& tab : book.GetBreeds()) ids.push_back(tab.breedId());
  return ids;
}

// The cases share static state: GameData::breeds, the merge information cache, the monster manager
// and the IsDragonAvailable hook. SetUp fills or clears what a case relies on, and TearDown puts
// it back so that no case sees another's dragons or cached answers.
class DragonBookTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    DragonBreedLoader::Result breeds = DragonBreedLoader::Load();
    ASSERT_TRUE(breeds.Ok()) << breeds.error;
    GameData::breeds = breeds.breeds;
    LoadLevel("Level_Home");
    // The camp's own eggs and dragons are left out of these cases.
    for (DrawnObject* object : DragonBookBuilder::GetAllObjs(PlayedBoard()))
      object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    Frames(1);
    DragonBook::ClearMergeInfoCache();
  }
  void TearDown() override {
    DragonBook::ClearMergeInfoCache();
    // One case replaces this hook with a filter on a single GUID. Without the reset the filter
    // would stay in place for the tests that follow.
    DragonBook::IsDragonAvailable = [](const std::string&) { return true; };
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    MonsterManager::Instance().Clear();
    GameData::breeds.clear();
    InputSessionFixture::TearDown();
  }

  // Scans column by column from cell (1, 1) and places a Dragon_Crimson_0 in the first live,
  // unoccupied cell. With no such cell it records a failure and returns null.
  DrawnObject* Egg() {
    for (int x = 1; x < board->WidthInCells(); ++x)
      for (int y = 1; y < board->HeightInCells(); ++y) {
        const MetaCell cell(*board, x, y, 1, 1);
        const Cell* at = board->GetCell(x, y);
        if (at && !at->Dead() && cell.HasCell() && !cell.Occupied()) return Place("Dragon_Crimson_0", x, y);
      }
    ADD_FAILURE() << "no free cell";
    return nullptr;
  }
  // Dragons all start at the board's centre; unlike eggs they are placed by position, with no
  // search for a free cell.
  Monster* Dragon(const std::string& kind) {
    Monster* dragon = DrawnObject::Create(*board, kind, ItemSource::Untracked)->AsMonster();
    dragon->SetRootPosition(platform::Vector2{board->CenterX(), board->CenterY()});
    dragon->MainInitialization();
    return dragon;
  }
};

TEST_F(DragonBookTest, TabsFollowTheDiscoveredFlagsAndTheSortOrder) {
  // No record: nothing discovered, every tab by its sort order.
  DragonBook fresh = DragonBookBuilder::BuildBook(PlayedBoard(), nullptr);
  // With no record there are no discovered breeds, so this is the plain sort order. Dragon_Ember
  // comes last here, which makes its later move to the front visible.
  EXPECT_EQ(TabIds(fresh),
            (std::vector<std::string>{"Dragon_Crimson", "Chain/Dragon_Verdant", "Chain/Dragon_Azure", "Chain/Dragon_Ember"}));
  for (const DragonBookTab& tab : fresh.GetBreeds()) EXPECT_TRUE(fresh.GetItems(tab.breedId()).empty());
  EXPECT_EQ(fresh.GetBreed("Dragon_Crimson")->prefab, "Dragon_Crimson_0") << "the breed's egg as its icon";

  // A record's ids come back, also one that is no breed any more; a discovered breed moves ahead.
  SaveData_DragonBook record;
  record.discoveredBreeds = {"Chain/Dragon_Ember", "Chain/Retired"};
  record.seenBreeds = {"Chain/Dragon_Ember"};
  // The book starts with no objects, so whatever it holds later comes from the AddObj calls below.
  DragonBook book(GameData::breeds, {}, &record);
  EXPECT_EQ(TabIds(book).front(), "Chain/Dragon_Ember");
  EXPECT_TRUE(book.GetBreed("Chain/Dragon_Ember")->isSeen);

  // The first egg of a breed discovers it; the second changes nothing; removing both keeps it.
  DrawnObject* first = Egg();
  DrawnObject* second = Egg();
  ASSERT_TRUE(book.AddObj(*first, true));
  // Crimson and Ember are now both discovered and stand ahead of the other two. Within each group
  // the sort order decides: Crimson before Ember, then Verdant before Azure.
  EXPECT_EQ(TabIds(book), (std::vector<std::string>{"Dragon_Crimson", "Chain/Dragon_Ember", "Chain/Dragon_Verdant",
                                                    "Chain/Dragon_Azure"}))
      << "among the discovered, by sort order";
  EXPECT_TRUE(book.GetBreed("Dragon_Crimson")->isDiscovered);
  ASSERT_TRUE(book.AddObj(*second, true));
  // The refused add leaves the book as it was: one RemoveObj takes the second egg out below, and
  // another finds nothing.
  EXPECT_FALSE(book.AddObj(*second, true)) << "a GUID already in the book";
  EXPECT_EQ(log.Count("Duplicate item in dragon book: " + std::to_string(second->GUID()) + "="), 1);
  EXPECT_TRUE(book.RemoveObj(*first));
  EXPECT_TRUE(book.RemoveObj(*second));
  EXPECT_FALSE(book.RemoveObj(*second));
  EXPECT_TRUE(book.GetBreed("Dragon_Crimson")->isDiscovered);
  const SaveData_DragonBook saved = book.GetSaveObj();
  // The ids from the record keep their places and the new discovery is appended. Chain/Retired has
  // no tab but is still written back.
  EXPECT_EQ(saved.discoveredBreeds, (std::vector<std::string>{"Chain/Dragon_Ember", "Chain/Retired", "Dragon_Crimson"}));
  // Adding an egg discovers the breed without marking it as seen, so Dragon_Crimson is missing
  // from this list.
  EXPECT_EQ(saved.seenBreeds, (std::vector<std::string>{"Chain/Dragon_Ember"}));
}

TEST_F(DragonBookTest, MergeInfoCountsMergeableAlikeItemsAndStaysCachedUntilCleared) {
  std::vector<Monster*> dragons;
  for (int i = 0; i < 2; ++i) Egg();
  for (int i = 0; i < 2; ++i) dragons.push_back(Dragon("Dragon_Crimson_1"));
  Dragon("Dragon_Crimson_2");
  DragonBook book = DragonBookBuilder::BuildBook(PlayedBoard(), nullptr);
  const std::vector<DragonBookItem>& items = book.GetItems("Dragon_Crimson");
  // Two eggs, two Dragon_Crimson_1 and one Dragon_Crimson_2 make five.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].type, DragonBookItem::Type::Egg) << "eggs first, by chain position";
  EXPECT_EQ(items[4].prefab, "Dragon_Crimson_2");
  // Two alike dragons are too few for a merge. This call also stores the answer None, which the
  // next step relies on.
  EXPECT_EQ(book.GetMergeInfo("Dragon_Crimson_1"), Merge::None);

  // A third alike dragon is not seen until the cache is cleared.
  dragons.push_back(Dragon("Dragon_Crimson_1"));
  ASSERT_TRUE(book.AddObj(*dragons.back(), true));
  EXPECT_EQ(book.GetMergeInfo("Dragon_Crimson_1"), Merge::None);
  DragonBook::ClearMergeInfoCache();
  EXPECT_EQ(book.GetMergeInfo("Dragon_Crimson_1"), Merge::Merge3);
  // Three dragons plus these two make five alike, which lifts the answer from Merge3 to Merge5
  // once the cache is cleared.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(book.AddObj(*Dragon("Dragon_Crimson_1"), true));
  DragonBook::ClearMergeInfoCache();
  EXPECT_EQ(book.GetMergeInfo("Dragon_Crimson_1"), Merge::Merge5);
  // A dragon on a mission does not count.
  const std::string busy = std::to_string(dragons[0]->GUID());
  // The GUID is captured by value because the static hook outlives this local string. Availability
  // is not watched by the cache, hence the clearing that follows. With one of the five away four
  // remain, too few for Merge5, so the answer falls back to Merge3.
  DragonBook::IsDragonAvailable = [busy](const std::string& guid) { return guid != busy; };
  DragonBook::ClearMergeInfoCache();
  EXPECT_EQ(book.GetMergeInfo("Dragon_Crimson_1"), Merge::Merge3);

  // Eggs count one level down, dragons at their level.
  const auto counts = book.GetCountPerLevel("Dragon_Crimson");
  EXPECT_EQ(counts[0], 2);
  // The dragon on a mission is included here: availability limits merge information but not the
  // counts per level. The five are the first two, the third and the last two.
  EXPECT_EQ(counts[1], 5);
  EXPECT_EQ(counts[2], 1);
}

TEST_F(DragonBookTest, TheBreedsSheetFailsOnAnUnknownNameAndReadsTheRestAsGiven) {
  // Builds a sheet in memory from rows of text. A row may have fewer cells than the others, which
  // the case without attributes uses to leave out the last column.
  const auto sheetOf = [](std::vector<std::vector<std::string>> rows) {
    ExcelTextDataObject sheet;
    for (auto& row : rows) {
      std::vector<ExcelCellData> cells;
      for (std::string& cell : row) cells.emplace_back(std::move(cell));
      sheet.Rows.emplace_back(std::move(cells));
    }
    return sheet;
  };
  const DragonBreedLoader::Result good =
      DragonBreedLoader::Load(sheetOf({{"Chain/A", "Harvester", "Rare", "x", "Breeds/A", " Fire , Water,Any"},
                                       {"Chain/B", "Builder", "Common", "7", "Breeds/B", "Plant"}}));
  ASSERT_TRUE(good.Ok()) << good.error;
  ASSERT_EQ(good.breeds.size(), 2u);
  // A sort order that cannot be read falls back to 0 and the sheet still loads, whereas a bad
  // enumeration name fails it.
  EXPECT_EQ(good.breeds[0].sortOrder, 0) << "not a number";
  EXPECT_EQ(good.breeds[1].sortOrder, 7);
  // The cell " Fire , Water,Any" is split at the commas and the blanks around each name are
  // dropped, giving three attributes in the order written.
  EXPECT_EQ(good.breeds[0].attributes,
            (std::vector<DragonMissionDragonAttribute>{DragonMissionDragonAttribute::Fire,
                                                       DragonMissionDragonAttribute::Water,
                                                       DragonMissionDragonAttribute::Any}));
  struct Case {
    const char* what;
    std::vector<std::string> row;
    const char* error;
  };
  // Names must match exactly, including case. In the attribute list one bad name is enough to
  // fail, and the message quotes that name alone, 'Lava' and not 'Fire,Lava'. A missing cell reads
  // as empty text, which is no member either. Rows are numbered from 1 in the messages.
  for (const Case& c : {Case{"type in the wrong case", {"Chain/A", "harvester", "Rare", "1", "k", "Fire"},
                             "_Data_Breeds row 1, column Type: 'harvester' is not a member of its enumeration"},
                        Case{"unknown rarity", {"Chain/A", "Harvester", "Shiny", "1", "k", "Fire"},
                             "_Data_Breeds row 1, column Rarity: 'Shiny' is not a member of its enumeration"},
                        Case{"one bad attribute", {"Chain/A", "Harvester", "Rare", "1", "k", "Fire,Lava"},
                             "_Data_Breeds row 1, column Attributes: 'Lava' is not a member of its enumeration"},
                        Case{"no attributes", {"Chain/A", "Harvester", "Rare", "1", "k"},
                             "_Data_Breeds row 1, column Attributes: '' is not a member of its enumeration"}}) {
    SCOPED_TRACE(c.what);
    const DragonBreedLoader::Result bad = DragonBreedLoader::Load(sheetOf({c.row}));
    EXPECT_EQ(bad.error, c.error);
    // A caller that ignores the error gets no breeds, not a half-read one.
    EXPECT_TRUE(bad.breeds.empty());
  }
}

}  // namespace
}  // namespace ashvale::game_test
