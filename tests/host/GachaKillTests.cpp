// Paid spins of the event gacha against a kill, on the host's own save path: against the event
// service on this machine serving the sample event (its gacha unlocking past 1 point), a first
// start earns the points in the event level and takes the free spin; then runs open the gacha with
// the level HUD's button, take the small spin for its gems and confirm, and end with SIGKILL after
// the charge and after the spin's save set was handed over. After each kill the saved gems hold the
// spin's price exactly for the containers saved on the event level's board; a last unkilled spin
// is charged once with one more container.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using loopback::EventServiceModule;

constexpr const char* kLevel = "Level_Event_Harvest_1";
constexpr const char* kContainers = "Harvest_Gacha_Basket";  // the tiers' containers
constexpr long long kSmallSpin = 5;
constexpr const char* kScreen = "UIPanelManager/UI Root/NGUI_Modal/ModalGachaShop(Clone)";
constexpr const char* kGachaButton = "InLevel_UI/GachaButton";
constexpr const char* kConfirm = "UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton";

struct Held {
  long long gems = -1;
  std::size_t containers = 0;
};

std::ostream& operator<<(std::ostream& out, const Held& held) {
  return out << "gems " << held.gems << ", containers " << held.containers;
}

Held Read(const fs::path& data, const fs::path& scratch) {
  Held held;
  const Json player = host_test::SavedFile(data, scratch, "_playerData");
  if (player.is_object() && player.contains("10")) {
    const Json& gems = player["10"];
    held.gems = gems.is_string() ? std::stoll(gems.get<std::string>()) : gems.get<long long>();
  }
  held.containers = host_test::ObjectRecords(host_test::SavedFile(data, scratch, kLevel), kContainers, true);
  return held;
}

TEST(GachaKillHost, KilledAfterAPaidSpinsChargeOrSaveTheGemsAreSavedExactlyWithItsContainer) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-gacha-kill");
  const fs::path events = dir / "events";
  const fs::path data = dir / "data";
  fs::create_directories(events);
  {
    std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
    Json record = Json::parse(in);
    // Served lowered: the shipped sample unlocks its gacha far later.
    record["CustomParameters"]["gachaProgressUnlockThreshold"] = 1;
    std::ofstream(events / "Event_Harvest_1.json") << record.dump(2);
  }
  EventServiceModule server({events, host_test::EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string screen(kScreen);
  // The first start: a merge earns the points, the screen opens by itself and takes the free spin.
  host_test::WriteText(dir / "free.touch", "1.00 await InLevel_UI/EventProgressBar\n"
                                           "3.00 press 0 1 1\n3.10 move 0 1 2\n3.20 move 0 2 3\n3.30 move 0 3 4\n"
                                           "3.40 move 0 3 4\n3.60 release 0\n"
                                           "4.00 await " + screen + "/SmallGacha\n"
                                           "5.00 tap 0 " + screen + "/SmallGacha\n");
  // A paid spin: the HUD's button, the small spin, its confirmation.
  host_test::WriteText(dir / "paid.touch", std::string("1.00 await ") + kGachaButton + "\n"
                                           "1.50 tap 0 " + kGachaButton + "\n"
                                           "2.00 await " + screen + "/SmallGacha\n"
                                           "2.50 tap 0 " + screen + "/SmallGacha\n"
                                           "3.00 await " + kConfirm + "\n"
                                           "3.50 tap 0 " + kConfirm + "\n");
  const auto run = [&](const std::string& script, const std::string& killPoint) {
    host_test::StoreTermsAccepted(data);
    const std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--data-dir", data.string(), "--content",
                                             ASHVALE_CONTENT_DIR, "--frames", "300", "--dt", "0.05", "--seed", "5",
                                             "--level", kLevel, "--event-server", server.BaseUrl(),
                                             "--time-endpoint", server.TimeUrl(), "--script", (dir / script).string()};
    return host_test::RunUntilKilledAt(arguments, killPoint);
  };

  ASSERT_EQ(run("free.touch", ""), 0);
  const Held first = Read(data, dir);
  ASSERT_EQ(first.containers, 1u) << "the free spin's container; " << first;
  ASSERT_GE(first.gems, 3 * kSmallSpin) << first;

  for (const char* point : {"event_gacha.charged", "event_gacha.saved"}) {
    SCOPED_TRACE(point);
    const Held before = Read(data, dir);
    const int status = run("paid.touch", point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run reached " << point << " (" << status << ")";
    const Held after = Read(data, dir);
    ASSERT_GE(after.containers, before.containers) << after;
    const auto spins = static_cast<long long>(after.containers - before.containers);
    EXPECT_LE(spins, 1) << "a kill ends the run in its first spin; " << after;
    EXPECT_EQ(before.gems - after.gems, spins * kSmallSpin) << "the charge is saved exactly with the container; " << after;
    if (std::string(point) == "event_gacha.charged") EXPECT_EQ(spins, 0) << "nothing is saved before the set";
  }

  const Held before = Read(data, dir);
  ASSERT_EQ(run("paid.touch", ""), 0);
  server.Stop();
  const Held last = Read(data, dir);
  EXPECT_EQ(last.containers, before.containers + 1) << "one spin, one container; " << last;
  EXPECT_EQ(before.gems - last.gems, kSmallSpin) << "charged once; " << last;
  EXPECT_EQ(first.gems - last.gems, static_cast<long long>(last.containers - first.containers) * kSmallSpin)
      << "over the kills and the last spin, each container's gems once; " << last;
  if (!::testing::Test::HasFailure()) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
