// A cloud dungeon of a content level reached through the host's own start-up: in the level whose
// map has a Keys layer, a key made on the board and dropped on its keyhole unlocks the keyhole and
// the dungeon's fog clears over frames; the quit save keeps the keyhole unlocked, and the next start
// of the program builds the level from that save with the keyhole still open and its fog gone. A
// touch on the indicator floating above the key's silhouette shows the key's info popup above it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyIndicator.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/MetaCell.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "TipReader.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

using ashvale::FogGroupID;

constexpr const char* kLevel = "Level_Grasslands_2";

int FoggedCells(const ashvale::FogMap& fog, FogGroupID group) {
  int count = 0;
  for (std::int32_t x = 0; x < fog.Width(); ++x)
    for (std::int32_t y = 0; y < fog.Height(); ++y) count += fog.GetFogGroupId(x, y) == group ? 1 : 0;
  return count;
}

// The level's file in the save database (through ashvale-save), parsed; null when it is not there.
nlohmann::json SavedLevel(const std::filesystem::path& dir) { return host_test::SavedFile(dir / "data", dir, std::string(kLevel)); }

// The saved record of the cell (x, y) of a level file, or null.
nlohmann::json SavedCell(const nlohmann::json& level, int x, int y) {
  const std::string key = std::to_string(x) + "_" + std::to_string(y);
  if (!level.contains("1") || !level["1"].contains("0") || !level["1"]["0"].contains(key)) return {};
  return level["1"]["0"][key];
}

// Cells of the group in a saved fog map.
int SavedFog(const nlohmann::json& level, FogGroupID group) {
  int count = 0;
  const std::string name = ashvale::FogGroupIDName(group);
  for (const auto& column : level["1"]["1"]["0"])
    for (const auto& cell : column) count += cell.get<std::string>() == name ? 1 : 0;
  return count;
}

