// The live event's entry dialog in a played game: the camp during the sample event's countdown,
// with the camp experiment of the shop-v2 test (the event portal switched off), against the event
// and A/B services on this machine. The teaser opens with the picture it downloaded from the event
// service; after the clock has passed the start, a restart brings the live-event dialog instead (for
// this multi-reward event, the beacon dialog).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SeasonIntro.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "features/liveevents/ui/Modal_EventEntry.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kFirstStart = 1'900'000'000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

using host_test::EventSecretOfTheContent;

class EventScreensHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir);
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    m_ab.SetOffer(offer);
    ASSERT_TRUE(m_ab.Start("127.0.0.1", 0, &problem)) << problem;
    ASSERT_TRUE(m_events.Start("127.0.0.1", 0));
  }
  void TearDown() override {
    m_events.Stop();
    m_ab.Stop();
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) std::filesystem::remove_all(m_dir);
  }

  // The content's sample event: teased from an hour before the first start, live two hours after
  // it for a day, its pictures served by the event service.
  void ServeEventAt(std::int64_t utc) {
    std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
    Json record = Json::parse(in);
    record["TeaserStartDateTimestamp"] = kFirstStart - kHour;
    record["StartDateTimestamp"] = kFirstStart + 2 * kHour;
    record["EndDateTimestamp"] = kFirstStart + kDay;
    // Each tier's reward grows with the grinding beacon's level: a multi-reward event.
    for (Json& tier : record["RewardData"]["Tiers"]) {
      const std::string reward = tier["RewardObjectID"].get<std::string>();
      tier["RewardObjectIDPerLevel"] = Json::array({Json{{reward, 1}}, Json{{reward, 2}}, Json{{reward, 3}}});
    }
    record["CustomParameters"]["productionServerUrl"] = m_events.BaseUrl() + "/pictures/";
    record["CustomParameters"]["sandboxServerUrl"] = m_events.BaseUrl() + "/pictures/";
    m_events.SetClock(utc);
    m_events.QueueAnswer(loopback::EventServiceModule::ScriptedAnswer::WithData(record));
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-event-screens");
  loopback::ABTestModule m_ab;
  loopback::EventServiceModule m_events{
      {std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
};

TEST_F(EventScreensHost, TheTeaserShowsItsDownloadedPictureAndAfterTheStartARestartShowsTheLiveDialog) {
  // The countdown start runs in this process (to read its screen); the live start after it runs as a
  // program of its own, since a second start in this process would not load.
  {
    ServeEventAt(kFirstStart);
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.frames = 600;
    options.dt = 1.0 / 30;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(kFirstStart);
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    // A device in Simplified Chinese: the texts checked are Chinese.
    options.language = "ChineseSimplified";
    options.abTestServer = m_ab.BaseUrl();
    options.eventServer = m_events.BaseUrl();
    options.timeEndpoint = m_events.TimeUrl();
    options.echoLog = false;
    // The camp's first entry brings the season's intro with the season's button; the player closes it.
    options.touchScript = host_test::SeasonIntroCloseScript();
    std::string dump;
    options.beforeFrame = [&](int) {
      platform::Engine* engine = platform::Engine::Current();
      if (!engine || !dump.empty()) return;
      const auto* teaser = engine->FindObjectOfType<ashvale::Modal_EventEntry>();
      if (teaser && teaser->IsShowing()) dump = platform::UIDump::Text(*engine);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("[EventManager] Event dialog ModalEventEntry (ENQUEUE)"));
    ASSERT_FALSE(dump.empty()) << "the teaser was shown";
    const std::size_t picture = dump.find(" TeaserImage UITexture texture=harvest_teaser.png");
    EXPECT_NE(picture, std::string::npos) << dump;
    // The sample picture is small: shown whole, not cut.
    EXPECT_EQ(dump.substr(picture, dump.find('\n', picture) - picture).find("cut="), std::string::npos);
    // The China edition plays in Simplified Chinese: the event's title and "Starts in".
    EXPECT_NE(dump.find("TitleLabel UILabel \"丰收节\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("TimePrefix UILabel \"开始于\""), std::string::npos) << dump;
  }

  // Three hours on, the event is live: the restarted camp shows the live-event dialog, not the teaser.
  ServeEventAt(kFirstStart + 3 * kHour);
  const std::filesystem::path logFile = m_dir / "live.log";
  host_test::StoreTermsAccepted(m_dir / "data");
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --language ChineseSimplified --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --level Level_Home --frames 450 --dt 0.0333" +
                              " --ab-test-server " + m_ab.BaseUrl() + " --event-server " + m_events.BaseUrl() +
                              " --time-endpoint " + m_events.TimeUrl() + " --utc-start " +
                              std::to_string(kFirstStart + 3 * kHour) + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(logFile);
  const std::string live = testing_support::ReadFileText(logFile);
  // The camp experiment's grinding beacon has levels, so the multi-reward event's live dialog is the
  // beacon dialog; its rewards all have definitions (no missing-template report).
  EXPECT_NE(live.find("[EventManager] Event dialog ModalEventEntry_Beacon (ENQUEUE)"), std::string::npos) << live;
  EXPECT_EQ(live.find("Event dialog ModalEventEntry "), std::string::npos) << live;
  EXPECT_EQ(live.find("Missing Prefab"), std::string::npos) << live;
  EXPECT_EQ(live.find("[Error]"), std::string::npos) << live;
}

}  // namespace
