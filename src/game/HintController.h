#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/IntCoordinate2D.h"
#include "board/data/CategoryID.h"
#include "game/GameActionTypeID.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Board;
class Cell;
class DrawnObject;

// What the merge hints show and when.
struct MergeHintConfig {
  bool Enabled = true;
  float Delay = 3.0f;  // seconds before each hint
  int LoopFor = 2;     // hints per cycle
  bool EmptyCellsOnly = false;
  bool Merge5Only = false;
  bool IncludeDeadLand = true;
  bool ShowHintPopup = false;
  std::string PrefabName;  // only this kind; empty: any
  std::string ChainName;   // only kinds of this merge chain; empty: any
  CategoryID Category = CategoryID::ANY;
  bool ShowTwoSteps = false;  // without a group, show how to start one
  bool RequireDeadLand = false;
};

// While the player does not merge, shows again and again how to make a merge: a hand on an object
// slides with a faded copy of it to a cell beside a group of its kind, and the group's members pulse
// toward that cell. Every merge clears the hint and starts the wait again. The hand and the copies
// are children of the controller's object, made from the Hand and Silhouette templates; a cleared
// hint's hand and copies are put away inactive and shown again by later hints, and the search keeps
// its lists from one hint to the next, so that a board at rest that shows hints allocates nothing
// once its first hints have been shown.
class HintController final : public platform::Component {
 public:
  static const std::array<IntCoordinate2D, 4> Immediate;
  static const std::array<IntCoordinate2D, 8> Far;
  static constexpr const char* k_handTrigger = "Drag";
  static constexpr float k_startOffsetX = -0.1f;

  // The cells around an object (at most eight), in the order of the offsets.
  class NeighbourCells {
   public:
    void push_back(Cell* cell) { m_cells[m_count++] = cell; }
    Cell* const* begin() const { return m_cells.data(); }
    Cell* const* end() const { return m_cells.data() + m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    Cell* front() const { return m_cells[0]; }

   private:
    std::array<Cell*, 8> m_cells{};
    std::size_t m_count = 0;
  };

  // A group of one kind that one move would extend or complete: its members, the cells where a moved
  // object would join it, and the members at the ends of its chains (positions in the member list).
  struct MergeCluster {
    std::vector<DrawnObject*> mergeCandidates;
    std::vector<Cell*> placements;
    std::vector<std::size_t> movableIndexes;
    void Clear() {
      mergeCandidates.clear();
      placements.clear();
      movableIndexes.clear();
    }
  };
  // What a hint shows: the object to move, the cell to move it to, and the partners that pulse.
  struct Hint {
    platform::Handle<DrawnObject> objectToMove;
    Cell* placement = nullptr;
    std::vector<platform::Handle<DrawnObject>> partners;
  };

  HintController() : Component(platform::Ticks::None) {}

  std::optional<MergeHintConfig> Config;
  std::string Silhouette = "MergeHint_Silhouette";
  std::string Hand = "MergeHint_Hand";

  // The board whose objects the hints are about (none: the board the game plays).
  void SetBoard(Board& board);
  // The board the game plays, as the level scene hands it (the game's own unless it hands another).
  void SetBoardInPlay(PlayedBoard board) { m_inPlay = std::move(board); }

  // Clears the hints and starts the sequence again from its first wait.
  void RestartHint();
  // Puts away the hands and copies shown so far (inactive, for the next hints).
  void ClearActiveHints();

  // The hints one showing would play now, in order (the two-step hints of kinds without a group, then
  // at most one full hint); empty when there is nothing to show.
  std::vector<Hint> FindHints() const;

  // The search, on a list of candidates of one kind that it consumes; the group found is written to
  // `cluster`. False when the candidates hold none.
  static bool GetMergeCluster(std::vector<DrawnObject*>& candidates, bool requireDeadLand, MergeCluster& cluster);
  // The board cells at the lower-left cell of the object's rectangle plus each offset; outside the
  // grid skipped, dead cells skipped unless allowed.
  template <std::size_t N>
  static NeighbourCells GetNeighbourCells(const DrawnObject& object, bool allowDead,
                                          const std::array<IntCoordinate2D, N>& offsets);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Board* HintedBoard() const;
  platform::Handle<Board> m_board;
  PlayedBoard m_inPlay;

  // A hand or copy made for a hint, with the look it was made with.
  struct Shown {
    platform::Handle<platform::GameObject> object;
    bool hand = false;
    platform::Color color;
    platform::Vector3 localScale;
  };
  // The lists of one search, kept for the next.
  struct SearchLists {
    std::vector<DrawnObject*> ofKind;
    std::vector<DrawnObject*> candidates;
    std::vector<DrawnObject*> offered;
    std::vector<DrawnObject*> movable;
    std::vector<DrawnObject*> ordered;
    MergeCluster cluster;
  };

  bool Running() const { return Config.has_value() && Config->Enabled; }
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  static void ProcessNeighbours(DrawnObject& object, MergeCluster& cluster, std::vector<DrawnObject*>& candidates,
                                bool& noBreaks);
  bool TwoStepHint(const std::vector<DrawnObject*>& ofKind, Hint& hint) const;
  // Fills m_found[0, m_foundCount) with the hints one showing would play now.
  void CollectHints() const;
  Hint& NextFound() const;

  static platform::Routine ShowHintSequence(platform::Handle<HintController> self);
  // Copies the hints found now to m_showing[0, m_showingCount).
  void PrepareShowing();
  // The copy's picture fades out over `seconds` after `delay` seconds (scaled time).
  void FadeOut(platform::GameObject& silhouette, float delay, float seconds);
  static platform::Routine RunFades(platform::Handle<HintController> self);
  void StepFades(float deltaTime);
  // A faded copy of the object's picture at the object's position moved to the left, or none.
  platform::GameObject* MakeSilhouette(const DrawnObject& object);
  // A hand or copy put away before, shown again with its first look, else a new one; none when the
  // template cannot be made.
  platform::GameObject* Take(bool hand);

  bool m_subscribed = false;
  mutable SearchLists m_search;
  mutable std::vector<Hint> m_found;  // [0, m_foundCount) in use; the rest keep their room
  mutable std::size_t m_foundCount = 0;
  std::vector<Hint> m_showing;  // the hints being shown, copied from m_found
  std::size_t m_showingCount = 0;
  std::vector<Shown> m_shown;
  struct Fade {
    platform::Handle<platform::GameObject> object;
    float delay;
    float seconds;
    float elapsed;
    bool fading;
  };
  std::vector<Fade> m_fades;
};

}  // namespace ashvale