TEST(CloudDungeonHost, AKeyDroppedOnItsKeyholeOpensTheDungeonAndTheNextStartKeepsItOpen) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-keys");
  std::filesystem::create_directories(dir);
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 300;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = kLevel;

  int keyholeX = -1;
  int keyholeY = -1;
  int fogBefore = -1;
  bool lockedBefore = false;
  bool unlockedAtOnce = false;
  int fogAfterFrames = -1;
  int droppedAt = -1;
  options.beforeFrame = [&](int frame) {
    // The level's start tip, read as it comes up.
    host_test::ConfirmShownTip();
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    ashvale::Board& board = *level.GetBoard();
    const ashvale::FogMap* fog = board.GetFogMap();
    ASSERT_NE(fog, nullptr);
    if (droppedAt >= 0) {
      if (frame == droppedAt + 100) fogAfterFrames = FoggedCells(*fog, FogGroupID::Key_A);
      return;
    }
    ashvale::Cell* keyhole = ashvale::CloudDungeon::FindKeyholeCellForFogId(board, FogGroupID::Key_A);
    ASSERT_NE(keyhole, nullptr) << "the map's Keys layer made the keyhole of Key_A";
    ASSERT_NE(keyhole->KeyObjectDefinition, nullptr);
    keyholeX = keyhole->XIndex();
    keyholeY = keyhole->YIndex();
    lockedBefore = keyhole->IsLockedKeyhole() && keyhole->KeyObjectSilhoutte.Get() != nullptr;
    fogBefore = FoggedCells(*fog, FogGroupID::Key_A);

    // The key appears on a free cell next to nothing in particular; the player drags it onto the
    // keyhole and lets go.
    ashvale::Cell* free = nullptr;
    for (ashvale::Cell* cell : board.EmptyLivingCells())
      if (cell && !cell->IsKeyhole && (cell->XIndex() != keyholeX || cell->YIndex() != keyholeY)) free = cell;
    ASSERT_NE(free, nullptr);
    ashvale::DrawnObject* key =
        ashvale::DrawnObject::Create(*ashvale::GameBoardContext::CurrentBoard(), keyhole->KeyObjectDefinition->PrefabName, ashvale::ItemSource::Untracked);
    ASSERT_NE(key, nullptr);
    const ashvale::MetaCell from(*ashvale::GameBoardContext::CurrentBoard(), free->XIndex(), free->YIndex(), 1, 1);
    key->SetRootPosition(from.Center());
    key->OccupyMetaCell(from);
    key->MainInitialization();
    key->Select();
    const ashvale::MetaCell target(*ashvale::GameBoardContext::CurrentBoard(), keyholeX, keyholeY, 1, 1);
    key->UpdateDragOrClickTargetCell(&target);
    key->Deselect();
    unlockedAtOnce = keyhole->IsUnlocked;
    droppedAt = frame;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_GE(droppedAt, 0) << "the level was played";
  EXPECT_TRUE(log.Contains(std::string("Level ") + kLevel + ": built fresh from its map"));
  EXPECT_TRUE(lockedBefore);
  EXPECT_GT(fogBefore, 0);
  EXPECT_FALSE(unlockedAtOnce) << "the key swoops to the keyhole before it unlocks it";
  EXPECT_EQ(fogAfterFrames, 0) << "the dungeon's fog cleared over the frames after the drop";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  const nlohmann::json first = SavedLevel(dir);
  ASSERT_TRUE(first.is_object()) << "the quit save wrote the level";
  const nlohmann::json keyholeRecord = SavedCell(first, keyholeX, keyholeY);
  ASSERT_TRUE(keyholeRecord.is_object()) << first["1"].dump();
  EXPECT_EQ(keyholeRecord.value("3", false), true) << keyholeRecord.dump();
  EXPECT_EQ(keyholeRecord.value("4", false), true) << "unlocked: " << keyholeRecord.dump();
  EXPECT_EQ(keyholeRecord.value("5", ""), "Key_A");
  EXPECT_GT(SavedFog(first, FogGroupID::C), 0) << "the level's other fog is still closed";
  EXPECT_EQ(SavedFog(first, FogGroupID::Key_A), 0);

  host_test::StoreTermsAccepted(dir / "data");
  // The next start builds the level from that save: no silhouette comes back, the key is an object
  // on its open keyhole, and its quit save still says so.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 150 --dt 0.1 --level " + kLevel +
                              " --data-dir '" + (dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' > '" + (dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string second = testing_support::ReadFileText(dir / "second.log");
  EXPECT_EQ(Count(second, std::string("Level ") + kLevel + ": built from its save"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  const nlohmann::json again = SavedLevel(dir);
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(SavedCell(again, keyholeX, keyholeY), keyholeRecord);
  EXPECT_EQ(SavedFog(again, FogGroupID::Key_A), 0);
  std::size_t keysSaved = 0;
  for (const auto& [guid, object] : again["2"].items()) keysSaved += object.value("1", "") == "Chest_Red_1" ? 1 : 0;
  EXPECT_EQ(keysSaved, 1u) << "the key stands on its keyhole as an object";
  std::filesystem::remove_all(dir);
}

// The key's info popups under the board's in-world interface, by their places.
std::vector<platform::Vector3> InfoPopups(ashvale::Board& board) {
  std::vector<platform::Vector3> found;
  for (const platform::Transform* child : board.InWorldUIRoot().transform().children())
    if (child->gameObject().Name().rfind(ashvale::Component_KeyIndicator::k_infoPopupTemplate, 0) == 0)
      found.push_back(child->position());
  return found;
}

// The indicator stands off the grid above the silhouette; the player touches it where it is drawn
// (a press, and its release on the next frame, through the engine's touch input).
TEST(CloudDungeonHost, ATouchOnTheKeysIndicatorShowsTheKeysInfoAboveIt) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-key-indicator");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 150;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = kLevel;

  int pressedAt = -1;
  platform::Vector3 indicatorAt;
  platform::Vector2 touchedAt;
  std::size_t popupsBefore = 1;
  std::vector<platform::Vector3> popupsAfter;
  options.beforeFrame = [&](int frame) {
    // The level's start tip, read as it comes up.
    host_test::ConfirmShownTip();
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    ashvale::Level& level = *game->CurrentLevel();
    if (level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    platform::Engine& engine = *platform::Engine::Current();
    if (pressedAt >= 0) {
      if (frame == pressedAt + 1) engine.input().Release(0);
      if (frame == pressedAt + 5) popupsAfter = InfoPopups(*level.GetBoard());
      return;
    }
    // The touch waits for the start tip to be gone.
    if (host_test::TipOrDialogUp()) return;
    const auto indicators = engine.FindObjectsOfType<ashvale::Component_KeyIndicator>();
    ASSERT_EQ(indicators.size(), 1u) << "the indicator of the level's one key";
    const auto* drawn = indicators.front()->gameObject().GetComponent<ashvale::DrawnObject>();
    ASSERT_NE(drawn, nullptr);
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    indicatorAt = indicators.front()->transform().position();
    const platform::Vector3 screen = camera->WorldToScreenPoint(drawn->DrawnObjectPosition());
    touchedAt = {screen.x, screen.y};
    popupsBefore = InfoPopups(*level.GetBoard()).size();
    engine.input().PressAt(0, touchedAt);
    pressedAt = frame;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(pressedAt, 0) << "the level was played";
  // On the default screen (1080 x 1920 pixels), inside the part of it where a press selects.
  EXPECT_GT(touchedAt.x, 0.035f * 1080.0f);
  EXPECT_LT(touchedAt.x, 0.965f * 1080.0f);
  EXPECT_GT(touchedAt.y, 0.035f * 1920.0f);
  EXPECT_LT(touchedAt.y, 0.965f * 1920.0f);
  EXPECT_EQ(popupsBefore, 0u);
  ASSERT_EQ(popupsAfter.size(), 1u) << "the touch showed the key's info";
  EXPECT_FLOAT_EQ(popupsAfter[0].x, indicatorAt.x);
  EXPECT_FLOAT_EQ(popupsAfter[0].y, indicatorAt.y + ashvale::Component_KeyIndicator::k_infoPopupHeight);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
