// The royal pass in the shipped game: a fresh data folder beside every service scripts/run starts and
// the shipped sample season. A new player's first camp entry fetches, loads and starts the season. The
// second entry (the daily quest on) shows the season button, which unlocks the season and starts its
// first quest; the content's touch script hatches the camp's eggs, which completes it, and the button
// opens the royal pass screen, where the first column's free reward is claimed and its claimed dialog
// counts the coins up; the gold pass is bought there through the scripted partner store. The third
// entry resumes from the saved "RoyalPass" and shows that cell claimed, and the pass owned.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "LoggedAnalytics.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "host/HostPartner.h"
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

// The lines of the log that hold one of the words.
std::string LinesWith(const std::string& log, std::initializer_list<const char*> words) {
  std::string out;
  std::size_t from = 0;
  while (from < log.size()) {
    const std::size_t end = std::min(log.find('\n', from), log.size());
    const std::string line = log.substr(from, end - from);
    for (const char* word : words)
      if (line.find(word) != std::string::npos) {
        out += line + "\n";
        break;
      }
    from = end + 1;
  }
  return out;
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
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --language ChineseSimplified --content '" +
                                ASHVALE_CONTENT_DIR + "' --level Level_Home --frames " + std::to_string(frames) +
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
    EXPECT_EQ(host_test::Count(first, "UI: dialog shown ModalSeasonIntro"), 0u)
        << "no season button, no intro: " << first;
  }

  // The same entry played in this process (once per test program); its log, and the screen's part of
  // the last UI dump that showed it.
  // With untilClaimed the screen is kept as the last dump before a claimed dialog covered it.
  std::string Play(long long utc, const std::string& script, int frames, std::string* screen = nullptr,
                   const std::function<void(const std::string& dump)>& watch = nullptr, bool untilClaimed = false) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    // A device in Simplified Chinese: the texts checked are Chinese.
    options.language = "ChineseSimplified";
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
    bool claimedShown = false;
    options.beforeFrame = [&](int) {
      if (!platform::Engine::Current()) return;
      ++frame;
      if (watch && frame % 2 == 0) watch(platform::UIDump::Text(*platform::Engine::Current()));
      // Every frame: the claimed dialog may come and go within a few.
      if (!screen || claimedShown) return;
      const std::string dump = platform::UIDump::Text(*platform::Engine::Current());
      claimedShown = untilClaimed && dump.find("ModalSeasonRewardClaimed(Clone)") != std::string::npos;
      const std::string part = Subtree(dump, "RoyalPassMainUI(Clone)");
      if (!part.empty() && !claimedShown) *screen = part;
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
  const std::string second = Play(kStart + 600, "camp_royal_pass_claim.touch", 500, &screen, nullptr, true);
  EXPECT_EQ(host_test::Count(second, "Royal pass: progress read, season meadow_1, quest 1 0/1"), 1u)
      << "the second entry resumes from the saved record: " << second;
  EXPECT_EQ(host_test::Count(second, "Royal pass: quest 1 1/1"), 1u) << "the hatch counts: " << second;
  EXPECT_EQ(host_test::Count(second, "Royal pass: quest 2 started"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "[Season] the season button opens the royal pass screen"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "[Season] claimed the free reward of quest 1: Coin x50"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "Host: touch script:"), 0u) << "every tap landed: " << second;
  EXPECT_EQ(host_test::Count(second, "UI: tip shown Tip_RoyalPass"), 1u) << "the reward to claim brings the season's tip";
  EXPECT_EQ(host_test::Count(second, "UI: tip completed Tip_RoyalPass"), 1u) << second;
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
  // The season's intro comes up with the season button the first time and is closed; it is seen.
  EXPECT_EQ(host_test::Count(second, "UI: dialog shown ModalSeasonIntro (ENQUEUE)"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "Host: touch script:"), 0u) << "every tap landed: " << second;

  std::string reopened;
  const std::string third = Play(kStart + 1200, "camp_royal_pass_open.touch", 400, &reopened);
  EXPECT_EQ(host_test::Count(third, "Royal pass: progress read, season meadow_1, quest 2"), 1u) << third;
  EXPECT_EQ(host_test::Count(third, "UI: dialog shown ModalSeasonIntro"), 0u)
      << "the intro shows once a season: " << third;
  const std::string firstFree = Subtree(Subtree(reopened, "Quest1 "), "FreeReward");
  ASSERT_FALSE(firstFree.empty()) << reopened;
  EXPECT_NE(firstFree.find("Claimed"), std::string::npos) << firstFree;
  EXPECT_EQ(firstFree.find("ClaimButton"), std::string::npos) << "the claimed cell offers no claim: " << firstFree;
  EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
}

