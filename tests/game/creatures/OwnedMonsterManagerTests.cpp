// The owned-dragon register: its records and attribute lists on their own, and with live dragons on
// the content camp (which file a dragon is saved in, the register following the dragons, sending a
// summoned dragon home).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ErrorReporting.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonBreed.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::game_test {
namespace {

using Attribute = DragonMissionDragonAttribute;

// A dragon record of that template and GUID, at home and current level as given.
SaveData_DrawnObject DragonRecord(std::uint64_t guid, const std::string& prefab, const std::string& home = "Level_Home",
                                  const std::string& current = "Level_Home", bool carrying = false) {
  // The dragon part is filled in first and exported at the end, because the record carries the
  // exported form: the level ids and the carry fields have to be set before Export. The m_exists_
  // flags travel beside the values they announce, so a record with carrying false has neither the
  // flag nor a carried item.
  SaveData_DrawnObject record;
  record.m_guid = guid;
  record.m_prefabName = prefab;
  SaveData_Monster monster;
  monster.m_homeLevelID = home;
  monster.m_currentLevelID = current;
  monster.m_exists_carryObject = carrying;
  if (carrying) {
    SaveData_DrawnObject carried;
    // The carried item needs a GUID of its own. The offset keeps it away from the small numbers
    // the cases use: dragon 4 carries item 1004, which no dragon record here has.
    carried.m_guid = guid + 1000;
    carried.m_prefabName = "Pebble";
    monster.m_carryObject = carried;
  }
  record.m_exists_monsterData = true;
  record.m_monsterData = monster.Export();
  return record;
}

// Keeps the order of the records, so comparing the result with a literal list checks the sort
// order as well as the membership.
std::vector<std::uint64_t> Guids(const std::vector<SaveData_DrawnObject>& records) {
  std::vector<std::uint64_t> guids;
  for (const SaveData_DrawnObject& record : records) guids.push_back(record.m_guid);
  return guids;
}

// Dragon kinds of the test's own: a chain with a breed and a power each, and the breeds' attributes.
class OwnedRecords : public ::testing::Test {
 protected:
  // The kinds are chosen for their differences: Fire_Water_5 and Fire_Water_5b tie on power,
  // Fire_Water_9 beats both and is the one builder, and Powerless shares their chain with a power
  // of 0. The breeds name Harvester throughout, so a query for builders that finds Fire_Water_9
  // goes by the kind's own type and not by its breed's.
  void SetUp() override {
    Kind("Fire_Water_5", "Chain/FireWater", 5, MonsterTypeID::Harvester);
    Kind("Fire_Water_9", "Chain/FireWater", 9, MonsterTypeID::Builder);
    Kind("Fire_Water_5b", "Chain/FireWater", 5, MonsterTypeID::Harvester);
    Kind("Any_Fire_3", "Chain/AnyFire", 3, MonsterTypeID::Harvester);
    Kind("Powerless", "Chain/FireWater", 0, MonsterTypeID::Harvester);
    // The breed table is static and shared by the whole test program, so its content is kept
    // before it is replaced and put back in TearDown.
    m_savedBreeds = DragonBreedTable::ChainIdToBreed;
    DragonBreedTable::ChainIdToBreed = std::map<std::string, DragonBreed>{
        {"Chain/FireWater", DragonBreed{"Chain/FireWater", MonsterTypeID::Harvester, RarityID::Common, "", 0, {Attribute::Fire, Attribute::Water}}},
        {"Chain/AnyFire", DragonBreed{"Chain/AnyFire", MonsterTypeID::Harvester, RarityID::Common, "", 0, {Attribute::Any, Attribute::Fire}}},
    };
  }
  // Undoes both static changes. Definitions left behind would still be found by name in later
  // tests, so each prefab that Kind noted is removed by that name.
  void TearDown() override {
    for (const std::string& name : m_kinds) MatchObjectDefinition::Definitions.Remove(name);
    DragonBreedTable::ChainIdToBreed = m_savedBreeds;
  }

