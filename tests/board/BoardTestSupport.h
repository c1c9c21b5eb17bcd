#pragma once

// A small board in a running engine, with recorded board services, for the board tests.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DeadLevel.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/TapServices.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"

namespace ashvale::board_test {

// Gives the board a copy of its context with some of the game's collaborators changed: a test swaps
// them between its steps, and the board holds a context nobody changes under it.
template <class Change>
void ChangeContext(Board& board, Change change) {
  auto next = std::make_shared<BoardContext>(board.Context());
  change(*next);
  board.SetContext(std::move(next));
}

// Every call the board makes to the game around it, as text lines, plus a few answers to give.
class RecordingServices : public BoardServices {
 public:
  std::vector<std::string> calls;
  bool levelPlaying = false;
  std::uint64_t homeGuid = DrawnObject::k_NO_GUID;
  int homeCount = 0;
  bool wellTakes = false;
  bool wellThrowSucceeds = true;

  void MatchOnDeadLand(DrawnObject& object) override { calls.push_back("MatchOnDeadLand " + object.PrefabName()); }
  void HealLandCell() override { calls.push_back("HealLandCell"); }
  void AllLandHealed() override { calls.push_back("AllLandHealed"); }
  bool IsLevelPlaying() const override { return levelPlaying; }
  void ShowBanner(std::string_view term) override { calls.push_back("Banner " + std::string(term)); }
  void Defeated() override { calls.push_back("Defeated"); }
  void PlaySound(BoardSoundId sound) override { calls.push_back("Sound " + std::to_string(static_cast<int>(sound))); }
  void PlaySoundAt(BoardSoundId sound, platform::GameObject*, const platform::Vector3&) override {
    calls.push_back("SoundAt " + std::to_string(static_cast<int>(sound)));
  }
  void ShakeCameraLandKilled() override { calls.push_back("Shake"); }
  void AddLoopedParticlesAt(std::string_view effect, const platform::Vector3&, std::string_view key) override {
    calls.push_back("AddLoopedAt " + std::string(effect) + " " + std::string(key));
  }
  void RemoveLoopedParticles(std::string_view effect, std::string_view key) override {
    calls.push_back("RemoveLooped " + std::string(effect) + " " + std::string(key));
  }
  void AddLoopedParticlesTo(std::string_view effect, platform::GameObject&, std::string_view key) override {
    calls.push_back("AddLoopedTo " + std::string(effect) + " " + std::string(key));
  }
  void RemoveLoopedParticlesFrom(std::string_view effect, platform::GameObject&, std::string_view key) override {
    calls.push_back("RemoveLoopedFrom " + std::string(effect) + " " + std::string(key));
  }
  bool IsDragonHome(std::uint64_t guid) const override { return guid != DrawnObject::k_NO_GUID && guid == homeGuid; }
  int DragonHomeCount() const override { return homeCount; }
  bool CanThrowIntoOccupantsWishingWell(DrawnObject&, DrawnObject&) override { return wellTakes; }
  bool TryThrowIntoOccupantsWishingWell(DrawnObject& occupant, DrawnObject& item) override {
    calls.push_back("Throw " + item.PrefabName() + " into " + occupant.PrefabName());
    return wellThrowSucceeds;
  }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// The engine, the board scene object and its Board, the recorded services and the dead-level table.
// Cells come from the templates "Land" (plain), "Land_Walled" (wall locator and four tufts) and
// "Land_Decor" (a decoration tile is given by the tile, not the template).
class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    services = std::make_shared<RecordingServices>();
    DeadLevel::ClearDeadLevels();
    for (int level = 1; level <= 10; ++level) DeadLevel::AddDeadLevel(level, level * 4, 0.5f, 0.5f, level * 10);
    savedThreshold = Board::k_tilesLeftAtWhichToAddLevelDyingVFX;
    savedPullMultiplier = Cell::k_pointMultiplierForHealingDeadTileByPullingObjectFromIt;
    // The objects' GUID counters are the process's: what a test numbers or loads moves them on.
    savedGuidCounter = DrawnObject::s_guidCounter;
    savedHighestGuid = DrawnObject::s_highestGuidFound;

    engine.RegisterTemplate("Land", [](platform::GameObject& go) { go.AddComponent<Cell>(); });
    engine.RegisterTemplate("Land_Walled", [this](platform::GameObject& go) {
      auto* cell = go.AddComponent<Cell>();
      cell->VerticalFaceLocator = engine.CreateGameObject("WallLocator", &go.transform());
      for (const char* side : {"Up", "Right", "Down", "Left"}) {
        cell->TuftLocators.emplace_back(engine.CreateGameObject(std::string("Tuft") + side, &go.transform()));
        cell->TuftPrefabs.emplace_back(std::string("Tuft_") + side);
      }
    });
    for (const char* name :
         {"CellSide_BrownRock", "CellSide_Override", "Tuft_Up", "Tuft_Right", "Tuft_Down", "Tuft_Left",
          "Highlight_Red1x1", "ParticleRoot_KeyholePendingMatch", "ParticleRoot_TileDeadened"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});

