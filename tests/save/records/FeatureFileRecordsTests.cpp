/*
 * Checks the save records that belong to single features: egg bank, CRM offers, dragon missions,
 * treasure tower, cloud isle, Arcadia and beacon missions. The usual path is record to Export,
 * through the stored form, into a new record, with a second Export compared to the first where a
 * whole record is to match. Hand-made objects then cover missing keys, wrong value kinds, repeated
 * ids and keys given by name. Some records are also read from binary bytes, and the CRM offers
 * move over from a preference store. The dragon lookup is static and is reset by the test that
 * sets it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "save/QVSyncErrors.h"
#include "save/QVSyncUtils.h"
#include "save/records/SaveData_Arcadia.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_CloudIsle.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "save/records/SaveData_TreasureTower.h"
#include "save/records/SaveRecordReading.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using namespace record_test;
using testing_support::LogCapture;
using Strings = std::vector<std::string>;

// --- Egg bank

// The record carries the names as they stand; the bank applies its six-egg and template rules when
// it takes them.
TEST(EggBankRecordTest, EggsRoundTripInBothForms) {
  // The same two names go through the JSON form and through the binary form, whose bytes are
  // handed to the legacy reader. Both readers must agree on content and order.
  const SaveData_EggBank record(Strings{"Egg_1", "Egg_3"});
  const QVSyncObject data = record.Export();
  const auto bytes = WriteBinaryRecord(record);
  // The result has to be checked before Value() is used below, and ASSERT stops the test here if
  // writing failed.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(SaveData_EggBank{ThroughJson(data)}.m_collectedEggs, (Strings{"Egg_1", "Egg_3"}));
  const auto legacy = TryReadLegacySaveRecord<SaveData_EggBank>(bytes.Value(), "SaveData_EggBank");
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->m_collectedEggs, (Strings{"Egg_1", "Egg_3"}));

  const QVSyncObject empty = SaveData_EggBank().Export();
  // An empty bank still writes its key, holding an empty object, so the stored data shows an empty
  // list rather than a missing one.
  EXPECT_TRUE(empty.ContainsKey(SyncData_EggBank::CollectedEggs));
  EXPECT_TRUE(empty.GetSyncObject(SyncData_EggBank::CollectedEggs).IsEmpty());
}

TEST(EggBankRecordTest, AFileOfNineEggsReadsWholeAndACutFileFails) {
  const auto nine = TryReadLegacySaveRecord<SaveData_EggBank>(Fixture("egg_bank_9.bin"), "SaveData_EggBank");
  ASSERT_TRUE(nine);
  // Nine is more than the bank's limit of six. The record must not trim the list while reading,
  // because that rule is applied later by the bank.
  EXPECT_EQ(nine->m_collectedEggs.size(), 9u);
  Bytes bytes = Fixture("egg_bank_9.bin");
  // With the last two bytes gone the read fails as a whole. It does not return the eggs that could
  // still be read before the cut.
  bytes.resize(bytes.size() - 2);
  ReportCapture reports;
  LogCapture log;
  EXPECT_FALSE(TryReadLegacySaveRecord<SaveData_EggBank>(bytes, "SaveData_EggBank"));
}

// --- CRM offers

// A preference store of texts.
class TextStore final : public testing_support::PreferenceStoreDouble {
 public:
  // The flush argument is ignored because the texts live in memory and there is nothing to write
  // out.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    m_texts[std::string(key)] = std::string(value);
  }
  void Remove(std::string_view key) override { m_texts.erase(std::string(key)); }
  bool HasKey(std::string_view key) const override { return m_texts.contains(std::string(key)); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    // The map's default comparison has no lookup by string_view, so the key is turned into a
    // string first. The fallback is used for an absent key, while a stored empty text is returned
    // as it is.
    const auto found = m_texts.find(std::string(key));
    return found == m_texts.end() ? std::string(fallback) : found->second;
  }

 private:
  std::map<std::string, std::string> m_texts;
};

TEST(CrmOfferFileTest, CollectionsTravelAsJsonTextsAndEmptyOnesReadBackEmpty) {
  SaveData_MockCRMOfferManagement record = SaveData_MockCRMOfferManagement::CreateInitialInstance();
  const QVSyncObject empty = record.Export();
  // The export writes its keys from 3 down to 0, and this comparison pins that order.
  EXPECT_EQ(empty.GetKeys(), (Strings{"3", "2", "1", "0"}));
  EXPECT_EQ(empty.GetString(SyncData_MockCRMOfferManagement::ActiveOffers), "[]");
  // Assigning nullptr makes this a JSON null, which is exported as an empty text instead of "[]".
  // Reading that empty text must not be treated as broken JSON; it gives offers for which empty()
  // is true.
  record.ActiveOffers = nullptr;
  EXPECT_EQ(record.Export().GetString(SyncData_MockCRMOfferManagement::ActiveOffers), "");
  EXPECT_TRUE(SaveData_MockCRMOfferManagement{record.Export()}.ActiveOffers.empty());

  record.ActiveOffers = nlohmann::ordered_json::parse(R"([{"id":"offer_1","price":4.99}])");
  record.HistoricOffers = nlohmann::ordered_json::parse(R"({"offer_0":{"shown":3}})");
  record.HistoricSeenOfferGroups = {{"group_b", "x"}, {"group_a", "y"}};
  record.PurchasedOffers = {"offer_0"};
  const QVSyncObject data = record.Export();
  // The collection is one text value holding JSON, not a nested sync object, so its inner layout
  // does not take part in the numbered keys.
  EXPECT_TRUE(data.GetValue(SyncData_MockCRMOfferManagement::HistoricOffers).IsText());
  const SaveData_MockCRMOfferManagement back{ThroughJson(data)};
  EXPECT_EQ(back.ActiveOffers, record.ActiveOffers);
  EXPECT_EQ(back.HistoricOffers, record.HistoricOffers);
  EXPECT_EQ(back.HistoricSeenOfferGroups, record.HistoricSeenOfferGroups);
  EXPECT_EQ(back.PurchasedOffers, record.PurchasedOffers);
  // Comparing the two exports also catches a difference in formatting or key order that the field
  // comparisons above could miss.
  EXPECT_EQ(back.Export(), data);

  // A text that is no JSON of its kind is refused and reported.
  QVSyncObject bad = data;
  // The first text cannot be parsed at all. The second, {"a":1}, is valid JSON but an object where
  // a list of ids is expected, and it is refused just the same.
  bad.SetValue(SyncData_MockCRMOfferManagement::PurchasedOffers, QVSyncValue("{not json"));
  ReportCapture reports;
  LogCapture log;
  EXPECT_FALSE(TryImportSaveRecord<SaveData_MockCRMOfferManagement>(bad, "SaveData_MockCRMOfferManagement"));
  bad.SetValue(SyncData_MockCRMOfferManagement::PurchasedOffers, QVSyncValue(R"({"a":1})"));
  EXPECT_FALSE(TryImportSaveRecord<SaveData_MockCRMOfferManagement>(bad, "SaveData_MockCRMOfferManagement"));
}

TEST(CrmOfferFileTest, MigrationMovesOnlyTheKeysTheStoreHas) {
  TextStore store;
  store.SetString("purchased_crm_offers", R"(["offer_7"])", PreferenceFlush::Later);
  SaveData_MockCRMOfferManagement record = SaveData_MockCRMOfferManagement::CreateInitialInstance();
  // This value is already in the record and the store has no key for it, so the migration must
  // leave it alone rather than overwrite it with an empty map.
  record.HistoricSeenOfferGroups = {{"kept", "1"}};
  record.MigrateFromPersistency(store);
  EXPECT_EQ(record.PurchasedOffers, Strings{"offer_7"});
  // The old key is gone after a successful move, so a second migration cannot bring the old offers
  // back over newer ones.
  EXPECT_FALSE(store.HasKey("purchased_crm_offers"));
  EXPECT_EQ(record.HistoricSeenOfferGroups.size(), 1u);

  // A damaged older text stays in the store.
  store.SetString("crm_offers", "[{", PreferenceFlush::Later);
  // Parsing the unfinished text throws before the key is removed, so the older data is not lost.
  // The test does not fix the exception type.
  EXPECT_ANY_THROW(record.MigrateFromPersistency(store));
  EXPECT_TRUE(store.HasKey("crm_offers"));
}

// --- Dragon missions

TEST(DragonMissionsRecordTest, EveryFieldRoundTripsAndRepeatedIdsKeepTheLaterEntry) {
  const SaveData_DragonMissions empty{QVSyncObject()};
  EXPECT_TRUE(empty.ActiveMissions.empty());
  EXPECT_EQ(empty.MissionProgression.Count(), 0);
  EXPECT_EQ(empty.FTUEState.FTUEState, SaveData_DragonMissionFTUE::DragonMissionFTUEState::Locked);
  EXPECT_EQ(empty.LastMissionStartTime, 0);

  SaveData_DragonMissions record;
  SaveData_DragonMissionInstance mission;
  mission.MissionId = "mission_3";
  mission.StartTimeSeconds = 5'000'000'000LL;
  // This is the largest unsigned 64-bit number, 2^64 - 1. Ids are kept as text, so it passes
  // through without being squeezed into a smaller or signed number.
  mission.AssignedDragons = {"18446744073709551615"};
  SaveData_DragonMissionReward reward;
  reward.PrefabName = "Chest_Gold";
  reward.Quantity = 2;
  reward.MasteryDropChance = 35;
  mission.FreeRewards = {reward};
  mission.GrindableRewards = {reward, reward};
  // The slots are deliberately out of order, because they have to come back as 2, 0 and not
  // sorted.
  mission.InProgressRewardScreen.RevealedSlots = {2, 0};
  mission.InProgressRewardScreen.ShouldRevealGrandPrize = true;
  // 0.125 is a power of two and therefore exact in a float, so the round trip can be compared
  // without a tolerance.
  mission.PremiumChestChance = 0.125f;
  record.ActiveMissions = {mission};
  SaveData_DragonMissionProgression progression;
  progression.MissionId = "mission_3";
  progression.MasteryScore = 4;
  record.MissionProgression.Set("mission_3", progression);
  SaveData_DragonMissionBoosters boosters;
  boosters.BoosterId = "speed";
  boosters.InventoryCount = 9;
  record.BoosterInventory.Set("speed", boosters);
  record.FTUEState.FTUEState = SaveData_DragonMissionFTUE::DragonMissionFTUEState::SelectWorld;
  record.UnlockedWorlds = {"world_1"};
  record.LastMissionStartTime = 5'000'000'000LL;
  record.DidReceiveBoosterGrant = true;

  QVSyncObject data = record.Export();
  EXPECT_EQ(data.GetCount(), 10);
  // The path goes from the active missions under key 0 to the first mission and on to its reward
  // screen under key 9, where value 0 reads as none.
  EXPECT_TRUE(data.GetSyncObject(0).GetSyncObject(0).GetSyncObject(9).GetValue(0).IsNone());
  const SaveData_DragonMissions back = ThroughSync(record);
  // One comparison of exports covers the saved fields together, so the lines after it need to
  // spell out just a few values.
  EXPECT_EQ(back.Export(), data);
  EXPECT_EQ(back.ActiveMissions[0].InProgressRewardScreen.RevealedSlots, (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ(back.BoosterInventory["speed"].InventoryCount, 9);

  // Two progression entries of one id: the later wins. Times stored as numbers or junk.
  SaveData_DragonMissionProgression later = progression;
  later.MasteryScore = 11;
  QVSyncObject entries;
  // The entries are stored as a list, but the record holds them by mission id. Scores 4 and 11
  // share "mission_3", so reading in order leaves one entry with 11.
  entries.SetValue(0, progression.Export());
  entries.SetValue(1, later.Export());
  data.SetValue(SyncData_DragonMissions::MissionProgression, entries);
  // A plain number is accepted where the export would write a 64-bit time. The text "soon" further
  // down gives 0 and does not make the import fail.
  data.SetValue(SyncData_DragonMissions::LastMissionStartTime, QVSyncValue(1234));
  const SaveData_DragonMissions merged{data};
  EXPECT_EQ(merged.MissionProgression.Count(), 1);
  EXPECT_EQ(merged.MissionProgression["mission_3"].MasteryScore, 11);
  EXPECT_EQ(merged.LastMissionStartTime, 1234);
  data.SetValue(SyncData_DragonMissions::LastMissionStartTime, QVSyncValue("soon"));
  EXPECT_EQ(SaveData_DragonMissions{data}.LastMissionStartTime, 0);
  // An instance without key 9 has a fresh reward screen.
  const SaveData_DragonMissionInstance bare{QVSyncObject()};
  EXPECT_TRUE(bare.InProgressRewardScreen.RevealedSlots.empty());
  EXPECT_FALSE(bare.InProgressRewardScreen.ShouldRevealGrandPrize);
}

TEST(DragonMissionsRecordTest, AssignedDragonsAreLookedUpOnceAndCached) {
  int asked = 0;
  bool owned = true;
  // The lookup counts its calls and knows a single dragon, 30, for as long as it is owned. It
  // captures locals by reference, so it is reset at the end of the test.
  SaveData_DragonMissionInstance::SetDragonLookup([&](std::uint64_t guid) -> std::optional<QVSyncObject> {
    ++asked;
    if (!owned || guid != 30) return std::nullopt;
    QVSyncObject dragon;
    dragon.SetValue(0, QVSyncValue("30"));
    return dragon;
  });
  SaveData_DragonMissionInstance mission;
  // None of these texts is a plain unsigned decimal: "-30" has a sign and "30x" has trailing text.
  // They are turned away before the lookup, which is why the count stays at 0.
  for (const char* text : {"abc", "-30", "", "30x"}) EXPECT_FALSE(mission.GetDragonSaveDataByGUID(text)) << text;
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(mission.GetDragonSaveDataByGUID("31"));
  ASSERT_TRUE(mission.GetDragonSaveDataByGUID("30"));
  // From here on the lookup would answer with nothing, so the second success for "30" can come
  // from the cache alone. The count of 2 is made up of one call for 31 and one for 30.
  owned = false;  // the dragon has left the registry
  ASSERT_TRUE(mission.GetDragonSaveDataByGUID("30"));
  EXPECT_EQ(asked, 2);
  // The cache is never saved.
  EXPECT_EQ(SaveData_DragonMissionInstance(mission.Export()).Export(), mission.Export());
  SaveData_DragonMissionInstance::SetDragonLookup(nullptr);
}

// --- Treasure tower

TEST(TreasureTowerRecordTest, FreshAndEmptyRecordsDifferInTheirTimesAndNestedRecords) {
  const SaveData_TreasureTower fresh;
  const QVSyncObject data = fresh.Export();
  EXPECT_EQ(data.GetKeys(), (Strings{"0", "1", "4", "5", "6", "7", "8", "9"}));
  const SaveData_TreasureTower again = ThroughSync(fresh);
  EXPECT_EQ(again.LastW2ETime, -1);
  // The nested records are optional, so they are asserted before the next line dereferences one of
  // them.
  ASSERT_TRUE(again.ActiveRunInstance && again.ActiveRotatingEvent);
  EXPECT_FALSE(again.ActiveRotatingEvent->ConfigID.has_value());

  const SaveData_TreasureTower empty{QVSyncObject()};
  // An import without the key gives 0, whereas the fresh tower above carried -1 through its
  // export. The two starting values must not be treated as the same.
  EXPECT_EQ(empty.LastW2ETime, 0);
  EXPECT_EQ(empty.LastFeatureSurfaceTime, 0);
  // Even an empty object yields the whole chain of run, top floor and grand prize. The && stops at
  // the first missing link, so nothing absent is dereferenced.
  ASSERT_TRUE(empty.ActiveRunInstance && empty.ActiveRunInstance->TopFloorInstance);
  ASSERT_TRUE(empty.ActiveRunInstance->TopFloorInstance->GrandPrize);
  EXPECT_EQ(empty.ActiveRunInstance->TopFloorInstance->GrandPrize->Rarity, TreasureTowerRarity::Unset);
  ASSERT_TRUE(empty.FTUEState);
  EXPECT_FALSE(empty.FTUEState->IsComplete);
}

TEST(TreasureTowerRecordTest, ARunKeepsItsFloorsInOrderAndDropsWhatIsNotSaved) {
  SaveData_TreasureTower tower;
  tower.HasUnlocked = true;
  tower.ViewedW2EToday = 6'000'000'000LL;
  SaveData_TreasureTowerRunInstance run;
  run.InstanceID = "run_1";
  // The gem spend, the floor's ZomblinReplacesJar and the reward index get non-zero values because
  // they are not saved. Left at 0, their loss in the round trip would go unnoticed.
  run.GemSpend = 250;
  SaveData_TreasureTowerFloorInstance floor;
  floor.ZomblinReplacesJar = 2;
  for (const char* prefab : {"Gem_Pile", "Egg_1", "Chest"}) {
    SaveData_TreasureTowerReward reward;
    reward.Prefab = prefab;
    reward.RewardIndex = 4;
    floor.Rewards.push_back(reward);
  }
  // The confirmed reward is a copy of the second reward, so "Egg_1" is what has to come back in
  // the separate confirmed list.
  floor.ConfirmedRewards = {floor.Rewards[1]};
  run.FloorInstances = {floor};
  SaveData_TreasureTowerTopFloor top;
  SaveData_TreasureTowerReward prize;
  prize.Prefab = "Crown";
  prize.Rarity = TreasureTowerRarity::Event;
  top.GrandPrize = prize;
  run.TopFloorInstance = top;
  // The loot entries are raw sync objects, which the run carries along and compares as they are.
  QVSyncObject loot;
  loot.SetValue(0, QVSyncValue("Egg_1"));
  run.BubbledLoot = {loot};
  tower.ActiveRunInstance = run;

  const QVSyncObject data = tower.Export();
  const QVSyncObject runData = data.GetSyncObject(SyncData_TreasureTower::ActiveRunInstance);
  EXPECT_FALSE(runData.ContainsKey(SyncData_TreasureTowerRunInstance::GemSpend));
  // Key 2 of the run holds its floors, entry 0 is the single floor, and key 1 holds its three
  // rewards, hence the list keys 0 to 2.
  EXPECT_EQ(runData.GetSyncObject(2).GetSyncObject(0).GetSyncObject(1).GetKeys(), (Strings{"0", "1", "2"}));
  const SaveData_TreasureTower back = ThroughSync(tower);
  EXPECT_EQ(back.ViewedW2EToday, 6'000'000'000LL);
  const auto& backRun = *back.ActiveRunInstance;
  EXPECT_EQ(backRun.GemSpend, 0);
  ASSERT_EQ(backRun.FloorInstances.size(), 1u);
  EXPECT_EQ(backRun.FloorInstances[0].ZomblinReplacesJar, 0);
  EXPECT_EQ(backRun.FloorInstances[0].Rewards[2].Prefab, "Chest");
  EXPECT_EQ(backRun.FloorInstances[0].Rewards[2].RewardIndex, 0);
  EXPECT_EQ(backRun.FloorInstances[0].ConfirmedRewards[0].Prefab, "Egg_1");
  EXPECT_EQ(backRun.TopFloorInstance->GrandPrize->Rarity, TreasureTowerRarity::Event);
  EXPECT_EQ(backRun.BubbledLoot, run.BubbledLoot);

  // The first-time step is read only when it is stored.
  SaveData_TreasureTowerFTUEState ftue;
  // The step is set before an import that stores just the completion flag. Import leaves the step
  // as it was, so reusing a record can keep an older step.
  ftue.LastViewed = SaveData_TreasureTowerFTUEState::FTUE_States::Treasure;
  QVSyncObject onlyComplete;
  onlyComplete.SetValue(SyncData_TreasureTowerFTUEState::IsComplete, QVSyncValue(true));
  ftue.Import(onlyComplete);
  EXPECT_EQ(ftue.LastViewed, SaveData_TreasureTowerFTUEState::FTUE_States::Treasure);
}

// --- Cloud isle and Arcadia

TEST(CloudIsleRecordTest, TheIsleAndItsLocksRoundTrip) {
  const SaveData_CloudIsle empty{QVSyncObject()};
  EXPECT_EQ(empty.State, CloudIsleState::Inactive);
  EXPECT_TRUE(empty.Locks.empty() && empty.SurfacingModalTriggerTimes.empty());
  EXPECT_FALSE(empty.BucketId.has_value());

  SaveData_CloudIsle isle;
  isle.ResetTimeInSeconds = 1'700'006'400;
  SaveData_CloudIsleLock lock;
  lock.LockItem = "Key_Blue";
  lock.RewardItems = {"Egg_1", "Gem_Pile"};
  lock.IsFtue = true;
  isle.Locks = {lock};
  isle.State = CloudIsleState::Complete;
  isle.PreviousLocks = {"Key_Red"};
  SaveData_CloudIsleSurfacing surfacing;
  surfacing.TriggerTime = 5'000'000'000LL;
  isle.SurfacingModalTriggerTimes = {surfacing};
  const QVSyncObject data = isle.Export();
  // The count includes fields that were left at their defaults, such as the bucket id, so it stays
  // the same whether or not they are filled.
  EXPECT_EQ(data.GetCount(), 11);
  const SaveData_CloudIsle back = ThroughSync(isle);
  EXPECT_EQ(back.Export(), data);
  EXPECT_EQ(back.Locks[0].RewardItems, lock.RewardItems);
  EXPECT_EQ(back.SurfacingModalTriggerTimes[0].TriggerTime, 5'000'000'000LL);
}

TEST(CloudIsleRecordTest, ArcadiaStartsAtLevelOne) {
  struct Case {
    std::optional<int> stored;
    int level;
  };
  // A missing level and a stored 0 both become 1, while 7 and -2 are taken as they are. The rule
  // replaces 0 and is not a lower limit, as -2 shows.
  for (const Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{7, 7}, Case{-2, -2}}) {
    SCOPED_TRACE(c.level);
    QVSyncObject data;
    if (c.stored) data.SetValue(SyncData_Arcadia::ArcaneLevel, QVSyncValue(*c.stored));
    EXPECT_EQ(SaveData_Arcadia{data}.ArcaneLevel, c.level);
  }
  SaveData_Arcadia arcadia;
  EXPECT_EQ(arcadia.ArcaneLevel, 1);
  arcadia.IsFeatureUnlocked = true;
  // The date is above the signed 32-bit maximum of 2,147,483,647, so it has to travel in a wider
  // form than an ordinary number.
  arcadia.FeatureUnlockDateUtc = 4'000'000'001LL;
  const SaveData_Arcadia back = ThroughSync(arcadia);
  EXPECT_EQ(back.FeatureUnlockDateUtc, 4'000'000'001LL);
  EXPECT_EQ(back.ArcaneLevel, 1);
}

TEST(CloudIsleRecordTest, ArcadiaKeysOfTheWrongKindDoNotRead) {
  struct Case {
    const char* name;
    int key;
    QVSyncValue value;
    bool reads;
  };
  // Six cases must throw and two must read. A flag takes neither text nor the number 1, and a
  // level takes no float, but the date accepts a 32-bit number as well as a decimal text.
  const Case cases[] = {
      {"flag as text", SyncData_Arcadia::FeatureUnlocked, QVSyncValue(std::string("yes")), false},
      {"flag as number", SyncData_Arcadia::SeenBeacon, QVSyncValue(1), false},
      {"power as text", SyncData_Arcadia::ArcanePower, QVSyncValue(std::string("many")), false},
      {"level as float", SyncData_Arcadia::ArcaneLevel, QVSyncValue(2.5f), false},
      {"date not decimal", SyncData_Arcadia::FeatureUnlockDate, QVSyncValue(std::string("12ab")), false},
      {"date as bool", SyncData_Arcadia::FeatureUnlockDate, QVSyncValue(true), false},
      {"date as 32-bit number", SyncData_Arcadia::FeatureUnlockDate, QVSyncValue(1700000000), true},
      {"date past 2038 as text", SyncData_Arcadia::FeatureUnlockDate, QVSyncValue(std::string("5000000000")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a valid export and replacing one key makes that key the sole possible cause of
    // a failure.
    QVSyncObject data = SaveData_Arcadia().Export();
    data.SetValue(c.key, c.value);
    if (c.reads) {
      EXPECT_NO_THROW((void)SaveData_Arcadia{data});
    } else {
      EXPECT_THROW((void)SaveData_Arcadia{data}, QVSyncReadError);
    }
  }
}

// --- Beacon missions

TEST(BeaconMissionRecordTest, MapsAreWrittenInTypeOrderAndReadInStoredOrder) {
  const SaveData_BeaconMissionProgress empty{QVSyncObject()};
  // The maps are reached through pointers, so this also requires an empty import to create them
  // instead of leaving them null.
  EXPECT_TRUE(empty.Missions->empty() && empty.Progress->empty());
  EXPECT_EQ(empty.SkippedCompletedSeasonMissions->Count(), 0u);

  // The maps are shared pointers because the record refers to the caller's map. The pointer
  // comparison after construction fails if the constructor copies it.
  auto missions = std::make_shared<SaveData_BeaconMissionProgress::MissionMap>();
  BeaconMission season;
  season.Id = "not_saved";
  // One task has its own render name and the other has none, so both forms of the optional pass
  // through the export.
  season.Tasks = std::vector<BeaconMissionTask>{{BeaconTaskType::Action, 7, "Tree", 5, 2, "Tree_Big"},
                                                {BeaconTaskType::Give, 0, "Egg_1", 1, 0, std::nullopt}};
  season.RewardPrefab = "Chest";
  (*missions)[FeatureBeaconType::Season] = season;
  BeaconMission grinding;
  // An empty task list is not the same as no list here. The export leaves the key out for it, so
  // it reads back as having no value.
  grinding.Tasks = std::vector<BeaconMissionTask>{};
  (*missions)[FeatureBeaconType::GrindingEvent] = grinding;
  auto levels = std::make_shared<SaveData_BeaconMissionProgress::LevelMap>();
  (*levels)[FeatureBeaconType::None] = BeaconLevelProgress{3, 1, 0};
  (*levels)[FeatureBeaconType::Arcadia] = BeaconLevelProgress{8, 2, 1};
  auto skipped = std::make_shared<StringSet>();
  skipped->Add("season_m1");
  skipped->Add("season_m2");
  const SaveData_BeaconMissionProgress record(missions, levels, skipped, 2, 14, 5, 1, 3, false, true, 1'700'000'000, 0, true);
  EXPECT_EQ(record.Missions, missions);  // the manager's own map

  const QVSyncObject data = record.Export();
  EXPECT_FALSE(data.ContainsKey(SyncData_BeaconMissionProgress::MissionProgressInLevel));
  EXPECT_EQ(data.GetSyncObject(0).GetKeys(), (Strings{"0", "1"}));
  // 6 is written ahead of -1, although ascending signed numbers would put -1 first. Code that
  // changes how the map is ordered would change the stored key order too.
  EXPECT_EQ(data.GetSyncObject(1).GetKeys(), (Strings{"6", "-1"}));
  EXPECT_FALSE(data.GetSyncObject(0).GetSyncObject(0).ContainsKey(SyncData_BeaconMission::Tasks));
  const SaveData_BeaconMissionProgress back = ThroughSync(record);
  EXPECT_EQ(back.Export(), data);
  const BeaconMission& read = back.Missions->at(FeatureBeaconType::Season);
  EXPECT_FALSE(read.Id.has_value());
  ASSERT_TRUE(read.Tasks && read.Tasks->size() == 2u);
  EXPECT_EQ((*read.Tasks)[0].Render, "Tree_Big");
  EXPECT_FALSE(back.Missions->at(FeatureBeaconType::GrindingEvent).Tasks.has_value());
  // A stored 0 stays 0. This matters because -1 is what a level entry without that key gives, as
  // shown further down.
  EXPECT_EQ(back.Progress->at(FeatureBeaconType::None).MissionProgressInLevel, 0);
  EXPECT_TRUE(back.SkippedCompletedSeasonMissions->Contains("season_m2"));
  EXPECT_EQ(back.LastTimeDiscardChosen, 1'700'000'000);

  // Keys by name or in another order; a level progress without key 5 is from before it was kept.
  QVSyncObject byName;
  // Three entries go in, under a number, a type name and a name that matches no type. The last one
  // is dropped, which leaves a map of two.
  byName.SetValue("1", SaveData_BeaconMission(season).Export());
  byName.SetValue("GrindingEvent", SaveData_BeaconMission(grinding).Export());
  byName.SetValue("Nowhere", SaveData_BeaconMission(grinding).Export());
  QVSyncObject level;
  level.SetValue(SyncData_BeaconMissionProgress::MissionProgress, QVSyncValue(4));
  QVSyncObject levelMap;
  levelMap.SetValue("2", level);
  QVSyncObject stored;
  stored.SetValue(SyncData_BeaconMissionProgress::MissionProgress, byName);
  stored.SetValue(SyncData_BeaconMissionProgress::Level, levelMap);
  const SaveData_BeaconMissionProgress reordered{stored};
  EXPECT_EQ(reordered.Missions->size(), 2u);
  // -1 tells that the value was not stored, so it can be told apart from a level whose progress
  // really is 0.
  EXPECT_EQ(reordered.Progress->at(FeatureBeaconType::CampEvent).MissionProgressInLevel, -1);
  // Season was stored first, but the new export puts key 0 ahead of key 1. The order of the input
  // does not carry over into what is written.
  EXPECT_EQ(reordered.Export().GetSyncObject(0).GetKeys(), (Strings{"0", "1"}));
  // An older binary file of the beacon missions or dragon missions loads as an empty record.
  EXPECT_TRUE(TryReadLegacySaveRecord<SaveData_BeaconMissionProgress>(Bytes{9, 9}, "SaveData_BeaconMissionProgress"));
  EXPECT_TRUE(TryReadLegacySaveRecord<SaveData_DragonMissions>(Bytes{9, 9}, "SaveData_DragonMissions"));
}

}  // namespace
}  // namespace ashvale
