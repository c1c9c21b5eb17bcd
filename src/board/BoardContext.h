#pragma once

#include <memory>
#include <string>

#include "board/data/MatchDataContext.h"
#include "core/UberDictionary.h"

namespace ashvale {

class BoardServices;
struct BoardRegistries;
class MatchObjectDefinition;

// Object definitions by template name.
using DefinitionTable = UberDictionary<std::string, std::shared_ptr<MatchObjectDefinition>>;
class FogServices;
class CustomCallServices;
class IDragAndDropDriver;
class MergeServices;
class MonsterServices;
class PlacementServices;
class TapServices;

// What a board and the objects on it reach of the game around them. The game fills one context
// (GameBoardHooks::Context) and each board is given it; each object on a board is handed its
// board's context when the board makes or adopts it (DrawnObject::Context). A board without a
// context answers the defaults below.
struct BoardContext {
  // The context of a board that was given none, and of what lives off any board.
  static const BoardContext& Defaults();

  // The game's drag-and-drop driver; none: an object is never held.
  IDragAndDropDriver* dragAndDropDriver = nullptr;
  // What merging asks of the game; none: the defaults of MergeServices.
  std::shared_ptr<MergeServices> merge;

  // What creating and placing objects asks of the game; none: the defaults of PlacementServices.
  std::shared_ptr<PlacementServices> placement;

  // What the board and its objects ask of the game (goals, level, sounds, interface, shops); none:
  // the defaults of BoardServices.
  std::shared_ptr<BoardServices> services;

  // What taps, payments, locks and selling ask of the game; none: the defaults of TapServices.
  std::shared_ptr<TapServices> taps;

  // What the sheet definitions and merge outputs ask of the game: the settings and localisation
  // (MatchDataSettings), the loot rolls and event overrides (MatchOutputServices) and the area of the
  // current level, the merge preferences and the discovery event (MatchGameContext). The game hands
  // the same context to the sheet loaders, so the definitions answer from it too; none: the defaults.
  std::shared_ptr<const MatchDataContext> data;

  // What the creatures on the board ask of the game (the creatures' layer defines and reads it; the
  // board only carries it); none: the creatures' defaults.
  std::shared_ptr<MonsterServices> creatures;

  // What the fog maps and fog areas ask of the game (goals, dialogs, purchases); none: the defaults
  // of FogServices.
  std::shared_ptr<FogServices> fog;
  // What the custom tap, creation and destruction calls ask of the features around the board;
  // none: the defaults of CustomCallServices.
  std::shared_ptr<CustomCallServices> customCalls;

  // The lists through which the game finds the board's live objects. Each context owns its own
  // unless a copy shares them (a context copied from another keeps the same lists).
  std::shared_ptr<BoardRegistries> registries = NewRegistries();

  static std::shared_ptr<BoardRegistries> NewRegistries();

  // The object definitions the board makes and restores its objects from, by template name. The
  // game hands the table its object sheet was loaded into; none: that loaded table as well.
  std::shared_ptr<DefinitionTable> definitions;

  MergeServices& Merge() const;
  PlacementServices& Placement() const;
  BoardServices& Services() const;
  TapServices& Taps() const;
  FogServices& Fog() const;
  CustomCallServices& CustomCalls() const;
  BoardRegistries& Registries() const;
  DefinitionTable& Definitions() const;
  const MatchDataContext& Data() const { return MatchDataContext::Or(data); }
  const MatchDataSettings& Settings() const { return Data().settings; }
  const MatchOutputServices& Outputs() const { return Data().outputs; }
  const MatchGameContext& Game() const { return Data().game; }
};

}  // namespace ashvale