    boardObject = engine.CreateGameObject("Board");
    board = boardObject->AddComponent<Board>();
    // The test's own object lists: what another test listed is not found on this board.
    ChangeContext(*board, [](BoardContext& context) { context.registries = BoardContext::NewRegistries(); });
    InstallServices(services);
  }

  // The game's collaborators in the board's context (none: the defaults).
  void InstallServices(std::shared_ptr<BoardServices> installed) {
    ChangeContext(*board, [&installed](BoardContext& context) { context.services = std::move(installed); });
  }
  void InstallTaps(std::shared_ptr<TapServices> installed) {
    ChangeContext(*board, [&installed](BoardContext& context) { context.taps = std::move(installed); });
  }
  // The game's area, preferences and discovery event, in the data context that the board and the
  // fixture's definitions share.
  void InstallGameContext(MatchGameContext game) {
    data->game = std::move(game);
    ChangeContext(*board, [this](BoardContext& context) { context.data = data; });
  }

  void TearDown() override {
    for (const auto& error : log.Errors()) ADD_FAILURE() << "unexpected error line: " << error;
    for (const auto& [name, definition] : definitions) MatchObjectDefinition::Definitions.Remove(name);
    DeadLevel::ClearDeadLevels();
    Board::k_tilesLeftAtWhichToAddLevelDyingVFX = savedThreshold;
    Cell::k_pointMultiplierForHealingDeadTileByPullingObjectFromIt = savedPullMultiplier;
    DrawnObject::s_guidCounter = savedGuidCounter;
    DrawnObject::s_highestGuidFound = savedHighestGuid;
  }

  // Builds a W x H board from rows of text, top row first: '#' land, '.' no cell, 'd' decoration.
  void BuildBoard(const std::vector<std::string>& rowsTopFirst, const std::string& landTemplate = "Land",
                  std::shared_ptr<MapData> map = nullptr) {
    const auto h = static_cast<std::int32_t>(rowsTopFirst.size());
    const auto w = static_cast<std::int32_t>(rowsTopFirst.front().size());
    if (!map) map = std::make_shared<MapData>(w, h);
    Board::SetUpGridCoordinateSystem();
    board->SetMapData(map);
    board->InitCellArray();
    land.PrefabName = landTemplate;
    decor.PrefabName = landTemplate;
    decor.IsDecor = true;
    for (std::int32_t x = 0; x < w; ++x) {
      for (std::int32_t y = 0; y < h; ++y) {
        const char c = rowsTopFirst[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)];
        if (c == '#') board->CreateCell(land, x, y, CellDecor::FromTile);
        if (c == 'd') board->CreateCell(decor, x, y, CellDecor::FromTile);
      }
    }
    board->LockInBounds();
    board->FinishBoardCreation();
  }

  void BuildFullBoard(int w, int h, const std::string& landTemplate = "Land") {
    BuildBoard(std::vector<std::string>(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '#')),
               landTemplate);
  }

  // The definition of that template name, made (and registered) on first use with the given
  // footprint and flags; later calls answer the same definition.
  std::shared_ptr<MatchObjectDefinition> Define(const std::string& prefab, int width = 1, int height = 1,
                                                bool draggable = true, bool cellPlacement = true) {
    auto& definition = definitions[prefab];
    if (!definition) {
      definition = std::make_shared<MatchObjectDefinition>();
      definition->SetContext(data);
      definition->PrefabName = prefab;
      definition->WidthInTiles = width;
      definition->HeightInTiles = height;
      definition->Draggable = draggable;
      definition->Selectable = draggable;
      definition->RequiresCellPlacement = cellPlacement;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
    }
    return definition;
  }

  // A board object of that definition (an off-grid one with cellPlacement false), with a GUID. It is
  // not initialised: it joins no registry and takes no cells unless the test puts it there.
  DrawnObject* MakeObject(const std::string& prefab, int width = 1, int height = 1, bool draggable = true,
                          bool cellPlacement = true) {
    auto* object = engine.CreateGameObject(prefab)->AddComponent<DrawnObject>();
    object->SetBoard(*board);
    object->SetDefinition(Define(prefab, width, height, draggable, cellPlacement));
    object->ResetToNewGuid();
    return object;
  }

  Cell& At(int x, int y) {
    Cell* cell = board->GetCell(x, y);
    EXPECT_NE(cell, nullptr) << "no cell at " << x << "," << y;
    return *cell;
  }

  // Steps frames of the given length.
  void Frames(int count, double dt = 1.0 / 60.0) { engine.RunFrames(count, dt); }

  testing_support::LogCapture log;
  platform::Engine engine;
  std::shared_ptr<RecordingServices> services;
  // The settings, loot rolls and game queries of the board and of the definitions made by Define.
  std::shared_ptr<MatchDataContext> data = std::make_shared<MatchDataContext>();
  platform::GameObject* boardObject = nullptr;
  Board* board = nullptr;
  TiledTile land;
  TiledTile decor;
  std::map<std::string, std::shared_ptr<MatchObjectDefinition>> definitions;
  std::int32_t savedThreshold = -1;
  float savedPullMultiplier = 0.0f;
  std::uint64_t savedGuidCounter = 1;
  std::uint64_t savedHighestGuid = 0;
};

}  // namespace ashvale::board_test