  // Registers a kind under its prefab name, which is the name a record refers to it by. The chain
  // must be a key of the breed table set in SetUp, since the attributes come from the breed found
  // through it.
  void Kind(const std::string& prefab, const std::string& chain, int power, MonsterTypeID type) {
    auto definition = std::make_shared<MonsterDefinition>();
    definition->PrefabName = prefab;
    definition->m_locKey_Chain = chain;
    definition->DragonPower = power;
    definition->MonsterType = type;
    definition->Type = MatchObjectDefinitionTypeID::Monster;
    MatchObjectDefinition::Definitions.Set(prefab, definition);
    m_kinds.push_back(prefab);
  }

  // An attribute without an entry in the map reads as an empty list, so a caller need not tell "no
  // entry" from "an entry with no dragons".
  std::vector<std::uint64_t> ListOf(const OwnedMonsterManager& owned, Attribute attribute) const {
    const auto found = owned.AttributesToMonsters().find(attribute);
    return found == owned.AttributesToMonsters().end() ? std::vector<std::uint64_t>{} : Guids(found->second);
  }

  std::vector<std::string> m_kinds;
  std::optional<std::map<std::string, DragonBreed>> m_savedBreeds;
};

// Traces the sorted insert. Dragon 1 (power 5) goes in first, 2 (power 9) goes ahead of it, and 3
// (power 5) ties with 1 and lands behind it, giving 2, 1, 3. Dragon 4 (power 3) goes last, and
// only into Fire and Any, the attributes its breed lists.
TEST_F(OwnedRecords, AttributeListsFollowTheBreedAndKeepTheStrongestFirst) {
  OwnedMonsterManager owned;
  // Init has to come before the adds: a register without a record logs the attempt and stores
  // nothing.
  owned.Init(std::make_shared<SaveData_OwnedMonsters>());
  owned.TryAddMonster(1, DragonRecord(1, "Fire_Water_5"));
  owned.TryAddMonster(2, DragonRecord(2, "Fire_Water_9"));
  owned.TryAddMonster(3, DragonRecord(3, "Fire_Water_5b"));
  owned.TryAddMonster(4, DragonRecord(4, "Any_Fire_3"));
  owned.TryAddMonster(2, DragonRecord(2, "Fire_Water_9"));  // a GUID already there changes nothing

  // Fire and Water put a dragon into Any as well; a breed listing Any puts it there once.
  EXPECT_EQ(ListOf(owned, Attribute::Fire), (std::vector<std::uint64_t>{2, 1, 3, 4}));
  EXPECT_EQ(ListOf(owned, Attribute::Water), (std::vector<std::uint64_t>{2, 1, 3}));
  EXPECT_EQ(ListOf(owned, Attribute::Any), (std::vector<std::uint64_t>{2, 1, 3, 4}));
  EXPECT_TRUE(ListOf(owned, Attribute::Plant).empty());
  // Five adds were made, but the repeated GUID 2 left the count at four.
  EXPECT_EQ(owned.GetOwnedMonstersCount(), 4);

  // The first numberToGet entries are examined; those that fail the predicate are not replaced.
  struct Case {
    const char* what;
    int numberToGet;
    OwnedMonsterManager::Predicate predicate;
    std::vector<std::uint64_t> expected;
  };
  // Rejects the head of the Fire list. With a limit of 1 only dragon 2 is examined, so nothing is
  // returned and dragon 1 does not move up; with a limit of 25 all four are examined and 1, 3 and
  // 4 remain.
  const auto notTheStrongest = [](const SaveData_DrawnObject& record) { return record.m_guid != 2; };
  for (const Case& c : {Case{"one, the strongest", 1, nullptr, {2}},
                        Case{"one, filtered away", 1, notTheStrongest, {}},
                        Case{"more than the list", 25, notTheStrongest, {1, 3, 4}},
                        Case{"none asked", 0, nullptr, {}}}) {
    SCOPED_TRACE(c.what);
    // The list starts with a record that is not in the register. If 99 is gone afterwards, the
    // query replaced the content instead of appending to it; if it is still there, the query
    // returned before touching the list.
    std::vector<SaveData_DrawnObject> results{DragonRecord(99, "Fire_Water_5")};
    owned.GetDragonsByAttribute(&results, Attribute::Fire, c.predicate, c.numberToGet, true);
    // Asking for none leaves the caller's list as it was.
    EXPECT_EQ(Guids(results), c.numberToGet == 0 ? std::vector<std::uint64_t>{99} : c.expected);
  }
  // Only dragon definitions (with dragon power) count as dragons.
  owned.TryAddMonster(5, DragonRecord(5, "Powerless"));
  // The same list serves both queries, which works because each one replaces what it finds. Dragon
  // 5 has power 0, so it sorts to the end of Water in the monster query and is missing from the
  // dragon query.
  std::vector<SaveData_DrawnObject> results;
  owned.GetMonstersByAttribute(&results, Attribute::Water, nullptr, 25, true);
  EXPECT_EQ(Guids(results), (std::vector<std::uint64_t>{2, 1, 3, 5}));
  owned.GetDragonsByAttribute(&results, Attribute::Water, nullptr, 25, true);
  EXPECT_EQ(Guids(results), (std::vector<std::uint64_t>{2, 1, 3}));

  // A rebuild walks the records in their order.
  owned.RebuildDragonAttributesCache();
  // The records are walked as 1, 2, 3, 4, 5, and sorting by power puts 2 in front again. The tie
  // between 1 and 3 falls the same way as with the single adds, so a rebuilt list equals one grown
  // step by step.
  EXPECT_EQ(ListOf(owned, Attribute::Water), (std::vector<std::uint64_t>{2, 1, 3, 5}));
}

// Covers the register's three states in turn: no record yet, an empty record made for a null Init,
// and a record replaced by a later Init.
TEST_F(OwnedRecords, EveryQueryBeforeTheLoadLogsAndAnswersNothing) {
  testing_support::LogCapture log;
  // The notify callback writes to this list by reference, so the list is declared before the
  // backend objects and outlives them.
  std::vector<std::string> reports;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
  // Held in an optional so that the backend can be taken down in the middle of the test, once the
  // reports have been compared.
  std::optional<testing_support::OwnErrorBackend> errorBackend(std::in_place, backend);
  OwnedMonsterManager owned;
  // No value means that nothing is loaded. A loaded but empty register answers 0, as the check
  // after Init(nullptr) shows, so callers can tell the two apart.
  EXPECT_FALSE(owned.GetOwnedMonstersCount().has_value());
  EXPECT_TRUE(owned.GetMonstersWithCurrentLevel("Level_Home").empty());
  // The plural and the singular query log the same sentence with the type's name at its end.
  // Asking for RANDOM here and Builder in the next call makes two different lines, each of which
  // can be counted once.
  EXPECT_FALSE(owned.GetRandomMonstersOfTypeFromHomeArea(MonsterTypeID::RANDOM, true, 3, nullptr).has_value());
  EXPECT_FALSE(owned.GetRandomMonsterOfTypeFromHomeArea(MonsterTypeID::Builder, true, nullptr).has_value());
  EXPECT_EQ(owned.GetMonsterSaveDataWithGUID(1), nullptr);
  owned.TryAddMonster(1, DragonRecord(1, "Fire_Water_5"));
  owned.RebuildDragonAttributesCache();
  EXPECT_EQ(owned.GetSaveData(), nullptr);
  for (const char* line : {"[OwnedMonsters] Tried to get monster before initializing: Level_Home",
                           "[OwnedMonsters] Tried to get monster from home area before initializing: RANDOM",
                           "[OwnedMonsters] Tried to get monster from home area before initializing: Builder",
                           "[OwnedMonsters] Tried to add monster before initializing: Fire_Water_5",
                           "[OwnedMonsters] Tried to build dragon attributes cache before initializing!"})
    EXPECT_EQ(log.Count(line), 1) << line;
  // Logged, and sent as its exception record.
  EXPECT_GE(log.Count("[OwnedMonsters] Tried to get save data from OwnedMonsters, but loaded monster data is null!"), 1);
  // Comparing the whole list also shows that the other early calls were only logged: the backend
  // was active for all of them, and just the missing save data was sent on.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "NullOwnedMonsters -- [OwnedMonsters] Tried to get save data from OwnedMonsters, but loaded "
                         "monster data is null!"}));
  errorBackend.reset();

  // A new player starts with an empty record; a second record replaces the first, reported.
  owned.Init(nullptr);
  EXPECT_EQ(log.Count("[OwnedMonsters] Initialized OwnedMonsters with null data. This should only happen for a new user."), 1);
  EXPECT_EQ(owned.GetOwnedMonstersCount(), 0);
  auto second = std::make_shared<SaveData_OwnedMonsters>();
  second->OwnedMonsters.Add(7, DragonRecord(7, "Fire_Water_9"));
  owned.Init(second);
  EXPECT_EQ(log.Count("[OwnedMonsters] Initializing OwnedMonsters when we already have loaded owned monsters data!"), 1);
  EXPECT_EQ(owned.GetOwnedMonstersCount(), 1);
  // Compares pointers: the register holds the very record it was given, not a copy of it.
  EXPECT_EQ(owned.GetSaveData(), second);
}

