// Vavu's daily quest in the shipped game: a fresh data folder beside every service scripts/run
// starts, a new player's camp entered four times. The first entry only counts; the second lands the
// ship with a quest for the camp's three flowers, and the content's touch script opens the quest,
// hands the flowers over through the ship's widget and collects the rucksack; an hour later there is
// no quest, a day later there is a new one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr long long kStart = 1'900'000'000;

std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

// The progress widget's part of a UI dump, empty without it.
std::string WidgetLines(const std::string& dump) {
  const std::size_t at = dump.find("NGUI_InWorld_DailyQuest_Progress(Clone)");
  if (at == std::string::npos) return {};
  const std::size_t from = dump.rfind('\n', at) + 1;
  std::size_t end = dump.find('\n', at);
  // The widget's subtree: the lines indented deeper than its own.
  const std::size_t indent = at - from;
  while (end != std::string::npos && end + 1 < dump.size()) {
    const std::size_t next = dump.find('\n', end + 1);
    const std::string line = dump.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
    if (line.find_first_not_of(' ') <= indent) break;
    end = next;
  }
  return dump.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

class DailyQuestHost : public ::testing::Test {
 protected:
  ~DailyQuestHost() override {
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  // A start of the program in the camp at the device time; its log.
  std::string Run(const std::string& name, long long utc, int frames) {
    host_test::StoreTermsAccepted(m_data);
    const fs::path log = m_dir / (name + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --utc-start " + std::to_string(utc) + m_services.GameArguments() +
                                " --data-dir '" + m_data.string() + "' > '" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing_support::ReadFileText(log);
  }

  // The same start played in this process with the content's touch script; the widget's part of
  // the UI dump whenever it changed.
  std::string Play(long long utc, const std::string& script, int frames, std::vector<std::string>* widgetDumps) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(utc);
    if (!script.empty()) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    const std::string arguments = m_services.GameArguments();
    options.gameServer = ArgumentValue(arguments, "--game-server");
    options.abTestServer = ArgumentValue(arguments, "--ab-test-server");
    options.eventServer = ArgumentValue(arguments, "--event-server");
    options.timeEndpoint = ArgumentValue(arguments, "--time-endpoint");
    options.kvStoreServer = ArgumentValue(arguments, "--kv-store-server");
    options.beforeFrame = [&](int) {
      if (!widgetDumps || !platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel)
        return;
      const std::string dump = platform::UIDump::Text(*platform::Engine::Current());
      if (m_tipDump.empty() && dump.find("TomeTipContainer(Clone)") != std::string::npos) m_tipDump = dump;
      const std::string widget = WidgetLines(dump);
      if (widgetDumps->empty() || widgetDumps->back() != widget) widgetDumps->push_back(widget);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    m_errors = log.Errors();
    return text;
  }

  std::size_t SavedRucksacks() {
    return host_test::ObjectRecords(host_test::SavedFile(m_data, m_dir, "Level_Home"), "QuestGiver_Rucksack");
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-daily-quest");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
  std::vector<std::string> m_errors;
  std::string m_tipDump;  // the first frame of a played start that showed a tip
};

TEST_F(DailyQuestHost, ANewPlayersSecondCampEntryLandsTheShipAndTheQuestIsPlayedThroughToItsRucksack) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();

  const std::string first = Run("first", kStart, 200);
  EXPECT_EQ(host_test::Count(first, "DailyQuest: the ship lands"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "DailyQuest: a new quest"), 0u) << first;

  std::vector<std::string> widgets;
  const std::string second = Play(kStart + 600, "camp_daily_quest.touch", 700, &widgets);
  EXPECT_EQ(host_test::Count(second, "DailyQuest: the ship lands"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "DailyQuest: a new quest"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "asks for 3 Dreamflower_1"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "Host: touch script:"), 0u) << "every tap landed: " << second;
  // The landing's tip, after the season's intro has gone, read before the ship is tapped.
  EXPECT_EQ(host_test::Count(second, "UI: tip shown Tip_QuestGiver (1 page)"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "UI: tip completed Tip_QuestGiver"), 1u) << second;
  EXPECT_LT(second.find("UI: tip completed Tip_QuestGiver"), second.find("UI: dialog shown ModalDailyQuest_UGUI"))
      << second;
  EXPECT_NE(host_test::SavedFileText(m_data, m_dir, "Tutorial").find("Tip_QuestGiver"), std::string::npos)
      << "the tip's read is saved";
  // Its texts as the player reads them, in the language the run uses.
  EXPECT_TRUE(m_tipDump.find("\"Vavu's Ship\"") != std::string::npos || m_tipDump.find("\"瓦芙的船\"") != std::string::npos)
      << m_tipDump;
  EXPECT_TRUE(m_tipDump.find("Tap her ship to see what she needs today") != std::string::npos ||
              m_tipDump.find("点击她的船看看她今天需要什么") != std::string::npos)
      << m_tipDump;
  // The widget as the player saw it: after the dialog was opened, the give button with its three
  // flowers; then the hand-over's completion.
  std::string withGive, complete;
  for (const std::string& dump : widgets) {
    if (withGive.empty() && dump.find("giveNowButton") != std::string::npos) withGive = dump;
    if (complete.empty() && dump.find("doneCheckmark") != std::string::npos) complete = dump;
  }
  ASSERT_FALSE(withGive.empty()) << ::testing::PrintToString(widgets);
  EXPECT_NE(withGive.find("progressLabel UILabel \"0/3\""), std::string::npos) << withGive;
  EXPECT_NE(withGive.find("pipCount UILabel \"3\""), std::string::npos) << withGive;
  ASSERT_FALSE(complete.empty()) << ::testing::PrintToString(widgets);
  EXPECT_EQ(complete.find("giveNowButton"), std::string::npos) << complete;
  EXPECT_EQ(complete.find("\"0/3\""), std::string::npos) << "the completion text: " << complete;
  EXPECT_EQ(complete.find("itemIcon"), std::string::npos) << complete;
  EXPECT_EQ(host_test::Count(second, "DailyQuest: quest vavu_flowers_"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "DailyQuest: the rucksack of 2"), 1u) << second;
  EXPECT_GE(SavedRucksacks(), 1u) << "the rucksack is saved in the camp";
  for (const std::string& line : m_errors)
    if (line.find("DailyQuest") != std::string::npos) ADD_FAILURE() << "unexpected error line: " << line;

  // An hour later: no quest, no new stock of the quest's own.
  const std::string later = Run("later", kStart + 3600, 200);
  EXPECT_EQ(host_test::Count(later, "DailyQuest: a new quest"), 0u) << later;
  EXPECT_EQ(host_test::Count(later, "NumOfQuestsCompleted: 1"), 1u) << later;
  EXPECT_EQ(host_test::Count(later, "ActiveQuestInfo: ,"), 1u) << later;
  EXPECT_EQ(host_test::Count(later, "DailyQuest: the ship lands"), 0u) << "the ship stays, hidden";

  // A day after the quest was chosen: a new one.
  const std::string nextDay = Run("next-day", kStart + 600 + 24 * 3600 + 60, 200);
  EXPECT_EQ(host_test::Count(nextDay, "DailyQuest: a new quest"), 1u) << nextDay;
}

}  // namespace
