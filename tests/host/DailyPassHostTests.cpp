// The daily gem pass bought in the tabbed shop of the shipped game beside the loopback services, as
// scripts/run starts them: in a new player's camp the touch script opens the gem tab from the HUD's
// gem button, where the pass stands apart above the packs, confirms it and pays for it through the
// scripted partner; the collect dialog pays the first day. The partner is paid the price list's
// price once and confirms the goods after the grant's save; the wallet gains one day's gems once,
// and the save holds the pass with one day collected. The next start that day has nothing to collect.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Argument;
using host_test::CampPlaying;

constexpr long long kGemsPerDay = 50;
constexpr int kDays = 30;

class DailyPassHost : public ::testing::Test {
 protected:
  ~DailyPassHost() override { fs::remove_all(m_dir); }

  // One start in the camp; the wallet's gems each time they changed there, the UI dumps that showed
  // the collect dialog and the log.
  struct Start {
    std::vector<long long> gems;
    std::string collectDialog;  // the first UI dump with the collect dialog
    std::string log;
    std::vector<std::string> errors;
  };
  Start Play(const std::string& script, int frames) {
    Start start;
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    const std::string arguments = m_services.GameArguments();
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    if (!script.empty()) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    options.beforeFrame = [&](int) {
      // The services and the partner answer in real time: each frame is given some.
      ashvale::Game* game = ashvale::Game::Instance();
      const bool on = game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : on ? 8 : 40));
      if (!CampPlaying()) return;
      const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
      if (start.gems.empty() || start.gems.back() != held) start.gems.push_back(held);
      if (start.collectDialog.empty() && platform::Engine::Current()) {
        const std::string dump = platform::UIDump::Text(*platform::Engine::Current());
        if (dump.find("ModalDailyPassCollect_UGUI(Clone)") != std::string::npos) start.collectDialog = dump;
      }
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& entry : log.Entries()) start.log += entry.message + "\n";
    start.errors = log.Errors();
    return start;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-daily-pass");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DailyPassHost, TheGemTabsPassIsConfirmedPaidOnceAndItsFirstDayCollectedAndSaved) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();

  const Start bought = Play("camp_tabbed_daily_pass.touch", 600);
  EXPECT_EQ(host_test::CountLines(bought.log, "Host: touch script:"), 0u) << "every tap landed: " << bought.log;
  EXPECT_NE(bought.log.find("UI: dialog shown ModalConfirmDailyPass_UGUI"), std::string::npos) << bought.log;
  EXPECT_NE(bought.log.find("UI: dialog shown ModalDailyPassCollect_UGUI"), std::string::npos) << bought.log;
  for (const auto& line : bought.errors) ADD_FAILURE() << "unexpected error line: " << line;
  // What the player saw: a day paid and the promise of tomorrow's.
  ASSERT_FALSE(bought.collectDialog.empty());
  EXPECT_NE(bought.collectDialog.find("LabelComeBackTomorrow"), std::string::npos) << bought.collectDialog;

  const host_test::StoreState store = host_test::ReadStore(m_data);
  EXPECT_EQ(store.payments, 1u) << store.calls;
  EXPECT_NE(store.calls.find("IAPInfo(2500"), std::string::npos) << store.calls;
  const std::size_t paid = store.calls.find("doBilling");
  const std::size_t confirmed = store.calls.find("confirmGoodsGiven");
  ASSERT_NE(paid, std::string::npos) << store.calls;
  ASSERT_NE(confirmed, std::string::npos) << store.calls;
  EXPECT_LT(paid, confirmed);
  EXPECT_EQ(store.Granted(), 1u);
  EXPECT_TRUE(store.unconfirmed.empty());
  ASSERT_EQ(bought.gems.size(), 2u) << ::testing::PrintToString(bought.gems);
  EXPECT_EQ(bought.gems[1] - bought.gems[0], kGemsPerDay);
  EXPECT_EQ(store.gems, bought.gems[1]) << "the gems are saved";

  // The pass is saved with the player's shop: one day collected, the rest to come.
  const nlohmann::json pass = host_test::SavedDailyPass(m_data);
  ASSERT_TRUE(pass.is_object()) << pass.dump();
  EXPECT_EQ(pass["0"], kGemsPerDay) << pass.dump();
  EXPECT_EQ(pass["1"], kDays) << pass.dump();
  EXPECT_EQ(pass["2"], 1) << pass.dump();
  EXPECT_EQ(pass["3"], kDays - 1) << pass.dump();

  // The next start the same day: no second day's gems and no second payment.
  const Start again = Play("", 300);
  for (const long long held : again.gems) EXPECT_EQ(held, store.gems);
  EXPECT_EQ(again.log.find("UI: dialog shown ModalDailyPassCollect_UGUI"), std::string::npos) << again.log;
  EXPECT_EQ(host_test::ReadStore(m_data).payments, 1u);
}

}  // namespace