// Dragon 3 fails by its current level although its home is Level_Home, dragon 4 passes only where
// carrying is allowed, and dragon 5 is never drawn because its prefab name has no definition.
TEST_F(OwnedRecords, RandomDragonsComeFromHomeAndMatchTheTypeAndTheCarryRule) {
  OwnedMonsterManager owned;
  owned.Init(std::make_shared<SaveData_OwnedMonsters>());
  owned.TryAddMonster(1, DragonRecord(1, "Fire_Water_5"));                                  // harvester at home
  owned.TryAddMonster(2, DragonRecord(2, "Fire_Water_9"));                                  // builder at home
  owned.TryAddMonster(3, DragonRecord(3, "Fire_Water_5b", "Level_Home", "Level_Grasslands_1"));  // summoned away
  owned.TryAddMonster(4, DragonRecord(4, "Any_Fire_3", "Level_Home", "Level_Home", true));  // carrying
  owned.TryAddMonster(5, DragonRecord(5, "Unknown_Kind"));                                  // no dragon definition

  struct Case {
    const char* what;
    MonsterTypeID type;
    bool allowCarrying;
    std::vector<std::uint64_t> exclude;
    std::vector<std::uint64_t> possible;
  };
  // For example, harvesters without dragon 1 leaves 4 alone: 2 is a builder, 3 is away and 5 has
  // no definition, while 4 counts because carrying is allowed in that case.
  for (const Case& c : {Case{"any type", MonsterTypeID::RANDOM, false, {}, {1, 2}},
                        Case{"any type, carrying allowed", MonsterTypeID::RANDOM, true, {}, {1, 2, 4}},
                        Case{"builders", MonsterTypeID::Builder, true, {}, {2}},
                        Case{"harvesters but the first", MonsterTypeID::Harvester, true, {1}, {4}},
                        Case{"everyone excluded", MonsterTypeID::RANDOM, true, {1, 2, 3, 4, 5}, {}}}) {
    SCOPED_TRACE(c.what);
    // The draws are random, so each case is repeated; a single lucky draw could hide a dragon that
    // should not be eligible.
    for (int draw = 0; draw < 20; ++draw) {
      // Asking for 10, more than the five records there are, makes the query return every eligible
      // dragon, so the exact set can be compared.
      const auto all = owned.GetRandomMonstersOfTypeFromHomeArea(c.type, c.allowCarrying, 10, &c.exclude);
      ASSERT_TRUE(all.has_value());
      std::vector<std::uint64_t> got = Guids(*all);
      // The random order is removed by sorting; the expected lists are written in ascending order.
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, c.possible);
      const auto one = owned.GetRandomMonsterOfTypeFromHomeArea(c.type, c.allowCarrying, &c.exclude);
      // With nobody eligible the two queries differ: the plural one still returns a value, an
      // empty list, while the singular one returns no value.
      EXPECT_EQ(one.has_value(), !c.possible.empty());
      if (one) EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), one->m_guid), c.possible.end());
    }
  }
  // The records of one level, in their order.
  EXPECT_EQ(Guids(owned.GetMonstersWithCurrentLevel("Level_Grasslands_1")), (std::vector<std::uint64_t>{3}));
  // Only the current level decides here. The carrying dragon 4 and dragon 5 without a definition
  // are both listed, and dragon 3 is not, although this is its home.
  EXPECT_EQ(Guids(owned.GetMonstersWithCurrentLevel("Level_Home")), (std::vector<std::uint64_t>{1, 2, 4, 5}));
}

