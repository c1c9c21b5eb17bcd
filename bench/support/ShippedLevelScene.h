#pragma once

// A shipped level built from its map into a board of a bare engine, with the shipped object sheet,
// recipes and creature sheet loaded and every object of the sheet a template: the board the
// board-level benches measure on, as a level being played (its objects in the board's lists).

#include <cstdio>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardLevel.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/Engine.h"

namespace bench_support {

class ShippedLevelScene {
 public:
  explicit ShippedLevelScene(std::string levelId) : m_level(std::make_shared<Level>(std::move(levelId))) {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    (void)ashvale::MatchRecipe::LoadRecipes();
    (void)ashvale::MatchObjectDefinition::LoadAllMatchObjectDefinitions();
    (void)ashvale::MonsterDefinition::LoadAllMonsterDefinitions();
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    for (const auto& [name, definition] : ashvale::MatchObjectDefinition::Definitions) {
      std::shared_ptr<const ashvale::MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(
          name, [bound](platform::GameObject& go) { go.AddComponent<ashvale::DrawnObject>()->SetDefinition(bound); });
    }
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>(board->Context());
    context->services = std::make_shared<PlayedLevel>();
    board->SetContext(std::move(context));
    ashvale::MapLoadResult map = ashvale::MapData::Load(m_level->LevelId(), {}, ashvale::EventTypeID::NONE);
    if (!map.Ok()) {
      std::fprintf(stderr, "%s did not load: %s\n", m_level->LevelId().c_str(), map.message.c_str());
      return;
    }
    board->LoadNewBoard(m_level, map.map, nullptr);
    engine.RunFrames(2, 1.0 / 60.0);
  }

  platform::Engine engine;
  ashvale::Board* board = nullptr;

 private:
  class Level final : public ashvale::BoardLevel {
   public:
    explicit Level(std::string id) : m_id(std::move(id)) {}
    const std::string& LevelId() const override { return m_id; }

   private:
    std::string m_id;
  };
  class PlayedLevel final : public ashvale::BoardServices {
   public:
    bool HasCurrentLevel() const override { return true; }
    bool CurrentLevelLoadComplete() const override { return true; }
  };

  std::shared_ptr<Level> m_level;
};

}  // namespace bench_support
