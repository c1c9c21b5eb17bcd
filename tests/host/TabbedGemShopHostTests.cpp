// A gem pack bought in the tabbed shop of the shipped game beside the loopback services, as
// scripts/run starts them: in the camp the touch script taps the HUD's gem button, which opens the
// tabbed shop on its gem tab (the services' A/B test turns the tabbed shop on), and the small pack's
// buy button (the tab's second pack) pays for it through the scripted partner. The partner is asked
// for the price list's 6800 fen and confirms the goods only after the grant is saved; the wallet gains
// the pack's 80 gems once, the save holds them, and the run's analytics carry the store's funnel for
// the pack: the store opened, the pack clicked, its success.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "HostAnalyticsCapture.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";
constexpr long long kSmallGems = 80;

using host_test::CampPlaying;

using host_test::Argument;

TEST(TabbedGemShopHost, TheHudGemButtonOpensTheGemTabAndASmallPackIsPaidGrantedSavedAndReported) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-tabbed-gems");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  std::vector<long long> gems;  // the wallet's gems each time they changed in the camp
  std::vector<ashvale::AnalyticsEvent> events;
  bool tabbed = false;
  {
    host_test::ShippedServices shipped(data);
    ASSERT_TRUE(shipped.Started()) << shipped.Output();
    const std::string arguments = shipped.GameArguments();
    ashvale::host_tests::HostAnalyticsCapture analytics;
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 600;
    options.seed = 5;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_tabbed_gem_pack.touch";
    options.beforeFrame = [&](int) {
      // The services and the partner answer in real time: each frame is given some.
      ashvale::Game* game = ashvale::Game::Instance();
      const bool on = game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : on ? 8 : 40));
      if (!CampPlaying()) return;
      tabbed = tabbed || on;
      const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
      if (gems.empty() || gems.back() != held) gems.push_back(held);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(log.Contains("touch script: no UI object")) << "every tap found its button";
    EXPECT_TRUE(log.Contains("UI: dialog shown ModalShopV2"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
    events = analytics.Events();
  }
  EXPECT_TRUE(tabbed) << "the tabbed shop's variant came";

  // Paid at the price list's price, granted once, confirmed after its save.
  const host_test::StoreState store = host_test::ReadStore(data);
  EXPECT_EQ(store.payments, 1u) << store.calls;
  EXPECT_NE(store.calls.find("IAPInfo(6800"), std::string::npos) << store.calls;
  const std::size_t paid = store.calls.find("doBilling");
  const std::size_t confirmed = store.calls.find("confirmGoodsGiven");
  ASSERT_NE(paid, std::string::npos) << store.calls;
  ASSERT_NE(confirmed, std::string::npos) << store.calls;
  EXPECT_LT(paid, confirmed);
  EXPECT_EQ(store.Granted(), 1u);
  EXPECT_TRUE(store.unconfirmed.empty());
  ASSERT_EQ(gems.size(), 2u) << ::testing::PrintToString(gems);
  EXPECT_EQ(gems[1] - gems[0], kSmallGems);
  EXPECT_EQ(store.gems, gems[1]) << "the gems are saved";

  // The store funnel of the pack, in order.
  std::vector<std::string> steps;
  for (const ashvale::AnalyticsEvent& event : events) {
    const auto type = event.data.Find("type");
    const auto storeType = event.data.Find("store_type");
    if (event.name == "store_funnel" && storeType && *storeType == std::optional<std::string>("iap") && type && *type)
      steps.push_back(**type);
  }
  const std::vector<std::string> expected{"storeOpen", "itemClicked", "success"};
  std::vector<std::string> seen;
  for (const std::string& step : steps)
    if (seen.size() < expected.size() && step == expected[seen.size()]) seen.push_back(step);
  EXPECT_EQ(seen, expected) << ::testing::PrintToString(steps);
  std::filesystem::remove_all(dir);
}

}  // namespace