// --- With live dragons -----------------------------------------------------------------------------

// The dragons' view of the game for these cases: the level they are in, and the register.
class OwnedServices : public MonsterServices {
 public:
  // Tests assign this to move the dragons' view to another level; the board itself stays the one
  // loaded in SetUp.
  std::string level = "Level_Home";
  // Not owned. The fixture points it at its register, and the two forwarding methods below do
  // nothing while it is null.
  OwnedMonsterManager* owned = nullptr;
  std::vector<std::string> greenTexts;
  std::vector<std::string> sounds;

  bool InLevelOrHome() const override { return true; }
  std::string CurrentLevelID() const override { return level; }
  std::int32_t NumLevelsWon() const override { return 1; }
  void ShowGreenInfoText(DrawnObject& /*over*/, std::string_view text) override { greenTexts.emplace_back(text); }
  void PlaySoundAt(std::string_view clip, const platform::Vector3& /*position*/) override { sounds.emplace_back(clip); }
  bool ShouldSaveMonsterToNormalLevelFile(const Monster& monster) const override {
    return OwnedMonsterManager::ShouldSaveMonsterToNormalLevelFile(monster);
  }
  // This call and TryRemoveMonster are how the register follows the live dragons: a dragon reports
  // a change or its end here, and its record is added, updated or removed.
  void UpdateMonsterData(Monster& monster) override {
    if (owned) owned->UpdateMonsterData(monster);
  }
  void TryRemoveMonster(Monster& monster) override {
    if (owned) owned->TryRemoveMonster(monster);
  }
};

