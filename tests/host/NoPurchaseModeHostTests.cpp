// Purchases closed with the no-purchase mode's code, beside the loopback services as scripts/run
// starts them. A new player's first start opens the settings on the world map, the child-mode switch
// and the code dialog; the code it shows in number words is read from the UI dump and typed in
// digits, as a parent would, and submitted: the mode switches on, is reported and saved. The next
// start, in the camp, keeps purchases closed: the gem button shows its lock, and its tap shows the
// notice instead of a shop.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostAnalyticsCapture.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Level.h"
#include "host/Host.h"
#include "host/HostTyping.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

constexpr const char* kToggle = "UIPanelManager/UI Root/NGUI_Modal/ModalChildModeToggle(Clone)";

using host_test::Argument;

std::vector<std::string> OtherErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

// The digits of the number words a label line of the dump shows; none when a word is not a number.
std::optional<std::string> CodeOnScreen(const std::string& dump) {
  std::smatch found;
  if (!std::regex_search(dump, found, std::regex("Label_Code \\S+ \"([^\"]*)\""))) return std::nullopt;
  std::map<std::string, char> digits;
  for (char digit = '0'; digit <= '9'; ++digit)
    digits[ashvale::ScriptLocalization::Get("Script/Number_" + std::string(1, digit))] = digit;
  std::istringstream words(found[1].str());
  std::string code;
  for (std::string word; words >> word;) {
    const auto digit = digits.find(word);
    if (digit == digits.end()) return std::nullopt;
    code += digit->second;
  }
  if (code.size() != 4) return std::nullopt;
  return code;
}

TEST(NoPurchaseModeHost, TheShownCodeTypedInClosesPurchasesAndTheNextStartKeepsTheGemButtonLocked) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-no-purchase");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  const std::string arguments = shipped.GameArguments();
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

  // The first start, in a child process (the host starts once per process).
  const pid_t child = fork();
  if (child == 0) {
    nlohmann::json seen;
    {
      ashvale::host_tests::HostAnalyticsCapture analytics;
      testing_support::LogCapture log;
      options.frames = 700;
      options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_close_purchases.touch";
      std::string typed;
      options.beforeFrame = [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
        platform::Engine* engine = platform::Engine::Current();
        if (!engine || !typed.empty() || !platform::UIDump::FindObject(*engine, kToggle)) return;
        // What the parent reads off the dialog, typed in digits with a space between each.
        const std::optional<std::string> code = CodeOnScreen(platform::UIDump::Text(*engine));
        if (!code) return;
        typed = std::string(1, (*code)[0]) + " " + (*code)[1] + " " + (*code)[2] + " " + (*code)[3];
        seen["typedInto"] = ashvale::host::TypeIntoUIPath(*engine, std::string(kToggle) + "/Window/CodeInput", typed);
      };
      seen["exit"] = host_test::RunHostTermsAccepted(options);
      seen["typed"] = typed;
      seen["flag"] = ashvale::Game::NoPurchaseModeOn;
      seen["notice"] = log.Contains("UI: dialog shown ModalDialogGeneric1Button");
      seen["noTap"] = log.Contains("touch script: no UI object");
      int reported = 0;
      for (const ashvale::AnalyticsEvent& event : analytics.Events()) {
        const auto state = event.data.Find("state");
        if (event.name == "disable_purchase_state" && state && *state == std::optional<std::string>("enabled"))
          ++reported;
      }
      seen["reported"] = reported;
      seen["errors"] = OtherErrors(log);
    }
    std::ofstream(dir / "first.json") << seen.dump();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string firstText = testing_support::ReadFileText(dir / "first.json");
  ASSERT_FALSE(firstText.empty()) << "the first start reported back";
  const nlohmann::json first = nlohmann::json::parse(firstText);
  ASSERT_EQ(first["exit"], 0);
  ASSERT_NE(first["typed"], "") << "the code dialog showed a code in number words";
  EXPECT_EQ(first["typedInto"], true);
  EXPECT_EQ(first["noTap"], false) << "every tap found its button";
  EXPECT_EQ(first["flag"], true) << "the right code closed purchases";
  EXPECT_EQ(first["notice"], true);
  EXPECT_EQ(first["reported"], 1);
  EXPECT_TRUE(first["errors"].empty()) << first["errors"].dump();

  // The next start, in the camp: the gem button's lock shows, and its tap brings the notice.
  testing_support::LogCapture log;
  options.frames = 300;
  options.level = "Level_Home";
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_gem_button_locked.touch";
  std::string hud;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    platform::Engine* engine = platform::Engine::Current();
    if (!hud.empty() || !engine || !level || level->State() != ashvale::LevelStateID::Playing) return;
    if (platform::UIDump::FindObject(*engine, "InLevel_UI/Bar_Premium/Button")) hud = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(ashvale::Game::NoPurchaseModeOn) << "read back from the saved settings";
  ASSERT_FALSE(hud.empty()) << "the camp's HUD came up";
  EXPECT_NE(hud.find("PurchaseLockIcon"), std::string::npos) << hud;
  EXPECT_TRUE(log.Contains("UI: dialog shown ModalDialogGeneric1Button")) << "the tap brought the notice";
  EXPECT_FALSE(log.Contains("UI: dialog shown ModalShopV2"));
  for (const auto& line : OtherErrors(log)) ADD_FAILURE() << "unexpected error line: " << line;
  std::filesystem::remove_all(dir);
}

}  // namespace