// The shipped player is in the season beacon's test: on the royal pass screen the season button opens,
// a quest's reward that a beacon upgrade would raise opens the beacon's reward upgrade dialog, and the
// beacon's panel in the teaser's place takes the player to the beacon's upgrade screen, the beacon's
// explanation first.
TEST_F(RoyalPassHost, TheScreensRewardUpgradeAndSeasonBeaconPanelLeadToTheBeacon) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  FirstEntry();
  const std::string second = Run("second", kStart + 600, "camp_royal_pass_claim.touch", 500);
  ASSERT_EQ(host_test::Count(second, "[Season] claimed the free reward of quest 1: Coin x50"), 1u) << second;

  std::string screen;
  std::string upgrade;
  const std::string third = Play(kStart + 1200, "camp_season_beacon_portal.touch", 400, &screen, [&](const std::string& dump) {
    if (upgrade.empty()) upgrade = Subtree(dump, "Modal_SeasonUpgradeReward(Clone)");
  });
  // The second quest's free reward at the beacon's level 0 and at level 1.
  EXPECT_NE(upgrade.find("FirstAmount TextLabel \"x20\""), std::string::npos) << upgrade;
  EXPECT_NE(upgrade.find("SecondAmount TextLabel \"x40\""), std::string::npos) << upgrade;
  EXPECT_EQ(host_test::Count(third, "Host: touch script:"), 0u) << "every tap landed: " << third;
  const std::string panel = Subtree(screen, "UI_SeasonPortalPanel(Clone)");
  ASSERT_FALSE(panel.empty()) << screen;
  EXPECT_NE(panel.find("Description TextLabel \"升级赛季信标以获得更好的奖励\""), std::string::npos) << panel;
  // Below the beacon's dragon power nothing is ready: the button leads to the mission.
  EXPECT_NE(Subtree(panel, "ButtonState").find("Secondary"), std::string::npos) << panel;
  EXPECT_NE(Subtree(panel, "NotReadyNotification").find("None"), std::string::npos) << panel;
  EXPECT_EQ(Subtree(screen, "ContainerSmallTeaser").find("Season_"), std::string::npos) << "no teaser: " << screen;
  const std::vector<std::string> steps = {"[Season] the season button opens the royal pass screen",
                                          "UI: dialog shown Modal_SeasonUpgradeReward",
                                          "UI: dialog closed Modal_SeasonUpgradeReward",
                                          "\"type\":\"go_to_beacon\",\"screen\":\"season_tracker\"",
                                          "UI: dialog closed RoyalPassMainUI",
                                          "UI: dialog shown ModalDialog_SeasonBeaconUpgrade",
                                          "UI: dialog shown Modal_SeasonInfo",
                                          "UI: dialog closed Modal_SeasonInfo"};
  std::size_t at = 0;
  for (const std::string& step : steps) {
    const std::size_t found = third.find(step, at);
    ASSERT_NE(found, std::string::npos) << "\"" << step << "\" not after the step before it\n" << LinesWith(third, {"UI:", "Season", "go_to"});
    at = found;
  }
  EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
}

