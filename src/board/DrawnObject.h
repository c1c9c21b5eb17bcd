#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Cell;
class MatchObjectDefinition;

// The component of every board object. This is its first slice, what cells and meta cells read of
// an object: its definition (template name, footprint, draggable, cell placement), its GUID, its
// position, the off-grid registry, whether it is alike by recipe category, and the dead-land hooks
// that cells call. The state machine, creation, saving and the rest of the object extend it.
class DrawnObject : public platform::Component {
 public:
  static constexpr std::uint64_t k_NO_GUID = 0;
  // Next GUID to hand out; starts at 1.
  static inline std::uint64_t s_guidCounter = 1;

  DrawnObject();

  // Binds the object to its definition and gives it a fresh GUID; an object whose definition does
  // not require cell placement joins OffGridObjects.
  void SetDefinition(std::shared_ptr<const MatchObjectDefinition> definition);
  // The object's definition, or none before it is bound.
  const MatchObjectDefinition* Definition() const { return m_definition.get(); }
  const std::shared_ptr<const MatchObjectDefinition>& DefinitionPtr() const { return m_definition; }

  // Objects whose definition does not require cell placement, in registration order. Destroyed
  // objects leave the list.
  static const std::vector<platform::Handle<DrawnObject>>& OffGridObjects();

  std::uint64_t GUID() const { return m_guid; }
  // GUID = s_guidCounter, which then moves on by one.
  void ResetToNewGuid();

  // The definition's template name (empty without a definition) and footprint (0 x 0 without).
  const std::string& PrefabName() const;
  std::int32_t WidthInTiles() const;
  std::int32_t HeightInTiles() const;

  // The object may be picked up and moved now: its definition is draggable.
  bool IsInADraggableState() const;
  // The other object counts as one of the requester's recipe inputs: the requester's recipe has an
  // input category and the other object's definition has that category.
  static bool IsValidInputCategoryMatch(const DrawnObject& requester, const DrawnObject& other);

  // Dead-land hooks called by the cells: the object turns dead on dead land, lives again with it,
  // and hears of a neighbouring cell's revival. They take effect with the object's dead look.
  void TryAddDeathComponents() {}
  void TryRemoveDeathComponents() {}
  void NeighborCellJustRevived(Cell& /*cell*/) {}

  // The object's root scene object; the object's position is the root's position.
  platform::GameObject& Root() const;
  float X() const;
  float Y() const;
  platform::Vector2 Position2D() const { return {X(), Y()}; }

  // "<scene object name> (DrawnObject)".
  std::string ToString() const;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<const MatchObjectDefinition> m_definition;
  std::uint64_t m_guid = k_NO_GUID;
  bool m_inOffGridObjects = false;
};

}  // namespace ashvale
