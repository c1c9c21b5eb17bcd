#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/FogGoal.h"
#include "board/data/FogGroupID.h"
#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Board;
class BoardGrid;
struct BoardContext;
class DrawnObject;
class FogMap;

// One fog group on the board: it owns the fog objects of the group's cells, sits at their centre with
// the group's indicator, reacts to taps and to its goal's completion, and, once opened, clears its
// cells one at a time (no faster than one per 0.2 s, in the order they were added) and then removes
// itself from its fog map and destroys its object. A multi-cell object of the map anchored at a
// cleared cell has its other cells cleared at the same moment, whatever area fogs them, so that its
// rectangle is open when it is made. Made by the fog map; main thread only.
class BaseFogArea : public platform::Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = BaseFogArea;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<BaseFogArea>(); }
  static constexpr float k_verticalNudge = 0.4f;
  static constexpr float k_clearingDelay = 0.2f;
  static constexpr const char* k_dragonHouseGroundClearedEffect = "ParticleRoot_FogCleared_DH_Ground";

  // One fogged cell: its scene object and its drawn object (none for a dragon-house ground cell shown
  // as dead fog).
  struct FogRef {
    platform::Handle<platform::GameObject> object;
    platform::Handle<DrawnObject> drawnObject;

    bool Empty() const { return !object.Get() && !drawnObject.Get(); }
    platform::Vector2 Position2D() const;
    platform::Vector3 Position3D() const;
  };

  BaseFogArea();
  ~BaseFogArea() override;

  // The operations each kind of area answers.
  // Takes the object's drawn object, the group and its goal from the map (none: a keyed area);
  // false refuses the area.
  virtual bool Init(FogGroupID group, FogMap& map) = 0;
  virtual void DisableFogAreaVisibility() = 0;
  virtual void EnableFogAreaVisibility() = 0;
  virtual void GoalComplete() = 0;
  virtual void Tapped() = 0;
  virtual void UpdateVisualState() = 0;
  virtual void Unfog() = 0;
  virtual void DEBUG_UnfogInstantly() = 0;
  // The land at (x, y) is open: the position lies on the board and holds a cell.
  virtual bool IsUnfoggedAndNonNull(std::int32_t x, std::int32_t y) const;
  // The effect played where a cell clears.
  virtual std::string GetFogClearParticlePrefabName() const = 0;
  // Relic fog areas clear into the relic fog map and find no neighbours.
  virtual bool IsRelicFogArea() const { return false; }
  // An arcane fog area raises OnArcaneFogUnlocked when its last cell clears.
  virtual bool IsArcaneFogArea() const { return false; }

  // Called by the fog map while it makes the fog.
  void Add(platform::GameObject& object, DrawnObject* drawnObject);
  bool HasAnyFog() const { return !m_fog.empty(); }
  void LockInFinalPosition();
  void FindNeighborFogAreas();
  void SetVisibilityBasedOnNeighbors();
  void NotifyNeighborsToCheckVisibility();

  // The first fog object whose grid cell is (x, y).
  bool TryGetFogAtCellLoc(std::int32_t x, std::int32_t y, FogRef& found) const;

  // Kind tests (all false for a keyed area).
  bool IsPremium() const { return GoalKindIs(FogGoalKind::PremiumLand); }
  bool IsPremium2() const { return GoalKindIs(FogGoalKind::PremiumLand2); }
  bool IsPremium3() const { return GoalKindIs(FogGoalKind::PremiumLand3); }
  bool IsAnyPremiumType() const { return IsPremium() || IsPremium2() || IsPremium3(); }
  bool IsMoodType() const { return GoalKindIs(FogGoalKind::MoodPoints); }
  bool IsAnyPremiumDragonHouseType() const { return false; }

  FogGroupID FogGroup() const { return m_fogGroup; }
  FogGoal* Goal() const { return m_fogGoal.get(); }
  bool IsKeyedFog() const { return isKeyedFog; }
  bool InCompletionPhase() const { return m_inCompletionPhase; }
  DrawnObject* AreaObject() const { return m_drawnObject.Get(); }
  const std::vector<FogRef>& Fog() const { return m_fog; }
  const std::vector<std::pair<FogGroupID, platform::Handle<BaseFogArea>>>& Neighbors() const {
    return m_fogAreaNeighbors;
  }
  // Whether the indicator is shown (EnableFogAreaVisibility last).
  bool IndicatorVisible() const { return m_indicatorVisible; }
  // The map the area belongs to (none once that map is gone).
  FogMap* OwnerMap() const { return m_fogMap; }
  void ForgetFogMap() { m_fogMap = nullptr; }
  // The fog area on the drawn object's scene object, if any: the tap of a fog area's object comes
  // here.
  static BaseFogArea* Of(DrawnObject& object);

 protected:
  void Update() override;
  // Clearing begins (a new 0.2 s timer); never stops.
  void StartClearing();
  void TakeGoalAndGroup(FogGroupID group, FogMap& map);
  bool GoalKindIs(FogGoalKind kind) const;
  Board* GetBoard() const;
  // The context of the area's board (of its object once the map has let it go).
  const BoardContext& Context() const;
  void SetIndicatorVisible(bool visible) { m_indicatorVisible = visible; }
  // Switches the hit box of the area's object (the touch finds the object by it).
  void SetHitBoxEnabled(bool enabled);

  std::optional<Timer> m_healDelayTimer;
  std::vector<std::pair<FogGroupID, platform::Handle<BaseFogArea>>> m_fogAreaNeighbors;
  std::vector<FogRef> m_fog;
  bool isKeyedFog = false;
  platform::Handle<DrawnObject> m_drawnObject;
  std::shared_ptr<FogGoal> m_fogGoal;
  FogGroupID m_fogGroup = FogGroupID::NONE;
  bool m_inCompletionPhase = false;
  FogMap* m_fogMap = nullptr;

 private:
  // The board of the area's fog map, as the area asks it.
  BoardGrid* Grid() const;
  void UnfogATile();
  void UnfogATile_ClearAt(const FogRef& fog, std::int32_t x, std::int32_t y, bool withSound);
  void DestroyFogArea();
  static std::pair<std::int32_t, std::int32_t> GridCellOf(const platform::Vector2& position);

  bool m_indicatorVisible = false;
  bool m_destroyed = false;
};

}  // namespace ashvale