// The second entry's claim shows the claimed dialog, which counts the 50 coins up from the wallet's
// amount and closes by itself; the screen's activate button opens the purchase dialog priced from the
// store's price list, whose buy button pays through the scripted partner store: the celebration
// shows, and the pass is saved with the purchase. The next run shows the screen with the pass owned.
TEST_F(RoyalPassHost, TheClaimedDialogCountsUpAndTheGoldPassBoughtThroughTheStoreOutlivesARestart) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  FirstEntry();

  std::vector<std::pair<long long, long long>> counts;  // the claimed dialog's "amount / cap" as shown
  bool claimedGone = false, purchaseShown = false, activatedShown = false;
  std::string price;
  const std::regex amount("LabelAmount TextLabel \"([0-9,]+) / ([0-9,]+)\"");
  const auto number = [](std::string text) {
    std::erase(text, ',');
    return std::stoll(text);
  };
  const auto watch = [&](const std::string& dump) {
    const std::string claimed = Subtree(dump, "ModalSeasonRewardClaimed(Clone)");
    std::smatch match;
    if (!claimed.empty() && claimed.find("inactive") == std::string::npos &&
        std::regex_search(claimed, match, amount)) {
      const std::pair<long long, long long> shown{number(match[1]), number(match[2])};
      if (counts.empty() || counts.back() != shown) counts.push_back(shown);
    }
    if (!counts.empty() && Subtree(dump, "ModalSeasonRewardClaimed(Clone)").empty()) claimedGone = true;
    const std::string purchase = Subtree(dump, "ModalSeasonPurchase(Clone)");
    if (!purchase.empty()) {
      purchaseShown = true;
      std::smatch priced;
      if (std::regex_search(purchase, priced, std::regex("SeasonPrice TextLabel \"([^\"]*)\""))) price = priced[1];
    }
    if (!Subtree(dump, "ModalGoldPassActivated(Clone)").empty()) activatedShown = true;
  };
  // The partner store answers the payment at once (frames run faster than real time here).
  const fs::path partner = m_dir / "partner.json";
  fs::create_directories(m_dir);
  std::ofstream(partner) << R"({"pay": [{"result": "SUCCESS", "delayMs": 0}]})";
  ashvale::host::SetPartnerScript(partner);
  std::string screen;
  const std::string second = Play(kStart + 600, "camp_royal_pass_gold_pass.touch", 600, &screen, watch);
  ashvale::host::SetPartnerScript({});
  EXPECT_EQ(host_test::Count(second, "[Season] claimed the free reward of quest 1: Coin x50"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "is not in this build"), 0u) << second;
  ASSERT_GE(counts.size(), 2u) << second;
  EXPECT_EQ(counts.back().first, counts.front().first + 50) << "the label counts the 50 coins up";
  EXPECT_EQ(counts.back().second, counts.front().second) << "against the wallet's cap";
  EXPECT_TRUE(claimedGone) << "the claimed dialog closed by itself";
  EXPECT_TRUE(purchaseShown) << second;
  EXPECT_EQ(price, "68.00元");
  EXPECT_EQ(host_test::Count(second, "[Season] buying the gold pass"), 1u) << second;
  EXPECT_TRUE(activatedShown) << second;
  EXPECT_EQ(ashvale::host_tests::LoggedAnalytics(second, "event_season_pass_purchased").size(), 1u)
      << "the purchase's attribution milestone: " << second;
  EXPECT_EQ(host_test::Count(second, "Host: touch script:"), 0u) << "every tap landed: " << second;
  EXPECT_NE(Subtree(screen, "GoldPassActivated").find("GoldPassActivated"), std::string::npos) << screen;
  // The pass is saved with the purchase's order, granted.
  const nlohmann::json progress = host_test::SavedFile(m_data, m_dir, "RoyalPass");
  ASSERT_TRUE(progress.is_object()) << second;
  EXPECT_EQ(progress.value("1", false), true) << "the saved gold pass: " << progress.dump() << "\n"
                                         << LinesWith(second, {"Billing", "Season", "Royal", "save", "Save"});
  const std::string ledger = host_test::SavedFileText(m_data, m_dir, "BillingLedger");
  EXPECT_NE(ledger.find("royal_pass"), std::string::npos) << ledger;

  // The next run reads the pass from the saved record, and the screen offers its gold reward.
  const std::string third = Run("third", kStart + 1200, "camp_royal_pass_open.touch", 400);
  EXPECT_EQ(host_test::Count(third, "Royal pass: progress read, season meadow_1, quest 2 0/25, gold pass"), 1u) << third;
  EXPECT_EQ(host_test::Count(third, "Host: touch script:"), 0u) << third;
  EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
}

}  // namespace
