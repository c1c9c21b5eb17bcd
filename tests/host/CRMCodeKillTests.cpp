// A redeem code against a kill, beside the loopback services as scripts/run starts them. A player
// on the world map types the shipped stone code into the settings' redeem dialog, and the run is
// killed with SIGKILL at one point of the redeem: the pending code written (the request not sent),
// the credit made (not saved), the grant saved. The next start, in the camp, sends a pending code
// again and gets its grant. After it the wallet holds the code's stones once, the save holds the
// code as redeemed and no longer pending, and the service redeemed it once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Argument;

constexpr const char* kCode = "ASHVALE-STONES-50";
constexpr std::int64_t kStones = 50;
constexpr const char* kDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalCRMCodeRedeemPopupPrefab(Clone)/Window/";
constexpr const char* kSettings =
    "UIPanelManager/UI Root/NGUI_Modal/ModalSettings-China(Clone)/m_ContentPanel/ResetTutorialRow/RedeemCodeButton";

// The shipped redeem script's steps for the stone code alone.
std::string StoneCodeScript() {
  const std::string entry = "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton";
  return "0.00 await " + entry + "\n0.50 tap 0 " + entry + "\n1.00 tap 0 WorldMapHUD/SettingsButton\n1.00 await " +
         kSettings + "\n1.50 tap 0 " + kSettings + "\n2.00 await " + kDialog + "OKButton\n2.50 type \"" + kDialog +
         "CodeInputField\" " + kCode + "\n3.00 tap 0 " + kDialog + "OKButton\n3.00 await " + kDialog +
         "CloseButton\n5.00 tap 0 " + kDialog + "CloseButton\n";
}

ashvale::host::HostOptions OptionsFor(const fs::path& data, const std::string& arguments) {
  ashvale::host::HostOptions options;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.chinaBackend = Argument(arguments, "--china-backend");
  options.echoLog = false;
  options.seed = 5;
  options.dt = 0.05;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.reportServer = Argument(arguments, "--report-server");
  options.accountServer = Argument(arguments, "--account-server");
  options.crmServer = Argument(arguments, "--crm-server");
  return options;
}

// One start in a child process, the kill point set (none when empty); while the game is loaded
// each frame writes the wallet's stones and their cap to `seen`. The child's wait status.
int StartInChild(ashvale::host::HostOptions options, const std::string& killPoint, const fs::path& seen) {
  const pid_t child = fork();
  if (child == 0) {
    if (!killPoint.empty()) ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
    std::int64_t first = -1;
    options.beforeFrame = [&](int) {
      // The services answer in real time: frames wait for them as a player's do.
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
      if (!ashvale::Game::IsLoaded()) return;
      const std::int64_t stones = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Stone);
      if (first < 0) first = stones;
      std::ofstream(seen) << nlohmann::json{{"first", first},
                                            {"last", stones},
                                            {"cap",
                                             ashvale::Currencies::GetCurrencyCapWithBoost(ashvale::CurrencyID::Stone)}}
                                 .dump();
    };
    const int exit = host_test::RunHostTermsAccepted(options);
    std::_Exit(exit);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return status;
}

nlohmann::json Seen(const fs::path& file) {
  return nlohmann::json::parse(testing_support::ReadFileText(file), nullptr, false);
}

// The save's ledger: the code redeemed, the code pending.
std::pair<bool, bool> Ledger(const fs::path& data) {
  const std::string player = host_test::StoredFile(data / "files" / "av_db.db", "_playerData");
  return {player.find(std::string("\"ashvale_stone|") + kCode + "\"") != std::string::npos,
          player.find(std::string("\"") + kCode + "\"") != std::string::npos};
}

TEST(CRMCodeKillHost, KilledAtAnyPointOfARedeemTheCodesStonesAreGrantedOnceByTheNextStart) {
  struct Case {
    const char* point;
    bool redeemedAfterKill;  // the save holds the grant after the kill
    int firstAnswers;        // the service's answers to the code before the next start
  };
  const Case cases[] = {
      {"crm_code.pending", false, 0},
      {"crm_code.granted", false, 1},
      {"crm_code.saved", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-crm-code-kill");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(dir / "redeem.touch") << StoneCodeScript();
    host_test::ShippedServices shipped(data);
    ASSERT_TRUE(shipped.Started()) << shipped.Output();
    ashvale::host::HostOptions options = OptionsFor(data, shipped.GameArguments());
    ASSERT_FALSE(options.crmServer.empty() || options.accountServer.empty()) << shipped.Output();
    const std::string requests = (data / "services" / "crm-requests.log").string();
    const auto answered = [&] {
      return static_cast<int>(host_test::CountLines(testing_support::ReadFileText(requests), "product=ashvale_stone"));
    };

    options.frames = 600;
    options.touchScript = dir / "redeem.touch";
    const int killed = StartInChild(options, c.point, dir / "killed.json");
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "the run reached " << c.point;
    const nlohmann::json before = Seen(dir / "killed.json");
    ASSERT_TRUE(before.is_object());
    EXPECT_EQ(Ledger(data), std::make_pair(c.redeemedAfterKill, !c.redeemedAfterKill))
        << "the grant and the end of the pending code are saved together";
    EXPECT_EQ(answered(), c.firstAnswers);

    // The next start, in the camp: a pending code is sent again and granted.
    options.frames = 300;
    options.level = "Level_Home";
    options.touchScript.clear();
    ASSERT_EQ(WEXITSTATUS(StartInChild(options, "", dir / "next.json")), 0);
    const nlohmann::json after = Seen(dir / "next.json");
    ASSERT_TRUE(after.is_object());
    const std::int64_t base = before["first"];
    const std::int64_t cap = before["cap"];
    EXPECT_EQ(after["last"].get<std::int64_t>() - base, cap < 0 ? kStones : std::min(kStones, cap - base))
        << "the wallet holds the code's stones once: " << before.dump() << " " << after.dump();
    EXPECT_EQ(Ledger(data), std::make_pair(true, false));
    const std::string log = testing_support::ReadFileText(requests);
    EXPECT_EQ(host_test::CountLines(log, "product=ashvale_stone"), c.redeemedAfterKill ? 1u : 1u + c.firstAnswers);
    EXPECT_EQ(host_test::CountLines(log, " repeat"), static_cast<std::size_t>(c.redeemedAfterKill ? 0 : c.firstAnswers))
        << "the service redeemed the code once and answered a retry with that grant";
    EXPECT_EQ(log.find(kCode), std::string::npos) << "the code is never logged";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
