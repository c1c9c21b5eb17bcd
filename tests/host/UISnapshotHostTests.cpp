// Pictures of the screen through the host's own frame loop: on the world map and in a level the
// picture asked for is a PNG file of the engine's screen size in which every object of the UI dump
// at that frame shows at its screen rectangle, its controls in the look of a control, on the world
// map its locations under the UI and in a level the board's objects under the UI.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "host/snapshot/ScreenSnapshot.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "snapshot/PngRead.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Style = ashvale::host::SnapshotStyle;

constexpr std::uint32_t Packed(ashvale::host::Rgba colour) {
  return snapshot_test::Packed(colour.r, colour.g, colour.b);
}

// What the dump said of an object at the snapshot's frame.
struct Seen {
  std::string name;
  platform::Rect rect;
  bool control = false;
};

class UISnapshotHost : public ::testing::Test {
 protected:
  UISnapshotHost() {
    std::filesystem::create_directories(m_dir);
    options.dt = 0.1;
    options.seed = 7;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
  }
  ~UISnapshotHost() override { std::filesystem::remove_all(m_dir); }

  // Runs the host with a picture asked for at that frame; the dump's objects and the screen at that
  // frame are kept.
  void RunWithSnapshotAt(int frame, const std::filesystem::path& file) {
    options.frames = frame + 1;
    options.uiSnapshots.push_back({frame, file});
    options.beforeFrame = [this, frame](int at) {
      platform::Engine* engine = platform::Engine::Current();
      if (at != frame || !engine) return;
      screen = platform::UISpace::ScreenArea(*engine);
      onTheMap = ashvale::WorldMapManager::TryGetInstance() && ashvale::WorldMapManager::ReadyForTouches();
      platform::UIDump::Walk(*engine, [this](const platform::UIDumpEntry& entry) {
        if (entry.rect)
          seen.push_back({entry.name, *entry.rect, entry.control == platform::UIDumpEntry::Control::Interactable});
      });
      if (atSnapshot) atSnapshot(*engine);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Host: UI snapshot of frame " + std::to_string(frame) + " written to " + file.string()));
  }
  // Called at the snapshot's frame too.
  std::function<void(platform::Engine&)> atSnapshot;

  // The picture's pixel at the top left corner of a screen rectangle (origin lower left).
  static std::uint32_t CornerOf(const snapshot_test::PngPicture& picture, const platform::Rect& rect) {
    return picture.At(static_cast<int>(std::lround(rect.x)),
                      picture.height - static_cast<int>(std::lround(rect.y + rect.height)));
  }
  bool OnScreen(const platform::Rect& rect) const {
    return rect.width >= 4 && rect.height >= 4 && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= screen.width &&
           rect.y + rect.height <= screen.height;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-ui-snapshot-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  platform::Rect screen;
  bool onTheMap = false;
  std::vector<Seen> seen;
};

TEST_F(UISnapshotHost, TheWorldMapsPictureShowsEveryObjectOfTheDumpWhereItLies) {
  const std::filesystem::path file = m_dir / "map.png";
  RunWithSnapshotAt(200, file);
  ASSERT_TRUE(onTheMap) << "the world map is on screen at the snapshot's frame";
  std::string message;
  const std::optional<snapshot_test::PngPicture> picture = snapshot_test::ReadPng(file, &message);
  ASSERT_TRUE(picture) << message;
  EXPECT_EQ(picture->width, 1080);
  EXPECT_EQ(picture->height, 1920);
  EXPECT_EQ(static_cast<float>(picture->width), screen.width);
  EXPECT_EQ(static_cast<float>(picture->height), screen.height);

  int controls = 0;
  bool settings = false;
  for (const Seen& object : seen) {
    if (!OnScreen(object.rect)) continue;
    SCOPED_TRACE(object.name);
    EXPECT_NE(CornerOf(*picture, object.rect), Packed(Style::kBackground)) << "the object is drawn";
    if (!object.control) continue;
    EXPECT_EQ(CornerOf(*picture, object.rect), Packed(Style::kInteractable));
    ++controls;
    settings = settings || object.name == "SettingsButton";
  }
  EXPECT_GE(controls, 2);
  EXPECT_TRUE(settings) << "the map HUD's settings button";
}

// A new player taps the first level, which swoops the camera to it and shows its level card: the
// level's location is a box in the look of an unlocked level at its screen point through the camera
// as it is then.
TEST_F(UISnapshotHost, TheWorldMapsPictureShowsTheFirstLevelsLocationWhereTheCameraShowsIt) {
  const std::filesystem::path script = m_dir / "tap_first.touch";
  std::ofstream(script) << "0.50 press 0 3 23\n0.60 release 0\n";
  options.touchScript = script;
  std::optional<platform::Vector2> point;
  atSnapshot = [&](platform::Engine&) {
    const ashvale::WorldMapManager* map = ashvale::WorldMapManager::TryGetInstance();
    const ashvale::WorldMapLocation* first =
        map ? map->GetLocationForLevelID(ashvale::WorldMapManager::kFirstLevelId) : nullptr;
    if (!first) return;
    const platform::Vector3 at = first->transform().position();
    point = ashvale::WorldMapManager::ScreenPointOfMapPoint(at.x, at.y);
  };
  const std::filesystem::path file = m_dir / "map_first_level.png";
  RunWithSnapshotAt(200, file);
  ASSERT_TRUE(onTheMap);
  EXPECT_TRUE(log.Contains(std::string("LevelInfoPanel: showing ") + ashvale::WorldMapManager::kFirstLevelId));
  ASSERT_TRUE(point) << "the first level's location is on the map";
  ASSERT_TRUE(point->x >= 0 && point->x < screen.width && point->y >= 0 && point->y < screen.height)
      << "the camera shows the first level at " << point->x << "," << point->y;
  const std::optional<snapshot_test::PngPicture> picture = snapshot_test::ReadPng(file);
  ASSERT_TRUE(picture);
  // The box around the point, where the level's id may be written.
  bool filled = false;
  const int x = static_cast<int>(point->x);
  const int y = picture->height - static_cast<int>(point->y);
  for (int dy = -6; dy <= 6 && !filled; ++dy)
    for (int dx = -6; dx <= 6 && !filled; ++dx)
      filled = picture->At(x + dx, y + dy) == Packed(Style::kMapLocationUnlocked);
  EXPECT_TRUE(filled) << "the first level's box at " << x << "," << y;
}

// In a level the board lies under the UI: each object standing on the board's cells is a filled box
// there, apart from those the UI's pictures cover, and the cells are drawn as a grid.
TEST_F(UISnapshotHost, ALevelsPictureShowsTheBoardsObjectsUnderTheUI) {
  options.level = "Level_Start_1";
  // The level's start tip is read and closed first, as a player does: it lies over the board.
  const std::filesystem::path script = m_dir / "close_tip.touch";
  {
    constexpr const char* kContinue = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
    std::ofstream out(script);
    out << "0.00 await " << kContinue << "\n1.00 tap 0 " << kContinue << "\n";
  }
  options.touchScript = script;
  std::vector<platform::Vector2> occupied;  // screen points of the cells objects stand on
  bool playing = false;
  atSnapshot = [&](platform::Engine&) {
    const ashvale::Level* level = ashvale::Game::Instance() ? ashvale::Game::Instance()->CurrentLevel() : nullptr;
    const ashvale::Board* board = level ? level->GetBoard() : nullptr;
    playing = level && level->State() == ashvale::LevelStateID::Playing;
    if (!board) return;
    for (std::int32_t y = 0; y < board->HeightInCells(); ++y)
      for (std::int32_t x = 0; x < board->WidthInCells(); ++x)
        if (const ashvale::Cell* cell = board->GetCell(x, y); cell && cell->Occupant())
          if (const auto point = level->ScreenPointOfCell(x, y)) occupied.push_back(*point);
  };
  const std::filesystem::path file = m_dir / "level.png";
  RunWithSnapshotAt(200, file);
  ASSERT_TRUE(playing) << "the level is being played at the snapshot's frame";
  const std::optional<snapshot_test::PngPicture> picture = snapshot_test::ReadPng(file);
  ASSERT_TRUE(picture);

  const auto underUI = [&](const platform::Vector2& point) {
    for (const Seen& object : seen)
      if (object.rect.width < screen.width && point.x >= object.rect.x && point.x < object.rect.x + object.rect.width &&
          point.y >= object.rect.y && point.y < object.rect.y + object.rect.height)
        return true;
    return false;
  };
  int shown = 0;
  int clear = 0;
  for (const platform::Vector2& point : occupied) {
    if (underUI(point)) continue;
    ++clear;
    // The box around the cell's centre, where the object's name may be written.
    bool filled = false;
    const int x = static_cast<int>(point.x);
    const int y = picture->height - static_cast<int>(point.y);
    for (int dy = -6; dy <= 6 && !filled; ++dy)
      for (int dx = -6; dx <= 6 && !filled; ++dx) filled = picture->At(x + dx, y + dy) == Packed(Style::kBoardObject);
    shown += filled ? 1 : 0;
  }
  EXPECT_GE(clear, 10);
  EXPECT_EQ(shown, clear);
  int gridPixels = 0;
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) gridPixels += picture->At(x, y) == Packed(Style::kCellLine) ? 1 : 0;
  EXPECT_GT(gridPixels, 1000);
}

}  // namespace
