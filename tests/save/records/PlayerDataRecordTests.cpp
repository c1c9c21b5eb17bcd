/*
 * Checks how the player record moves between its forms: to a sync object and JSON and back, from
 * legacy binary files, and into the running game and out again on save. The fixture gives a test
 * its own wallet, hooks and error backend and fixed base storage amounts, so what one test loads
 * does not reach the next. FilledRecord feeds the export, load and save tests, while WithCaps
 * feeds imports that must not set off the cap repair. LegacyPlayerWriter builds old files by
 * version number, and its write order is the layout the reader has to follow. Save tests load
 * first, because a part without an owner saves what was last loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AVConsts.h"
#include "app/ILoadingGameRoot.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/QVPlayer.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveRecordReading.h"
#include "save/records/SyncData_TimeStamp.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using Bytes = std::vector<std::uint8_t>;
using K = SyncData_Player;

// The three amounts differ so that a mix-up of currencies shows. A lost emblem or stone cap is
// restored to twice its amount, 1000 or 600, while a missing energy cap takes the plain 40.
constexpr int kEmblemBase = 500;
constexpr int kStoneBase = 300;
constexpr int kEnergyBase = 40;

class PlayerDataTest : public testing::Test {
 protected:
  // The base amounts, the error backend and the wallet are in place before Currencies::Init runs.
  // Both callbacks capture this, so they write into the members of the current fixture.
  void SetUp() override {
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Emblems, kEmblemBase);
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, kStoneBase);
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Energy, kEnergyBase);
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // Only the message is kept; the keys passed with it are dropped. A test that wants to check
    // keys has to extend this callback.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
    WalletServices services;
    services.sendReadjustChaliceCapEvent = [this] { ++readjustEvents; };
    ownWallet = std::make_unique<ashvale::wallet_test::OwnWallet>(services);
    Currencies::Init();
  }
  // The wallet goes first, while the base amounts are still set. The amounts and the migration
  // flags live outside the fixture, so they are cleared here or the next test would start with
  // them.
  void TearDown() override {
    ownWallet.reset();
    Globals::CurrencyBaseStorageAmounts.Clear();
    MigrationFlagService::Instance().Reset();
  }

  // A sync object with sound caps, so that import does not repair them.
  static QVSyncObject WithCaps() {
    // Both caps have to be above zero, since zero, a negative number and a missing key each count
    // as lost. The energy cap is left out on purpose, and the chalice cap test builds on that.
    QVSyncObject data;
    data.SetValue(K::CapEmblems, QVSyncValue(1000));
    data.SetValue(K::CapStone, QVSyncValue(800));
    return data;
  }

  // The player record's hooks and owners of the test's own: pass-through hooks at the start.
  testing_support::OwnSlot<PlayerDataHooks::State> playerData;
  // Filled by the backend's callback, one entry for each report. It is declared before
  // errorBackend, so it is destroyed after it and the callback has a live list to write to.
  std::vector<std::string> reports;
  // Counts the wallet's readjust calls. It stays 0 when the loaded record carries an energy cap
  // and becomes 1 when the cap has to be filled in.
  int readjustEvents = 0;
  // The test's own wallet, empty at the start.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
  // Optional because it can be built only once SetUp has made the callbacks. As the last member it
  // is destroyed first.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// A small event with its id at key 0, which the tests read back to tell events apart. Key 18 is
// left out, so its presence after an import shows that the import added it.
QVSyncObject Event(const std::string& id) {
  QVSyncObject event;
  event.SetValue(0, QVSyncValue(id));
  event.SetValue(1, QVSyncValue(12));
  return event;
}

// A record with a value other than its default in every kind of field.
SaveData_PlayerData FilledRecord() {
  SaveData_PlayerData r;
  r.m_showingInfoBar = true;
  r.m_optOutFromAnalytics = true;
  // Too large for 32 bits, whose highest unsigned value is 4'294'967'295, so a narrowing step on
  // the way through JSON would change it.
  r.m_guidCounter = 9'000'000'000ULL;
  r.m_cap_emblems = 1200;
  r.m_cap_stone = 900;
  r.m_cap_premium = 5000;
  r.m_cap_energy = 60;
  r.m_cap_dust = 70;
  r.m_emblems = 11;
  r.m_stone = 12;
  r.m_premium = 13;
  r.m_energy = 14;
  r.m_dust = 15;
  r.m_treasuretower_tokens = 16;
  // Above the signed 32-bit limit of 2'147'483'647, so a signed 32-bit read would turn it
  // negative.
  r.m_saveDataNextEnergyTimestamp = SaveData_TimeStamp{4'000'000'000ULL};
  r.m_wasSavedInLevel = true;
  r.m_savedInLevelID = "Level_Grasslands_2";
  r.m_shopSaveData = QVSyncObject(R"({"3":true})");
  r.spawnedStarGoals = {3, 4};
  r.purchasedAlarmIds = {"alarm_a"};
  r.timeOfLastDailyChest = 638'000'000'000'000'000LL;
  r.victoryChestsInventory = {QVSyncObject(R"({"0":"Chest_1","1":"5","2":true})")};
  r.eventsData = {Event("ev_1"), Event("ev_2")};
  // A newly built record holds true here, so false is the value that differs.
  r.m_campAllowChainReactions = false;
  // A stamp that is present but zero, which is not the same as an unset stamp.
  r.m_inviteResetTimestamp = SaveData_TimeStamp{0};
  r.m_cachedFindFriendsIds = {"f1"};
  // A missing key imports as true, so only false proves that the key was written and read.
  r.unlockedDailyChestsWithDP = false;
  r.LastBoutiqueId = "boutique_7";
  r.LastSavedTime = 1'700'000'000;
  r.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  // The flags object has to exist before SetFlag is called through it. The flag set here is the
  // one the tests look up as LIVE_EVENT_EVENT_TYPES.
  r.MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
  r.MigrationFlags->SetFlag(MigrationFlagConstants::MIGRATION_FLAG_EVENT_TYPES);
  r.DragonHouseData = QVSyncObject(R"({"0":"house"})");
  r.m_claimableDenChestData = 3;
  r.m_firstProgressDenID = "den_9";
  r.m_expectedDenChestEndNotificationID = "note_1";
  return r;
}

// Exports a filled record, compares the key order with a fixed list, then imports the export
// twice, once directly and once through JSON, and expects the same result from both.
TEST_F(PlayerDataTest, ExportWritesTheKeysInTheSavedOrderAndSurvivesJsonUnchanged) {
  const QVSyncObject exported = FilledRecord().Export();
  // The order is part of what is checked and is not numeric: 66 stands between 7 and 8, and 61
  // comes after 64. A new key has to be entered at the place where Export writes it.
  const std::vector<std::string> expected = {
      "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "66", "8",  "9",  "10", "11", "67", "81", "12", "13", "15",
      "16", "17", "55", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "44",
      "45", "47", "48", "49", "50", "51", "52", "53", "54", "56", "57", "58", "59", "60", "64", "61", "65", "70",
      "69", "62", "63", "68", "72", "71", "73", "75", "74", "76", "77", "78", "79"};
  // Absent conditional parts (18, 19, 20, 46 and the unset daily streak) are skipped; the rest keep
  // their place. The default daily streak, shop and others are set by Import, not by construction.
  std::vector<std::string> keys = exported.GetKeys();
  std::vector<std::string> wanted;
  // The list is narrowed to the keys that were exported, so an absent optional part does not fail
  // the test. A key missing from the list still does, because keys then holds one entry more than
  // wanted.
  for (const std::string& key : expected)
    if (exported.ContainsKey(key)) wanted.push_back(key);
  EXPECT_EQ(keys, wanted);
  // The narrowing above would also let a lost key pass unnoticed, so these are demanded by name.
  for (const char* key : {"0", "3", "4", "7", "12", "32", "33", "61", "62", "63", "68", "71", "72", "79"})
    EXPECT_TRUE(exported.ContainsKey(key)) << key;

  // Both sides of the comparison have been through an import, because an import adds default parts
  // that the first export lacks. Comparing with exported itself would show those additions as
  // differences.
  const SaveData_PlayerData back(QVSyncObject(exported.WriteToJson()));
  EXPECT_EQ(back.Export().WriteToJson(), SaveData_PlayerData(exported).Export().WriteToJson());
  EXPECT_EQ(back.m_guidCounter, 9'000'000'000ULL);
  EXPECT_EQ(back.m_saveDataNextEnergyTimestamp->m_timestamp, 4'000'000'000ULL);
  EXPECT_EQ(back.timeOfLastDailyChest, 638'000'000'000'000'000LL);
  EXPECT_TRUE(back.m_optOutFromAnalytics);  // the player's choice is kept
  EXPECT_EQ(back.m_cap_premium, 5000);      // both caps are read back
  EXPECT_EQ(back.m_cap_energy, 60);
  ASSERT_EQ(back.eventsData.size(), 2u);
  EXPECT_EQ(back.eventsData[1].GetString(0), "ev_2");
  EXPECT_TRUE(back.MigrationFlags->HasFlag("LIVE_EVENT_EVENT_TYPES"));
  EXPECT_FALSE(back.unlockedDailyChestsWithDP);
  EXPECT_FALSE(back.m_campAllowChainReactions);
  // The caps of 1200 and 900 are sound, so neither import had a repair to report.
  EXPECT_TRUE(reports.empty());
}

// Imports an object that holds just the two caps, so whatever else is in the record comes from the
// import's defaults.
TEST_F(PlayerDataTest, MissingKeysGiveTheDefaultsAndNewRecords) {
  const SaveData_PlayerData record(WithCaps());
  EXPECT_TRUE(record.unlockedDailyChestsWithDP);
  EXPECT_FALSE(record.m_campAllowChainReactions);  // the import default, not the construction one
  EXPECT_EQ(record.m_totalDragonActions, 0);
  ASSERT_TRUE(record.FeaturesUnlocked);
  ASSERT_TRUE(record.MigrationFlags);
  EXPECT_TRUE(record.eventsData.empty());
  const QVSyncObject exported = record.Export();
  // None of these keys was in the input. Their presence in the export shows that the import
  // created the parts behind them.
  for (int key : {60, 62, 63, 64, 65, 68, 69, 70, 71, 72, 79}) EXPECT_TRUE(exported.ContainsKey(key)) << key;
  // An empty event list is left out of the export instead of being written as an empty entry.
  EXPECT_FALSE(exported.ContainsKey(K::EventsData));
  EXPECT_EQ(exported.GetString(K::ClaimableDenChestLeaderBoardID), "");

  // The default is true, so a stored false has to win over it.
  QVSyncObject locked = WithCaps();
  locked.SetValue(K::UnlockedDailyChests, QVSyncValue(false));
  EXPECT_FALSE(SaveData_PlayerData(locked).unlockedDailyChestsWithDP);
}

// A cap that is missing, zero or negative is set to twice the base amount, and the amount held is
// raised to the new cap. With an emblem cap of 0 and 7 emblems, both become 2 * 500 = 1000; with a
// stone cap of -5 and 8 stones, both become 600. The two currencies are handled apart from each
// other, with one report each.
TEST_F(PlayerDataTest, LostCapsAreRestoredWithTheirAmountsAndReportedOnce) {
  struct Case {
    const char* name;
    // An empty value leaves the key out of the input, which is a different case from a stored 0.
    std::optional<int> emblemCap, stoneCap;
    int emblemCapAfter, emblemsAfter, stoneCapAfter, stonesAfter;
    // Listed in the order the reports arrive, emblems before stone, since they are compared by
    // index.
    std::vector<std::string> reportNames;
  };
  // The sound emblem cap of 1000 equals the restored one, so in that row it is the amount staying
  // at 7 and the empty report list that prove no repair took place.
  const std::vector<Case> cases = {
      {"sound caps", 1000, 800, 1000, 7, 800, 8, {}},
      {"emblem cap 0", 0, 800, 2 * kEmblemBase, 2 * kEmblemBase, 800, 8, {"Cap Loss Detection [emblems]"}},
      {"stone cap negative", 1000, -5, 1000, 7, 2 * kStoneBase, 2 * kStoneBase, {"Cap Loss Detection [stone]"}},
      {"both missing",
       std::nullopt,
       std::nullopt,
       2 * kEmblemBase,
       2 * kEmblemBase,
       2 * kStoneBase,
       2 * kStoneBase,
       {"Cap Loss Detection [emblems]", "Cap Loss Detection [stone]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so reports of the previous case would be counted again without
    // this.
    reports.clear();
    QVSyncObject data;
    data.SetValue(K::Emblems, QVSyncValue(7));
    data.SetValue(K::Stone, QVSyncValue(8));
    if (c.emblemCap) data.SetValue(K::CapEmblems, QVSyncValue(*c.emblemCap));
    if (c.stoneCap) data.SetValue(K::CapStone, QVSyncValue(*c.stoneCap));
    const SaveData_PlayerData record(data);
    EXPECT_EQ(record.m_cap_emblems, c.emblemCapAfter);
    EXPECT_EQ(record.m_emblems, c.emblemsAfter);
    EXPECT_EQ(record.m_cap_stone, c.stoneCapAfter);
    EXPECT_EQ(record.m_stone, c.stonesAfter);
    // Has to stop the test on a mismatch, because the loop below uses the index of reports for
    // reportNames as well.
    ASSERT_EQ(reports.size(), c.reportNames.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
      EXPECT_NE(reports[i].find(c.reportNames[i]), std::string::npos) << reports[i];
      // The expected number is derived from the currency named in the report, 1000 for emblems and
      // 600 for stone, so it also checks that the report carries the right currency's cap.
      const int restored = c.reportNames[i].find("emblems") != std::string::npos ? 2 * kEmblemBase : 2 * kStoneBase;
      EXPECT_NE(reports[i].find("User currency cap was restored to " + std::to_string(restored)), std::string::npos);
    }
  }
}

// During import, the event whose id matches the live event gets key 18, provided the live event
// has a competition and its state is still below 2. The cases change one condition at a time, so
// each condition is seen to block the key on its own.
TEST_F(PlayerDataTest, TheCurrentCompetitiveEventBeforeItGoesLiveTakesTheDenId) {
  struct Case {
    const char* name;
    std::optional<PlayerDataLiveEvent> live;
    // It says nothing on whether the key exists: in the countdown case the key is present while
    // its text is empty of a value. That is why set is a separate field.
    std::optional<std::string> denOfEv1;  // key 18 of ev_1 after import; "unset" when absent
    bool set;
  };
  const std::vector<Case> cases = {
      {"no live event", std::nullopt, std::nullopt, false},
      {"pending competition", PlayerDataLiveEvent{"ev_1", true, 0, "den_A"}, "den_A", true},
      {"countdown without den", PlayerDataLiveEvent{"ev_1", true, 1, std::nullopt}, std::nullopt, true},
      {"already live", PlayerDataLiveEvent{"ev_1", true, 2, "den_A"}, std::nullopt, false},
      {"no competition", PlayerDataLiveEvent{"ev_1", false, 0, "den_A"}, std::nullopt, false},
      {"another event", PlayerDataLiveEvent{"ev_3", true, 0, "den_A"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source has to be installed before the record is built, because the import is what asks
    // for the live event.
    PlayerDataHooks::SetLiveEventSource([&c] { return c.live; });
    QVSyncObject data = WithCaps();
    QVSyncObject events;
    // In the sync object the events are entries named by their id, while the record holds them as
    // a list. The checks below rely on ev_1 coming first and ev_2 second.
    events.SetValue("ev_1", Event("ev_1"));
    events.SetValue("ev_2", Event("ev_2"));
    data.SetValue(K::EventsData, events);
    const SaveData_PlayerData record(data);
    ASSERT_EQ(record.eventsData.size(), 2u);
    EXPECT_EQ(record.eventsData[0].ContainsKey(18), c.set);
    if (c.set) {
      EXPECT_EQ(record.eventsData[0].GetString(18), c.denOfEv1);
    }
    // The second event matches no live event in the table, so it must stay untouched even when the
    // first one is changed.
    EXPECT_FALSE(record.eventsData[1].ContainsKey(18));
  }
}

// Starts from the export of a newly built record and lets SetNewPlayerNonDefaultValues change that
// object in place.
TEST_F(PlayerDataTest, NewPlayerValues) {
  QVSyncObject data = SaveData_PlayerData().Export();
  SyncData_Player::SetNewPlayerNonDefaultValues(data);
  EXPECT_FALSE(data.GetBool(K::WasSavedInLevel));  // the configuration's start-in-first-level default
  EXPECT_EQ(data.GetString(K::SavedInLevelId), "Level_Start_1");
  // This has to be stored as false: if the key were missing, a later import would read it as true.
  EXPECT_FALSE(data.GetBool(K::UnlockedDailyChests));
  const QVSyncObject quest = data.GetSyncObject(K::DailyQuestData);
  EXPECT_EQ(quest.GetInt(-1), 1);
  EXPECT_TRUE(quest.GetBool(3));
  EXPECT_FALSE(quest.GetBool(18));
  EXPECT_TRUE(data.GetSyncObject(K::FeatureFlags).IsEmpty());
  EXPECT_TRUE(data.ContainsKey(K::MigrationFlags));
}

// Loads a filled record with neither a game root nor preferences, saves again, and expects the
// loaded parts back. This keeps a part's data from being lost when nothing has taken charge of it.
TEST_F(PlayerDataTest, PartsWithoutTheirOwnerWriteBackWhatWasLoaded) {
  const SaveData_PlayerData loaded(FilledRecord().Export());
  // The load works on a copy because it can change the record, as it does when it fills in a
  // missing energy cap. The original stays as the value to compare with.
  SaveData_PlayerData applied = loaded;
  applied.InitGameWithLoadedPlayerData(nullptr, nullptr);
  const SaveData_PlayerData saved = SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr);

  // Every part outside the wallet and the save time comes back as it was loaded.
  EXPECT_EQ(saved.m_guidCounter, loaded.m_guidCounter);
  EXPECT_TRUE(saved.m_optOutFromAnalytics);
  EXPECT_EQ(saved.m_savedInLevelID, loaded.m_savedInLevelID);
  EXPECT_EQ(saved.m_shopSaveData, loaded.m_shopSaveData);
  EXPECT_EQ(saved.eventsData, loaded.eventsData);
  EXPECT_EQ(saved.victoryChestsInventory, loaded.victoryChestsInventory);
  EXPECT_EQ(saved.DragonHouseData, loaded.DragonHouseData);
  EXPECT_EQ(saved.LastBoutiqueId, loaded.LastBoutiqueId);
  EXPECT_FALSE(saved.unlockedDailyChestsWithDP);
  ASSERT_TRUE(saved.MigrationFlags);
  EXPECT_TRUE(saved.MigrationFlags->HasFlag("LIVE_EVENT_EVENT_TYPES"));
  // The wallet, with the caps it was loaded with.
  EXPECT_EQ(saved.m_emblems, 11);
  EXPECT_EQ(saved.m_treasuretower_tokens, 16);
  // The loaded cap of 60 has to win over the base storage of 40.
  EXPECT_EQ(saved.m_cap_energy, 60);
  EXPECT_EQ(saved.m_cap_premium, 5000);
  // The record brought its own energy cap, so nothing had to be filled in or announced.
  EXPECT_EQ(readjustEvents, 0);
  // The social counters are no longer kept.
  EXPECT_TRUE(saved.m_cachedFindFriendsIds.empty());
  // The save stamps the current time, which is later than the fixed 1'700'000'000 in the loaded
  // record.
  EXPECT_GT(saved.LastSavedTime, loaded.LastSavedTime);
}

// A load has to replace the player object, not refill it, so counters from the earlier session are
// gone afterwards.
TEST_F(PlayerDataTest, ALoadGivesTheGameANewPlayer) {
  class Root final : public ILoadingGameRoot {
   public:
    void SetLastSavedTime(std::int64_t) override {}
    std::int64_t LastSessionTime() const override { return 0; }
    void SetLastSessionTime(std::int64_t) override {}
    bool DidFirstSceneLoad() const override { return false; }
    QVPlayer* Player() override { return player.get(); }
    // The new player is built while the old one still exists, so the two addresses cannot be
    // equal. The address check in the test depends on that.
    void NewPlayer() override { player = std::make_unique<QVPlayer>(); }
    std::unique_ptr<QVPlayer> player = std::make_unique<QVPlayer>();
  };
  Root root;
  root.player->rvChaliceWatchCount = 2;
  root.player->invitesSent = 4;
  // Kept just to compare addresses. The object behind it is destroyed during the load, so it must
  // not be read later.
  const QVPlayer* before = root.player.get();
  SaveData_PlayerData(FilledRecord().Export()).InitGameWithLoadedPlayerData(&root, nullptr);
  ASSERT_NE(root.player, nullptr);
  EXPECT_NE(root.player.get(), before);
  EXPECT_EQ(root.player->rvChaliceWatchCount, 0);
  EXPECT_EQ(root.player->invitesSent, 0);
}

// Once a hook is installed for a part, a load hands it the loaded record and a save takes the
// value it writes, in place of the one that was loaded.
TEST_F(PlayerDataTest, AnInstalledHookFillsItsPartInstead) {
  class Boutique final : public IPlayerDataHook {
   public:
    void OnSave(SaveData_PlayerData& record) override { record.LastBoutiqueId = "live_boutique"; }
    void OnLoad(const SaveData_PlayerData& record) override { loaded = record.LastBoutiqueId; }
    // Stays empty until OnLoad is called, so a hook that was skipped differs from one that
    // received an empty id.
    std::optional<std::string> loaded;
  };
  // The test keeps its own share of the hook so that it can read what the hook received after the
  // load.
  auto hook = std::make_shared<Boutique>();
  playerData->Install(PlayerDataPart::Boutique, hook);
  SaveData_PlayerData(FilledRecord().Export()).InitGameWithLoadedPlayerData(nullptr, nullptr);
  EXPECT_EQ(hook->loaded, "boutique_7");
  EXPECT_EQ(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr).LastBoutiqueId, "live_boutique");
}

// The preference writes in order ("key=value"), and the persists among them ("persist").
class WriteLog final : public testing_support::PreferenceStoreDouble {
 public:
  // The flush argument is ignored in the three setters, so the log shows the order of writes and
  // not how each was to be flushed.
  void SetInt(std::string_view key, int value, PreferenceFlush) override {
    writes.push_back(std::string(key) + "=" + std::to_string(value));
  }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    writes.push_back(std::string(key) + "=" + std::string(value));
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override {
    writes.push_back(std::string(key) + "=" + (value ? "true" : "false"));
  }
  // Goes into the same list as the writes, so its position shows whether it came after them and
  // its count shows how often it happened.
  void PersistData() override { writes.push_back("persist"); }
  std::vector<std::string> writes;
};

// On a load, the unlocked flag and the claimable chest level go to the den owner if one is
// installed; the other den values go to the preferences. On a save, the flag is asked from the
// owner again.
TEST_F(PlayerDataTest, TheDensValuesGoThroughTheirOwnerAndThePreferencesArePersistedOnce) {
  std::vector<std::string> owner;
  bool unlocked = true;
  PlayerDataHooks::DenOwner dens;
  // Captures the variable by reference, so the change to false further down reaches the next save
  // without installing a new owner.
  dens.densUnlocked = [&unlocked] { return unlocked; };
  dens.setDensUnlocked = [&owner](bool value) { owner.push_back(value ? "unlocked" : "locked"); };
  dens.storeClaimableDenChestLevel = [&owner](std::int32_t level) { owner.push_back("chest " + std::to_string(level)); };
  PlayerDataHooks::SetDenOwner(dens);

  SaveData_PlayerData loaded(FilledRecord().Export());
  loaded.m_unlockedDens = false;
  WriteLog prefs;
  loaded.InitGameWithLoadedPlayerData(nullptr, &prefs);
  // The owner's callbacks refer to local variables, so it is taken out as soon as the load is done
  // and put back only for the save checks.
  PlayerDataHooks::SetDenOwner({});
  EXPECT_EQ(owner, (std::vector<std::string>{"locked", "chest 3"})) << "the flag, then the claimable chest";
  using Keys = AVConsts::DenChestEventKeys;
  // The whole list is compared, so a claimable level written here as well, a second persist or a
  // write after the persist would each fail.
  EXPECT_EQ(prefs.writes, (std::vector<std::string>{
                              std::string(Keys::DEN_CHEST_PASSED_ELIGIBILITY) + "=false",
                              std::string(Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID) + "=",
                              std::string(Keys::FIRST_PROGRESS_DEN_ID) + "=den_9",
                              std::string(Keys::HAS_MADE_PROGRESS) + "=false",
                              std::string(Keys::EXPECTED_END_NOTIFICATION_ID) + "=note_1",
                              "persist",
                          }))
      << "the claimable level is the owner's to store, and the store is persisted once";

  PlayerDataHooks::SetDenOwner(dens);
  EXPECT_TRUE(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr).m_unlockedDens) << "the owner's flag is saved";
  // The flag follows the owner at the time of the save and not the value that was loaded, which
  // was false throughout.
  unlocked = false;
  EXPECT_FALSE(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr).m_unlockedDens);
  PlayerDataHooks::SetDenOwner({});

  // Without an owner the level goes straight into the preferences.
  WriteLog direct;
  SaveData_PlayerData(FilledRecord().Export()).InitGameWithLoadedPlayerData(nullptr, &direct);
  // Needed before front(), which must not be called on an empty list.
  ASSERT_FALSE(direct.writes.empty());
  EXPECT_EQ(direct.writes.front(), std::string(Keys::CLAIMABLE_DEN_CHEST) + "=3");
}

// WithCaps holds no energy cap, so the load puts the base amount of 40 into the record and the
// wallet and sends one readjust event.
TEST_F(PlayerDataTest, AMissingChaliceCapIsTheBaseStorageAndIsAnnouncedOnce) {
  SaveData_PlayerData record(WithCaps());
  record.InitGameWithLoadedPlayerData(nullptr, nullptr);
  EXPECT_EQ(record.m_cap_energy, kEnergyBase);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Energy), kEnergyBase);
  EXPECT_EQ(readjustEvents, 1);
}

// The legacy player file as the old game wrote it, up to the given version.
class LegacyPlayerWriter {
 public:
  // The version is written first and then decides which blocks follow. Blocks are added in version
  // order, apart from one that exists only below version 2. A file has no field names, so a single
  // value added, dropped or moved shifts everything after it.
  static Bytes Build(std::int32_t v) {
    QVBinaryWriter w;
    w.Write(v);
    w.Write(std::uint64_t{777});
    // Four caps come first and four amounts after them: the emblem cap reads back as 900 and the
    // energy amount as 14.
    for (std::int32_t value : {900, 700, 50, 30, 11, 12, 13, 14}) w.Write(value);
    Stamp(w, 1'600'000'000);
    w.Write(std::int32_t{2});  // extra harvesters
    w.Write("Level_Home");     // dropped
    w.Write(true);             // camps unlocked
    w.Write(true);             // opt-out
    w.Write(true);             // saved in level
    w.Write("Level_Grasslands_3");
    w.Write(false);
    w.Write(true);
    // permanent cost increases v1: one pair
    w.Write(std::int32_t{1});
    w.WriteCount(1);
    w.Write("tag_a");
    w.Write(std::int32_t{5});
    // shop v3 with a daily pass v1
    w.Write(std::int32_t{3});
    Strings(w, {"unlock_1"});
    Strings(w, {});
    w.Write(true);
    w.Write(std::int32_t{1});
    for (std::int32_t value : {25, 30, 2, 28}) w.Write(value);
    w.Write(std::int64_t{100});
    w.Write(std::int64_t{200});
    // The one block that goes away with a newer version. A reader that expected it in version 2
    // would take the following bytes for it.
    if (v < 2) {
      w.Write(std::int32_t{1});
      w.Write(std::int32_t{4});
      Stamp(w, 55);
    }
    if (v >= 3) {
      w.Write(true);
      w.Write(false);
    }
    if (v >= 4) {
      w.WriteCount(2);
      w.Write(std::int32_t{8});
      w.Write(std::int32_t{9});
      Strings(w, {"alarm"});
      w.Write(std::int32_t{6});
    }
    if (v >= 5) w.Write(std::int32_t{3});
    if (v >= 6) w.Write(std::int64_t{66});
    if (v >= 7) Strings(w, {"started"});
    if (v >= 8) w.Write(std::int64_t{88});
    if (v >= 9) {
      w.Write(std::int64_t{99});
      w.Write(std::int32_t{4});
      w.WriteCount(1);
      w.Write(std::int32_t{1});
      w.Write("Chest_Gold");
      w.Write(std::int64_t{1234});
      w.Write(true);
      // daily quest with a running quest
      w.Write(std::int32_t{1});
      w.Write(std::int32_t{5});
      w.Write(std::int32_t{6});
      w.Write(true);
      w.Write(true);
      w.Write(false);
      w.Write(std::int64_t{42});
      w.Write("q_prev");
      w.Write(true);
      w.Write("q_1");
      w.Write("q_text");
      w.Write("Flower_1");
      w.Write(std::int32_t{3});
      w.Write(std::int32_t{1});
      w.Write("Gem_1");
      w.Write(std::int32_t{2});
      // A value that a float holds exactly, so it comes back without rounding.
      w.Write(0.25f);
      w.Write("Bonus_1");
      w.Write(std::int32_t{1});
    }
    if (v >= 10) {
      w.WriteCount(1);
      w.Write(std::int32_t{4});
      w.Write("ev_old");
      w.Write(std::int32_t{70});
      w.Write(true);
      w.Write(std::int64_t{1});
      w.Write(std::int64_t{2});
      w.Write(false);
      w.Write(true);
      w.Write("Level_Event");
      Strings(w, {"r1"});
      // A count and then the two thresholds, which the test reads back as a list from key 9 of the
      // event.
      w.WriteCount(2);
      w.Write(std::int32_t{10});
      w.Write(std::int32_t{20});
      w.Write(false);
      w.Write(true);
      w.Write("atlas");
      w.Write("icon");
      w.Write(true);
      w.Write(std::int64_t{3});
    }
    if (v >= 11) w.Write(true);
    if (v >= 12) {
      w.Write(std::int32_t{0});
      w.Write(std::int32_t{0});
      Stamp(w, 0);
      w.Write(std::int32_t{0});
      w.Write(std::int32_t{0});
      w.WriteCount(1);
      w.Write(std::int32_t{2});
      w.Write("board");
      w.Write(true);
      w.Write(std::int64_t{5});
      w.Write(false);
      w.Write("{\"token\":\"never-shown\"}");
      w.Write(std::int32_t{9});
    }
    if (v >= 13)
      for (int i = 0; i < 3; ++i) w.Write(std::int32_t{i});
    if (v >= 14) {
      w.Write(true);
      w.Write(false);
    }
    // Many values from here on repeat the number of the version that adds them, such as 150, 16 or
    // board_23, so a value read from the wrong place is easy to recognise.
    if (v >= 15) Stamp(w, 150);
    if (v >= 16) w.Write(std::int32_t{16});
    if (v >= 17) {
      w.Write(std::int32_t{1});
      w.Write(std::int32_t{2});
      Stamp(w, 170);
      w.Write(std::int32_t{3});
      Stamp(w, 171);
    }
    if (v >= 18) {
      Stamp(w, 180);
      Strings(w, {"friend"});
    }
    if (v >= 19) w.Write(true);
    // The opposite of what a file below version 20 gives, so the test can tell a stored value from
    // the default.
    if (v >= 20) w.Write(false);
    if (v >= 21) w.Write(std::int32_t{21});
    if (v >= 22) w.Write(true);
    if (v >= 23) w.Write("board_23");
    if (v >= 24) w.Write("den_24");
    if (v >= 25) {
      w.Write(true);
      w.Write("note_25");
    }
    return w.Bytes();
  }

 private:
  // A stamp takes 12 bytes: an int32 of 1 and then the 8-byte value.
  static void Stamp(QVBinaryWriter& w, std::uint64_t seconds) {
    w.Write(std::int32_t{1});
    w.Write(seconds);
  }
  // Writes a count and the texts one by one. The writer's own list form begins with an extra byte,
  // so it cannot be used here in its place.
  static void Strings(QVBinaryWriter& w, const std::vector<std::string>& list) {
    w.WriteCount(list.size());
    for (const std::string& text : list) w.Write(text);
  }
};

// Builds a file for each chosen version, reads it and checks the values by version. Versions 1 and
// 2 lie on either side of the dropped block, 9 and 17 are the first with their blocks, and 25 has
// the newest one.
TEST_F(PlayerDataTest, LegacyFilesOfEveryEraReadToTheSameValues) {
  for (std::int32_t v : {1, 2, 9, 12, 17, 25}) {
    SCOPED_TRACE("version " + std::to_string(v));
    const Bytes bytes = LegacyPlayerWriter::Build(v);
    std::optional<SaveData_PlayerData> read = TryReadLegacySaveRecord<SaveData_PlayerData>(bytes, "SaveData_PlayerData");
    // The result is empty when the read fails, so the test stops here before it is dereferenced.
    ASSERT_TRUE(read);
    const SaveData_PlayerData& r = *read;
    // The block of every version.
    EXPECT_EQ(r.m_guidCounter, 777u);
    EXPECT_EQ(r.m_cap_emblems, 900);
    EXPECT_EQ(r.m_energy, 14);
    EXPECT_EQ(r.m_saveDataNextEnergyTimestamp->m_timestamp, 1'600'000'000u);
    EXPECT_TRUE(r.m_optOutFromAnalytics);
    EXPECT_EQ(r.m_savedInLevelID, "Level_Grasslands_3");
    EXPECT_TRUE(r.m_scrollLockActive);
    EXPECT_EQ(r.m_permaCostIncs->GetSyncObject(0).GetInt("tag_a"), 5);
    const QVSyncObject shop = *r.m_shopSaveData;
    EXPECT_EQ(shop.GetSyncObject(0).GetStrings(), std::vector<std::string>{"unlock_1"});
    EXPECT_EQ(shop.GetSyncObject(2).GetString(6), "200");  // a version-1 pass: last updated = last collected
    EXPECT_EQ(r.m_purpleStarManagerData.has_value(), v < 2);
    EXPECT_EQ(r.m_notificationsPermission_asked_1, v >= 3);
    EXPECT_EQ(r.spawnedStarGoals, (v >= 4 ? std::vector<std::int32_t>{8, 9} : std::vector<std::int32_t>{}));
    EXPECT_EQ(r.totalDailyChestsReceived, v >= 9 ? 4 : 0);
    EXPECT_EQ(r.victoryChestsInventory.size(), v >= 9 ? 1u : 0u);
    EXPECT_EQ(r.m_dailyQuestData.has_value(), v >= 9);
    if (v >= 9) {
      EXPECT_EQ(r.m_dailyQuestData->GetString(10), "Flower_1");
      EXPECT_FLOAT_EQ(r.m_dailyQuestData->GetFloat(15), 0.25f);
    }
    ASSERT_EQ(r.eventsData.size(), v >= 10 ? 1u : 0u);
    if (v >= 10) {
      EXPECT_EQ(r.eventsData[0].GetString(0), "ev_old");
      const std::vector<std::int32_t> thresholds = QVSyncUtils::TryDeserializeArray<std::int32_t>(&r.eventsData[0], 9);
      EXPECT_EQ(thresholds, (std::vector<std::int32_t>{10, 20}));
      EXPECT_EQ(r.eventsData[0].GetLong(32), 3);
    }
    EXPECT_EQ(r.m_campMergeRequiresOverlap, v >= 14);
    // An old file without this setting reads as true, while a sync object without it imports as
    // false. The two defaults must not be merged.
    EXPECT_EQ(r.m_campAllowChainReactions, v < 14);
    // A file below version 16 gives -1, while an import without the key gives 0.
    EXPECT_EQ(r.m_totalDragonActions, v >= 16 ? 16 : -1);
    EXPECT_EQ(r.m_giftResetTimestamp.has_value(), v >= 17);
    EXPECT_EQ(r.unlockedDailyChestsWithDP, v < 20);
    EXPECT_EQ(r.m_expectedDenChestEndNotificationID, v >= 25 ? "note_25" : "");
    ASSERT_TRUE(r.FeaturesUnlocked);
    ASSERT_TRUE(r.MigrationFlags);

    // The migrated record survives its sync form (the import adds the parts' new default records).
    const QVSyncObject once = SaveData_PlayerData(r.Export()).Export();
    EXPECT_EQ(SaveData_PlayerData(QVSyncObject(once.WriteToJson())).Export().WriteToJson(), once.WriteToJson());
  }
}

// A file that ends too early yields no record and one report, which names the type, the length and
// a hash but shows none of the content.
TEST_F(PlayerDataTest, ATruncatedLegacyFileIsReportedByTypeLengthAndHashOnly) {
  // In version 12 the challenge record is the last block, so a cut at the end falls into it.
  Bytes bytes = LegacyPlayerWriter::Build(12);
  bytes.resize(bytes.size() - 30);  // cuts into the challenge record that holds a token
  // Started before the read, so that it sees what the read logs.
  testing_support::LogCapture log;
  EXPECT_FALSE(TryReadLegacySaveRecord<SaveData_PlayerData>(bytes, "SaveData_PlayerData"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("SaveData_PlayerData"), std::string::npos);
  // The length is that of the shortened bytes, since they were resized before the read.
  EXPECT_NE(reports[0].find("length " + std::to_string(bytes.size())), std::string::npos);
  EXPECT_NE(reports[0].find("hash "), std::string::npos);
  EXPECT_EQ(log.Count("never-shown"), 0);
  // The level name lies far ahead of the cut and is still in the bytes, so it would show up here
  // if the content were logged.
  EXPECT_EQ(log.Count("Grasslands"), 0);
}

// A text where a number belongs makes the whole import fail. The sound caps keep the cap repair
// from adding a report, so the single one counted is that of the failure.
TEST_F(PlayerDataTest, AValueOfTheWrongKindFailsTheImportWithAReportWithoutIt) {
  QVSyncObject data = WithCaps();
  data.SetValue(K::Emblems, QVSyncValue("secret-looking-text"));
  testing_support::LogCapture log;
  EXPECT_FALSE(TryImportSaveRecord<SaveData_PlayerData>(data, "SaveData_PlayerData"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].find("secret-looking-text"), std::string::npos);
  EXPECT_EQ(log.Count("secret-looking-text"), 0);
}

}  // namespace
}  // namespace ashvale
