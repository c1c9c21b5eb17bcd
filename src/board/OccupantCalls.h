#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Cell;
class DrawnObject;

// What a cell, a meta cell and a dead land ask of the board object on them. They sit below the drawn
// object (it is built on them), so they reach it through these calls, each of which forwards to the
// object. Defined beside DrawnObject.
namespace occupant_calls {

// A checked handle to the object (an empty one for none).
platform::Handle<DrawnObject> HandleTo(DrawnObject* object);
// The cell now holds the object, or has let it go.
void AddHoldingCell(DrawnObject& object, Cell& cell);
void ForgetHoldingCell(DrawnObject& object, const Cell& cell);
// The object may overlap the occupant: the same definition, or a category the occupant takes in.
bool MayOverlap(const DrawnObject& occupant, const DrawnObject& object);
std::uint64_t GUIDOf(const DrawnObject& object);
bool IsInADraggableState(const DrawnObject& object);
// The land under the object died or came back to life; a neighbour of it came back to life.
void TryAddDeathComponents(DrawnObject& object);
void TryRemoveDeathComponents(DrawnObject& object);
void NeighborCellJustRevived(DrawnObject& object, Cell& cell);
std::string Describe(const DrawnObject& object);
platform::Vector3 RootPosition(const DrawnObject& object);
std::int32_t WidthInTiles(const DrawnObject& object);
std::int32_t HeightInTiles(const DrawnObject& object);
// The board object on the scene object, or none; whether an object is a gem-locked chest.
DrawnObject* ObjectOn(const platform::GameObject& holder);
bool IsGemLockedChest(const DrawnObject& object);

}  // namespace occupant_calls
}  // namespace ashvale
