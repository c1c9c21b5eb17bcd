// The cloud isle played by the program itself: two starts on one data folder, the second a day later
// (the first makes its day's locks in the camp and saves them; the second finds the day over and
// makes a new day); and a player's touches that drag the first lock's item onto the beacon and tap
// the beacon for the lock's reward orb.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "LoggedAnalytics.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "SavedFiles.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_CloudIsle.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

constexpr long long kUtcStart = 1800000000;

class CloudIsleHost : public ::testing::Test {
 protected:
  ~CloudIsleHost() override {
    m_server.Stop();
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    // The shipped camp opens the isle at dragon power 10; the sample camp has less, so these runs
    // open it at once.
    nlohmann::json variant = nlohmann::json::parse(offer->variantData);
    variant["av_cloud_isle"]["UnlockDP"] = 0;
    offer->variantData = variant.dump();
    m_server.SetOffer(offer);
    ASSERT_TRUE(m_server.Start("127.0.0.1", 0, &problem)) << problem;
    std::filesystem::create_directories(m_dir);
  }

  int Start(const std::string& name, long long utc, const std::string& extra = {}, int frames = 600,
            const std::string& killPoint = {}) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home " + extra + " --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --ab-test-server '" + m_server.BaseUrl() + "' --utc-start " + std::to_string(utc) +
                                " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  ashvale::SaveData_CloudIsle Saved() {
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, ashvale::SaveData_CloudIsle::ID);
    EXPECT_FALSE(text.empty());
    return ashvale::SaveData_CloudIsle(ashvale::QVSyncObject(text));
  }

  // Writes the file as the save database stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    const std::filesystem::path db = m_dir / "data" / "files" / "av_db.db";
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(handle);
      return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool written = sqlite3_prepare_v2(handle, "UPDATE storage SET data = ? WHERE file = ?;", -1, &statement, nullptr) ==
                   SQLITE_OK;
    written = written && sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_text(statement, 2, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(handle) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return written;
  }
  long long Gems() {
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    return player.is_object() ? player.value("10", -1LL) : -1;
  }
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-cloudisle");
  loopback::ABTestModule m_server;
};