// Joins live dragons to a register through OwnedServices. The dragons reach the register only by
// way of the board's context, so a test can change the level in the services and watch the records
// change.
class OwnedDragons : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    // Empty templates for two particle effects: an effect asked for by one of these names gets a
    // plain object with nothing on it.
    engine.RegisterTemplate("ParticleRoot_UnSummon", [](platform::GameObject&) {});
    engine.RegisterTemplate("ParticleRoot_MatchLow", [](platform::GameObject&) {});
    // The callback stands in for writing the file. Each save appends one entry, so the size of the
    // list is the number of saves requested.
    owned = std::make_unique<OwnedMonsterManager>(
        [this](std::shared_ptr<const SaveData_OwnedMonsters> record) { saved.push_back(record); });
    owned->Init(std::make_shared<SaveData_OwnedMonsters>());
    monsterServices = std::make_shared<OwnedServices>();
    monsterServices->owned = owned.get();
    LoadLevel("Level_Home");
    // The context and its match data are copied, changed and then set on the board as a whole. The
    // home-area answer is a function that reads the services' level at each call, so assigning
    // that one string changes what the dragons and the board rules both see.
    auto context = std::make_shared<BoardContext>(board->Context());
    auto data = std::make_shared<MatchDataContext>(context->Data());
    data->game.inAHomeArea = [this] { return monsterServices->level == "Level_Home"; };
    context->data = std::move(data);
    context->creatures = monsterServices;
    board->SetContext(std::move(context));
    Frames(1);
  }
  // The monsters' static state and the MonsterManager singleton outlive a test, so they are
  // emptied here, before the base fixture takes its session down.
  void TearDown() override {
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    MonsterManager::Instance().Clear();
    InputSessionFixture::TearDown();
  }

  // Position comes before MainInitialization, which also gives the dragon its level ids from the
  // services' current level. Set the level before calling this, as it decides whether the dragon
  // gets a home. ASSERT macros need a void function, so a failure is noted with EXPECT and
  // returned as null, and the callers assert on the result.
  Monster* MakeDragon(const std::string& kind) {
    DrawnObject* object = DrawnObject::Create(*board, kind, ItemSource::Untracked);
    Monster* monster = object != nullptr ? object->AsMonster() : nullptr;
    EXPECT_NE(monster, nullptr) << kind;
    if (monster == nullptr) return nullptr;
    monster->SetRootPosition(platform::Vector2{board->CenterX(), board->CenterY()});
    monster->MainInitialization();
    return monster;
  }

  // Rebuilds the typed dragon part from its exported form; a missing record and a record without a
  // dragon part both give no value.
  static std::optional<SaveData_Monster> PartOf(const SaveData_DrawnObject* record) {
    if (record == nullptr || !record->m_monsterData) return std::nullopt;
    return SaveData_Monster(*record->m_monsterData);
  }

  std::unique_ptr<OwnedMonsterManager> owned;
  std::vector<std::shared_ptr<const SaveData_OwnedMonsters>> saved;
  std::shared_ptr<OwnedServices> monsterServices;
};

