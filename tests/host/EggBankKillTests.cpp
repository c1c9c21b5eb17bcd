// The egg bank's purchase against a kill, on the host's own save path: a first start collects the
// camp's jeweled egg into the bank; then the bank is opened and bought by the touch script in runs
// that end with SIGKILL after the charge and after the purchase's save set was handed over. After each
// kill the save holds the gems' charge exactly when it holds the bank's chest and the emptied bank;
// a last start (buying again while the bank still holds its egg) ends with the gems charged once and
// one chest on the camp's board.
//
// The chest is a board object of the camp's file ("Level_Home"), its record's prefab (key "1")
// "EggBank"; its loot (key "11") lists the eggs, and a mystery egg would be a record inside that
// loot. Only the camp's own object records are counted.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "KilledRun.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "platform/engine/Preferences.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kChest = "EggBank";
constexpr long long kPrice = 50;  // one egg at 50 gems

// What the save holds of the purchase.
struct Held {
  long long gems = -1;
  std::size_t chests = 0;
  std::size_t eggs = 0;
};

Held Read(const fs::path& data, const fs::path& scratch) {
  Held held;
  const Json player = host_test::SavedFile(data, scratch, "_playerData");
  if (player.is_object()) {
    const Json& gems = player.contains("10") ? player["10"] : Json();
    held.gems = gems.is_string() ? std::stoll(gems.get<std::string>()) : gems.is_number() ? gems.get<long long>() : -1;
  }
  held.chests = host_test::ObjectRecords(host_test::SavedFile(data, scratch, "Level_Home"), kChest);
  const Json bank = host_test::SavedFile(data, scratch, "EggBank");
  if (bank.is_object() && bank.contains("0") && bank["0"].is_object()) held.eggs = bank["0"].size();
  return held;
}

std::ostream& operator<<(std::ostream& out, const Held& held) {
  return out << "gems " << held.gems << ", chests " << held.chests << ", eggs in the bank " << held.eggs;
}

TEST(EggBankKillHost, KilledAfterTheChargeOrAfterTheSaveTheGemsAreChargedOnceWithOneChest) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-egg-bank-kill");
  const fs::path content = host_test::CopyContent(dir);
  {
    // An unopened egg always reveals the plain chest, so the bank can be bought at once (a decision
    // egg would wait for the player's choice).
    const fs::path sheet = content / "Data/_Data_EggBankEggContent.txt";
    std::string text = testing_support::ReadFileText(sheet);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"d:0.6\n", "d:1\n"}, {"d:0.2\n", "d:0\n"}})
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    host_test::WriteText(sheet, text);
  }
  ASSERT_TRUE(host_test::PackContent(dir, content));
  const fs::path data = dir / "data";
  fs::create_directories(data);
  {
    // The bank's configuration as an earlier start cached it: on, no threshold, 50 gems an egg.
    platform::Preferences stored(data / "preferences.json");
    stored.SetString("EggBankConfigCache", R"({"isEnabled":true,"threshold":0,"pricing":{"isFlat":false,"value":50}})");
    stored.SetString("database_string_Keys", "EggBankConfigCache");
    ASSERT_TRUE(stored.Save());
  }
  host_test::WriteText(dir / "collect.touch", "0.50 press 0 2 4\n0.60 release 0\n");
  const std::string root = "UIPanelManager/UI Root/NGUI_Modal/";
  host_test::WriteText(dir / "buy.touch", "1.00 tap 0 InLevel_UI/Egg_Bank\n"
                                          "3.00 tap 0 " + root + "ModalEggBank(Clone)/Egg0\n"
                                          "4.00 tap 0 " + root + "ModalEggBank(Clone)/OpenBankButton\n"
                                          "6.00 tap 0 " + root + "ModalDialogConfirmPurchase(Clone)/ConfirmButton\n");
  const auto run = [&](const std::string& script, const std::string& killPoint) {
    host_test::StoreTermsAccepted(data);
    std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--dt", "0.1", "--frames", "300", "--seed", "5",
                                       "--data-dir", data.string(), "--content", content.string(), "--packaged",
                                       (dir / "packaged").string(), "--level", "Level_Home"};
    if (!script.empty()) arguments.insert(arguments.end(), {"--script", (dir / script).string()});
    return host_test::RunUntilKilledAt(arguments, killPoint);
  };

  // The first start collects the egg; the bank holds it and the camp has no chest.
  ASSERT_EQ(run("collect.touch", ""), 0);
  const Held first = Read(data, dir);
  ASSERT_GE(first.gems, kPrice) << first;
  ASSERT_EQ(first.eggs, 1u) << first;
  ASSERT_EQ(first.chests, 0u) << first;

  for (const char* point : {"egg_bank_charged", "egg_bank_saved"}) {
    SCOPED_TRACE(point);
    const Held before = Read(data, dir);
    if (before.eggs == 0) break;  // bought and saved already
    const int status = run("buy.touch", point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run reached " << point << " (" << status << ")";
    const Held after = Read(data, dir);
    const bool bought = after.chests == 1;
    EXPECT_LE(after.chests, 1u) << after;
    EXPECT_EQ(after.gems, bought ? first.gems - kPrice : first.gems) << "the charge is saved exactly with the chest; " << after;
    EXPECT_EQ(after.eggs, bought ? 0u : 1u) << "the bank is emptied exactly with the chest; " << after;
    if (std::string(point) == "egg_bank_charged") EXPECT_FALSE(bought) << "nothing is saved before the set; " << after;
  }

  // A last start: buys again when the killed runs kept nothing, else only plays on.
  const bool stillToBuy = Read(data, dir).eggs > 0;
  ASSERT_EQ(run(stillToBuy ? "buy.touch" : "", ""), 0);
  const Held last = Read(data, dir);
  EXPECT_EQ(last.gems, first.gems - kPrice) << "charged once; " << last;
  EXPECT_EQ(last.chests, 1u) << "one chest; " << last;
  EXPECT_EQ(last.eggs, 0u) << last;
  if (!::testing::Test::HasFailure()) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
