/*
 * Loads each tileset once by name and turns global tile ids into tiles. GetTileset fills the
 * cache; CalibrateGIDsForCurrentLevel then builds the id ranges that LookUp searches, so a map's
 * tilesets must be cached before calibration.
 */
#include "board/TilesetManager.h"

#include <algorithm>

namespace ashvale {

TilesetManager& TilesetManager::Instance() {
  static TilesetManager manager;
  return manager;
}

std::shared_ptr<const TiledTileset> TilesetManager::FindCachedTileset(std::string_view name) const {
  for (const auto& tileset : m_tilesets)
    if (tileset->ID == name) return tileset;
  return nullptr;
}

std::shared_ptr<const TiledTileset> TilesetManager::GetTileset(std::string_view name) {
  if (auto cached = FindCachedTileset(name)) return cached;
  std::shared_ptr<const TiledTileset> loaded = TiledTileset::Load(name);
  if (loaded) m_tilesets.push_back(loaded);
  return loaded;
}

void TilesetManager::CalibrateGIDsForCurrentLevel(FirstGidMap firstGids) {
  m_firstGids = std::move(firstGids);
  // The ranges in cache order, so that overlapping ranges resolve as the cache orders them.
  m_ranges.clear();
  for (const auto& tileset : m_tilesets) {
    for (const auto& [listed, firstGid] : m_firstGids) {
      // Matched by pointer, so a listed tileset outside the cache gets no range.
      if (listed != tileset) continue;
      // First gid 101 with 50 slots covers 101..150; zero slots give an empty range.
      m_ranges.push_back({firstGid, static_cast<std::int64_t>(firstGid) + tileset->NumTileSlots - 1, tileset.get()});
      break;
    }
  }
}

TilesetManager::GidLookup TilesetManager::LookUp(std::int32_t gid) const {
  GidLookup result;
  if (gid <= 0) return result;
  for (const Range& range : m_ranges) {
    // Gid 120 in 101..150 becomes local id 19. An empty slot keeps inRange set while later ranges
    // are tried.
    if (gid < range.first || gid > range.last) continue;
    result.inRange = true;
    if (const TiledTile* tile = (*range.tileset)[static_cast<std::int32_t>(gid - range.first)]) {
      result.tile = tile;
      return result;
    }
  }
  return result;
}

void TilesetManager::ClearCache() {
  m_tilesets.clear();
  m_firstGids.clear();
  // Ranges hold raw pointers into the cached tilesets, so they go too.
  m_ranges.clear();
}

}  // namespace ashvale