TEST_F(CloudIsleHost, TheFirstStartMakesTheDaysLocksAndADayLaterANewDayReplacesThem) {
  ASSERT_EQ(Start("first", kUtcStart), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_NE(first.find("CloudIsle: locks generated from bucket Bucket_A: Dreamflower_1, Stone_1, Dreamflower_2"),
            std::string::npos)
      << first;
  const ashvale::SaveData_CloudIsle day1 = Saved();
  ASSERT_EQ(day1.State, ashvale::CloudIsleState::Active);
  ASSERT_EQ(day1.Locks.size(), 3u);
  EXPECT_TRUE(day1.Locks[0].IsFtue);
  EXPECT_GT(day1.ResetTimeInSeconds, kUtcStart - 86400);
  std::set<std::string> ids;
  for (const auto& lock : day1.Locks) ids.insert(lock.InstanceId.value_or(""));

  ASSERT_EQ(Start("second", kUtcStart + 86400), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_NE(second.find("CloudIsle: locks generated from bucket Bucket_A: "), std::string::npos) << second;
  const ashvale::SaveData_CloudIsle day2 = Saved();
  ASSERT_EQ(day2.State, ashvale::CloudIsleState::Active);
  EXPECT_EQ(day2.ResetTimeInSeconds, day1.ResetTimeInSeconds + 86400);
  ASSERT_FALSE(day2.Locks.empty());
  for (const auto& lock : day2.Locks) EXPECT_EQ(ids.count(lock.InstanceId.value_or("")), 0u) << "a lock of the day before";
}

TEST_F(CloudIsleHost, APlayerDragsTheFirstLocksItemOntoTheBeaconAndTapsItForTheRewardOrb) {
  // The first tap on the beacon (over cell 4,11), an object that stays put, brings up its tip,
  // which is read.
  const std::string script =
      "--script '" + host_test::ShippedScriptReadingImmovableTip("camp_cloud_isle.touch", m_dir, 4, 11).string() + "'";
  ASSERT_EQ(Start("play", kUtcStart, script, 700), 0) << Log("play");
  const std::string log = Log("play");
  for (const char* step : {"Beacons: CloudIsle_Beacon is placed", "CloudIsle: the beacon shows SilhouetteValidItem",
                           "CloudIsle: the beacon shows SilhouetteUnlocking", "CloudIsle: funnel ready_to_claim",
                           "CloudIsle: rewards of Dreamflower_1 bubbled in an orb"})
    EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
  const ashvale::SaveData_CloudIsle saved = Saved();
  ASSERT_EQ(saved.Locks.size(), 3u);
  EXPECT_TRUE(saved.Locks[0].Unlocked);
  EXPECT_TRUE(saved.Locks[0].Rewarded);
  EXPECT_FALSE(saved.Locks[1].Unlocked);
  // The orb stands on the camp's board, holding the lock item among its rewards.
  const std::string camp = host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home");
  const std::size_t orb = camp.find("\"Loot_Orb_1_Root\"");
  ASSERT_NE(orb, std::string::npos) << camp;
  EXPECT_NE(camp.find("\"Dreamflower_1\"", orb), std::string::npos);
  EXPECT_EQ(log.find("[Error]", log.find("Touch script: started")), std::string::npos) << log;
  // The funnel's events: the first lock's item on every step of the first lock, never its last,
  // with the camp's score.
  const auto funnel = ashvale::host_tests::LoggedAnalytics(log, "cloud_isle_funnel");
  ASSERT_FALSE(funnel.empty()) << log;
  bool claimable = false;
  for (const ashvale::AnalyticsEvent& event : funnel) {
    SCOPED_TRACE(event.data.ToJson());
    const std::string last = event.data.at("last_lock");
    EXPECT_TRUE(last == "0" || last == "1") << last;
    EXPECT_FALSE(event.data.at("camp_score").empty());
    if (event.data.at("type") == "ready_to_claim") {
      claimable = true;
      EXPECT_EQ(event.data.at("target_item_id"), "Dreamflower_1");
      EXPECT_EQ(last, "0") << "the first of three locks";
    }
  }
  EXPECT_TRUE(claimable);

  // A day later the isle is no first-time day any more: none of the day before's items return.
  ASSERT_EQ(Start("next_day", kUtcStart + 86400), 0) << Log("next_day");
  const ashvale::SaveData_CloudIsle day2 = Saved();
  ASSERT_EQ(day2.State, ashvale::CloudIsleState::Active) << Log("next_day");
  ASSERT_FALSE(day2.Locks.empty());
  for (const auto& lock : day2.Locks) {
    EXPECT_FALSE(lock.IsFtue);
    for (const auto& previous : saved.PreviousLocks) EXPECT_NE(lock.LockItem, previous) << "an item of the day before";
  }
}

// The paid reset through the Reset dialog, killed once the gems are charged and before the set that
// holds them and the new day is written: neither is saved; the next run pays once and saves both.
TEST_F(CloudIsleHost, APaidResetKilledAtTheChargeSavesNeitherTheGemsNorTheNewDay) {
  ASSERT_EQ(Start("first", kUtcStart), 0) << Log("first");
  ashvale::SaveData_CloudIsle complete = Saved();
  ASSERT_EQ(complete.Locks.size(), 3u);
  for (auto& lock : complete.Locks) lock.Unlocked = lock.Rewarded = true;
  complete.State = ashvale::CloudIsleState::Complete;
  complete.BeaconUnlocked = complete.HasSeenBeacon = complete.GeneratedFtueLocks = true;
  complete.DayResetCount = 0;
  ASSERT_TRUE(Seed(ashvale::SaveData_CloudIsle::ID, complete.Export().WriteToJson()));
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  const std::string closing = "--script '" + host_test::SeasonIntroCloseScript().string() + "'";
  ASSERT_EQ(Start("season_intro", kUtcStart + 30, closing, 400), 0) << Log("season_intro");
  ASSERT_NE(Log("season_intro").find(host_test::kSeasonIntroClosed), std::string::npos) << Log("season_intro");
  const long long gems = Gems();
  ASSERT_GE(gems, 55) << "the camp's wallet pays the reset";

  // The first tap on the beacon (over cell 4,11), an object that stays put, brings up its tip,
  // which is read.
  const std::string reading =
      "--script '" +
      host_test::ShippedScriptReadingImmovableTip("camp_cloud_isle_reset.touch", m_dir, 4, 11).string() + "'";
  const int status = Start("killed", kUtcStart + 60, reading, 600, "CloudIsleReset_Charged");
  ASSERT_TRUE(Killed(status)) << status << Log("killed");
  EXPECT_NE(Log("killed").find("CloudIsle: pay to reset tapped"), std::string::npos) << Log("killed");
  EXPECT_EQ(Gems(), gems) << "no gems spent";
  EXPECT_EQ(Saved().State, ashvale::CloudIsleState::Complete) << "and the day not replaced";
  EXPECT_EQ(Saved().DayResetCount, 0);

  // The kill came before the tip's reading was saved: the next run shows it again.
  ASSERT_EQ(Start("paid", kUtcStart + 120, reading, 600), 0) << Log("paid");
  EXPECT_NE(Log("paid").find("CloudIsle: the day was reset for 55 gems"), std::string::npos) << Log("paid");
  EXPECT_EQ(Gems(), gems - 55);
  const ashvale::SaveData_CloudIsle reset = Saved();
  EXPECT_EQ(reset.State, ashvale::CloudIsleState::Active);
  EXPECT_EQ(reset.DayResetCount, 1);
  ASSERT_FALSE(reset.Locks.empty());
  EXPECT_FALSE(reset.Locks[0].Unlocked);
}

}  // namespace
