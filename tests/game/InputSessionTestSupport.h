#pragma once

// A content level played through the frame loop with scripted touches: the engine with a main camera
// over the board of a content level built by the game's level composition, the content's object
// sheet with a template per object, the level's late pass running the input manager and the
// drag-and-drop driver, and the board services
// recording what the board asks of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardLevel.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DeadLevel.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MapData.h"
#include "board/TilesetManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "core/Globals.h"
#include "core/TermTable.h"
#include "core/GlobalsSceneHooks.h"
#include "core/GlobalsSceneUtils.h"
#include "core/LoadedXmlData.h"
#include "economy/Currencies.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/MasterObjectMover.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"
#include "platform/ui/LocalizationRuntime.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::game_test {

// The level's late pass as the game root runs it in a level: input, the camera (when the scene
// has a camera manager), the frame's last input step.
class LevelLatePass : public platform::Component {
 public:
  LevelLatePass() : Component(platform::Ticks::LateUpdate) {}

 protected:
  void LateUpdate() override {
    MasterObjectMover::LateUpdate_PlayingState();
    if (CameraManager* manager = CameraManager::Instance()) manager->LateUpdate_Custom();
    InputManager::FinalUpdate();
  }
};

// The game as the board sees it in a loaded, playing level; sounds, moves and actions recorded.
class SessionServices : public BoardServices {
 public:
  std::vector<std::string> calls;
  int moves = 0;

  bool GameExists() const override { return true; }
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
  bool IsLevelPlaying() const override { return true; }
  void PlaySoundAt(BoardSoundId sound, platform::GameObject*, const platform::Vector3&) override {
    calls.push_back("SoundAt " + std::to_string(static_cast<int>(sound)));
  }
  void CountMove() override { ++moves; }
  // The in-level interface (dead land's meters and popups show only while it is up).
  bool interfaceUp = false;
  bool InLevelInterfaceExists() const override { return interfaceUp; }
  // Whether the camp has a save file (the in-world meters' speed-up buttons show only then).
  bool campSaved = false;
  bool CampSaveFileExists() const override { return campSaved; }

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class InputSessionFixture : public ::testing::Test {
 protected:
  // The level's texts load the content's term table and a language selection chooses its language:
  // the fixture's own.
  testing_support::OwnTerms ownTerms;

  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kFinger = 0;

  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    services = std::make_shared<SessionServices>();
    DrawnObject::SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    savedCounter = DrawnObject::s_guidCounter;
    savedHighestGuid = DrawnObject::s_highestGuidFound;
    Globals::SeedRandom(4242);
    // The shipped globals sheet's chalice period: the HUD's chalice countdown cashes in on it.
    Currencies::set_k_energyEveryNSeconds(300);
    InputManager::ResetState();
    MasterObjectMover::Instance().SceneChangeCleanup();
    MasterObjectMover::AllowTapTapToSwapObjects = false;
    MasterObjectMover::MouseDownOnNewObjectAlwaysSelectsNewObject = true;

    DeadLevel::ClearDeadLevels();
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
    for (const char* name : {"CellSide_BrownRock", "Highlight_Red1x1", "Loot_Orb_1_Root", "ParticleRoot_OpenChest1",
                             "Highlight_SelectedObject", "Highlight_SelectedObject1x1", "Highlight_Yellow1x1",
                             "Highlight_Brown1x1", "Highlight Circle"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());

    GlobalsSceneHooks hooks;
    hooks.inLevelOrHome = [] { return true; };
    *sceneHooks = hooks;

    camera = engine.CreateGameObject("Main Camera");
    camera->SetTag(platform::Camera::kMainCameraTag);
    camera->AddComponent<platform::Camera>()->SetOrthographicSize(14.0f);
    engine.CreateGameObject("Level")->AddComponent<LevelLatePass>();
  }

  void TearDown() override {
    for (const auto& error : log.Errors()) ADD_FAILURE() << "unexpected error line: " << error;
    Currencies::Current().NextEnergyTime.reset();
    Currencies::set_k_energyEveryNSeconds(0);
    ownedLevel.reset();
    currentLevel = nullptr;
    if (ownsLevelTable) LevelDataManager::Clear();
    MasterObjectMover::Instance().SceneChangeCleanup();
    MasterObjectMover::AllowTapTapToSwapObjects = false;
    MasterObjectMover::MouseDownOnNewObjectAlwaysSelectsNewObject = true;
    InputManager::ResetState();
    for (const std::string& name : ownDefinitions) MatchObjectDefinition::Definitions.Remove(name);
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    DeadLevel::ClearDeadLevels();
    DrawnObject::SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    DrawnObject::s_guidCounter = savedCounter;
    DrawnObject::s_highestGuidFound = savedHighestGuid;
    // A game data load leaves the save database copying from its loaded copy; the next test's
    // database has none.
    ashvale::QVSyncManagerSQLite::SetCopyOnLoad(true);
  }

  // Builds the content level through the game's level composition (its map, its save when there is
  // one, the board with the game's context given the session's recorded services), every object of
  // the sheet with a template of its own, and points the camera at the board's centre.
  void LoadLevel(const std::string& levelId) {
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      if (!engine.HasTemplate(name))
        engine.RegisterTemplate(
            name, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
    }
    if (!LevelDataManager::Item(levelId)) {
      ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
      ownsLevelTable = true;
    }
    // The game's context, with the session's recorded board services.
    auto context = std::make_shared<BoardContext>(*GameBoardHooks::Context());
    context->services = services;
    const Level::LoadResult built = Level::Load(Game::Instance(), levelId, std::move(context));
    ASSERT_NE(built.level, nullptr) << built.message;
    // Without a game root the session owns the level.
    if (!Game::Instance()) ownedLevel.reset(built.level);
    currentLevel = built.level;
    board = built.level->GetBoard();
    ASSERT_NE(board, nullptr);
    boardObject = &board->gameObject();
    // The session adds objects of its own on cells the map left free.
    log.Clear();
    camera->transform().SetPosition({board->CenterX(), board->CenterY(), -10.0f});
    engine.RunFrames(1, kFrame);
  }

  // A definition of the test's own (a plain, draggable, unmatchable 1 x 1 object unless told).
  std::shared_ptr<MatchObjectDefinition> Define(const std::string& prefab, bool draggable = true, int width = 1,
                                                int height = 1) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = prefab;
    definition->WidthInTiles = width;
    definition->HeightInTiles = height;
    definition->Draggable = draggable;
    definition->Selectable = true;
    definition->RequiresCellPlacement = true;
    MatchObjectDefinition::AddDefinitionToDictionary(definition);
    ownDefinitions.push_back(prefab);
    return definition;
  }

