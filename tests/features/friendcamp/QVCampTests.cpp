// The friend camp's picture of a camp: a small fixture camp on the content's home map (tiles,
// fog markers, the objects shown and left out, dead land), the dragons chosen at 40 and at 41
// owned dragons, the camera bounds, and the visit's files read from hostile texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "app/QVUserModel.h"
#include "board/Cell.h"
#include "board/MapData.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/DrawnObject.h"
#include "board/TilesetManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/LoadedXmlData.h"
#include "core/Rarity.h"
#include "features/friendcamp/QVCamp.h"
#include "features/friendcamp/QVFriendCamp.h"
#include "game/Goal.h"
#include "game/InputManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/SaveData_Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Game logic of a template's own, which a still picture must not keep.
class BoardLogic final : public platform::Component {
 public:
  // Asks for no ticks; the tests look only at whether the component is still there.
  BoardLogic() : Component(platform::Ticks::None) {}
};

// Creates the definition without registering it. Tests that need it found by name pass it to
// Known.
std::shared_ptr<MatchObjectDefinition> Define(const std::string& name, RarityID rarity, std::int32_t itemLevel) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->ItemLevel = itemLevel;
  definition->Rarity = std::make_shared<Rarity>(rarity, "", platform::Color{}, platform::Color{});
  return definition;
}

// The home level is the same either way; atHome changes only the current level. The monster data
// goes into the record in its exported form, as a save file would hold it, and no position is set.
SaveData_DrawnObject Dragon(std::uint64_t guid, const std::string& name, bool atHome = true) {
  SaveData_DrawnObject record;
  record.m_guid = guid;
  record.m_prefabName = name;
  SaveData_Monster monster;
  monster.m_homeLevelID = "Level_Home";
  monster.m_currentLevelID = atHome ? "Level_Home" : "Level_Grasslands_1";
  record.m_exists_monsterData = true;
  record.m_monsterData = monster.Export();
  return record;
}

SaveData_DrawnObject Object(std::uint64_t guid, const std::string& name, float x, float y) {
  SaveData_DrawnObject record;
  record.m_guid = guid;
  record.m_prefabName = name;
  record.m_exists_position = true;
  // Depth repeats y, the same relation GetCenterPosition is expected to give for cells.
  record.m_position = {x, y, y};
  return record;
}

class FriendCampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These caches outlive a test, so they are emptied here and again in TearDown; a template or
    // index list left by another test would otherwise be reused.
    PrefabDB::ClearCache();
    DeadLevel::ClearDeadLevels();
    TilesetManager::Instance().ClearCache();
    QVFriendCamp::ResetPremiumLand3Indices();
    // The engine is built with default options, so the content folder is set here, ahead of
    // loading the level data.
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
    for (const char* name : {"CellSide_BrownRock", "Fog_Gold", "Fog_Purple"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<platform::SpriteRenderer>(); });
    // Each template carries one component a picture needs, the sprite, and two it must lose,
    // BoardLogic and DrawnObject. The shared definition is captured by value, so it lives as long
    // as the template does.
    for (const char* name : {"Statue", "Dreamflower_3", "Loot_Orb_1_Root", "Dragon_High", "Dragon_Low", "Dragon_Plain"}) {
      auto definition = Define(name, RarityID::Uncommon, 1);
      engine.RegisterTemplate(name, [definition](platform::GameObject& go) {
        go.AddComponent<platform::SpriteRenderer>();
        go.AddComponent<BoardLogic>();
        go.AddComponent<DrawnObject>()->SetDefinition(definition);
      });
    }
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    LevelData* home = LevelDataManager::Item("Level_Home");
    ASSERT_NE(home, nullptr);
    // The level's own goals are replaced by a single one, for fog group D. That makes D the one
    // group that can show a marker and leaves group B without a goal.
    home->FogGoals.Clear();
    auto goal = std::make_shared<Goal>();
    goal->LevelID = "Level_Home";
    goal->GoalType = GameActionTypeID::PremiumLand;
    home->FogGoals.Add(FogGroupID::D, goal);
  }
  void TearDown() override {
    // Takes out just the definitions this test added through Known, so the shared dictionary does
    // not carry them into the next test.
    for (const std::string& name : m_definitions) MatchObjectDefinition::Definitions.Remove(name);
    LevelDataManager::Clear();
    QVFriendCamp::ResetPremiumLand3Indices();
    TilesetManager::Instance().ClearCache();
    DeadLevel::ClearDeadLevels();
    PrefabDB::ClearCache();
  }

  // Remembers the name as well as registering the definition; one added to the dictionary directly
  // would not be removed by TearDown.
  void Known(const std::shared_ptr<MatchObjectDefinition>& definition) {
    MatchObjectDefinition::AddDefinitionToDictionary(definition);
    m_definitions.push_back(definition->PrefabName);
  }

  // The fixture camp: fog D over the map's east strip, a dead cell, and objects of every kind.
  std::shared_ptr<SaveData_Level> FixtureCamp(bool cellOnThirdLand) {
    auto level = std::make_shared<SaveData_Level>();
    level->m_exists_boardData = true;
    // Indexed by x first, then y: 14 columns of 12, the size of the home map. Fog D covers columns
    // 12 and 13 in full, which is 2 times 12, or 24 cells.
    std::vector<std::vector<FogGroupID>> fog(14, std::vector<FogGroupID>(12, FogGroupID::NONE));
    for (int y = 0; y < 12; ++y) fog[12][y] = fog[13][y] = FogGroupID::D;
    fog[5][5] = FogGroupID::B;  // a fog area whose goal has no marker
    level->m_boardData.m_fogMapData = SaveData_FogMap(fog);
    SaveData_Cell dead;
    dead.m_xIndex = 4;
    dead.m_yIndex = 4;
    // The saved level applies only with this flag set. The first test expects the same level, 2,
    // on the shown cell.
    dead.m_exists_deathComponent = true;
    dead.m_deathSaveData.m_deadLevel = 2;
    level->m_boardData.m_cellsData.push_back(dead);
    // The corner record carries nothing but its index. Lying on the third premium land is enough
    // for the camp to count as having it.
    if (cellOnThirdLand) {
      SaveData_Cell corner;
      corner.m_xIndex = 0;
      corner.m_yIndex = 0;
      level->m_boardData.m_cellsData.push_back(corner);
    }
    level->m_exists_drawnObjectsData = true;
    auto& objects = level->m_drawnObjectsData;
    objects.push_back(Object(1, "Statue", 3.0f, 3.0f));
    objects.push_back(Object(2, "Vavu_Ship", 4.0f, 1.0f));
    objects.push_back(Object(3, "No_Such_Template", 4.0f, 2.0f));
    SaveData_DrawnObject emptyOrb = Object(4, "Loot_Orb_1_Root", 5.0f, 2.0f);
    // The loot is present but its list is empty, which is what gets this orb left out; the next
    // one differs by having one item and is shown.
    emptyOrb.m_customLootData = SaveData_LootBundle{};
    emptyOrb.m_customLootData->m_lootPrefabNames = std::vector<std::string>{};
    objects.push_back(emptyOrb);
    SaveData_DrawnObject fullOrb = Object(5, "Loot_Orb_1_Root", 6.0f, 2.0f);
    fullOrb.m_customLootData = SaveData_LootBundle{};
    fullOrb.m_customLootData->m_lootPrefabNames = std::vector<std::string>{"Dreamflower_3"};
    objects.push_back(fullOrb);
    SaveData_DrawnObject deadStatue = Object(6, "Statue", 7.0f, 4.0f);
    // The record says that the statue was dead but gives no level, unlike the dead cell above.
    deadStatue.m_wasDeadWhenSaved = true;
    objects.push_back(deadStatue);
    return level;
  }

  QVCamp& Camp() {
    platform::GameObject* object = engine.CreateGameObject("Camp");
    auto* camp = object->AddComponent<QVCamp>();
    // Starts switched off, so the check that the camp is enabled after LoadCamp proves that
    // loading turned it on.
    camp->SetEnabled(false);
    return *camp;
  }

  platform::Engine engine{platform::EngineOptions{}};
  testing_support::LogCapture log;
  std::vector<std::string> m_definitions;
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;
};

