// The world map's level card and level loot button through the host's own start-up: a first start
// of the program makes the save database; a reward then waits for the camp in its saved bring-home
// file (as a won challenge's collected orb leaves it), written into that database before the next
// start. That start, in this process, reads the saved reward into the HUD's level loot button, and
// the touch script taps the first level's location (its card opens) and the loot button (the level
// loot dialog opens, counting the reward), closes the dialog and taps the card's high-score line
// (its explanation opens). The UI dumps show what the player sees.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/facade/QVSaveLoad.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Component_NGUI_Modal_LevelLootInfo.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

using ashvale::WorldMapManager;

class LevelCardHost : public ::testing::Test {
 protected:
  LevelCardHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = std::getenv("LEVEL_CARD_ECHO") != nullptr;
  }
  ~LevelCardHost() override { std::filesystem::remove_all(m_dir); }

  // The error lines other than the music table's unknown track of the content levels.
  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  // One start of the program on the world map, in another process; 0.1 s a frame.
  int FirstStart() {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(options.dataDir);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 100 --dt 0.1 --data-dir '" +
                                options.dataDir.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                                (m_dir / "first.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string FirstLog() const { return testing_support::ReadFileText(m_dir / "first.log"); }

  // Writes the file into the save database as it stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(options.dataDir, fileId, text);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-level-card-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(LevelCardHost, TheLevelEntryOpensTheCardAndTheLootButtonOpensTheLevelLootDialog) {
  options.frames = 900;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_level_card_loot.touch";
  std::string mapDump, cardDump, lootDump, afterDump, bodyText, playText, pointsDump, pointsTitle;
  std::string pointsShown;
  // A first start makes the save database; its own camp waits with no reward.
  ASSERT_EQ(FirstStart(), 0) << FirstLog();
  ASSERT_NE(FirstLog().find("Game: loading the world map"), std::string::npos) << FirstLog();
  // The first reward of the content's challenge level (Level_Challenge_1), which its won victory
  // collects into the camp's bring-home rewards.
  ashvale::SaveData_BringHome bringHome;
  bringHome.m_drawnObjectsData.emplace();
  ashvale::SaveData_DrawnObject object;
  object.m_prefabName = "Dragon_Crimson_0";
  bringHome.m_drawnObjectsData->push_back(std::move(object));
  ASSERT_TRUE(Seed(ashvale::QVSaveLoad::GetBringItemsFilename(ashvale::QVSaveLoad::kHomeLevel),
                   bringHome.Export().WriteToJson()));

  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    WorldMapManager* map = WorldMapManager::TryGetInstance();
    if (!engine || !map || !WorldMapManager::ReadyForTouches()) return;
    if (playText.empty()) playText = ashvale::ScriptLocalization::Get("Script/Level_Play");
    if (mapDump.empty()) mapDump = platform::UIDump::Text(*engine);
    const ashvale::Component_NGUI_LevelInfoPanel* card = map->levelInfoPanel.Get();
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    const std::string shown = definition && dialog && dialog->IsShowing() ? definition->PrefabName : "";
    const ashvale::Component_NGUI_UITransition* fade = card ? card->Transitioner.Get() : nullptr;
    if (card && card->IsShowingFor("Level_Start_1") && fade &&
        fade->State() == ashvale::UIStateTransitionID::FullyVisible && shown.empty() && cardDump.empty())
      cardDump = platform::UIDump::Text(*engine);
    if (shown == "ModalLevelLoot" && lootDump.empty()) {
      lootDump = platform::UIDump::Text(*engine);
      bodyText = ashvale::Component_NGUI_Modal_LevelLootInfo::BodyText("1");
    }
    if (!lootDump.empty() && shown.empty() && afterDump.empty()) afterDump = platform::UIDump::Text(*engine);
    if (!afterDump.empty() && !shown.empty() && shown != "ModalLevelLoot" && pointsDump.empty()) {
      pointsShown = shown;
      pointsDump = platform::UIDump::Text(*engine);
      pointsTitle = ashvale::ScriptLocalization::Get("Script/Dialog_LevelInfo_Points_Title");
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_FALSE(mapDump.empty()) << "the map took touches";

  // On the map the button counts the saved reward, read at start-up.
  EXPECT_NE(mapDump.find("LevelLootWorldButton UISprite"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("Label_Count UILabel \"1\""), std::string::npos) << mapDump;
  EXPECT_EQ(mapDump.find("LevelInfoPanel UIPanel"), std::string::npos) << "the card waits for a tap";
  // The level's tap: its card, with its name, its play text and no best time or score yet.
  ASSERT_FALSE(cardDump.empty());
  EXPECT_NE(cardDump.find("LevelInfoPanel UIPanel"), std::string::npos) << cardDump;
  EXPECT_NE(cardDump.find("Label_BestTime UILabel \" - \""), std::string::npos) << cardDump;
  EXPECT_NE(cardDump.find("Label_HighScore UILabel \" - \""), std::string::npos) << cardDump;
  EXPECT_NE(cardDump.find("PlayButton UISprite+UIButton+BoxCollider"), std::string::npos) << cardDump;
  EXPECT_NE(cardDump.find("Label_PlayButtonText_NoEnergyRing UILabel \"" + playText + "\""), std::string::npos)
      << cardDump;
  EXPECT_EQ(cardDump.find("ChallengeLevelUI_v2"), std::string::npos) << "no challenge block on a plain level";
  // The loot button's tap: the level loot dialog with the count.
  ASSERT_FALSE(lootDump.empty()) << "the loot button opened the level loot dialog";
  EXPECT_NE(lootDump.find("ModalLevelLoot(Clone) UIPanel"), std::string::npos) << lootDump;
  EXPECT_NE(lootDump.find("m_labelCount UILabel \"1\""), std::string::npos) << lootDump;
  EXPECT_NE(bodyText.find("1"), std::string::npos) << bodyText;
  EXPECT_NE(lootDump.find("m_labelBody UILabel \"" + bodyText + "\""), std::string::npos) << lootDump;
  // Its okay button closes it.
  EXPECT_FALSE(afterDump.empty());
  EXPECT_EQ(afterDump.find("ModalLevelLoot(Clone)"), std::string::npos) << afterDump;
  // The card's high-score line: its explanation, no win yet.
  EXPECT_EQ(pointsShown.rfind("ModalDialogGeneric1Button", 0), 0u) << pointsShown;
  EXPECT_NE(pointsDump.find("\"" + pointsTitle + "\""), std::string::npos) << pointsDump;
  EXPECT_TRUE(log.Contains("LevelInfoPanel: showing Level_Start_1"));
  EXPECT_FALSE(log.Contains("WorldMap: entering")) << "one tap shows the card; it does not play";
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