  // An initialised object of that template resting on the cells with that lower-left cell.
  DrawnObject* Place(const std::string& prefab, int x, int y) {
    const auto& definition = MatchObjectDefinition::Definitions[prefab];
    EXPECT_NE(definition, nullptr) << prefab;
    if (!definition) return nullptr;
    const MetaCell cells(*board, x, y, definition->WidthInTiles, definition->HeightInTiles);
    EXPECT_TRUE(cells.HasCell()) << "no room at " << x << "," << y;
    if (!cells.HasCell()) return nullptr;
    EXPECT_FALSE(cells.Occupied()) << "the map already put an object at " << cells.ToString();
    auto* object = engine.CreateGameObject(prefab)->AddComponent<DrawnObject>();
    object->SetDefinition(definition);
    object->SetRootPosition(cells.Center());
    object->OccupyMetaCell(cells);
    object->MainInitialization();
    return object;
  }

  // The screen point of a cell's centre (whole pixels).
  platform::Vector2 ScreenOf(int x, int y) const {
    const Cell* cell = board->GetCell(x, y);
    const platform::Vector2 world = cell ? cell->Center() : platform::Vector2{};
    const platform::Vector3 screen =
        camera->GetComponent<platform::Camera>()->WorldToScreenPoint({world.x, world.y, 0.0f});
    return {screen.x, screen.y};
  }

  // The screen point of a grid position (a joint between cells for whole numbers).
  platform::Vector2 ScreenOfGrid(float gridX, float gridY) const {
    const platform::Vector2 world = Board::MapGridToWorld(gridX, gridY);
    const platform::Vector3 screen =
        camera->GetComponent<platform::Camera>()->WorldToScreenPoint({world.x, world.y, 0.0f});
    return {screen.x, screen.y};
  }

  // Touch script steps, each followed by the given number of frames.
  void Press(int x, int y, int frames = 1) {
    input().PressAt(kFinger, ScreenOf(x, y));
    engine.RunFrames(frames, kFrame);
  }
  void MoveTo(int x, int y, int frames = 1) {
    input().MoveTo(kFinger, ScreenOf(x, y));
    engine.RunFrames(frames, kFrame);
  }
  void Release(int frames = 2) {
    input().Release(kFinger);
    engine.RunFrames(frames, kFrame);
  }
  void Tap(int x, int y) {
    Press(x, y);
    Release();
  }
  void Frames(int count) { engine.RunFrames(count, kFrame); }

  platform::Input& input() { return engine.input(); }
  MasterObjectMover& mover() { return MasterObjectMover::Instance(); }

  bool Holds(const DrawnObject& object, int x, int y, int width = 1, int height = 1) {
    return object.GetMetaCell() && *object.GetMetaCell() == MetaCell(*board, x, y, width, height);
  }

  testing_support::LogCapture log;
  platform::Engine engine;
  std::shared_ptr<SessionServices> services;
  platform::GameObject* camera = nullptr;
  platform::GameObject* boardObject = nullptr;
  Board* board = nullptr;
  // The level built by LoadLevel (owned by the game root when there is one, else by the session).
  Level* currentLevel = nullptr;
  std::unique_ptr<Level> ownedLevel;
  bool ownsLevelTable = false;
  std::vector<std::string> ownDefinitions;
  std::uint64_t savedCounter = 1;
  std::uint64_t savedHighestGuid = 0;
  testing_support::OwnSlot<GlobalsSceneHooks> sceneHooks;
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;
};

}  // namespace ashvale::game_test