TEST_F(FriendCampTest, TheFixtureCampShowsItsOpenLandMarkersAndStillObjectsAndLeavesOutWhatCannotBeShown) {
  // The collection of dragons is empty but present, so the counts below concern land, markers and
  // objects.
  auto campData = std::make_shared<QVFriendCamp>(FixtureCamp(false), std::make_shared<SaveData_OwnedMonsters>());
  ASSERT_NE(campData->map, nullptr);
  EXPECT_EQ(campData->map->m_widthInCells, 14);
  QVCamp& camp = Camp();
  EXPECT_EQ(QVCamp::Instance(), &camp);
  auto user = std::make_shared<QVUserModel>();
  camp.LoadCamp(user, campData, InputManager::Current());
  EXPECT_TRUE(camp.enabled());

  // The home map and its east strip (132 + 25 land cells, one of them shared), less the land under
  // the fog D strip and the cell under fog B.
  std::size_t land = 0;
  // Counts land under fog, not fogged indices: these cells lose their tile, whereas a marker also
  // stands where there is no land.
  std::size_t fogD = 0;
  for (int x = 0; x < 14; ++x)
    for (int y = 0; y < 12; ++y)
      if (campData->map->Ground.At(x, y)) {
        ++land;
        if (x >= 12) ++fogD;
      }
  EXPECT_EQ(land, 156u) << "the home map with the second premium land, without the third";
  const QVCamp::BuildCounts& counts = camp.Counts();
  // The extra 1 is the cell (5, 5) under fog B, which is land but gets neither tile nor marker.
  EXPECT_EQ(counts.tiles, land - fogD - 1);
  EXPECT_EQ(camp.visibleIndices.size(), counts.tiles);
  // A marker on every index under fog D, land or not (24); none under fog B, whose group has no
  // goal here.
  EXPECT_EQ(counts.markers, 24u);
  EXPECT_EQ(camp.foggedIndices.size(), 24u);
  EXPECT_TRUE(std::all_of(camp.foggedIndices.begin(), camp.foggedIndices.end(), [](QVIndex i) { return i.x >= 12; }));

  // The fogged cell has no tile, and its neighbours no link to it.
  EXPECT_EQ(camp.ground.Get(QVIndex{5, 5}), nullptr);
  // The neighbour to the left of the fogged cell (5, 5): its right link must be null, while its
  // left link to (3, 5) stays intact.
  Cell* left = camp.ground.Get(QVIndex{4, 5});
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Right(), nullptr);
  EXPECT_EQ(left->Left(), camp.ground.Get(QVIndex{3, 5}));
  EXPECT_NE(left->Left(), nullptr);
  // The saved dead land is shown dead.
  Cell* dead = camp.ground.Get(QVIndex{4, 4});
  ASSERT_NE(dead, nullptr);
  ASSERT_NE(dead->DeathComponent(), nullptr);
  EXPECT_EQ(dead->DeathComponent()->Level(), 2);

  // The statue, the orb with loot and the dead statue; the ship, the unknown template and the
  // empty orb are left out.
  EXPECT_EQ(counts.objects, 3u);
  EXPECT_EQ(counts.skippedObjects, 3u);
  // One frame passes before the objects are inspected, so work that waits for the end of a frame,
  // such as removing components, is done by then.
  engine.RunFrames(1, 0.1);
  ASSERT_EQ(camp.Objects().size(), 3u);
  for (const auto& handle : camp.Objects()) {
    platform::GameObject* object = handle.Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponentInChildren<DrawnObject>(), nullptr) << "a picture, not a board object";
    EXPECT_EQ(object->GetComponentInChildren<BoardLogic>(), nullptr);
    EXPECT_NE(object->GetComponentInChildren<platform::SpriteRenderer>(), nullptr);
    EXPECT_EQ(&object->transform().parent()->gameObject(), &camp.gameObject());
  }
  // Shown objects keep the order of the save: index 0 is the live statue at x 3, index 1 the full
  // orb and index 2 the dead statue. Indexes count shown objects, not records.
  EXPECT_EQ(camp.Objects()[0].Get()->transform().position().x, 3.0f);
  EXPECT_EQ(camp.Objects()[0].Get()->GetComponent<Component_FilledWithDeath>(), nullptr);
  const auto* deadLook = camp.Objects()[2].Get()->GetComponent<Component_FilledWithDeath>();
  ASSERT_NE(deadLook, nullptr) << "an object dead when saved looks dead";
  // The save holds only a flag for objects, so the dead look gets level 1 and no revival points.
  EXPECT_EQ(deadLook->Level(), 1);
  EXPECT_EQ(deadLook->RevivalPoints(), 0);
  // Leaving out the ship, the unknown template and the empty orb is normal and logs no error.
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(FriendCampTest, ACampOfMoreObjectsThanTheCapShowsTheFirstOnesAndSaysSo) {
  // This template has a sprite and no DrawnObject, so a shown object does not depend on having
  // one.
  engine.RegisterTemplate("Pebble", [](platform::GameObject& go) { go.AddComponent<platform::SpriteRenderer>(); });
  auto level = std::make_shared<SaveData_Level>();
  level->m_exists_drawnObjectsData = true;
  // Three records more than the cap, so exactly three must be skipped. Positions repeat every ten
  // records; objects sharing a place are all counted.
  for (std::size_t i = 0; i < QVCamp::kMaxObjects + 3; ++i)
    level->m_drawnObjectsData.push_back(Object(i + 1, "Pebble", static_cast<float>(i % 10), 1.0f));
  QVCamp& camp = Camp();
  // Neither a user nor a dragons file is required to load a camp.
  camp.LoadCamp(nullptr, std::make_shared<QVFriendCamp>(level, nullptr), InputManager::Current());
  EXPECT_EQ(camp.Counts().objects, QVCamp::kMaxObjects);
  EXPECT_EQ(camp.Counts().skippedObjects, 3u);
  // Logged once for the whole camp, not once for each object over the cap.
  EXPECT_EQ(log.Count("Friend camp: the camp holds more than 5000 objects; the rest are not shown"), 1);
  EXPECT_EQ(camp.Counts().dragons, 0u) << "no dragons file, no dragons";
}

