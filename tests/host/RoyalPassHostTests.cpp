// The royal pass in the shipped game: a fresh data folder beside every service scripts/run starts and
// the shipped sample season. A new player's first camp entry fetches, loads and starts the season. The
// second entry (the daily quest on) shows the season button, which unlocks the season and starts its
// first quest; the content's touch script hatches the camp's eggs, which completes it, and the button
// opens the royal pass screen, where the first column's free reward is claimed. The third entry
// resumes from the saved "RoyalPass" and shows that cell claimed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr long long kStart = 1'900'000'000;

std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

// The lines of the dump under the object whose line holds the name, empty without it.
std::string Subtree(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find(name);
  if (at == std::string::npos) return {};
  const std::size_t from = dump.rfind('\n', at) + 1;
  const std::size_t indent = dump.find_first_not_of(' ', from) - from;
  std::size_t end = dump.find('\n', at);
  while (end != std::string::npos && end + 1 < dump.size()) {
    const std::size_t next = dump.find('\n', end + 1);
    const std::string line = dump.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
    if (line.find_first_not_of(' ') <= indent) break;
    end = next;
  }
  return dump.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

class RoyalPassHost : public ::testing::Test {
 protected:
  ~RoyalPassHost() override {
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  // A camp entry at the device time, with the content's touch script when one is named, as a program
  // of its own; its log.
  std::string Run(const std::string& name, long long utc, const std::string& script, int frames) {
    host_test::StoreTermsAccepted(m_data);
    const fs::path log = m_dir / (name + ".log");
    const std::string scriptArgument =
        script.empty() ? std::string() : " --script '" + (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script).string() + "'";
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --utc-start " + std::to_string(utc) + scriptArgument +
                                m_services.GameArguments() + " --data-dir '" + m_data.string() + "' > '" +
                                log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing_support::ReadFileText(log);
  }

  // The first entry: the season fetched, loaded and started, its first quest assigned; the feature
  // stays locked while the daily quest is off (its button is where the season unlocks).
  void FirstEntry() {
    const std::string first = Run("first", kStart, "", 300);
    EXPECT_EQ(host_test::Count(first, "Royal pass: the season config is fetched (season meadow_1)"), 1u) << first;
    EXPECT_GE(host_test::Count(first, "Royal pass: the config status is ConfigLoaded"), 1u) << first;
    EXPECT_GE(host_test::Count(first, "Royal pass: season meadow_1 started"), 1u) << first;
    EXPECT_EQ(host_test::Count(first, "Royal pass: quest 1 started, target 1"), 1u) << first;
    EXPECT_EQ(host_test::Count(first, "SeasonPassHUD"), 0u) << first;
  }

  // The same entry played in this process (once per test program); its log, and the screen's part of
  // the last UI dump that showed it.
  std::string Play(long long utc, const std::string& script, int frames, std::string* screen = nullptr) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(utc);
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    const std::string arguments = m_services.GameArguments();
    options.gameServer = ArgumentValue(arguments, "--game-server");
    options.abTestServer = ArgumentValue(arguments, "--ab-test-server");
    options.eventServer = ArgumentValue(arguments, "--event-server");
    options.timeEndpoint = ArgumentValue(arguments, "--time-endpoint");
    options.kvStoreServer = ArgumentValue(arguments, "--kv-store-server");
    int frame = 0;
    options.beforeFrame = [&](int) {
      if (!screen || ++frame % 10 != 0 || !platform::Engine::Current()) return;
      const std::string part = Subtree(platform::UIDump::Text(*platform::Engine::Current()), "RoyalPassMainUI(Clone)");
      if (!part.empty()) *screen = part;
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    for (const std::string& line : log.Errors())
      if (line.find("Season") != std::string::npos || line.find("Royal") != std::string::npos) m_errors.push_back(line);
    return text;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-royal-pass");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
  std::vector<std::string> m_errors;
};

TEST_F(RoyalPassHost, CampMergesCompleteTheFirstQuestAndTheSeasonButtonOpensTheScreenWhereItsRewardIsClaimed) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  FirstEntry();

  std::string screen;
  const std::string second = Play(kStart + 600, "camp_royal_pass_claim.touch", 500, &screen);
  EXPECT_EQ(host_test::Count(second, "Royal pass: progress read, season meadow_1, quest 1 0/1"), 1u)
      << "the second entry resumes from the saved record: " << second;
  EXPECT_EQ(host_test::Count(second, "Royal pass: quest 1 1/1"), 1u) << "the hatch counts: " << second;
  EXPECT_EQ(host_test::Count(second, "Royal pass: quest 2 started"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "[Season] the season button opens the royal pass screen"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "[Season] claimed the free reward of quest 1: Coin x50"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "Host: touch script:"), 0u) << "every tap landed: " << second;
  ASSERT_FALSE(screen.empty()) << second;
  // The screen as the claim found it: five columns with six number markers; the first quest's free
  // reward to claim and its gold one behind the gold pass, the second quest's in progress; the gold
  // speed boost of 10 shown with the pass's base of 20; the active quest's panel at 0 of 25.
  for (const char* column : {"Quest1 ", "Quest2 ", "Quest3 ", "Quest4 ", "Quest5 "})
    EXPECT_NE(screen.find(column), std::string::npos) << column << "\n" << screen;
  for (const char* marker : {"QuestDayMarker TextLabel \"0\"", "QuestDayMarker5 TextLabel \"5\""})
    EXPECT_NE(screen.find(marker), std::string::npos) << marker << "\n" << screen;
  const std::string first = Subtree(screen, "Quest1 ");
  EXPECT_NE(Subtree(first, "FreeReward").find("ClaimButton"), std::string::npos) << first;
  EXPECT_NE(Subtree(first, "GoldReward").find("GoldLockButton"), std::string::npos) << first;
  EXPECT_NE(Subtree(first, "GoldReward").find("LabelSpeedValue TextLabel \"+30%\""), std::string::npos) << first;
  EXPECT_NE(Subtree(Subtree(screen, "Quest2 "), "FreeReward").find("QuestInProgress"), std::string::npos) << screen;
  EXPECT_NE(Subtree(screen, "QuestProgress ").find("LabelQuestProgress TextLabel \"0/25\""), std::string::npos)
      << screen;
  EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
}

TEST_F(RoyalPassHost, TheNextOpeningShowsTheClaimedRewardFromTheSavedRecord) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  FirstEntry();
  const std::string second = Run("second", kStart + 600, "camp_royal_pass_claim.touch", 500);
  ASSERT_EQ(host_test::Count(second, "[Season] claimed the free reward of quest 1: Coin x50"), 1u) << second;

  std::string reopened;
  const std::string third = Play(kStart + 1200, "camp_royal_pass_open.touch", 400, &reopened);
  EXPECT_EQ(host_test::Count(third, "Royal pass: progress read, season meadow_1, quest 2"), 1u) << third;
  const std::string firstFree = Subtree(Subtree(reopened, "Quest1 "), "FreeReward");
  ASSERT_FALSE(firstFree.empty()) << reopened;
  EXPECT_NE(firstFree.find("Claimed"), std::string::npos) << firstFree;
  EXPECT_EQ(firstFree.find("ClaimButton"), std::string::npos) << "the claimed cell offers no claim: " << firstFree;
  EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
}

}  // namespace
