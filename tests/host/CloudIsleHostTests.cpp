// The cloud isle played by the program itself as two starts on one data folder, the second a day
// later: the first makes its day's locks in the camp and saves them; the second finds the day over
// and makes a new day.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ABTestModule.h"
#include "SavedFiles.h"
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
    std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    m_server.SetOffer(offer);
    ASSERT_TRUE(m_server.Start("127.0.0.1", 0, &problem)) << problem;
    std::filesystem::create_directories(m_dir);
  }

  int Start(const std::string& name, long long utc) {
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                                "' --frames 300 --dt 0.1 --seed 5 --level Level_Home --data-dir '" +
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

}  // namespace