TEST_F(FriendCampTest, TheThirdPremiumLandIsAddedOnlyForACampWithACellOnIt) {
  // The two camps differ by a single saved cell at (0, 0), so any difference between their maps
  // comes from that cell.
  const auto without = std::make_shared<QVFriendCamp>(FixtureCamp(false), nullptr);
  const auto with = std::make_shared<QVFriendCamp>(FixtureCamp(true), nullptr);
  EXPECT_FALSE(without->HasItemOverPremiumLand3());
  EXPECT_TRUE(with->HasItemOverPremiumLand3());
  ASSERT_NE(without->map, nullptr);
  ASSERT_NE(with->map, nullptr);
  EXPECT_EQ(without->map->Ground.At(0, 0), nullptr);
  EXPECT_NE(with->map->Ground.At(0, 0), nullptr);
  EXPECT_NE(with->map->Ground.At(12, 2), nullptr) << "the second premium land stays";
  // The list read from the content has six cells, and the corner used by the fixture must be one
  // of them.
  const auto indices = QVFriendCamp::LoadPremiumLand3Indices();
  ASSERT_TRUE(indices.has_value());
  EXPECT_EQ(indices->size(), 6u);
}

TEST_F(FriendCampTest, UpToFortyDragonsTheFirstTwentyShowAboveFortyTheCatalogueSharesTopUpFromTheCollection) {
  // The three kinds fall into different shares of the choice: high rarity at a high level, common
  // at a low level, and neither of these at a low level. "Dragon_Unknown" is left unregistered on
  // purpose of the cases below, so it never qualifies for a share.
  Known(Define("Dragon_High", RarityID::Event, 6));
  Known(Define("Dragon_Low", RarityID::Common, 1));
  Known(Define("Dragon_Plain", RarityID::Rare, 2));
  // A fixed seed makes runs repeatable, but the checks do not rest on which dragons are drawn:
  // drawn ones are compared without order or by kind.
  std::mt19937 rng(7);
  const auto guids = [](const std::vector<const SaveData_DrawnObject*>& chosen) {
    std::vector<std::uint64_t> out;
    for (const auto* dragon : chosen) out.push_back(dragon->m_guid);
    return out;
  };

  // Exactly 40: the first 20 of the collection, also those away from home and unknown kinds.
  SaveData_OwnedMonsters forty;
  // Odd guids are of an unknown kind and every third dragon is away, yet guids 1 to 20 come out
  // unchanged: at 40 the filter does not apply, and one dragon more switches it on.
  for (std::uint64_t i = 1; i <= 40; ++i)
    forty.OwnedMonsters.Add(i, Dragon(i, i % 2 ? "Dragon_Unknown" : "Dragon_High", i % 3 != 0));
  std::vector<std::uint64_t> first20;
  for (std::uint64_t i = 1; i <= 20; ++i) first20.push_back(i);
  EXPECT_EQ(guids(QVCamp::ChooseDragons(forty, rng)), first20);

  // 41, of which only guids 39, 40 and 41 qualify (at home, a known kind): the 3, then the first 17.
  SaveData_OwnedMonsters fewQualify;
  // The map holds 38 unknown dragons followed by the three that qualify, so a plain "first 20"
  // would miss all three.
  for (std::uint64_t i = 1; i <= 38; ++i) fewQualify.OwnedMonsters.Add(i, Dragon(i, "Dragon_Unknown"));
  for (std::uint64_t i = 39; i <= 41; ++i) fewQualify.OwnedMonsters.Add(i, Dragon(i, "Dragon_High"));
  const std::vector<std::uint64_t> chosen = guids(QVCamp::ChooseDragons(fewQualify, rng));
  ASSERT_EQ(chosen.size(), 20u);
  EXPECT_THAT(std::vector<std::uint64_t>(chosen.begin(), chosen.begin() + 3), testing::UnorderedElementsAre(39, 40, 41));
  // The rest is filled from the start of the collection without the filter: chosen[3] is guid 1
  // and chosen[19] is guid 17, although these are of an unknown kind.
  for (std::uint64_t i = 0; i < 17; ++i) EXPECT_EQ(chosen[3 + i], i + 1);

  // 41 with plenty of every kind: 6 high-rarity high-level, 1 common low-level, 2 others
  // low-level (others have no high levels here), topped up to 20 from the collection.
  SaveData_OwnedMonsters plenty;
  // Guids run on from 0 across the kinds: 0 to 14 are high, 15 to 29 low and 30 to 40 plain, 41 in
  // total.
  std::uint64_t guid = 0;
  for (int i = 0; i < 15; ++i, ++guid) plenty.OwnedMonsters.Add(guid, Dragon(guid, "Dragon_High"));
  for (int i = 0; i < 15; ++i, ++guid) plenty.OwnedMonsters.Add(guid, Dragon(guid, "Dragon_Low"));
  for (int i = 0; i < 11; ++i, ++guid) plenty.OwnedMonsters.Add(guid, Dragon(guid, "Dragon_Plain"));
  const auto picked = QVCamp::ChooseDragons(plenty, rng);
  ASSERT_EQ(picked.size(), 20u);
  // Counts a kind in the half-open range from, to: (6, 7) looks at the single place 6.
  const auto count = [&picked](std::size_t from, std::size_t to, const std::string& name) {
    return std::count_if(picked.begin() + static_cast<std::ptrdiff_t>(from), picked.begin() + static_cast<std::ptrdiff_t>(to),
                         [&name](const SaveData_DrawnObject* d) { return d->m_prefabName == name; });
  };
  EXPECT_EQ(count(0, 6, "Dragon_High"), 6);
  EXPECT_EQ(count(6, 7, "Dragon_Low"), 1);
  EXPECT_EQ(count(7, 9, "Dragon_Plain"), 2);
  std::set<std::uint64_t> distinct;
  for (std::size_t i = 0; i < 9; ++i) distinct.insert(picked[i]->m_guid);
  EXPECT_EQ(distinct.size(), 9u) << "a catalogue list never gives one dragon twice";
  // The top-up does not skip dragons a share has already taken. Places 9 to 19 are always guids 0
  // to 10, while the six high dragons came from guids 0 to 14; at most four of those lie above 10,
  // so at least two appear twice.
  for (std::size_t i = 9; i < 20; ++i) EXPECT_EQ(picked[i]->m_guid, i - 9) << "topped up from the collection's start";
}

