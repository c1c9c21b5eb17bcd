// The egg bank in play through the host's own start-up: in the camp the touch script taps a jeweled
// egg that the content put on the board; the HUD button counts it; the next start still holds it, and
// the player opens it in the bank dialog and buys the bank, which lands the bank's chest on the board.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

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

// The jeweled egg's tile of the objects tileset (first gid 17, tile 35), on the camp's free cell 8,2.
constexpr int kJeweledEggGid = 52;
constexpr int kEggCell = 9 * 14 + 8;
constexpr const char* kHudButton = "Egg_Bank";

TEST(EggBankHost, ATappedEggIsCountedKeptAfterARestartOpenedAndBoughtAsAChest) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-egg-bank");
  const std::filesystem::path content = host_test::CopyContent(dir);
  ASSERT_TRUE(host_test::PutOnEntityCell(content / "Levels/Level_Home.xml", kJeweledEggGid, kEggCell));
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
  std::ofstream(dir / "collect.touch") << "0.50 press 0 8 2\n0.60 release 0\n";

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
    ASSERT_EQ(ashvale::host::RunHost(options), 0);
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
  // Bought against a kill after the charge (nothing of the purchase is saved), a kill once the save
  // set was handed over (the charge saved exactly with the emptied bank and the chest, or none of
  // them), then a run that is not killed: across them the bank is charged once and its chest made once.
  const auto gems = [&] {
    const nlohmann::json player = host_test::SavedFile(data, dir, "_playerData");
    return player.is_object() ? player.value("10", -1LL) : -1LL;
  };
  const auto chests = [&] { return host_test::Count(host_test::SavedFileText(data, dir, "Level_Home"), "\"EggBank\""); };
  const nlohmann::json full = nlohmann::json::parse(R"({"0":{"0":"JeweledEggNormal"}})");
  const nlohmann::json empty = nlohmann::json::parse(R"({"0":{}})");
  const long long startGems = gems();
  ASSERT_GT(startGems, 50);
  std::size_t oneChest = 0;
  for (const char* point : {"egg_bank_charged", "egg_bank_saved", ""}) {
    SCOPED_TRACE(std::string("killed at ") + point);
    const bool bought = host_test::SavedFile(data, dir, "EggBank") == empty;
    const std::string log = (dir / (std::string(*point ? point : "unkilled") + ".log")).string();
    const std::string command = (*point ? std::string("ASHVALE_KILL_POINT=") + point + " " : std::string()) + "'" +
                                ASHVALE_EXECUTABLE + "' --dt 0.1 --frames 300 --data-dir '" + data.string() +
                                "' --content '" + content.string() + "' --packaged '" + (dir / "packaged").string() +
                                "' --level Level_Home --script '" + (dir / "buy.touch").string() + "' > '" + log +
                                "' 2>&1";
    const int exit = std::system(command.c_str());
    const std::string text = testing_support::ReadFileText(log);
    if (*point && !bought) EXPECT_NE(exit, 0) << "the kill point ends the run\n" << text;
    const nlohmann::json bank = host_test::SavedFile(data, dir, "EggBank");
    const bool nowBought = bank == empty;
    ASSERT_TRUE(nowBought || bank == full) << bank.dump();
    EXPECT_EQ(gems(), nowBought ? startGems - 50 : startGems) << "the charge is saved exactly with the purchase\n" << text;
    if (!nowBought) {
      EXPECT_EQ(chests(), 0u) << "no chest without its charge";
    } else if (oneChest == 0) {
      oneChest = chests();
      EXPECT_GT(oneChest, 0u) << "the bank's chest on the camp's board\n" << text;
    } else {
      EXPECT_EQ(chests(), oneChest) << "the chest is made once";
    }
    if (std::string(point) == "egg_bank_charged") EXPECT_FALSE(nowBought) << "nothing before the save set";
    if (!*point) EXPECT_TRUE(nowBought) << "the unkilled run leaves the bank bought\n" << text;
    // A bank still to buy is bought cleanly (one bought before leaves nothing for the script to tap).
    if (!*point && !bought) {
      EXPECT_EQ(exit, 0) << text;
      EXPECT_EQ(host_test::Count(text, "[Error]"), 0u) << text;
    }
  }
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
