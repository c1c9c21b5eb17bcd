#pragma once

#include <cstdint>

namespace ashvale {

// How a ring search picks its answer: from every ring up to the radius, or from the first ring that
// has a candidate.
enum class CellProximitySearchTypeID : std::int32_t { RandomFromAll = 0, PreferCloser = 1 };

// Whether a rectangle search keeps, when any do, only the candidates that share a row or column span
// with the search centre.
enum class CellAdjacencySearchTypeID : std::int32_t { PreferAdjacent = 0, AllowAll = 1 };

// Which dead cells a nearest-dead-cell search may answer.
enum class DeadCellSearchID : std::int32_t { Any = 0, NeedsHealing = 1 };

// What a free-space search may use: rectangles covering the search centre, dead cells, occupied
// cells, sticky cells.
enum class AllowCenterOverlap { No, Yes };
enum class AllowDead { No, Yes };
enum class AllowOccupied { No, Yes };
enum class AllowSticky { No, Yes };

// Whether centring a rectangle over a position without a cell is logged.
enum class ErrorIfOverNullCell { No, Yes };

// Whether a random living cell is taken from the empty ones when there are any.
enum class PreferEmpty { No, Yes };

}  // namespace ashvale
