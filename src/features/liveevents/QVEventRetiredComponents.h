/*
 * Declares event components that carry public fields but almost no behaviour: beyond the
 * constructors, what can run is an Awake override in each class, an empty drawing hook and one
 * state query. Each constructor passes Ticks::None to the platform base class. Scene objects are
 * referred to through platform::Handle, and the fields start out empty, zero or at their first
 * state.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// A forward declaration is enough, because this header uses the type only as a Handle argument and
// never touches its members.
class DrawnObject;
class MatchObjectDefinition;

// A debug component that removes itself as soon as it is made.
class QVEventEngineDebug : public platform::Component {
 public:
  QVEventEngineDebug() : platform::Component(platform::Ticks::None) {}
  void Awake() override;
  // The per-frame drawing hook: nothing is drawn.
  void OnGUI() {}
};

// The remains of an earlier kind of competition event: each reports that it is no longer supported
// when it is made and does nothing else.
class PuzzleEventMagicButton : public platform::Component {
 public:
  PuzzleEventMagicButton() : platform::Component(platform::Ticks::None) {}
  void Awake() override;
  platform::Handle<platform::GameObject> ActiveStateContainer;
  platform::Handle<platform::GameObject> TapArrow;
  bool ShowedTapArrowThisSession = false;
  platform::Handle<DrawnObject> m_drawnObject;
};

class QVBoostersController : public platform::Component {
 public:
  QVBoostersController() : platform::Component(platform::Ticks::None) {}
  void Awake() override;
  std::string ShovelPrefabID;
  std::string BombPrefabID;
  std::string SwapperPrefabID;
  std::int32_t state = 0;
  platform::Handle<DrawnObject> firstSelectionForSwap;
  platform::Handle<DrawnObject> secondSelectionForSwap;
};

class QVScorePuzzleLevelController : public platform::Component {
 public:
  // The values are written out over a fixed 32-bit type, so reordering the names would not change
  // the numbers they stand for.
  enum class PuzzleStateID : std::int32_t { Playing = 0, NoMoves = 1, GameOver = 2 };
  static constexpr std::int32_t LifeCostPerPlay = 1;

  QVScorePuzzleLevelController() : platform::Component(platform::Ticks::None) {}
  void Awake() override;
  std::string EventLevelID;
  std::string GeneratorPrefabID;
  std::string BackgroundPrefabID;
  // Keyed by the definition's address, so two equal definitions at different addresses count apart
  // and the iteration order can differ between runs.
  std::map<const MatchObjectDefinition*, std::int32_t> itemCounts_mainBoard;
  std::map<const MatchObjectDefinition*, std::int32_t> itemCounts_queue;
  PuzzleStateID PuzzleState = PuzzleStateID::Playing;
  bool isBoardSettled = false;
  std::int32_t playAreaCells = 0;
  platform::Handle<DrawnObject> Generator;
  // NoMoves does not count as finished; only GameOver does.
  bool FinishedTheLevel() const { return PuzzleState == PuzzleStateID::GameOver; }
};

class Component_Competition_ScoreThreshold : public platform::Component {
 public:
  Component_Competition_ScoreThreshold() : platform::Component(platform::Ticks::None) {}
  void Awake() override;
  platform::Handle<platform::UILabel> labelNextAt;
  platform::Handle<platform::UILabel> labelSpinnerRewards;
  platform::Handle<platform::UILabel> labelScoreAmount;
};

}  // namespace ashvale
