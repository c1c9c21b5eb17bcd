#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class LevelData;

// The location a star set sits under, as the set reads it: the level it shows. The world map's
// location implements it; the set finds it among its parents.
class IMapStarSetLocation {
 public:
  virtual ~IMapStarSetLocation() = default;
  virtual LevelData* ActiveLevelData() const = 0;
};

// One star of a location's row: an unfilled and a filled look, of which one shows.
class Component_MapStarPair final : public platform::Component {
 public:
  Component_MapStarPair() : Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> Star_Unfilled;
  platform::Handle<platform::GameObject> Star_Filled;
  // The world width of the unfilled star (its sprite's width in the scene).
  float m_unfilledWidth = 0.0f;

  void SetStarFill(bool filled);
  bool Filled() const { return m_filled; }

 private:
  bool m_filled = false;
};

// The row of stars under a location: one pair per star the level shows, filled for the stars
// earned. Set up once, on its own start or on the first visibility update, whichever comes first.
class Component_MapStarSet final : public platform::Component {
 public:
  static constexpr const char* kStarPairTemplate = "MapLevel_StarPair";
  static constexpr platform::Vector3 kWorldMapV2StarPairScale{2.0f, 2.0f, 1.0f};

  Component_MapStarSet() : Component(platform::Ticks::None) {}

  // The location above the set (a WorldMapLocation), none until the set locked in.
  platform::Component* m_worldMapLocation = nullptr;
  const LevelData* m_levelData = nullptr;
  // None while no pair was made.
  std::optional<std::vector<Component_MapStarPair*>> m_starPairs;
  bool m_initialized = false;

  std::int32_t NumDisplayStars() const;
  void TryInitialize();
  // False when the set removed itself (no location above it).
  bool LockInParentMapLocation();
  void InitStarPairs();
  void UpdateFillOfStarPairs();
  void UpdateVisibility();
  void ResetPosition();
  void WorldMapV2_ResetScaleAndPosition();

 protected:
  void Start() override { TryInitialize(); }

 private:
  bool m_removed = false;
};

}  // namespace ashvale
