// The tome tips in play through the host's own start-up, in two runs on one data folder. First the
// meadow's start tip comes up on entry and the touch script confirms its three pages; the tip is in
// the saved "Tutorial" file. Then, with the tutorials switched off in the saved settings, the level
// opens without its start tip, and a tap on the level's tome opens the tome's tip all the same.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "game/tips/table/TomeTip.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace {

namespace fs = std::filesystem;

// What the player saw of the tips during a run.
struct TipsSeen {
  std::vector<std::string> tips;   // the tips the queue put on screen, in order
  std::vector<std::string> dumps;  // the UI dump at each page change
  std::string lastPage;
};

class TomeTipHost : public ::testing::Test {
 protected:
  ~TomeTipHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options(const char* script) {
    ashvale::host::HostOptions options;
    options.dt = 1.0 / 30.0;
    options.frames = 400;  // start-up, then about 6 s of play
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    // A device in Simplified Chinese: the texts checked are Chinese.
    options.language = "ChineseSimplified";
    options.level = "Level_Grasslands_2";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    return options;
  }

  // Watches the dialog on screen each frame.
  static void Watch(ashvale::host::HostOptions& options, TipsSeen& seen) {
    options.beforeFrame = [&seen](int) {
      const auto definition =
          std::dynamic_pointer_cast<ashvale::TomeTipDefinition>(ashvale::PopupManager::CurrentDefinition());
      const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
      if (!definition || !dialog || !dialog->IsShowing()) return;
      const ashvale::TomeTip& tip = *definition->Data;
      if (seen.tips.empty() || seen.tips.back() != tip.ID) seen.tips.push_back(tip.ID);
      const std::string page = tip.ID + "/" + std::to_string(tip.CurrentStep().PageNumber);
      if (page == seen.lastPage) return;
      seen.lastPage = page;
      seen.dumps.push_back(platform::UIDump::Text(*platform::Engine::Current()));
    };
  }

  std::vector<std::string> SavedTips() {
    const nlohmann::json tutorial = host_test::SavedFile(m_dir / "data", m_dir, "Tutorial");
    std::vector<std::string> ids;
    if (tutorial.is_object() && tutorial.contains("0") && tutorial["0"].is_object())
      for (const auto& [key, id] : tutorial["0"].items()) ids.push_back(id.get<std::string>());
    return ids;
  }

  // The saved settings with the tutorial switch off, as the settings dialog would store them.
  void SwitchTutorialsOff() {
    nlohmann::json settings = host_test::SavedFile(m_dir / "data", m_dir, "_Settings");
    ASSERT_TRUE(settings.is_object()) << "the first run saved its settings";
    const nlohmann::json on = settings["2"];
    settings["2"] = on.is_boolean()  ? nlohmann::json(false)
                    : on.is_string() ? nlohmann::json("False")
                                     : nlohmann::json(0);
    std::string text = settings.dump();
    std::string quoted;
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((m_dir / "data" / "files" / "av_db.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const std::string sql = "UPDATE storage SET data = '" + quoted + "' WHERE file = '_Settings';";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-tome-tips");
};

TEST_F(TomeTipHost, TheStartTipIsReadOnceAndTheTomeOpensItsTipWithTutorialsOff) {
  {
    testing_support::LogCapture log;
    TipsSeen seen;
    ashvale::host::HostOptions options = Options("grasslands_start_tip.touch");
    Watch(options, seen);
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (3 steps)"));
    EXPECT_EQ(seen.tips, std::vector<std::string>{"Tip_Merge"});
    ASSERT_EQ(seen.dumps.size(), 3u) << "three pages";
    EXPECT_NE(seen.dumps[0].find("欢迎来到草地"), std::string::npos) << seen.dumps[0];
    EXPECT_NE(seen.dumps[0].find("\"1/3\""), std::string::npos) << seen.dumps[0];
    EXPECT_NE(seen.dumps[2].find("\"3/3\""), std::string::npos) << seen.dumps[2];
    EXPECT_NE(seen.dumps[2].find("完成关卡目标即可获胜。"), std::string::npos) << seen.dumps[2];
    EXPECT_EQ(SavedTips(), std::vector<std::string>{"Tip_Merge"});
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  }
  SwitchTutorialsOff();
  // The second start is a process of its own, as a player's next session is.
  const fs::path secondLog = m_dir / "second.log";
  host_test::StoreTermsAccepted(m_dir / "data");
  const std::string command =
      std::string("'") + ASHVALE_EXECUTABLE +
      "' --language ChineseSimplified --frames 400 --dt 0.0333333 --level Level_Grasslands_2 --script '" +
      (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "grasslands_tome.touch").string() + "' --data-dir '" +
      (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + secondLog.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string second = testing_support::ReadFileText(secondLog);
  // No start tip this time; the tome's tip after its tap, read with one tap, tutorials off.
  EXPECT_NE(second.find("Touch script: started (3 steps)"), std::string::npos) << second;
  EXPECT_EQ(second.find("UI: tip completed Tip_Merge"), std::string::npos) << second;
  EXPECT_NE(second.find("UI: tip completed Tip_FirstLevel (1 page)"), std::string::npos) << second;
  EXPECT_NE(second.find("open_tome_tip x1"), std::string::npos) << "one tip opened";
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
  EXPECT_EQ(SavedTips(), (std::vector<std::string>{"Tip_Merge", "Tip_FirstLevel"}));
}

}  // namespace
