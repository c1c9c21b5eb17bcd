// The seasonal offers played by the program itself, switched on in the A/B offer with the intro open
// at any dragon power: the first start enters the camp, where the season's intro opens once and its
// claim button drops the free item in an orb; the second start on the same data owes no intro, and
// a merge in the camp queues the promo, whose dialog shows the offer's countdown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "features/seasonal_offers/SeasonalOfferDialogs.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_PlayerData.h"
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
    std::filesystem::create_directories(m_dir);
    host_test::WriteText(m_dir / "claim.touch", std::string("2.00 tap 0 ") + kIntroPath + "/ClaimButton\n");
    // The flower at 8,6 dragged next to the flowers at 6,6 and 7,7: the three merge.
    host_test::WriteText(m_dir / "merge.touch",
                         "0.50 press 0 8 6\n0.60 move 0 8 6\n0.70 move 0 7 6\n0.80 move 0 7 6\n1.00 release 0\n");
  }

  int Start(const std::string& name, const std::string& script, int frames) {
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home --script '" + (m_dir / script).string() +
                                "' --data-dir '" + (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --ab-test-server '" + m_server.BaseUrl() + "' --utc-start " +
                                std::to_string(kUtcStart) + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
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

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-seasonal");
  loopback::ABTestModule m_server;
};

TEST_F(SeasonalOffersHost, TheIntroOpensOnceAndDropsItsGiftAndACampMergeQueuesThePromoWithItsCountdown) {
  ASSERT_EQ(Start("intro", "claim.touch", 200), 0) << Log("intro");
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
  ashvale::host::HostOptions options;
  options.frames = 150;
  options.dt = 0.1;
  options.seed = 5;
  options.level = "Level_Home";
  options.utcStart = static_cast<double>(kUtcStart + 600);
  options.dataDir = m_dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.abTestServer = m_server.BaseUrl();
  options.touchScript = m_dir / "merge.touch";
  options.echoLog = false;
  std::string dump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !dump.empty()) return;
    const auto* promo = engine->FindObjectOfType<ashvale::Component_UGUI_ModalSeasonalOffer_Promo>();
    if (promo && promo->IsShowing()) dump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(ashvale::host::RunHost(options), 0);
  EXPECT_FALSE(log.Contains("SeasonalOffers: the intro dialog is queued"));
  EXPECT_EQ(log.Count("SeasonalOffers: the promo dialog is queued for Seasonal_Offer_Winter"), 1);
  ASSERT_FALSE(dump.empty()) << "the promo dialog was shown";
  EXPECT_NE(dump.find("ModalSeasonalOffer_Promo"), std::string::npos) << dump;
  // The offer runs to 1 March 2027: 44 days and some hours left (in the language the run uses).
  const std::size_t timer = dump.find("TimerText TextLabel \"");
  ASSERT_NE(timer, std::string::npos) << dump;
  const std::string countdown = dump.substr(timer, dump.find('\n', timer) - timer);
  EXPECT_NE(countdown.find("44"), std::string::npos) << countdown;
  EXPECT_TRUE(countdown.find("Ends in ") != std::string::npos || countdown.find("剩余 ") != std::string::npos) << countdown;
  // In the camp the button offers the shop.
  EXPECT_TRUE(dump.find("CTAButtonLabel TextLabel \"Shop now\"") != std::string::npos ||
              dump.find("CTAButtonLabel TextLabel \"立即选购\"") != std::string::npos)
      << dump;
  EXPECT_GT(Saved().LastSeenPromoTime, 0);
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

}  // namespace
