// The seasonal offers played by the program itself, switched on in the A/B offer with the intro open
// at any dragon power, against a loopback time server: the first start enters the camp, where the
// season's intro opens once and its claim button drops the free item in an orb; the second start on
// the same data owes no intro, and a merge in the camp queues the promo, whose dialog shows the
// offer's countdown. Offer windows follow the server's time: a device clock set forward opens and
// expires nothing, and without the server's time no dialog opens.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "TermsAccepted.h"
#include "host/HostAnalyticsCapture.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "MerchantTip.h"
#include "SeasonIntro.h"
#include "core/QVDate.h"
#include "features/seasonal_offers/SeasonalOfferDialogs.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

// 15 January 2027, inside the sample season (1 December 2026 to 1 March 2027).
constexpr long long kUtcStart = 1800000000;
constexpr const char* kIntroPath = "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonalOffer_Intro(Clone)";

class SeasonalOffersHost : public ::testing::Test {
 protected:
  ~SeasonalOffersHost() override {
    m_server.Stop();
    m_time.stop();
    if (m_timeThread.joinable()) m_timeThread.join();
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    // The shipped sample season is switched off and its intro waits for dragon power 10.
    nlohmann::json variant = nlohmann::json::parse(offer->variantData);
    variant["av_seasonal_offers"]["active"] = true;
    variant["av_seasonal_offers"]["intro_popup_data"]["minimum_dragon_power"] = 0;
    offer->variantData = variant.dump();
    m_server.SetOffer(offer);
    ASSERT_TRUE(m_server.Start("127.0.0.1", 0, &problem)) << problem;
    // The server's clock, answered as the time endpoint's JSON.
    m_time.Get("/time", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(nlohmann::json{{"status", "ok"}, {"responseTimestamp", m_serverNow.load()}}.dump(),
                           "application/json");
    });
    m_timePort = m_time.bind_to_any_port("127.0.0.1");
    ASSERT_GT(m_timePort, 0);
    m_timeThread = std::thread([this] { m_time.listen_after_bind(); });
    std::filesystem::create_directories(m_dir);
    host_test::WriteText(m_dir / "idle.touch", "");
    // The intro opens once the server's time has come; the tap leaves it a few seconds.
    host_test::WriteText(m_dir / "claim.touch", std::string("6.00 tap 0 ") + kIntroPath + "/ClaimButton\n");
    // The flower at 8,6 dragged next to the flowers at 6,6 and 7,7: the three merge. The merging start
    // is the first whose camp shows the season's button, and its intro is closed first; the merge
    // completes the season's first quest, whose tip is read.
    const std::string merge =
        "2.00 press 0 8 6\n2.10 move 0 8 6\n2.20 move 0 7 6\n2.30 move 0 7 6\n2.50 release 0\n"
        "2.60 await " + std::string(host_test::kSeasonTipContinue) + "\n3.00 tap 0 " +
        host_test::kSeasonTipContinue + "\n";
    host_test::WriteText(m_dir / "merge.touch", host_test::ClosingSeasonIntro(merge));
    // On the second camp entry the merchant's ship lands too: her tip, which comes once the intro has
    // gone, is read before the merge.
    host_test::WriteText(m_dir / "merge_second_entry.touch", host_test::ClosingSeasonIntroAndMerchantTip(merge));
  }

  std::string TimeUrl() const { return "http://127.0.0.1:" + std::to_string(m_timePort) + "/time"; }
  int Start(const std::string& name, const std::string& script, int frames, const std::string& timeUrl = {}) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home --script '" + (m_dir / script).string() +
                                "' --data-dir '" + (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --ab-test-server '" + m_server.BaseUrl() + "' --utc-start " +
                                std::to_string(kUtcStart) + " --time-endpoint '" + (timeUrl.empty() ? TimeUrl() : timeUrl) +
                                "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  ashvale::SaveData_SeasonalOffers Saved() {
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "_playerData");
    EXPECT_FALSE(text.empty());
    const ashvale::SaveData_PlayerData player{ashvale::QVSyncObject(text)};
    return player.SeasonalOffersSaveData ? ashvale::SaveData_SeasonalOffers(*player.SeasonalOffersSaveData)
                                         : ashvale::SaveData_SeasonalOffers();
  }

  // The second start, in this process: the merge script (for `frames` frames) with the device clock
  // at `deviceClock`; the dump of the first frame that shows the promo, empty without one.
  std::string RunMerge(long long deviceClock, const std::string& script = "merge.touch", int frames = 150) {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(deviceClock);
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.abTestServer = m_server.BaseUrl();
    options.timeEndpoint = TimeUrl();
    options.touchScript = m_dir / script;
    options.echoLog = false;
    std::string dump;
    options.beforeFrame = [&](int frame) {
      // Until the server's time is known no offer runs: give its answer real time before the merge.
      if (frame < 20 && !ashvale::QVDate::IsSynced()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine || !dump.empty()) return;
      const auto* promo = engine->FindObjectOfType<ashvale::Component_UGUI_ModalSeasonalOffer_Promo>();
      if (promo && promo->IsShowing()) dump = platform::UIDump::Text(*engine);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    return dump;
  }
  // The promo's countdown line of a dump.
  static std::string Countdown(const std::string& dump) {
    const std::size_t timer = dump.find("TimerText TextLabel \"");
    if (timer == std::string::npos) return {};
    return dump.substr(timer, dump.find('\n', timer) - timer);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-seasonal");
  loopback::ABTestModule m_server;
  httplib::Server m_time;
  std::atomic<long long> m_serverNow{kUtcStart};
  int m_timePort = 0;
  std::thread m_timeThread;
};

TEST_F(SeasonalOffersHost, TheIntroOpensOnceAndDropsItsGiftAndACampMergeQueuesThePromoWithItsCountdown) {
  ASSERT_EQ(Start("intro", "claim.touch", 600), 0) << Log("intro");
  const std::string intro = Log("intro");
  EXPECT_EQ(Count(intro, "SeasonalOffers: the intro dialog is queued with its free Chest_Red_1"), 1u) << intro;
  EXPECT_EQ(Count(intro, "SeasonalOffers: the intro's free item is in an orb"), 1u) << intro;
  for (const char* fault : {"Seasonal Offer", "SeasonalOffers: no orb", "Asset not found"})
    EXPECT_EQ(Count(intro, fault), 0u) << fault << "\n" << intro;
  const ashvale::SaveData_SeasonalOffers afterIntro = Saved();
  EXPECT_FALSE(afterIntro.ShouldShowIntroPopup);
  EXPECT_EQ(afterIntro.SeasonId, std::optional<std::string>("winter_2027"));
  EXPECT_EQ(afterIntro.KnownActiveOffers, (std::vector<std::string>{"Seasonal_Offer_Winter", "Seasonal_Winter_Tree"}));
  // The orb stands on the camp's board holding the gift.
  const std::string camp = host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home");
  const std::size_t orb = camp.find("\"Loot_Orb_1_Root\"");
  ASSERT_NE(orb, std::string::npos) << camp;
  EXPECT_NE(camp.find("\"Chest_Red_1\"", orb), std::string::npos) << camp;

  // The second start: the intro is not owed again; the merge queues the promo.
  testing_support::LogCapture log;
  m_serverNow = kUtcStart + 600;
  const std::string dump = RunMerge(kUtcStart + 600, "merge_second_entry.touch", 250);
  EXPECT_FALSE(log.Contains("SeasonalOffers: the intro dialog is queued"));
  EXPECT_EQ(log.Count("SeasonalOffers: the promo dialog is queued for Seasonal_Offer_Winter"), 1);
  ASSERT_FALSE(dump.empty()) << "the promo dialog was shown";
  EXPECT_NE(dump.find("ModalSeasonalOffer_Promo"), std::string::npos) << dump;
  // The offer runs to 1 March 2027: 44 days and some hours left (in the language the run uses).
  const std::string countdown = Countdown(dump);
  ASSERT_FALSE(countdown.empty()) << dump;
  EXPECT_NE(countdown.find("44"), std::string::npos) << countdown;
  EXPECT_TRUE(countdown.find("Ends in ") != std::string::npos || countdown.find("剩余 ") != std::string::npos) << countdown;
  // In the camp the button offers the shop.
  EXPECT_TRUE(dump.find("CTAButtonLabel TextLabel \"Shop now\"") != std::string::npos ||
              dump.find("CTAButtonLabel TextLabel \"立即选购\"") != std::string::npos)
      << dump;
  EXPECT_GT(Saved().LastSeenPromoTime, 0);
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

TEST_F(SeasonalOffersHost, ADeviceClockSetForwardOpensNothingAndTheOffersFollowTheServersTime) {
  // Without the server's time nothing opens, though the device clock is inside the season.
  ASSERT_EQ(Start("offline", "idle.touch", 300, "http://127.0.0.1:9/time"), 0) << Log("offline");
  EXPECT_EQ(Count(Log("offline"), "SeasonalOffers: the intro dialog is queued"), 0u) << Log("offline");
  ASSERT_EQ(Start("intro", "claim.touch", 600), 0) << Log("intro");
  ASSERT_EQ(Count(Log("intro"), "SeasonalOffers: the intro's free item is in an orb"), 1u) << Log("intro");
  const std::vector<std::string> known = Saved().KnownActiveOffers;
  ASSERT_EQ(known.size(), 2u);

  // The device clock two months on, past the season's end; the server says ten minutes later.
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  testing_support::LogCapture log;
  m_serverNow = kUtcStart + 600;
  const std::string dump = RunMerge(kUtcStart + 60LL * 86400);
  EXPECT_EQ(log.Count("SeasonalOffers: the promo dialog is queued for Seasonal_Offer_Winter"), 1);
  EXPECT_NE(Countdown(dump).find("44"), std::string::npos) << dump;
  EXPECT_EQ(Saved().KnownActiveOffers, known);
  for (const auto& event : sentAnalytics.Events())
    if (event.name == "seasonal_offers") EXPECT_NE(event.data.at("step"), "expired");
}

}  // namespace
