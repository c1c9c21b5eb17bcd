#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/TiledTileset.h"

namespace ashvale {

// The tilesets loaded so far (kept for the process, never evicted) and the first-gid map of the map
// document being parsed, which turns its global tile ids into tiles. Main thread only.
class TilesetManager {
 public:
  // The tilesets of one map document with their firstgid, in document order.
  using FirstGidMap = std::vector<std::pair<std::shared_ptr<const TiledTileset>, std::int32_t>>;

  // What a global id stands for under the current first-gid map.
  struct GidLookup {
    // The tile, or none (no tile in that slot, or no tileset's range holds the id).
    const TiledTile* tile = nullptr;
    // Some listed tileset's slot range holds the id.
    bool inRange = false;
  };

  static TilesetManager& Instance();

  // The cached tileset, else TiledTileset::Load, cached when it loaded; none when it failed (a
  // failure is not cached, so a later call tries again).
  std::shared_ptr<const TiledTileset> GetTileset(std::string_view name);
  // The tileset of that name if it is cached, without loading.
  std::shared_ptr<const TiledTileset> FindCachedTileset(std::string_view name) const;

  // The tile of a global id: the first cached tileset (in cache order) that the first-gid map lists
  // and whose range firstgid .. firstgid + NumTileSlots - 1 holds the id and has a tile at
  // id - firstgid. 0, negative ids and ids in no range give none.
  const TiledTile* GetTile(std::int32_t gid) const { return LookUp(gid).tile; }
  const TiledTile* operator[](std::int32_t gid) const { return GetTile(gid); }
  GidLookup LookUp(std::int32_t gid) const;

  // Replaces the first-gid map.
  void CalibrateGIDsForCurrentLevel(FirstGidMap firstGids);
  const FirstGidMap& FirstGids() const { return m_firstGids; }

  // Forgets every tileset and the first-gid map (tests; maps already built keep their tiles).
  void ClearCache();

 private:
  struct Range {
    std::int64_t first = 0;
    std::int64_t last = -1;
    const TiledTileset* tileset = nullptr;
  };

  std::vector<std::shared_ptr<const TiledTileset>> m_tilesets;  // cache order
  FirstGidMap m_firstGids;
  std::vector<Range> m_ranges;  // the first-gid map's tilesets in cache order
};

}  // namespace ashvale
