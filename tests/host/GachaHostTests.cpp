// The event gacha in a played game: against the event service on this machine serving the sample
// event (its gacha unlocking past 1 point), the player merges in the event level, the gacha screen
// opens by itself once the points pass the threshold, the player closes it, opens it again with the
// level HUD's gacha button and takes the free spin, whose container lands on the board and is saved
// with the spin's time in the event's record. A second start on the same data finds the container
// and the time kept: the small spin is no longer free, the screen shows its price.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr const char* kScreen = "UIPanelManager/UI Root/NGUI_Modal/ModalGachaShop(Clone)";
constexpr const char* kGachaButton = "InLevel_UI/GachaButton";

using host_test::EventSecretOfTheContent;

// The text of the first label named `name` below the line of `parent` in the dump ("" when not shown).
std::string LabelBelow(const std::string& dump, const std::string& parent, const std::string& name) {
  const std::size_t from = dump.find(" " + parent + " ");
  if (from == std::string::npos) return "";
  const std::size_t at = dump.find(" " + name + " ", from);
  if (at == std::string::npos) return "";
  const std::size_t end = dump.find('\n', at);
  const std::size_t open = dump.find('"', at);
  if (open == std::string::npos || open > end) return "";
  return dump.substr(open + 1, dump.find('"', open + 1) - open - 1);
}

class GachaHost : public ::testing::Test {
 protected:
  GachaHost() {
    std::filesystem::create_directories(m_events);
    std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
    Json record = Json::parse(in);
    // Lowered for the test: the shipped sample unlocks its gacha far later.
    record["CustomParameters"]["gachaProgressUnlockThreshold"] = 1;
    std::ofstream(m_events / "Event_Harvest_1.json") << record.dump(2);
  }
  ~GachaHost() override { std::filesystem::remove_all(m_dir); }

  std::string ScreenPath(const char* child) const { return std::string(kScreen) + "/" + child; }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-gacha");
  const std::filesystem::path m_events = m_dir / "events";
  const std::filesystem::path m_data = m_dir / "data";
};

TEST_F(GachaHost, TheFreeSpinPutsItsContainerOnTheBoardAndItsTimeIsKeptAcrossARestart) {
  EventServiceModule server({m_events, EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));

  // The first start, as its own process: a merge earns the points, the screen opens by itself, is
  // closed, opened again by the HUD's button, and the free small spin is taken.
  const std::filesystem::path first = m_dir / "gacha_first.touch";
  std::ofstream(first) << "1.00 await InLevel_UI/EventProgressBar\n"
                       << "3.00 press 0 1 1\n3.10 move 0 1 2\n3.20 move 0 2 3\n3.30 move 0 3 4\n"
                       << "3.40 move 0 3 4\n3.60 release 0\n"
                       << "4.00 await " << ScreenPath("SmallGacha") << "\n"
                       << "5.00 tap 0 " << ScreenPath("CloseButton") << "\n"
                       << "6.00 await " << kGachaButton << "\n"
                       << "6.50 tap 0 " << kGachaButton << "\n"
                       << "7.00 await " << ScreenPath("SmallGacha") << "\n"
                       << "8.00 tap 0 " << ScreenPath("SmallGacha") << "\n";
  const std::filesystem::path firstLog = m_dir / "first.log";
  host_test::StoreTermsAccepted(m_data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR + "' --frames 300 --dt 0.05 --level Level_Event_Harvest_1" +
                              " --event-server " + server.BaseUrl() + " --time-endpoint " + server.TimeUrl() +
                              " --script '" + first.string() + "' > '" + firstLog.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string lines = testing_support::ReadFileText(firstLog);
  const std::size_t shown = lines.find("UI: dialog shown ModalGachaShop (STACK)");
  ASSERT_NE(shown, std::string::npos) << lines;
  const std::size_t pressed = lines.find("Gacha button pressed", shown);
  ASSERT_NE(pressed, std::string::npos) << "the HUD's button opened it again\n" << lines;
  EXPECT_NE(lines.find("UI: dialog shown ModalGachaShop (STACK)", pressed), std::string::npos) << lines;
  EXPECT_NE(lines.find("Gacha: placed Harvest_Gacha_Basket_1 with ", pressed), std::string::npos) << lines;
  EXPECT_EQ(lines.find("UI: dialog shown ModalDialogConfirmPurchase"), std::string::npos) << "a free spin asks nothing";
  EXPECT_EQ(lines.find("[Error]"), std::string::npos) << lines;
  // Saved: the container on the event level's board, the spin's time in the event's record.
  const std::string board = host_test::SavedFileText(m_data, m_dir, "Level_Event_Harvest_1");
  EXPECT_EQ(host_test::Count(board, "\"Harvest_Gacha_Basket_1\""), 1u) << board;
  const Json player = host_test::SavedFile(m_data, m_dir, "_playerData");
  ASSERT_TRUE(player.contains("33") && player["33"].contains("evt_harvest_1")) << player.dump();
  const Json spinTime = player["33"]["evt_harvest_1"]["3"];
  const long long savedTime = spinTime.is_string() ? std::stoll(spinTime.get<std::string>()) : spinTime.get<long long>();
  EXPECT_GT(savedTime, 0);

  // The second start, in this process: the button stands at once, the screen shows the small
  // spin's price, and the record still holds the spin's time.
  const std::filesystem::path second = m_dir / "gacha_second.touch";
  std::ofstream(second) << "1.00 await " << kGachaButton << "\n"
                        << "1.50 tap 0 " << kGachaButton << "\n"
                        << "2.00 await " << ScreenPath("SmallGacha") << "\n";
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 300;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Event_Harvest_1";
  options.eventServer = server.BaseUrl();
  options.timeEndpoint = server.TimeUrl();
  options.touchScript = second;
  std::string screenDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (dump.find("ModalGachaShop(Clone)") != std::string::npos && !LabelBelow(dump, "SmallGacha", "Cost").empty())
      screenDump = dump;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();
  std::string secondLines;
  for (const auto& entry : log.Entries()) secondLines += entry.message + "\n";
  ASSERT_FALSE(screenDump.empty()) << secondLines;
  EXPECT_EQ(LabelBelow(screenDump, "SmallGacha", "Cost"), "5") << screenDump;
  EXPECT_EQ(LabelBelow(screenDump, "MediumGacha", "Cost"), "20") << screenDump;
  EXPECT_EQ(LabelBelow(screenDump, "FreeMarker", "FreeLabel"), "") << "the free spin is not due";
  EXPECT_EQ(host_test::Count(host_test::SavedFileText(m_data, m_dir, "Level_Event_Harvest_1"), "\"Harvest_Gacha_Basket_1\""), 1u);
  const Json again = host_test::SavedFile(m_data, m_dir, "_playerData")["33"]["evt_harvest_1"]["3"];
  EXPECT_EQ(again.is_string() ? std::stoll(again.get<std::string>()) : again.get<long long>(), savedTime);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