TEST_F(FriendCampTest, SharesRoundUpAndTheCameraBoundsSpanTheWholeMap) {
  // A share is a percentage of 20, rounded up: 30 percent gives 6 and 1 percent gives 0.2, hence
  // 1. Zero percent stays 0.
  const struct {
    std::int32_t percent;
    std::size_t count;
  } shares[] = {{30, 6}, {5, 1}, {20, 4}, {10, 2}, {0, 0}, {1, 1}};
  for (const auto& share : shares) EXPECT_EQ(QVCamp::GetDragonCount(share.percent, 20), share.count) << share.percent;

  const QVCamp& camp = Camp();
  // One step in x moves right by 1.202107 and one step in y moves left by 0.49975. For 14 by 12
  // cells the left edge is -12 * 0.49975 = -5.997 and the right edge 14 * 1.202107 = 16.8295,
  // which gives the width 22.8265 and the centre 5.41625.
  const platform::Bounds bounds = camp.GetBounds(QVIndex{14, 12});
  // left = P(0, 12).x, right = P(14, 0).x, bottom = P(0, 0).y, top = P(14, 12).y.
  EXPECT_NEAR(bounds.center.x, 5.41625f, 1e-4f);
  EXPECT_NEAR(bounds.center.y, 5.47236f, 1e-4f);
  EXPECT_NEAR(bounds.size().x, 22.8265f, 1e-3f);
  EXPECT_NEAR(bounds.size().y, 10.9447f, 1e-3f);
  EXPECT_FLOAT_EQ(bounds.size().z, 999999.0f);
  const platform::Vector3 centre = camp.GetCenterPosition(QVIndex{0, 0});
  // A cell's centre lies half a step in x and half a step in y from its corner; at index (0, 0)
  // the corner is the origin.
  EXPECT_NEAR(centre.x, 0.5f * (1.202107f - 0.49975f), 1e-5f);
  EXPECT_FLOAT_EQ(centre.z, centre.y);
}

TEST_F(FriendCampTest, VisitFilesThatAreNoObjectsOrTooLargeGiveNoCamp) {
  // One byte over the limit, built from the constant so that the case still fits if the limit
  // changes.
  const std::string huge(QVFriendCamp::kMaxFileTextBytes + 1, ' ');
  // One bad text is enough to refuse the visit: with "7" for the dragons the camp text "{}" is
  // fine, yet the result is null. "[1,2]" parses as JSON but is not an object.
  const struct {
    const char* name;
    std::string camp;
    std::string dragons;
  } cases[] = {
      {"not JSON", "<html>", "{}"},
      {"an array", "[1,2]", "{}"},
      {"dragons a number", "{}", "7"},
      {"too large", huge, "{}"},
      {"nested too deep", std::string(300, '[') + std::string(300, ']'), "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QVFriendCamp::FromTexts(c.camp, c.dragons), nullptr);
  }
  // The counterpart to the refusals: an object with no fields is accepted, so missing data does
  // not count as a broken file.
  EXPECT_NE(QVFriendCamp::FromTexts("{}", "{}"), nullptr) << "an empty camp still reads";
}

}  // namespace
}  // namespace ashvale
