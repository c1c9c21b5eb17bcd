// The egg bank in play through the host's own start-up: in the camp the touch script taps the
// jeweled egg of the shipped camp (at 2,4); the HUD button counts it; the next start still holds it, and
// the player opens it in the bank dialog and buys the bank, which lands the bank's chest on the board.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHudButton = "Egg_Bank";

TEST(EggBankHost, ATappedEggIsCountedKeptAfterARestartOpenedAndBoughtAsAChest) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-egg-bank");
  const std::filesystem::path content = host_test::CopyContent(dir);
  {
    // An unopened egg always reveals the plain chest: the drawn content does not depend on what else
    // the camp's features draw from the shared generator first.
    const std::filesystem::path sheet = content / "Data/_Data_EggBankEggContent.txt";
    std::string text = testing_support::ReadFileText(sheet);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"d:0.6\n", "d:1\n"}, {"d:0.2\n", "d:0\n"}})
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::ofstream(sheet, std::ios::trunc) << text;
  }
  ASSERT_TRUE(host_test::PackContent(dir, content));
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  {
    // The bank's configuration as an earlier start cached it: on, no threshold, 50 gems an egg.
    platform::Preferences stored(data / "preferences.json");
    stored.SetString("EggBankConfigCache", R"({"isEnabled":true,"threshold":0,"pricing":{"isFlat":false,"value":50}})");
    stored.SetString("database_string_Keys", "EggBankConfigCache");
    ASSERT_TRUE(stored.Save());
  }
  std::ofstream(dir / "collect.touch") << "0.50 press 0 2 4\n0.60 release 0\n";

  std::string hudLine;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = 300;
    options.dataDir = data;
    options.contentDir = content;
    options.packagedDir = dir / "packaged";
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = dir / "collect.touch";
    std::string dump;
    options.beforeFrame = [&](int) {
      const ashvale::Game* game = ashvale::Game::Instance();
      const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
      if (level && level->ID() == "Level_Home") dump = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started"));
    const std::size_t at = dump.find(kHudButton);
    ASSERT_NE(at, std::string::npos) << dump;
    const std::size_t status = dump.find("StatusLabel", at);
    ASSERT_NE(status, std::string::npos) << dump;
    hudLine = dump.substr(status, dump.find('\n', status) - status);
    EXPECT_NE(hudLine.find("\"1/6\""), std::string::npos) << hudLine;
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(host_test::SavedFile(data, dir, "EggBank"), nlohmann::json::parse(R"({"0":{"0":"JeweledEggNormal"}})"));

  // The next start, as its own process: the HUD button opens the bank, the egg is opened, the bank bought.
  const std::string root = "UIPanelManager/UI Root/NGUI_Modal/";
  std::ofstream(dir / "buy.touch") << "1.00 tap 0 " << "InLevel_UI/" << kHudButton << "\n"
                                   << "3.00 tap 0 " << root << "ModalEggBank(Clone)/Egg0\n"
                                   << "4.00 tap 0 " << root << "ModalEggBank(Clone)/OpenBankButton\n"
                                   << "6.00 tap 0 " << root << "ModalDialogConfirmPurchase(Clone)/ConfirmButton\n";
  host_test::StoreTermsAccepted(data);
  // Killed between the charge and the save: nothing of the purchase is kept.
  const std::string killed = std::string("ASHVALE_KILL_POINT=egg_bank_charged '") + ASHVALE_EXECUTABLE +
                             "' --dt 0.1 --frames 300 --data-dir '" + data.string() + "' --content '" +
                             content.string() + "' --packaged '" + (dir / "packaged").string() +
                             "' --level Level_Home --script '" + (dir / "buy.touch").string() + "' > '" +
                             (dir / "killed.log").string() + "' 2>&1";
  EXPECT_NE(std::system(killed.c_str()), 0) << "the kill point ends the run";
  EXPECT_EQ(host_test::SavedFile(data, dir, "EggBank"), nlohmann::json::parse(R"({"0":{"0":"JeweledEggNormal"}})"));
  EXPECT_EQ(host_test::SavedFileText(data, dir, "Level_Home").find("\"EggBank\""), std::string::npos);

  host_test::StoreTermsAccepted(data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --dt 0.1 --frames 300 --data-dir '" +
                              data.string() + "' --content '" + content.string() + "' --packaged '" +
                              (dir / "packaged").string() + "' --level Level_Home --script '" +
                              (dir / "buy.touch").string() + "' > '" + (dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string second = testing_support::ReadFileText(dir / "second.log");
  EXPECT_EQ(host_test::Count(second, "[Error]"), 0u) << second;
  EXPECT_EQ(host_test::Count(second, "Session: wallet Emblems 95, Stone 30, Premium 150,"), 1u)
      << "one egg at 50 gems, charged once over the killed run and this one\n" << second;
  EXPECT_EQ(host_test::SavedFile(data, dir, "EggBank"), nlohmann::json::parse(R"({"0":{}})")) << second;
  const std::string camp = host_test::SavedFileText(data, dir, "Level_Home");
  EXPECT_NE(camp.find("\"EggBank\""), std::string::npos) << "the bank's chest on the camp's board\n" << second;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