TEST_F(OwnedDragons, ADragonIsSavedInTheOwnedFileOrInItsLevelByItsHomeLevel) {
  // Hatched in the camp: the camp is its home; it lives in the owned file.
  Monster* camper = MakeDragon("Dragon_Verdant_2");
  ASSERT_NE(camper, nullptr);
  EXPECT_EQ(camper->m_homeLevelID, "Level_Home");
  EXPECT_TRUE(OwnedMonsterManager::MonsterBelongsInOwnedList(*camper));
  EXPECT_FALSE(camper->ShouldSaveToLevelFile());
  ASSERT_NE(owned->GetMonsterSaveDataWithGUID(camper->GUID()), nullptr) << "added when its level ids were set";

  // Summoned into a level, it still belongs to the owned file; one hatched there has no home and is
  // saved with that level.
  monsterServices->level = "Level_Grasslands_1";
  // Setting the level ids again changes only the current level. The home stays Level_Home, and a
  // home that differs from the current level is what makes the dragon a summoned one.
  camper->InitLevelIDs();
  EXPECT_TRUE(camper->Summoned());
  EXPECT_EQ(PartOf(owned->GetMonsterSaveDataWithGUID(camper->GUID()))->m_currentLevelID, "Level_Grasslands_1");
  // Made while the level is not a home area, so its home stays empty. That one field sends it to
  // the level's file and keeps it out of the register.
  Monster* local = MakeDragon("Dragon_Verdant_2");
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->m_homeLevelID.empty());
  EXPECT_TRUE(local->ShouldSaveToLevelFile());
  EXPECT_EQ(owned->GetMonsterSaveDataWithGUID(local->GUID()), nullptr);
  EXPECT_EQ(Guids(owned->GetMonstersWithCurrentLevel("Level_Grasslands_1")),
            (std::vector<std::uint64_t>{camper->GUID()}));

  // Sent home: the record points home and is saved at once; the dragon shrinks away over 5 s and its
  // record stays.
  owned->UnSummon(*camper);
  // Checked before any frame has run: the save belongs to the call itself and does not wait for
  // the dragon to finish shrinking.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(PartOf(saved[0]->OwnedMonsters.Find(camper->GUID()))->m_currentLevelID, "Level_Home");
  EXPECT_EQ(monsterServices->sounds, (std::vector<std::string>{"SFX_UnSummonDragon"}));
  EXPECT_EQ(monsterServices->greenTexts, (std::vector<std::string>{"Script/Info_ReturningToCamp"}));
  EXPECT_TRUE(camper->IsDying());
  // The GUID is copied while the dragon still exists, as the pointer must not be used once it is
  // gone. The handle answers null from then on, which makes it fit for the later checks.
  const std::uint64_t guid = camper->GUID();
  const platform::Handle<Monster> leaving(camper);
  // 45 frames of 0.1 s make 4.5 s, just short of the 5 s; the next 15 bring the total to 6 s, just
  // past it.
  engine.RunFrames(45, 0.1);
  EXPECT_NE(leaving.Get(), nullptr) << "still shrinking after 4.5 s";
  engine.RunFrames(15, 0.1);
  EXPECT_EQ(leaving.Get(), nullptr) << "gone after 6 s";
  ASSERT_NE(owned->GetMonsterSaveDataWithGUID(guid), nullptr);
  EXPECT_TRUE(PartOf(owned->GetMonsterSaveDataWithGUID(guid))->IsAtHome());

  // A dragon destroyed for any other reason leaves the register.
  Monster* second = MakeDragon("Dragon_Verdant_2");
  ASSERT_NE(second, nullptr);
  second->InitLevelIDs();
  // Has to be set before the next dragon is made, or that dragon would have no home and no record
  // to lose.
  monsterServices->level = "Level_Home";
  Monster* homeDragon = MakeDragon("Dragon_Verdant_2");
  ASSERT_NE(homeDragon, nullptr);
  const std::uint64_t homeGuid = homeDragon->GUID();
  ASSERT_NE(owned->GetMonsterSaveDataWithGUID(homeGuid), nullptr);
  // The same end of a live dragon as after UnSummon, but with another death reason, and here the
  // record goes with it.
  homeDragon->DestroyDrawnObject(DeathReasonID::SoldOrTrashed);
  EXPECT_EQ(owned->GetMonsterSaveDataWithGUID(homeGuid), nullptr);
}

