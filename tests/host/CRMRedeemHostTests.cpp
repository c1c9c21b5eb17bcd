// Codes and gifts of the CRM service, beside the loopback services as scripts/run starts them.
// A new player on the world map opens the settings' redeem dialog, types a code the service does
// not know (the status line says it went wrong) and then the shipped stone code: the stones reach
// the wallet. A player whose CRM state holds a gift of two objects sees its dialog when the camp
// loads; its button drops them into the camp, the gift is confirmed once, and the next start shows
// no dialog.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameServices.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

using host_test::Argument;
// The first test appends "/Window/StatusLabel" to this path to find the status line, so it must
// match the dialog's place in the UI tree; otherwise no status is collected and both text checks
// fail.
constexpr const char* kCodeDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalCRMCodeRedeemPopupPrefab(Clone)";
// Shared by the gift written into the service's state and by the board count, so both always speak
// of the same object.
constexpr const char* kGiftObject = "Stone_1";

// Keeps every logged error except those about an unknown music track index, which these tests
// tolerate. The tests expect the result to be empty, so any other error fails them and is printed.
std::vector<std::string> OtherErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

// The service addresses are picked out of the one argument string the started services hand over.
// Seed and step are fixed, so a frame count stands for a fixed stretch of game time: 600 frames at
// 0.05 add up to 30.
ashvale::host::HostOptions OptionsFor(const std::filesystem::path& data, const std::string& arguments) {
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

// Runs one start in a child process (the host starts once per process); what it saw comes back.
template <class Run>
nlohmann::json InChild(const std::filesystem::path& file, Run run) {
  // The child works on its own copy of the memory. Whatever the run writes to captured variables
  // or to the options stays there, so results can return only through the file.
  const pid_t child = fork();
  if (child == 0) {
    nlohmann::json seen = run();
    // The unnamed stream is closed at the end of this statement, which flushes the text. That has
    // to happen before the exit below, which flushes nothing itself.
    std::ofstream(file) << seen.dump();
    // Ends the child without unwinding the stack or running exit handlers. It therefore neither
    // goes on with the parent's test nor destroys its copy of the services object the parent is
    // still using.
    std::_Exit(0);
  }
  int status = 0;
  // Blocks until the child is gone, so the file is read only when complete. A crash or a nonzero
  // exit code is reported here, but reading still goes on.
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = testing_support::ReadFileText(file);
  // Parsing with exceptions off turns broken text into a discarded value, and empty text becomes
  // null. Neither is an object, so the callers' is_object() assertions stop the test before a
  // field is read.
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}

// Counts matches that do not overlap, since the search resumes behind each hit: "aa" is found
// twice in "aaaa". The part must not be empty, or the search would never move on.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(CRMRedeemHost, AWrongCodeShowsItsErrorAndTheStoneCodeFillsTheWallet) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-code");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  ashvale::host::HostOptions options = OptionsFor(data, shipped.GameArguments());
  // Checked before the fork, so a missing service address ends the test here with the services'
  // output instead of surfacing later as a missing status text.
  ASSERT_FALSE(options.crmServer.empty()) << shipped.Output();

  const nlohmann::json seen = InChild(dir / "code.json", [&] {
    nlohmann::json out;
    testing_support::LogCapture log;
    options.frames = 600;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_redeem_code.touch";
    std::set<std::string> statuses;
    std::string failText;
    std::string successText;
    // -1 marks a value not read yet; the assertion on the first amount later uses it to tell that
    // the game never finished loading.
    std::int64_t first = -1;
    std::int64_t last = -1;
    std::int64_t cap = -1;
    options.beforeFrame = [&](int) {
      // Frames advance game time by a fixed step however fast they run. The sleep gives work
      // outside the frame loop real time to finish: 600 frames at 8 ms last at least 4.8 seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
      if (!ashvale::Game::IsLoaded()) return;
      last = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Stone);
      // The first loaded frame sets the baseline, while the amount above is overwritten each frame
      // and ends as the final one.
      if (first < 0) {
        first = last;
        // The status texts in the language the game shows.
        failText = ashvale::ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title");
        successText = ashvale::ScriptLocalization::Get("Script/SuccessExclamation");
        cap = ashvale::Currencies::GetCurrencyCapWithBoost(ashvale::CurrencyID::Stone);
      }
      platform::Engine* engine = platform::Engine::Current();
      // The whole UI is dumped as text only while the status label exists, which spares the other
      // frames that work.
      if (!engine || !platform::UIDump::FindObject(*engine, std::string(kCodeDialog) + "/Window/StatusLabel")) return;
      std::smatch found;
      const std::string dump = platform::UIDump::Text(*engine);
      // Takes the quoted text after the label's name and one further word. Collecting into a set
      // each frame keeps every distinct text, so the failure message survives being replaced by
      // the success message.
      if (std::regex_search(dump, found, std::regex("StatusLabel \\S+ \"([^\"]*)\""))) statuses.insert(found[1].str());
    };
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out["statuses"] = statuses;
    out["failText"] = failText;
    out["successText"] = successText;
    out["first"] = first;
    out["last"] = last;
    out["cap"] = cap;
    out["redeemedDialog"] = log.Contains("UI: dialog shown ModalDialogGeneric1Button");
    out["codeInLog"] = log.Contains("ASHVALE-STONES-50");
    // Either log line means a scripted step missed its target, which would leave the later checks
    // failing for an unclear reason.
    out["skipped"] = log.Contains("touch script: no UI object") || log.Contains("no text input");
    out["errors"] = OtherErrors(log);
    return out;
  });
  ASSERT_TRUE(seen.is_object());
  ASSERT_EQ(seen["exit"], 0);
  EXPECT_EQ(seen["skipped"], false) << "every tap and typing found its object";
  const std::set<std::string> statuses = seen["statuses"].get<std::set<std::string>>();
  EXPECT_TRUE(statuses.count(seen["failText"].get<std::string>())) << seen.dump();
  EXPECT_TRUE(statuses.count(seen["successText"].get<std::string>())) << seen.dump();
  // An empty label is collected as an empty string, so an empty translation could match it and
  // pass the check above.
  EXPECT_FALSE(seen["failText"].get<std::string>().empty());
  const std::int64_t first = seen["first"];
  // A negative cap counts as no limit, so the full 50 is expected. With a cap of 100 and 70 stones
  // at the start, the expected gain is 30.
  const std::int64_t cap = seen["cap"];
  ASSERT_GE(first, 0);
  // The wallet gains the stones it has room for (the rest waits in the camp).
  EXPECT_EQ(seen["last"].get<std::int64_t>() - first, cap < 0 ? 50 : std::min<std::int64_t>(50, cap - first));
  // With a wallet already full, the expected gain above would be 0 and pass without any stones
  // arriving; this demands a real gain.
  EXPECT_GT(seen["last"].get<std::int64_t>(), first);
  EXPECT_EQ(seen["redeemedDialog"], true);
  EXPECT_EQ(seen["codeInLog"], false) << "a redeem code is never logged";
  EXPECT_TRUE(seen["errors"].empty()) << seen["errors"].dump();

  // The service got both codes; its log holds neither.
  const std::string requests = testing_support::ReadFileText(data / "services" / "crm-requests.log");
  EXPECT_EQ(Occurrences(requests, "/redeem/code"), 2) << requests;
  EXPECT_EQ(requests.find("ASHVALE-STONES-50"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(CRMRedeemHost, AWaitingGiftDropsItsObjectsInTheCampOnceAndIsConfirmedOnce) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-gift");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data / "services");
  // The CRM service's state: a gift of two objects waiting for every player.
  std::ofstream(data / "services" / "crm.json")
      << nlohmann::json{{"gifts",
                         {{{"id", "gift-two-stones"},
                           {"product", "ashvale_item"},
                           {"amount", 1},
                           {"redeemNotifyType", 1},
                           {"payloads", {{{"id", kGiftObject}, {"amount", 2}, {"target", ""}}}}}}}}
             .dump();
  // Started only after the gift file is written and closed, so the state is in place before any
  // service runs.
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  ashvale::host::HostOptions options = OptionsFor(data, shipped.GameArguments());
  options.level = "Level_Home";

  // Returns -1 while no count can be taken: no game, no level, a level not yet playing or an
  // unknown definition. That keeps "not ready" apart from a true 0, and callers skip negative
  // values.
  const auto countOnBoard = [] {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->State() != ashvale::LevelStateID::Playing) return -1;
    const auto* definition = ashvale::MatchObjectDefinition::Definitions.Find(kGiftObject);
    if (!definition) return -1;
    return ashvale::GameBoardContext::CurrentBoardContext().Registries().GetObjectCountOfType(*definition);
  };
  const nlohmann::json firstStart = InChild(dir / "first.json", [&] {
    nlohmann::json out;
    testing_support::LogCapture log;
    options.frames = 400;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_crm_gift.touch";
    int first = -1;
    int last = -1;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
      const int count = countOnBoard();
      if (count < 0) return;
      // The baseline is the first count taken while the level plays; the gift adds to it only
      // after its button is tapped, so 3 objects must become 5.
      if (first < 0) first = count;
      last = count;
    };
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out["first"] = first;
    out["last"] = last;
    out["shown"] = log.Contains("UI: dialog shown ModalCRMRedeemItems_UGUI");
    out["closed"] = log.Contains("UI: dialog closed ModalCRMRedeemItems_UGUI");
    out["errors"] = OtherErrors(log);
    return out;
  });
  ASSERT_TRUE(firstStart.is_object());
  ASSERT_EQ(firstStart["exit"], 0);
  EXPECT_EQ(firstStart["shown"], true);
  EXPECT_EQ(firstStart["closed"], true);
  EXPECT_EQ(firstStart["last"].get<int>() - firstStart["first"].get<int>(), 2) << firstStart.dump();
  EXPECT_TRUE(firstStart["errors"].empty()) << firstStart["errors"].dump();

  // The second process uses the same data directory and the same running services, so both the
  // saved camp and the service's record of the gift carry over from the first.
  const nlohmann::json nextStart = InChild(dir / "next.json", [&] {
    nlohmann::json out;
    testing_support::LogCapture log;
    options.frames = 250;
    options.touchScript.clear();
    int count = -1;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 8));
      // Keeps the latest valid count. If the level never plays, -1 remains and the comparison with
      // the first start's final count fails.
      if (const int now = countOnBoard(); now >= 0) count = now;
    };
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out["count"] = count;
    out["shown"] = log.Contains("UI: dialog shown ModalCRMRedeemItems_UGUI");
    return out;
  });
  ASSERT_TRUE(nextStart.is_object());
  ASSERT_EQ(nextStart["exit"], 0);
  EXPECT_EQ(nextStart["shown"], false) << "the gift came once";
  EXPECT_EQ(nextStart["count"], firstStart["last"]) << "the dropped objects were saved with the camp";
  const std::string requests = testing_support::ReadFileText(data / "services" / "crm-requests.log");
  // The request log covers both starts, so a single entry also shows that the second start
  // confirmed nothing again.
  EXPECT_EQ(Occurrences(requests, "/redeem/gift/status"), 1) << requests;
  std::filesystem::remove_all(dir);
}

}  // namespace
