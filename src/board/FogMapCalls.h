#pragma once

#include <cstdint>
#include <memory>

#include "board/data/FogGroupID.h"

namespace ashvale {

class BaseFogArea;
class Board;
class BoardGrid;
class FogGoal;
class FogMap;

// What a fog area asks of the fog map that owns it. The area sits below the map (the map makes and
// keeps its areas), so it reaches the map through these calls, each of which forwards to the map.
// Defined beside FogMap.
namespace fog_map_calls {

std::shared_ptr<FogGoal> FogGoalShared(const FogMap& map, FogGroupID group);
Board* GetBoard(const FogMap& map);
BoardGrid* Grid(const FogMap& map);
FogGroupID GetFogGroupId(const FogMap& map, std::int32_t x, std::int32_t y);
bool IsClearAt(const FogMap& map, std::int32_t x, std::int32_t y);
void Set(FogMap& map, std::int32_t x, std::int32_t y, FogGroupID group);
BaseFogArea* GetFogArea(const FogMap& map, FogGroupID group);
BaseFogArea* GetFogAreaAt(const FogMap& map, std::int32_t x, std::int32_t y);
void SetVisibilityOfFogUI(FogMap& map);
void RemoveFogArea(FogMap& map, FogGroupID group);

}  // namespace fog_map_calls
}  // namespace ashvale