// A dragon that is sent home leaves the board, so its record is all that remains of it. If the
// register has none, UnSummon has to make one before the dragon goes.
TEST_F(OwnedDragons, ADragonSentHomeWithoutARecordIsRecordedInsteadOfLost) {
  Monster* camper = MakeDragon("Dragon_Verdant_2");
  ASSERT_NE(camper, nullptr);
  monsterServices->level = "Level_Grasslands_1";
  // Written straight into the field rather than through InitLevelIDs, so the dragon counts as away
  // without the register being told.
  camper->m_currentLevelID = "Level_Grasslands_1";
  // This is the second Init on the fixture's register, which logs a line of its own; the log is
  // cleared next so that only what UnSummon writes is counted.
  owned->Init(std::make_shared<SaveData_OwnedMonsters>());  // a register that missed it
  log.Clear();

  owned->UnSummon(*camper);
  EXPECT_EQ(log.Count("[OwnedMonsters] Unsummoned a monster without an owned record: "), 1);
  log.Clear();  // reported as it should be
  const SaveData_DrawnObject* record = owned->GetMonsterSaveDataWithGUID(camper->GUID());
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(PartOf(record)->IsAtHome());
  ASSERT_EQ(saved.size(), 1u);
  // The saved record already contains the dragon, so the missing entry was added before the save
  // and not after it.
  EXPECT_EQ(saved[0]->OwnedMonsters.Count(), 1);
}

}  // namespace
}  // namespace ashvale::game_test
