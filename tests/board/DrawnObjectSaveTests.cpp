/*
 * Saves drawn objects and loads them back on a 6 by 5 board, comparing what returns with what was
 * written. The usual path is to place an object, take its save record, pass the record through
 * JSON text, destroy the object, load the record and inspect the result. The destroy step matters,
 * because a GUID that is still registered makes the loader give the new object another number.
 * Other tests write records by hand to reach loader branches such as the loot orb, the placeholder
 * and the locked keyhole. Expected errors are counted in the shared log or caught by a temporary
 * reporting backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/CloudDungeon.h"
#include "board/Component_Constructible.h"
#include "board/Component_WindCarried.h"
#include "board/Component_KeyObject.h"
#include "board/LootOrb.h"
#include "board/MapData.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchGameContext.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/SpriteRenderer.h"
#include "save/QVSyncObject.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

using Keys = SyncData_DrawnObject::Keys;

// Keeps the helpers that these tests share. Creatable gives a definition that can be saved and
// instantiated, Place puts an object of it on cells, ThroughText makes the round trip and Forget
// clears the way for a load.
class DrawnObjectSaveTest : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    BuildFullBoard(6, 5);
  }

  // Discovery chains are static, so a chain built by one test would still be there for the next if
  // it were not cleared here.
  void TearDown() override {
    DiscoveryChain::ClearAll();
    DrawnObjectFixture::TearDown();
  }

  // A definition whose template makes its drawn object, so DrawnObject::Create can make it.
  std::shared_ptr<MatchObjectDefinition> Creatable(const std::string& prefab, int width = 1, int height = 1,
                                                   bool cellPlacement = true) {
    auto definition = Define(prefab, width, height, true, cellPlacement);
    definition->Saves = true;
    // The template adds a DrawnObject and nothing else. Tests that need a sprite renderer or a
    // build site component register their own template instead of calling Creatable.
    engine.RegisterTemplate(prefab, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    return definition;
  }

  // A saved object made on the board: created, placed on the meta cell with that lower-left cell.
  DrawnObject* Place(const std::shared_ptr<MatchObjectDefinition>& definition, int x, int y) {
    // The footprint comes from the definition and grows from the lower-left cell. A 2 by 1
    // definition placed at (1, 2) covers (1, 2) and (2, 2).
    const MetaCell target(*board, x, y, *definition);
    DrawnObject* object = DrawnObject::CreateInMetaCell(*board, *definition, target, ItemSource::Custom("test"));
    // GoogleTest's ASSERT macros return without a value and so cannot be used in a function that
    // returns a pointer. A failed creation is noted here and null is passed on, which is why
    // callers assert on the result again.
    EXPECT_NE(object, nullptr);
    if (object) object->MainInitialization();
    return object;
  }

  // The record through its JSON text, as a level file holds it.
  static SaveData_DrawnObject ThroughText(const SaveData_DrawnObject& record) {
    // Going through text, and not just through a QVSyncObject, exposes values that JSON cannot
    // carry as well as fields that Export leaves out.
    return SaveData_DrawnObject(QVSyncObject(record.Export().WriteToJson()));
  }

  // Steps one frame after the destruction, so that a load that follows does not meet the old
  // object. Read the GUID or take the record before calling this, as the pointer must not be used
  // afterwards.
  void Forget(DrawnObject* object) {
    object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
};

// A cell object is saved by the centre of its meta cell, whatever its root is doing. The list of
// keys is compared in the order of writing, which is not numeric: 27 comes before 26, and 32
// before 31.
TEST_F(DrawnObjectSaveTest, ACellObjectSavesItsMetaCellCentreAndEveryKeyInOrder) {
  auto bush = Creatable("Bush_2x1", 2, 1);
  bush->NumTaps = RangeI(2, 4);
  DrawnObject* object = Place(bush, 1, 2);
  ASSERT_NE(object, nullptr);
  const platform::Vector2 centre = object->GetMetaCell()->Center();
  // Moves the root by 0.7 and -0.3 without changing its cells. The position checks below would
  // fail if the record took the root position.
  object->SetRootPosition(centre.x + 0.7f, centre.y - 0.3f);  // animating towards its cells

  const SaveData_DrawnObject record = object->GetSaveDataObject();
  EXPECT_EQ(record.m_guid, object->GUID());
  EXPECT_TRUE(record.m_exists_position);
  EXPECT_FLOAT_EQ(record.m_position.x, centre.x);
  EXPECT_FLOAT_EQ(record.m_position.y, centre.y);
  EXPECT_EQ(record.m_widthInTiles, 2);
  EXPECT_TRUE(record.m_exists_tapsLeft);

  const QVSyncObject data = record.Export();
  // No harvest charges, dynamic strength or timers for this definition: keys 6-17 but 12 stay out.
  EXPECT_EQ(data.GetKeys(), (std::vector<std::string>{"0",  "1",  "2",  "3",  "4",  "5",  "18", "19", "20", "23", "24",
                                                      "25", "27", "26", "28", "29", "30", "32", "31", "33", "34"}));
  EXPECT_EQ(data.GetString(Keys::Guid), std::to_string(object->GUID()));
  EXPECT_EQ(data.GetInt(Keys::Version), SaveData_DrawnObject::Format);
  EXPECT_EQ(data.GetString(Keys::ItemSourceId), "test");
}

// Covers the record alone, with no object on the board: extreme values, flags that decide whether
// a key is written, and defaults for keys that are absent on import.
TEST_F(DrawnObjectSaveTest, RecordsSurviveTheirTextAndOptionalKeysFollowTheirFlags) {
  SaveData_DrawnObject record;
  record.m_guid = 18446744073709551615ULL;  // beyond every signed range: kept as text
  record.m_prefabName = "Shell";
  record.m_exists_position = true;
  // JSON has no way to write NaN. The y value is expected to be exported as 0, so the text stays
  // parseable and the object gets a usable position.
  record.m_position = {1.5f, std::numeric_limits<float>::quiet_NaN(), -2.0f};
  record.m_hasBeenTapped = false;
  record.m_exists_alarmBonus = true;
  record.m_alarmBonusId = "Alarm_1";
  // Five billion does not fit in 32 signed bits, whose maximum is 2147483647, so a narrowing
  // anywhere on the way would show up in the comparison below.
  record.m_alarmBonusStartingTime = 5000000000LL;
  record.m_exists_deathTimer = true;
  record.m_deathTimerData = SaveData_Timer{12.5f, 30.0f, true, SaveData_RangeF(RangeF(20.0f, 40.0f))};
  // Without cell placement the mirrored flag set on the next line is not exported, so it reads
  // back as false even though the record says true.
  record.m_requiresCellPlacement = false;
  record.m_isFlipped = true;
  record.m_hp = 3.0f;

  const QVSyncObject data = record.Export();
  EXPECT_FALSE(data.ContainsKey(Keys::HasBeenTapped));  // written only when true
  EXPECT_FALSE(data.ContainsKey(Keys::SpriteFlipped));  // cell objects only
  EXPECT_EQ(data.GetSyncObject(Keys::Position).WriteToJson(), R"({"x":1.5,"y":0,"z":-2})");
  const SaveData_DrawnObject back = ThroughText(record);
  EXPECT_EQ(back.m_guid, record.m_guid);
  EXPECT_EQ(back.m_alarmBonusStartingTime, 5000000000LL);
  EXPECT_EQ(back.m_position.y, 0.0f);
  ASSERT_TRUE(back.m_deathTimerData.has_value());
  EXPECT_EQ(*back.m_deathTimerData, *record.m_deathTimerData);
  EXPECT_FALSE(back.m_exists_hasBeenTapped);
  EXPECT_FALSE(back.m_isFlipped);
  EXPECT_TRUE(back.m_isOriginalObjectInitialized == record.m_isOriginalObjectInitialized);
  // Compares the imported record with its own second trip, not with the first record, because the
  // first trip has already dropped the mirrored flag and turned NaN into 0. From then on the text
  // must stay the same.
  EXPECT_EQ(back.Export().WriteToJson(), ThroughText(back).Export().WriteToJson());

  struct Case {
    const char* json;
    bool originalInitialized;
    bool constructible;
    std::int64_t alarmStart;
  };
  // The rows turn on which keys are present. Key 27 is the version: without it the object counts
  // as initialised even when key 26 says false, as in the first row. Key 10 holds the build-site
  // data, and keys 21 and 22 the alarm bonus and its start. The last row has no version either, so
  // it also expects true.
  const Case cases[] = {
      {R"({"0":"5","26":false})", true, false, 0},                      // no version key: initialised
      {R"({"0":"5","27":7})", false, false, 0},                         // version, no key 26: false
      {R"({"0":"5","27":7,"26":true,"10":{}})", true, false, 0},        // an empty build-site record is none
      {R"({"0":"5","10":{"0":1},"21":"A","22":"-5"})", true, true, 0},  // a negative start reads 0
  };
  for (const Case& c : cases) {
    // Adds the JSON of the current row to a failure message, since the expectations are shared by
    // all rows.
    SCOPED_TRACE(c.json);
    const SaveData_DrawnObject imported{QVSyncObject(c.json)};
    EXPECT_EQ(imported.m_guid, 5u);
    EXPECT_EQ(imported.m_isOriginalObjectInitialized, c.originalInitialized);
    EXPECT_EQ(imported.m_exists_constructible, c.constructible);
    EXPECT_EQ(imported.m_alarmBonusStartingTime, c.alarmStart);
  }

  // A GUID is unsigned, so "-12" cannot be read. The import does not throw: it leaves 0 as the
  // GUID and logs one error.
  const SaveData_DrawnObject broken{QVSyncObject(R"({"0":"-12","1":"Shell"})")};
  EXPECT_EQ(broken.m_guid, 0u);
  EXPECT_EQ(log.Count("Failed to import DrawnObject guid: '-12' -- user data is probably corrupted!"), 1);
  log.Clear();
  // Validation fails on text that is not a number, while a record with no GUID key at all passes.
  EXPECT_FALSE(SaveData_DrawnObject::ValidateDrawnObjectGuid(QVSyncObject(R"({"0":"x"})")));
  EXPECT_TRUE(SaveData_DrawnObject::ValidateDrawnObjectGuid(QVSyncObject("{}")));
  EXPECT_TRUE(SaveData_DrawnObject::ValidateDrawnObjectGuid(QVSyncObject(R"({"0":"42"})")));
}

// The mirroring lives on the sprite renderer. It must travel from the sprite to the record,
// through the text and back to the sprite of the new object, and then appear again in the next
// save.
TEST_F(DrawnObjectSaveTest, ACellObjectKeepsItsMirroredDrawing) {
  game->loadComplete = false;
  auto bush = Define("Bush", 1, 1);
  bush->Saves = true;
  // Registered by hand because the template from Creatable has no sprite renderer, and the flip
  // has to be set and read on one.
  engine.RegisterTemplate("Bush", [](platform::GameObject& go) {
    go.AddComponent<platform::SpriteRenderer>();
    go.AddComponent<DrawnObject>();
  });
  DrawnObject* object = Place(bush, 1, 1);
  ASSERT_NE(object, nullptr);
  auto* sprite = object->gameObject().GetComponent<platform::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  sprite->SetFlipX(true);
  SaveData_DrawnObject record = ThroughText(object->GetSaveDataObject());
  EXPECT_TRUE(record.m_isFlipped);
  Forget(object);

  DrawnObject* loaded = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->gameObject().GetComponent<platform::SpriteRenderer>()->flipX());
  EXPECT_TRUE(loaded->GetSaveDataObject().m_isFlipped);
}

TEST_F(DrawnObjectSaveTest, ALoadedObjectComesBackWhereAndAsItWasSaved) {
  game->loadComplete = false;  // objects are restored while the level loads
  auto shell = Creatable("Shell");
  shell->NumTaps = RangeI(2, 4);
  shell->StartingHP = 9;
  DrawnObject* object = Place(shell, 3, 1);
  ASSERT_NE(object, nullptr);
  // These values differ from what a fresh object would get: 1 tap lies outside the range of 2 to
  // 4, and 4.5 HP is half of the starting 9. Matching values after the load therefore prove a
  // restore and not a new roll.
  object->SetTapsLeft(1);
  object->HP = 4.5f;
  object->HasBeenTapped = true;
  object->LootLeftToDrop = 2;
  SaveData_DrawnObject record = ThroughText(object->GetSaveDataObject());
  // Copied now because the object is destroyed on the next line.
  const std::uint64_t guid = object->GUID();
  Forget(object);

  DrawnObject* loaded = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsInitialized());
  EXPECT_TRUE(loaded->LoadedFromSave);
  EXPECT_EQ(loaded->GUID(), guid);
  // The saved GUID must also be registered, since other code finds the object through this map and
  // not just through the pointer returned here.
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(guid), loaded);
  ASSERT_TRUE(loaded->GetMetaCell().has_value());
  EXPECT_EQ(loaded->GetMetaCell()->XCellIndexLowerLeft(), 3);
  EXPECT_EQ(loaded->GetMetaCell()->YCellIndexLowerLeft(), 1);
  EXPECT_EQ(loaded->TapsLeft(), 1);
  EXPECT_FLOAT_EQ(loaded->HP, 4.5f);
  EXPECT_TRUE(loaded->HasBeenTapped);
  EXPECT_EQ(loaded->LootLeftToDrop, 2);
  EXPECT_EQ(loaded->Source().Id, "test");
  // Saving the loaded object again must give the same text. This also covers the fields that have
  // no expectation of their own above.
  EXPECT_EQ(loaded->GetSaveDataObject().Export().WriteToJson(), record.Export().WriteToJson());

  // A second object under the same GUID is renumbered; a record without starting taps for a
  // definition that always gives taps rolls them.
  SaveData_DrawnObject twin = record;
  // The first object is still alive at (3, 1) under the same GUID, which is what forces the
  // renumbering. The twin is moved to the origin so that the two do not compete for a cell.
  twin.m_position = {0.0f, 0.0f, 0.0f};
  twin.m_startingTaps = 0;
  twin.m_tapsLeft = 0;
  DrawnObject* other = DrawnObject::LoadFromSave_Entity(*board, &twin, DrawnObject::FromInstanceLoot::Yes);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->GUID(), guid);
  EXPECT_TRUE(other->DroppedFromInstanceLoot);
  // The definition's range is 2 to 4, so a roll must land inside it, and the taps left must start
  // equal to the rolled number and not at the saved 0.
  EXPECT_GE(other->StartingTaps(), 2);
  EXPECT_LE(other->StartingTaps(), 4);
  EXPECT_EQ(other->TapsLeft(), other->StartingTaps());
  // A null record is accepted and gives no object.
  EXPECT_EQ(DrawnObject::LoadFromSave_Entity(*board, nullptr, DrawnObject::FromInstanceLoot::No), nullptr);
}

// A dead handle in the registry must not stop a save or put an empty record into it. The list
// leaves the gap out, reports it once and still returns the live object.
TEST_F(DrawnObjectSaveTest, NullDrawnObjectInSaveList) {
  // Declared before the backend because the callback captures it by reference. Locals are
  // destroyed in reverse order, so the vector outlives the object that holds the callback.
  std::vector<std::pair<std::string, ErrorKeys>> reports;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&](const std::string& message, const ErrorKeys* keys) {
    reports.emplace_back(message, keys ? *keys : ErrorKeys{});
  };
  testing_support::OwnErrorBackend errorBackend(backend);

  auto shell = Creatable("Shell");
  DrawnObject* kept = Place(shell, 0, 0);
  ASSERT_NE(kept, nullptr);
  // An entry whose object went away without leaving the registry.
  auto& lists = board->Registries().drawnObjectLists;
  const DrawnObject::DefinitionPtr_t key = shell;
  // Works on a copy of the list and stores it back with Set. The default-constructed handle refers
  // to no object, just like the handle of an object that has gone.
  DrawnObject::ObjectList withGap = lists[key];
  withGap.push_back(platform::Handle<DrawnObject>());
  lists.Set(key, withGap);

  const DrawnObject::ObjectList saved = DrawnObject::GetSaveList(board->Context());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Get(), kept);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "NullDrawnObjectInSaveList -- Found a null drawnObject in DrawnObjectLists.Values");
  // A null entry has no name of its own, so the report is expected to carry the name of the
  // definition under which the gap was found.
  EXPECT_EQ(reports[0].second.at("gameobj_name"), "Shell");
  EXPECT_EQ(log.Count("Found a null drawnObject in DrawnObjectLists.Values"), 1);
  log.Clear();

  const std::vector<SaveData_DrawnObject> records = DrawnObject::GetSaveDataForAllDrawnObjects(board->Context());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].m_guid, kept->GUID());
  log.Clear();
}

// The record for a purchase is made from a temporary build site: the site is created, set up from
// the menu row, saved and removed. Afterwards the registry must hold no such site, whether or not
// a record was produced.
TEST_F(DrawnObjectSaveTest, ABoughtBuildingSavesItsSiteSetUpFromTheBuildMenuRow) {
  auto hut = Define("Hut", 1, 1);
  auto site = Define("BuildSite_Hut", 1, 1);
  site->Saves = true;
  Define("Fence", 1, 1);
  engine.RegisterTemplate("BuildSite_Hut", [](platform::GameObject& go) {
    go.AddComponent<DrawnObject>();
    go.AddComponent<Component_Constructible>();
  });
  engine.RegisterTemplate("Fence", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
  auto row = std::make_shared<BuildMenu_ItemDefinition>();
  row->ObjectDef = hut;
  row->SpeedUpCost = 12;
  // The three parts add up to 3600 + 120 + 3 = 3723 seconds, the value expected twice in the timer
  // below.
  row->BuildTime_Hours = 1;
  row->BuildTime_Mins = 2;
  row->BuildTime_Seconds = 3;
  row->BuildSitePrefabName = "BuildSite_Hut";

  const auto record = DrawnObject::Create_SaveData_BuildSite(*board, row, ItemSource::FromShop());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->m_prefabName, "BuildSite_Hut");
  ASSERT_TRUE(record->m_exists_constructible);
  const QVSyncObject& data = *record->m_constructibleData;
  // Key 0 names the building that the site will become, key 1 holds its timer and key 2 the
  // speed-up cost. Both timer values equal the full build time because no time has passed yet.
  EXPECT_EQ(data.GetKeys(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(data.GetString(0), "Hut");
  EXPECT_FLOAT_EQ(data.GetSyncObject(1).GetFloat(0), 3723.0f);
  EXPECT_FLOAT_EQ(data.GetSyncObject(1).GetFloat(1), 3723.0f);
  EXPECT_EQ(data.GetInt(2), 12);
  Frames(1);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(site), 0);  // the site never stays

  // A template that is no build site, or an item without a row, gives no record.
  row->BuildSitePrefabName = "Fence";
  EXPECT_FALSE(DrawnObject::Create_SaveData_BuildSite(*board, row, ItemSource::FromShop()));
  EXPECT_FALSE(DrawnObject::Create_SaveData_BuildSite(*board, nullptr, ItemSource::FromShop()));
  Frames(1);
  // The refused template also leaves nothing on the board, so the failing path cleans up as the
  // successful one does.
  EXPECT_EQ(board->Registries().GetObjectCountOfType(MatchObjectDefinition::Definitions["Fence"]), 0);
}

TEST_F(DrawnObjectSaveTest, ABuildSiteWithoutItsRecordIsDestroyedAndOneWithItKeepsIt) {
  auto site = Define("BuildSite_Hut", 1, 1);
  site->Saves = true;
  engine.RegisterTemplate("BuildSite_Hut", [](platform::GameObject& go) {
    go.AddComponent<DrawnObject>();
    go.AddComponent<Component_Constructible>();
  });
  // Filled in by hand with a position and a 1 by 1 size, so that the missing build-site data is
  // what sets the first load apart from the second.
  SaveData_DrawnObject record;
  record.m_guid = 77;
  record.m_prefabName = "BuildSite_Hut";
  record.m_exists_position = true;
  record.m_position = {0.0f, 0.0f, 0.0f};
  record.m_widthInTiles = record.m_heightInTiles = 1;
  record.m_requiresCellPlacement = true;

  DrawnObject* lost = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(lost, nullptr);
  // The loader returns a pointer even though it has destroyed the object, so a non-null result
  // does not mean a usable one. The flags are read here before the next frame is stepped.
  EXPECT_TRUE(lost->DestroyedImmediately());
  EXPECT_FALSE(lost->IsInitialized());
  EXPECT_EQ(board->Registries().GetObjectCountOfType(site), 0);
  Frames(1);

  record.m_exists_constructible = true;
  // The flag and the data are set together, since the record keeps them as separate fields. The
  // same GUID can be used again because the first site is gone.
  record.m_constructibleData = QVSyncObject(R"({"0":3,"1":"hut"})");
  DrawnObject* kept = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsInitialized());
  // The component hands its data back unchanged, and the object's own record, checked next,
  // carries the same text under its build-site key.
  EXPECT_EQ(kept->gameObject().GetComponent<Component_Constructible>()->GetSaveDataObject().WriteToJson(),
            R"({"0":3,"1":"hut"})");
  EXPECT_EQ(kept->GetSaveDataObject().Export().GetSyncObject(Keys::ConstructibleData).WriteToJson(),
            R"({"0":3,"1":"hut"})");
}

// With no definition for the name, the loader cannot build the object, but it must not lose it
// either. It puts an orb at the saved position with the name, the GUID and the full record inside.
TEST_F(DrawnObjectSaveTest, AnUnknownTemplateComesBackAsALootOrbHoldingTheRecord) {
  const QVSyncObject saved(
      R"({"0":"31","1":"Retired_Statue","2":{"x":2.25,"y":1.5,"z":0},"15":{"0":"Nessie"},"18":2,"27":7,"26":true})");
  SaveData_DrawnObject record(saved);
  DrawnObject* orbObject = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(orbObject, nullptr);
  const LootOrb* orb = orbObject->gameObject().GetComponent<LootOrb>();
  ASSERT_NE(orb, nullptr);
  EXPECT_FLOAT_EQ(orbObject->X(), 2.25f);
  EXPECT_FLOAT_EQ(orbObject->Y(), 1.5f);
  ASSERT_EQ(orb->Count(), 1u);
  EXPECT_EQ(orb->Items()[0].PrefabName, "Retired_Statue");
  EXPECT_EQ(orb->Items()[0].Guid, 31u);
  ASSERT_NE(orb->Items()[0].Record, nullptr);
  // The whole record waits in the orb, the creature part included.
  EXPECT_EQ(orb->Items()[0].Record->Export().GetSyncObject(Keys::MonsterData).WriteToJson(), R"({"0":"Nessie"})");
}

// Unlike an unknown name, a name with a definition but no working template gives a placeholder on
// the cells and not an orb. The placeholder is drawn from a template of the same size, here 1 by
// 1, and keeps the lost object's GUID.
TEST_F(DrawnObjectSaveTest, AKnownObjectWhoseTemplateCannotBeMadeComesBackAsAPlaceholderOfItsFootprint) {
  game->loadComplete = false;
  Creatable("Temporary_Object_1x1");
  // Define registers no template, so creation fails although the definition is found.
  Define("Lost_Art")->Saves = true;  // a definition without a template
  SaveData_DrawnObject record;
  record.m_guid = 55;
  record.m_prefabName = "Lost_Art";
  record.m_exists_position = true;
  record.m_position = {0.0f, 0.0f, 0.0f};
  record.m_widthInTiles = record.m_heightInTiles = 1;
  record.m_requiresCellPlacement = true;
  record.m_hp = 6.0f;
  record.m_isOriginalObjectInitialized = true;

  DrawnObject* placeholder = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_EQ(placeholder->PrefabName(), "Temporary_Object_1x1");
  EXPECT_EQ(placeholder->GUID(), 55u);
  EXPECT_TRUE(placeholder->GetMetaCell().has_value());
  // Saved again, it is still the object it stands for.
  const SaveData_DrawnObject again = placeholder->GetSaveDataObject();
  EXPECT_EQ(again.m_prefabName, "Lost_Art");
  EXPECT_EQ(again.m_guid, 55u);
  EXPECT_FLOAT_EQ(again.m_hp, 6.0f);
}

TEST_F(DrawnObjectSaveTest, TheBoardReportsASavedObjectWithoutSizeOrDefinitionAndStillKeepsIt) {
  std::vector<std::pair<std::string, ErrorKeys>> reports;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&](const std::string& message, const ErrorKeys* keys) {
    reports.emplace_back(message, keys ? *keys : ErrorKeys{});
  };
  testing_support::OwnErrorBackend errorBackend(backend);

  // The record has no width or height, and its name has no definition. Together these lead to the
  // report, with the name passed as a key so that the object can be identified.
  SaveData_DrawnObject record{QVSyncObject(R"({"0":"90","1":"Retired_Thing","2":{"x":1,"y":1,"z":0}})")};
  // Goes through the board's own loader, where this check is expected, and not straight to
  // LoadFromSave_Entity. The result is not returned, so the orb is looked up through the engine
  // below.
  board->LoadFromSave_EntitiesLayer_SingleEntity(record);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "UnknownObjectInSave -- We are trying to load an object without its size/data");
  EXPECT_EQ(reports[0].second.at("prefab_name"), "Retired_Thing");
  EXPECT_EQ(log.Count("Couldn't find definition for Retired_Thing"), 1);
  log.Clear();
  const auto orbs = engine.FindObjectsOfType<LootOrb>();
  ASSERT_EQ(orbs.size(), 1u);
  ASSERT_EQ(orbs[0]->Count(), 1u);
  EXPECT_EQ(orbs[0]->Items()[0].Guid, 90u);
}

TEST_F(DrawnObjectSaveTest, ASavedKeyOnItsLockedKeyholeComesBackAsTheSilhouetteNotAsAnObject) {
  // A board whose map has a key tile under (0, 0).
  auto map = std::make_shared<MapData>(6, 5);
  // The layer has the same 6 by 5 size as the map and as the rows of land below, so cell (0, 0)
  // means the same place in all three.
  map->Keyholes = TileLayer(6, 5);
  TiledTile keyTile;
  keyTile.FogGroup = FogGroupID::Key_A;
  map->Keyholes.Set(0, 0, &keyTile);
  // Replaces the board from SetUp, because the keyhole map has to be given when a board is built.
  // Five rows of six characters make the same 6 by 5 shape.
  BuildBoard(std::vector<std::string>(5, "######"), "Land", map);
  auto key = Creatable("Key_Stone");
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 0, 0, *key), FogGroupID::Key_A, key);
  Cell& keyhole = At(0, 0);
  ASSERT_TRUE(keyhole.IsLockedKeyhole());
  ASSERT_NE(keyhole.KeyObjectSilhoutte.Get(), nullptr);
  DrawnObject* silhouette = keyhole.KeyObjectSilhoutte->drawnObject.Get();
  ASSERT_NE(silhouette, nullptr);
  silhouette->MainInitialization();

  // The silhouette is itself a drawn object, and its record bears the plain name of the key. The
  // loader therefore has to look at the keyhole to tell it from a real key.
  SaveData_DrawnObject record = ThroughText(silhouette->GetSaveDataObject());
  EXPECT_EQ(record.m_prefabName, "Key_Stone");
  // Counts real keys on the board. Objects in the Keyhole match state are silhouettes and are left
  // out, as are objects that are dying or already destroyed.
  const auto keyObjectsOnTheBoard = [&] {
    int count = 0;
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->PrefabName() == "Key_Stone" && object->MatchState() != MatchStateID::Keyhole && !object->IsDying() &&
          !object->DestroyedProperly())
        ++count;
    return count;
  };
  game->loadComplete = false;
  board->LoadFromSave_EntitiesLayer_SingleEntity(record);
  Frames(1);
  ASSERT_NE(keyhole.KeyObjectSilhoutte.Get(), nullptr);
  EXPECT_EQ(keyObjectsOnTheBoard(), 0) << "the key is not created as an object";
  EXPECT_TRUE(keyhole.IsLockedKeyhole());

  // Once the keyhole is unlocked (its silhouette gone), the same record is an object again.
  if (DrawnObject* shown = keyhole.KeyObjectSilhoutte->drawnObject.Get())
    shown->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);
  // Set by hand after the silhouette is gone, so that the keyhole no longer counts as locked and
  // its cell can take an occupant.
  keyhole.IsUnlocked = true;
  SaveData_DrawnObject unlocked = record;
  // Clears the GUID so that this load does not claim the number that the silhouette was saved
  // with.
  unlocked.m_guid = 0;
  board->LoadFromSave_EntitiesLayer_SingleEntity(unlocked);
  Frames(1);
  EXPECT_EQ(keyObjectsOnTheBoard(), 1);
  ASSERT_NE(keyhole.Occupant(), nullptr);
  EXPECT_EQ(keyhole.Occupant()->PrefabName(), "Key_Stone");
}

TEST_F(DrawnObjectSaveTest, RetiredEventTemplatesLoadAsTheirSuccessorsInHomeAreasOnly) {
  // Both templates can be created, so the different results below come from the area and not from
  // a template that is missing.
  Creatable("Magic_Coin_3_Root");
  Creatable("Event_Pumpkin_2");
  SaveData_DrawnObject record;
  record.m_guid = 40;
  record.m_prefabName = "Event_Pumpkin_2";
  record.m_widthInTiles = record.m_heightInTiles = 1;

  // Each load gets its own copy, because the loader takes a pointer to a record it may change and
  // the second load must start from the old name.
  SaveData_DrawnObject away = record;
  DrawnObject* event = DrawnObject::LoadFromSave_Entity(*board, &away, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->PrefabName(), "Event_Pumpkin_2");

  MatchGameContext context;
  context.inAHomeArea = [] { return true; };
  InstallGameContext(context);
  SaveData_DrawnObject home = record;
  // The event object from the first load is still alive under GUID 40, so this record takes a
  // number of its own.
  home.m_guid = 41;
  DrawnObject* coin = DrawnObject::LoadFromSave_Entity(*board, &home, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->PrefabName(), "Magic_Coin_3_Root");
  EXPECT_EQ(DrawnObject::RetiredEventTemplateReplacements().at("Event_HauntedHouse_10"), "HauntedHouse_10");
}

// An icon has no place on the board to return to, so its record has neither the position flag nor
// the key. Create_SaveData, in turn, needs a passing object to fill the record and must remove it
// again.
TEST_F(DrawnObjectSaveTest, IconsSaveWithoutAPositionAndSaveRecordsOfNewObjectsLeaveNothingBehind) {
  auto shell = Creatable("Shell");
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(*board, "Shell");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->GetSaveDataObject().m_exists_position);
  EXPECT_FALSE(icon->GetSaveDataObject().Export().ContainsKey(Keys::Position));

  const auto record = DrawnObject::Create_SaveData(*board, shell, ItemSource::Custom("shop"));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->m_prefabName, "Shell");
  EXPECT_NE(record->m_guid, 0u);
  EXPECT_EQ(record->m_itemSource.Id, "shop");
  Frames(1);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(shell), 0);
  // The record keeps a GUID that is not zero, yet no live object is registered under it, so a
  // later load can use that number.
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(record->m_guid), nullptr);
}

TEST_F(DrawnObjectSaveTest, MergesStillNeededCountDownTheChain) {
  std::vector<std::shared_ptr<MatchObjectDefinition>> chain;
  for (int position = 1; position <= 3; ++position) {
    auto definition = Creatable("Flower_" + std::to_string(position));
    definition->m_locKey_Chain = "Chain_Flower";
    definition->ChainPosition = position;
    definition->HasChain = true;
    // AddToChain gets nothing but the definition, so the chain key and position have to be set on
    // it before this call.
    definition->ChainObj = DiscoveryChain::AddToChain(definition);
    chain.push_back(definition);
  }
  std::vector<std::string> lines;
  const DrawnObject::MergeCountLog logLine = [&](const std::string& line) { lines.push_back(line); };
  // Five objects merge into two and three into one. Three of Flower_3 thus need 5 + 3 = 8 of
  // Flower_2 in 2 merges, and those 8 need 4 merges of five Flower_1 each. Flower_1 is the start
  // of the chain and adds none, so the total is 4 + 2 = 6.
  EXPECT_EQ(DrawnObject::GetNumMergesRequiredToObtain(board->Context(), "Flower_3", 3, DrawnObject::MergeCountStep::First, &logLine,
                                                      DrawnObject::IncludeDead::No),
            6);
  EXPECT_EQ(lines.front(), "Begin Merge Calculation for 3 Flower_3");
  EXPECT_EQ(lines.back(), "Flower_3 requires a total of 6 to obtain 3");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Flower_3 requires 8 Flower_2 and 2 merges to obtain 3. recursing to previous chain level"),
            lines.end());

  // Owned objects count against the amount: with two of position 2 only 6 more are needed (3 merges of
  // 15 position-1 objects, which need none) plus the 2 merges at the top.
  Place(chain[1], 0, 0);
  Place(chain[1], 1, 0);
  EXPECT_EQ(DrawnObject::GetNumMergesRequiredToObtain(board->Context(), "Flower_3", 3, DrawnObject::MergeCountStep::First, nullptr,
                                                      DrawnObject::IncludeDead::No),
            5);
  // A name without a definition gives -1, which no real count can be, so it stays distinct from 0
  // merges.
  EXPECT_EQ(DrawnObject::GetNumMergesRequiredToObtain(board->Context(), "Nothing", 1, DrawnObject::MergeCountStep::First, nullptr,
                                                      DrawnObject::IncludeDead::No),
            -1);
}


// Off the board at a save: a wind-borne object (which drifts in from beyond the left edge) is saved
// at a point on the board without an error; any other object there is put back and reported.
TEST_F(DrawnObjectSaveTest, AWindBorneObjectOffTheBoardSavesOnItQuietlyAndAnyOtherIsReported) {
  GlobalsSceneHooks hooks;
  hooks.inLevelOrHome = [] { return true; };
  testing_support::OwnSlot<GlobalsSceneHooks> sceneHooks(std::move(hooks));
  auto flower = Creatable("Flower");
  for (const bool windBorne : {true, false}) {
    SCOPED_TRACE(windBorne ? "wind-borne" : "plain");
    // The log is shared by both passes, so it is emptied first to make the counts below belong to
    // one pass.
    log.Clear();
    DrawnObject* object = Place(flower, 1, 1);
    ASSERT_NE(object, nullptr);
    // An object on cells would be saved at their centre, so it has to leave them for its root
    // position to matter. This also frees (1, 1) for the second pass.
    object->VacateMetaCell();
    if (windBorne) object->gameObject().AddComponent<Component_WindCarried>()->Init(1.0f);
    object->SetRootPosition(-40.0f, 2.0f, 2.0f);
    // Confirms that x = -40 really lies outside the wide bounds. If it did not, the checks after
    // it would pass without testing the correction.
    ASSERT_FALSE(board->InWideBounds_WorldSpace(object->Root().transform().position()));
    const SaveData_DrawnObject record = object->GetSaveDataObject();
    ASSERT_TRUE(record.m_exists_position);
    EXPECT_TRUE(board->InWideBounds_WorldSpace(record.m_position));
    EXPECT_EQ(log.Count("Fixing a position that is out of level bounds for Flower"), windBorne ? 0 : 1);
    // Both passes give a position on the board. The total is checked as well as the message, so
    // that a different error in the wind-borne pass would not go unnoticed.
    EXPECT_EQ(log.Errors().size(), windBorne ? 0u : 1u);
  }
  log.Clear();
}

}  // namespace
}  // namespace ashvale::board_test
