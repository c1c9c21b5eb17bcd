/*
 * Turns taps, waits, drags and tip reading into lines of touch script, and answers what the screen
 * and the board show at the moment of the call. Each line is a time in seconds, an action and its
 * arguments, ended by a newline, so an errand joins pieces by plain concatenation. UI objects are
 * named by path and board places by cell, and one errand finger does the touching. No state is
 * kept between calls, so an answer such as a cell or a shown tip has to be asked for again once
 * the screen moves on.
 */
#include "host/errands/CampErrand.h"

#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host::errand {

// Two decimals, so 0.1 becomes "0.10" and times less than a hundredth apart may print the same.
std::string At(double at) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", at);
  return text;
}

std::string Wait(double at) {
  return At(at) + " wait\n";
}

bool Shown(std::string_view path) {
  platform::Engine* engine = platform::Engine::Current();
  return engine && platform::UIDump::ReachOf(*engine, path).status == platform::UIDump::Reach::Status::Reached;
}

// The await line goes first so that the tap is not played before its object is there; the delay
// only shifts the tap's own time.
std::string AwaitAndTap(std::string_view path, double at, double delay) {
  return At(at) + " await " + std::string(path) + "\n" + Tap(path, at + delay);
}

// When several tips show, the earliest in the table wins.
std::optional<std::string_view> ShownTip() {
  for (const char* tip : kTipContinueButtons)
    if (Shown(tip)) return tip;
  return std::nullopt;
}

// The tap falls at 1.0 and the wait at 1.5, which leaves half a second after the tap.
std::optional<std::string> ReadATip() {
  const std::optional<std::string_view> tip = ShownTip();
  if (!tip) return std::nullopt;
  return AwaitAndTap(*tip, 0.0, 1.0) + Wait(1.5);
}

std::string Tap(std::string_view path, double at) {
  return At(at) + " tap " + std::to_string(CampErrand::kErrandFinger) + " " + std::string(path) + "\n";
}

std::string TapCell(int x, int y, double at) {
  const std::string finger = std::to_string(CampErrand::kErrandFinger);
  return At(at) + " press " + finger + " " + std::to_string(x) + " " + std::to_string(y) + "\n" + At(at + 0.1) +
         " release " + finger + "\n";
}

// Gives an empty string when there is no such object, no board, or no two distinct cells to drag
// between.
std::string DragAcross(std::string_view path, float from, float to, double at) {
  platform::Engine* engine = platform::Engine::Current();
  platform::GameObject* object = engine ? platform::UIDump::FindObject(*engine, path) : nullptr;
  const std::optional<platform::Rect> rect = object ? platform::UIDump::ScreenRectOf(*object) : std::nullopt;
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const Board* board = level ? level->GetBoard() : nullptr;
  if (!rect || !board) return {};
  const float middle = rect->y + rect->height * 0.5f;
  // The cell under the object nearest to the point at that fraction of its width, on its middle line.
  const auto nearest = [&](float fraction) -> std::optional<std::pair<int, int>> {
    const float wantX = rect->x + rect->width * fraction;
    std::optional<std::pair<int, int>> best;
    float bestDistance = 0.0f;
    for (int x = 0; x < board->WidthInCells(); ++x) {
      for (int y = 0; y < board->HeightInCells(); ++y) {
        const std::optional<platform::Vector2> point = level->ScreenPointOfCell(x, y);
        if (!point || point->x < rect->x || point->x > rect->x + rect->width || point->y < rect->y ||
            point->y > rect->y + rect->height)
          continue;
        const float distance = std::fabs(point->x - wantX) + std::fabs(point->y - middle);
        // The strict comparison keeps the first cell found on a tie: the lowest x, then the lowest
        // y.
        if (!best || distance < bestDistance) {
          best = std::pair<int, int>{x, y};
          bestDistance = distance;
        }
      }
    }
    return best;
  };
  const auto start = nearest(from);
  const auto end = nearest(to);
  if (!start || !end || *start == *end) return {};
  const std::string finger = std::to_string(CampErrand::kErrandFinger);
  const auto line = [&](double t, const char* action, const std::pair<int, int>& cell) {
    return At(at + t) + " " + action + " " + finger + " " + std::to_string(cell.first) + " " +
           std::to_string(cell.second) + "\n";
  };
  // Whole-number division: from (3, 4) to (8, 4) the halfway cell is (5, 4).
  const std::pair<int, int> halfway{(start->first + end->first) / 2, (start->second + end->second) / 2};
  // The second move to the end cell keeps the finger there from 0.2 to 0.5, so it is at rest when
  // it lifts.
  return line(0.0, "press", *start) + line(0.1, "move", halfway) + line(0.2, "move", *end) + line(0.3, "move", *end) +
         At(at + 0.5) + " release " + finger + "\n";
}

// The lower-left cell stands for the whole object, however many cells it covers.
std::optional<std::pair<int, int>> CellOf(const DrawnObject& object) {
  const std::optional<MetaCell>& cell = object.GetMetaCell();
  if (!cell || !cell->HasCell()) return std::nullopt;
  return std::pair<int, int>{cell->XCellIndexLowerLeft(), cell->YCellIndexLowerLeft()};
}

DrawnObject* FindOnBoard(std::string_view prefabPrefix) {
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects()) {
    DrawnObject* object = handle.Get();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (object && object->IsInASelectableState() && object->PrefabName().rfind(prefabPrefix, 0) == 0 &&
        CellOf(*object))
      return object;
  }
  return nullptr;
}

bool InTheCamp() {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level || !level->IsHomeLevel() || level->State() != LevelStateID::Playing) return false;
  if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) return false;
  // A dialog still queued counts as well, so the gap between two dialogs is not taken for a camp
  // at rest.
  return PopupManager::QueuedCount() == 0 && !ModalDialogCounter::AreAnyPopupsShowing();
}

}  // namespace ashvale::host::errand
