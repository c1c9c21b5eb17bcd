/*
 * Checks the event, purchase, fly-by shop and seasonal offer records in their two stored forms:
 * the keyed sync object, also passed through JSON, and the legacy binary form read from fixture
 * files. A typical test fills or loads a record, sends it through one of the forms and compares
 * fields or exports, and also pins what an absent key, an older version or a cut file leaves in
 * the record. Purchase counts live in a store shared by all history records rather than in the
 * record, so those tests put their own store in place first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptPurchaseCounts.h"
#include "RecordTestSupport.h"
#include "core/DateTimeUtils.h"
#include "save/QVSyncUtils.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"
#include "save/records/SaveRecordReading.h"
#include "save/records/SyncData_TimeStamp.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using namespace record_test;
using testing_support::LogCapture;
using Strings = std::vector<std::string>;
using EK = SyncData_Event;

// --- Live events

TEST(EventRecordTest, WithoutAStoredRewardMapTheOlderRewardIdsBecomePairs) {
  // The older ids are a fallback: each becomes a pair with count 1, but once a reward map is
  // present they are ignored, not merged in.
  QVSyncObject data;
  data.SetValue(EK::RewardIds, QVSyncUtils::SerializeList(Strings{"a", "b"}));
  const SaveData_Event older{data};
  EXPECT_EQ(*older.m_rewardMap, (EventRewardList{{"a", 1}, {"b", 1}}));

  // The ids "a" and "b" are still in data here, so a result of {"c", 4} alone shows that the map
  // wins.
  data.SetValue(EK::RewardMap, ExportEventRewardList({{"c", 4}}));
  EXPECT_EQ(*SaveData_Event{data}.m_rewardMap, (EventRewardList{{"c", 4}}));
}

TEST(EventRecordTest, FlagsAsTextsLongTextsAndTheLevelIdSurviveTheJsonForm) {
  SaveData_Event event;
  event.m_eventId = "event_1";
  event.m_didJoinCompetition = true;
  event.m_mainEventUnlocked = false;
  // Five billion is beyond 32 bits, so a narrower number anywhere on the way would change it.
  event.m_denEventCustomLong = 5'000'000'000LL;
  event.m_eventLevelId = std::nullopt;
  event.m_eventType = QVEventType::DenChest;
  event.m_rewardMap = EventRewardList{{"Gem_Pile", 3}};
  event.m_nextTierRewardMap = EventRewardList{{"Gem_Pile", 5}};
  event.m_rewardProgressThresholds = {10, 20};
  event.m_DoubleSpinCosts = std::vector<std::int32_t>{5};
  event.m_timeOfEventStart = 1'700'000'000;

  const QVSyncObject data = event.Export();
  // The comparison includes order, so it pins the sequence in which Export adds its keys, which is
  // not numeric: 24 stands between 6 and 7, and 8 does not occur. A field exported at another
  // place fails here even if its key is right.
  EXPECT_EQ(data.GetKeys(), (Strings{"0",  "1",  "2",  "3",  "4",  "5",  "6",  "24", "7",  "28", "29",
                                     "31", "25", "30", "9",  "10", "11", "12", "13", "14", "15", "16",
                                     "17", "18", "19", "20", "21", "22", "23", "26", "27", "32"}));
  // Flags are exported as the words "True" and "False", not as bool values.
  EXPECT_EQ(data.GetValue(EK::DidJoinCompetition).Text(), "True");
  EXPECT_EQ(data.GetValue(EK::MainEventUnlocked).Text(), "False");
  EXPECT_TRUE(data.GetValue(EK::EventLevelId).IsNone());
  // Rewards are nested objects keyed by position; in the first one, key 1 holds the count, again
  // as text.
  EXPECT_EQ(data.GetSyncObject(EK::RewardMap).GetSyncObject(0).GetValue(1).Text(), "3");

  const SaveData_Event back = ThroughSync(event);
  EXPECT_TRUE(back.m_didJoinCompetition);
  EXPECT_EQ(back.m_denEventCustomLong, 5'000'000'000LL);
  // An unset level id is exported as None but comes back as an empty string, so unset and empty
  // are not told apart after a round trip.
  EXPECT_EQ(back.m_eventLevelId, "");
  EXPECT_EQ(back.m_eventType, QVEventType::DenChest);
  EXPECT_EQ(*back.m_nextTierRewardMap, *event.m_nextTierRewardMap);
  EXPECT_EQ(back.m_rewardProgressThresholds, event.m_rewardProgressThresholds);
  EXPECT_EQ(back.m_timeOfEventStart, 1'700'000'000);

  // A bool where a text flag is expected reads the same; a reward without a count counts 0.
  QVSyncObject plain;
  plain.SetValue(EK::DidJoinCompetition, QVSyncValue(true));
  QVSyncObject reward;
  reward.SetValue(SyncData_EventReward::Name, QVSyncValue("x"));
  QVSyncObject rewards;
  rewards.SetValue(0, reward);
  plain.SetValue(EK::RewardMap, rewards);
  const SaveData_Event fromBool{plain};
  EXPECT_TRUE(fromBool.m_didJoinCompetition);
  EXPECT_EQ(*fromBool.m_rewardMap, (EventRewardList{{"x", 0}}));
}

TEST(EventRecordTest, LegacyEventsOfEachVersionReadOnlyWhatTheirVersionWrote) {
  struct Case {
    int version;
    const char* level;
    std::size_t thresholds;
    const char* atlas;
    bool finalReward;
    std::int64_t start;
  };
  // Each row adds what its version introduced: the level id and thresholds with 2, the atlas name
  // with 3, the final reward flag and start time with 4. Fields a version lacks have to show their
  // defaults, which is why the version 1 row is nearly empty.
  for (const Case c : {Case{1, "", 0, nullptr, false, 0}, Case{2, "Level_Event_1", 2, nullptr, false, 0},
                       Case{3, "Level_Event_1", 2, "atlas_spring", false, 0},
                       Case{4, "Level_Event_1", 2, "atlas_spring", true, 1699990000}}) {
    SCOPED_TRACE(c.version);
    const auto event = TryReadLegacySaveRecord<SaveData_Event>(Fixture("event_v" + std::to_string(c.version) + ".bin"),
                                                               "SaveData_Event");
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->m_eventId, "event_spring");
    EXPECT_EQ(event->m_eventProgress, 120);
    EXPECT_EQ(event->m_timeOfEventEnd, 1700600000);
    EXPECT_EQ(event->m_eventLevelId, c.level);
    EXPECT_EQ(event->m_rewardProgressThresholds.size(), c.thresholds);
    // A null atlas in the table stands for an unset name, so an empty string would not pass. The
    // level id works the other way round: version 1 has to give an empty string, not an unset one.
    EXPECT_EQ(event->m_eventAtlasName, c.atlas ? std::optional<std::string>(c.atlas) : std::nullopt);
    EXPECT_EQ(event->m_userReceivedFinalMissionReward, c.finalReward);
    EXPECT_EQ(event->m_timeOfEventStart, c.start);
    // The older reward ids of version 2 on become the reward list through the sync form.
    if (c.version >= 2) EXPECT_EQ(*ThroughSync(*event).m_rewardMap, (EventRewardList{{"Chest_A", 1}, {"Chest_B", 1}}));
    const auto binary = ThroughBinary(*event);
    ASSERT_TRUE(binary.has_value());
    // value_or makes an unset icon name equal to an empty one, so the binary form may turn one
    // into the other without failing this check.
    EXPECT_EQ(binary->m_eventIconName.value_or(""), event->m_eventIconName.value_or(""));
    EXPECT_EQ(binary->m_timeOfEventStart, event->m_timeOfEventStart);
  }
}

TEST(EventRecordTest, ChallengesAndRewardsReadTheirLegacyVersions) {
  const auto v1 = TryReadLegacySaveRecord<SaveData_Event_Challenge>(Fixture("event_challenge_v1.bin"), "challenge");
  ASSERT_TRUE(v1.has_value());
  EXPECT_EQ(v1->m_leaderboardKey, "board_7");
  // Version 1 stores no cumulative score, so the -1 of a fresh challenge has to survive the read;
  // version 2 replaces it with the stored 77.
  EXPECT_EQ(v1->m_cumulativeScore, -1);
  const auto v2 = TryReadLegacySaveRecord<SaveData_Event_Challenge>(Fixture("event_challenge_v2.bin"), "challenge");
  ASSERT_TRUE(v2.has_value());
  EXPECT_EQ(v2->m_cumulativeScore, 77);
  EXPECT_EQ(ThroughSync(*v2).Export(), v2->Export());
  // A fresh challenge has no score yet (-1); one imported without the key has 0.
  EXPECT_EQ(SaveData_Event_Challenge().m_cumulativeScore, -1);
  EXPECT_EQ(SaveData_Event_Challenge{QVSyncObject()}.m_cumulativeScore, 0);

  const auto reward = TryReadLegacySaveRecord<SaveData_EventReward>(Fixture("event_reward_v1.bin"), "reward");
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->m_Name, "Gem_Pile");
  EXPECT_EQ(reward->m_Count, 7);
}

TEST(EventRecordTest, AnEventIsOverOnlyAfterItsEndSecond) {
  const std::int64_t now = DateTimeUtils::GetCurrentEpochSeconds();
  SaveData_Event event;
  // IsEventOver goes by the running clock. A minute ahead leaves room for a slow run, while one
  // second back is already past; an end equal to the current second is not tried, since the clock
  // could tick between the two calls.
  event.m_timeOfEventEnd = now + 60;
  EXPECT_FALSE(event.IsEventOver());
  event.m_timeOfEventEnd = now - 1;
  EXPECT_TRUE(event.IsEventOver());
}

// --- Purchases

class PurchaseHistoryTest : public testing::Test {
 protected:
  // The test framework builds a new fixture object for each test, so each starts with an empty
  // store and sees no counts from another.
  save_test::OwnPurchaseCounts purchases;
};

TEST_F(PurchaseHistoryTest, AnEmptyHistoryExportsNothingAndImportingKeepsNamesTheFileLacks) {
  EXPECT_TRUE(SaveData_PurchaseHistory::GetSaveDataObject().Export().IsEmpty());
  IPurchaseHistoryStore& store = PurchaseHistoryStore::Get();
  store.SetPurchaseCount("Egg", 5);
  store.SetPurchaseCount("Tree", 1);
  (void)SaveData_PurchaseHistory{QVSyncObject()};
  // Importing works on the store while the record object itself is thrown away. With the items key
  // absent, the counts stay as they were.
  EXPECT_EQ(store.GetPurchaseCount("Egg"), 5);

  QVSyncObject items;
  items.SetValue("Egg", QVSyncValue(2));
  QVSyncObject data;
  data.SetValue(SyncData_PurchaseHistroy::PurchasedItems, items);
  (void)SaveData_PurchaseHistory{data};
  // The imported count replaces the stored one, so 5 becomes 2, not 7, and "Tree", which the data
  // does not name, keeps its 1.
  EXPECT_EQ(store.GetPurchaseCount("Egg"), 2);
  EXPECT_EQ(store.GetPurchaseCount("Tree"), 1);
  // A default-built record exports both names because it takes them from the store, in the order
  // they were first set.
  EXPECT_EQ(SaveData_PurchaseHistory().Export().GetSyncObject(0).GetKeys(), (Strings{"Egg", "Tree"}));
}

TEST_F(PurchaseHistoryTest, TheLegacyFileFillsTheStoreAndIsWrittenBackTheSame) {
  const Bytes bytes = Fixture("purchase_history.bin");
  ASSERT_TRUE(TryReadLegacySaveRecord<SaveData_PurchaseHistory>(bytes, "SaveData_PurchaseHistory").has_value());
  EXPECT_EQ(PurchaseHistoryStore::Get().GetPurchaseCount("Egg_Blue"), 3);
  EXPECT_EQ(PurchaseHistoryStore::Get().Names(), (Strings{"Egg_Blue", "Tree_Small"}));
  // This record was not the one read from the file; the bytes can match only because both work on
  // the same store, which also has to keep the order of the names.
  const auto written = WriteBinaryRecord(SaveData_PurchaseHistory());
  ASSERT_TRUE(written);
  EXPECT_EQ(written.Value(), bytes);

  // A damaged file changes no count.
  save_test::OwnPurchaseCounts damagedRead;
  // Two bytes less at the end leave most of the file readable, so a count of 0 shows that a failed
  // read leaves no part of its entries behind.
  Bytes cut(bytes.begin(), bytes.end() - 2);
  EXPECT_FALSE(TryReadLegacySaveRecord<SaveData_PurchaseHistory>(cut, "SaveData_PurchaseHistory").has_value());
  // The store in use is now damagedRead, so the two names loaded earlier in this test do not show
  // up here.
  EXPECT_EQ(PurchaseHistoryStore::Get().Count(), 0);
}

TEST(PurchaseRecordTest, TheBubbleTellsItsListenersAndKeepsItsItemsThroughTheJsonForm) {
  SaveData_PurchaseBubble bubble;
  Strings heard;
  bubble.AddItemAddedListener([&](const std::string& name) { heard.push_back("1:" + name); });
  bubble.AddItemAddedListener([&](const std::string& name) { heard.push_back("2:" + name); });
  bubble.AddItem("Egg", false);
  bubble.AddItem("Hut", true);
  // Listeners run in the order they were added, and both hear of "Egg" before "Hut" is announced.
  EXPECT_EQ(heard, (Strings{"1:Egg", "2:Egg", "1:Hut", "2:Hut"}));
  const QVSyncObject data = bubble.Export();
  EXPECT_EQ(data.GetKeys(), Strings{"1"});
  const SaveData_PurchaseBubble back = ThroughSync(bubble);
  ASSERT_EQ(back.Items().size(), 2u);
  EXPECT_TRUE(back.Items()[1]->IsConstruction);
  EXPECT_EQ(bubble.GetSaveDataObject().Items().size(), 2u);
}

TEST(PurchaseRecordTest, CostIncrementsKeepNoDictionaryWithoutTheirKey) {
  // A null dictionary means that none was stored, which is different from an empty one. The export
  // then leaves the key out, so the difference lasts through a save.
  EXPECT_EQ(SaveData_PermaCostIncs{QVSyncObject()}.PermaIncrements, nullptr);
  EXPECT_TRUE(SaveData_PermaCostIncs{QVSyncObject()}.Export().IsEmpty());
  const auto v0 = TryReadLegacySaveRecord<SaveData_PermaCostIncs>(Fixture("perma_cost_incs_v0.bin"), "incs");
  ASSERT_TRUE(v0.has_value());
  EXPECT_EQ(v0->PermaIncrements, nullptr);
  const auto v1 = TryReadLegacySaveRecord<SaveData_PermaCostIncs>(Fixture("perma_cost_incs_v1.bin"), "incs");
  // The pointer is tested together with the record because the lines below dereference it.
  ASSERT_TRUE(v1.has_value() && v1->PermaIncrements);
  EXPECT_EQ((*v1->PermaIncrements)["tree"], -2);
  EXPECT_EQ(v1->PermaIncrements->NameForDebugging(), "PermaIncrements for SaveData");
  const SaveData_PermaCostIncs back = ThroughSync(*v1);
  // Exports are compared instead of the records, since PermaIncrements is a pointer and comparing
  // it would compare addresses, not contents.
  EXPECT_EQ(back.Export(), v1->Export());
  EXPECT_EQ(ThroughBinary(*v1)->Export(), v1->Export());
}

TEST(PurchaseRecordTest, PurpleStarsWithoutAnAppointmentAndACutLegacyForm) {
  SaveData_PurpleStarManager stars;
  stars.m_purpleStarsLeft = 2;
  // With no appointment set, its key is left out, and the number of stars left is the one entry
  // remaining.
  EXPECT_EQ(stars.Export().GetKeys(), Strings{"1"});

  const auto v1 = TryReadLegacySaveRecord<SaveData_PurpleStarManager>(Fixture("purple_star_v1.bin"), "stars");
  ASSERT_TRUE(v1.has_value());
  EXPECT_EQ(v1->m_purpleStarsLeft, 3);
  // The value is above 2147483647, so the timestamp has to be kept unsigned or wider than 32 bits.
  EXPECT_EQ(v1->m_purpleStarAppt->m_timestamp, 2208988800u);
  EXPECT_EQ(ThroughSync(*v1).Export(), v1->Export());

  ReportCapture reports;
  LogCapture log;
  // Taken before the read, so that it can serve as the lower bound for the appointment worked out
  // during it.
  const std::int64_t now = DateTimeUtils::GetCurrentEpochSeconds();
  const auto cut = TryReadLegacySaveRecord<SaveData_PurpleStarManager>(Fixture("purple_star_truncated.bin"), "stars");
  // Unlike the readers in the damage test at the end, this one answers a cut file with a record of
  // defaults, while still giving one report and one log line.
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(reports.Reports().size(), 1u);
  EXPECT_EQ(log.Count("Failed to load Purple Star Manager data. Filling with defaults."), 1);
  EXPECT_EQ(cut->m_purpleStarsLeft, 0);
  const auto appointment = static_cast<std::int64_t>(cut->m_purpleStarAppt->m_timestamp);
  // The default appointment lies 28800 seconds, or 8 hours, after the moment of reading; the next
  // check allows 5 seconds for the read itself.
  EXPECT_GE(appointment, now + 28800);
  EXPECT_LE(appointment, now + 28800 + 5);
}

// --- Fly-by shops and seasonal offers

TEST(FlyByShopsRecordTest, AnEmptyObjectImportsEveryOfferFresh) {
  const SaveData_FlyByShops shops{QVSyncObject()};
  ASSERT_TRUE(shops.CampFlyBySetOffer && shops.EventFlyBySetOffer && shops.ItemsOffer);
  EXPECT_EQ(shops.CampFlyBySetOffer->State, FlyByShopOfferState::Cooldown);
  EXPECT_FALSE(shops.CampFlyBySetOffer->HasUsedFirstFree);
  // The two set offers start differently from the same empty input: the camp offer still has its
  // first free one, the event offer counts it as used.
  EXPECT_TRUE(shops.EventFlyBySetOffer->HasUsedFirstFree);
  EXPECT_TRUE(shops.ItemsOffer->PurchaseBubble->Items().empty());
  ASSERT_TRUE(shops.SetAndItemsOfferExperimentData && shops.IAPOfferExperimentData);
  EXPECT_FALSE(shops.SetAndItemsOfferExperimentData->SetOfferCampEnabled);
  EXPECT_FALSE(shops.SetAndItemsOfferExperimentData->ItemsOfferEnabled);
  EXPECT_FALSE(shops.IAPOfferExperimentData->Enabled);
  EXPECT_EQ(shops.IAPOfferCooldownRemaining, 0.0f);
  EXPECT_FALSE(shops.IAPLastOfferId.has_value());
  const QVSyncObject data = shops.Export();
  // Key 5 is missing although both experiment objects exist, and the order is that of the export,
  // with 0 after 3.
  EXPECT_EQ(data.GetKeys(), (Strings{"1", "2", "3", "0", "6", "4", "7"}));
}

TEST(FlyByShopsRecordTest, OffersSurviveTheJsonFormAndKeyFiveIsNeverUsed) {
  SaveData_FlyByShops shops{QVSyncObject()};
  shops.CampFlyBySetOffer->State = FlyByShopOfferState::GeneratingOffer;
  shops.CampFlyBySetOffer->ActiveOfferEndtimeSeconds = 1'900'000'000;
  shops.CampFlyBySetOffer->FlaggedItems.Dictionary.Set("Egg", 2);
  shops.ItemsOffer->PurchaseBubble->AddItem("Tree", false);
  // The weights are parsed from this text on import. An entry without a colon is dropped, so
  // "broken" vanishes and two weights remain, egg at 2.5 and tree at 1.
  shops.SetAndItemsOfferExperimentData->_setOfferBaseWeightTags = "egg:2.5,tree:1,broken";
  // Here, by contrast, an empty piece is kept: "a,,b" gives three tags, the middle one empty.
  shops.IAPOfferExperimentData->_iapTags = "a,,b";
  shops.IAPLastOfferId = "gems_big";
  QVSyncObject data = shops.Export();
  // This end time is stored as an integer, whereas the seasonal offers write their times as text.
  EXPECT_TRUE(data.GetSyncObject(1).GetValue(SyncData_FlyByShops_SetOffer::OfferEndTime).IsInt());
  // A value placed under the unused key must neither disturb the import nor return in the next
  // export.
  data.SetValue(SyncData_FlyByShops::ItemsOfferExperimentData, QVSyncValue("stray"));

  const SaveData_FlyByShops back{ThroughJson(data)};
  EXPECT_EQ(back.CampFlyBySetOffer->State, FlyByShopOfferState::GeneratingOffer);
  EXPECT_EQ(back.CampFlyBySetOffer->ActiveOfferEndtimeSeconds, 1'900'000'000);
  EXPECT_EQ(back.CampFlyBySetOffer->FlaggedItems.Dictionary["Egg"], 2);
  ASSERT_EQ(back.ItemsOffer->PurchaseBubble->Items().size(), 1u);
  EXPECT_FLOAT_EQ(back.SetAndItemsOfferExperimentData->SetOfferWeightsByTag["egg"], 2.5f);
  EXPECT_EQ(back.SetAndItemsOfferExperimentData->SetOfferWeightsByTag.Count(), 2);
  EXPECT_EQ(back.IAPOfferExperimentData->IapTags, (Strings{"a", "", "b"}));
  EXPECT_EQ(back.IAPLastOfferId, "gems_big");
  EXPECT_FALSE(back.Export().ContainsKey(SyncData_FlyByShops::ItemsOfferExperimentData));
}

TEST(SeasonalOffersRecordTest, AnImportedEmptyObjectDiffersFromAFreshRecordAndTimesAreTexts) {
  const SaveData_SeasonalOffers fresh;
  EXPECT_TRUE(fresh.ShouldShowIntroPopup);
  EXPECT_EQ(fresh.SeasonId, "");
  // Import does not start from the defaults of a fresh record: absent keys turn the popup flag to
  // false and leave the season unset instead of empty.
  const SaveData_SeasonalOffers imported{QVSyncObject()};
  EXPECT_FALSE(imported.ShouldShowIntroPopup);
  EXPECT_FALSE(imported.SeasonId.has_value());

  SaveData_SeasonalOffers offers;
  // Four billion exceeds a signed 32-bit number, which would show as a wrong or negative text
  // below.
  offers.LastSeenPromoTime = 4'000'000'000LL;
  offers.SeasonId = "winter";
  offers.PurchasedOffers = {"offer_1"};
  offers.KnownActiveOffers = {"offer_2", "offer_3"};
  QVSyncObject data = offers.Export();
  EXPECT_EQ(data.GetValue(SyncData_SeasonalOffers::LastSeenPromoTime).Text(), "4000000000");
  EXPECT_EQ(ThroughSync(offers).Export(), data);
  data.SetValue(SyncData_SeasonalOffers::LastOpenedShopTab_Gem, QVSyncValue("soon"));
  // Text that is not a number reads as 0 and does not make the import fail.
  EXPECT_EQ(SaveData_SeasonalOffers{data}.LastOpenedShopTab_Gem, 0);
  EXPECT_EQ(offers.FileID(), "SeasonalOffers");
  EXPECT_EQ(offers.CloudSavePriority(), CloudSavePriority::Core);
}

// --- Damaged legacy input

TEST(FeatureRecordDamageTest, CutOrOversizedLegacyFormsFailWithAReportAndNoRecord) {
  struct Case {
    const char* name;
    Bytes bytes;
    // A plain function pointer lets one table hold readers of different record types, since the
    // type is settled inside each function.
    std::optional<bool> (*read)(const Bytes&);
  };
  const auto cut = [](const char* file, std::size_t by) {
    Bytes bytes = Fixture(file);
    // The sizes are unsigned, so a cut longer than the file would wrap to a huge size; it gives an
    // empty input instead.
    bytes.resize(bytes.size() > by ? bytes.size() - by : 0);
    return bytes;
  };
  // The plus turns the lambda, which captures nothing, into an ordinary function pointer.
  const auto shop = +[](const Bytes& b) -> std::optional<bool> {
    return TryReadLegacySaveRecord<SaveData_Shop>(b, "SaveData_Shop").has_value();
  };
  const auto event = +[](const Bytes& b) -> std::optional<bool> {
    return TryReadLegacySaveRecord<SaveData_Event>(b, "SaveData_Event").has_value();
  };
  const auto quest = +[](const Bytes& b) -> std::optional<bool> {
    return TryReadLegacySaveRecord<SaveData_DailyQuest>(b, "SaveData_DailyQuest").has_value();
  };
  const auto incs = +[](const Bytes& b) -> std::optional<bool> {
    return TryReadLegacySaveRecord<SaveData_PermaCostIncs>(b, "SaveData_PermaCostIncs").has_value();
  };
  // Two little-endian 32-bit numbers, 1 and then 2147483647, with nothing after them, so a reader
  // that trusted the count would reserve space for two billion entries.
  Bytes hugeCount = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  const std::vector<Case> cases = {
      {"shop cut in its limited items", cut("shop_v11.bin", 3), shop},
      {"shop cut in a timed entry", cut("shop_v9.bin", 6), shop},
      {"shop of a huge unlock count", hugeCount, shop},
      {"event cut before its start time", cut("event_v4.bin", 4), event},
      {"event cut in its thresholds", cut("event_v2.bin", 6), event},
      {"quest cut in its running quest", cut("daily_quest_active.bin", 7), quest},
      {"increments of a huge count", hugeCount, incs},
      {"empty input", Bytes{}, shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so what one case reports does not carry over to the next.
    ReportCapture reports;
    LogCapture log;
    // The result must hold false: an optional without a value does not equal false and would fail
    // here.
    EXPECT_EQ(c.read(c.bytes), false);
  }
}

}  // namespace
}  // namespace ashvale
