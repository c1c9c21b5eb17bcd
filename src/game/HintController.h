#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/IntCoordinate2D.h"
#include "board/data/CategoryID.h"
#include "game/GameActionTypeID.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

namespace ashvale {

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
// are children of the controller's object, made from the Hand and Silhouette templates.
class HintController final : public platform::Component {
 public:
  static const std::array<IntCoordinate2D, 4> Immediate;
  static const std::array<IntCoordinate2D, 8> Far;
  static constexpr const char* k_handTrigger = "Drag";
  static constexpr float k_startOffsetX = -0.1f;

  // A group of one kind that one move would extend or complete: its members, the cells where a moved
  // object would join it, and the members at the ends of its chains (positions in the member list).
  struct MergeCluster {
    std::vector<DrawnObject*> mergeCandidates;
    std::vector<Cell*> placements;
    std::vector<std::size_t> movableIndexes;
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

  // Clears the hints and starts the sequence again from its first wait.
  void RestartHint();
  // Destroys the hands and copies shown so far.
  void ClearActiveHints();

  // The hints one showing would play now, in order (the two-step hints of kinds without a group, then
  // at most one full hint); empty when there is nothing to show.
  std::vector<Hint> FindHints() const;

  // The search, on a list of candidates of one kind that it consumes.
  static std::optional<MergeCluster> GetMergeCluster(std::vector<DrawnObject*>& candidates, bool requireDeadLand);
  // The board cells at the lower-left cell of the object's rectangle plus each offset; outside the
  // grid skipped, dead cells skipped unless allowed.
  template <std::size_t N>
  static std::vector<Cell*> GetNeighbourCells(const DrawnObject& object, bool allowDead,
                                              const std::array<IntCoordinate2D, N>& offsets);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool Running() const { return Config.has_value() && Config->Enabled; }
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  static void ProcessNeighbours(DrawnObject& object, MergeCluster& cluster, std::vector<DrawnObject*>& candidates,
                                bool& noBreaks);
  std::optional<Hint> TwoStepHint(const std::vector<DrawnObject*>& ofKind) const;

  static platform::Routine ShowHintSequence(platform::Handle<HintController> self);
  static platform::Routine ShowHint(platform::Handle<HintController> self);
  static platform::Routine VisualiseHint(platform::Handle<HintController> self, Hint hint);
  static platform::Routine FadeOut(platform::Handle<platform::GameObject> silhouette, float delay, float seconds);
  // A faded copy of the object's picture at the object's position moved to the left, or none.
  platform::GameObject* MakeSilhouette(const DrawnObject& object);

  bool m_subscribed = false;
};

}  // namespace ashvale
