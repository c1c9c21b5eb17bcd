#pragma once

#include <optional>
#include <string>

namespace ashvale {

class WorldMapLocation;

// The world map as its pieces reach it (the locations, the level card, level entry, the HUD): the
// map in use and what they ask of it. The world map manager implements it.
class IWorldMap {
 public:
  // The level shown locked at the end of the map; none when there is none. Set by the map at its
  // creation.
  static inline std::optional<std::string> LockedLevelID;

  // The map in use, none without one: the manager's scene look-up, set up by its constructor (no map
  // can be found before one was made).
  static IWorldMap* InUse() { return s_lookup ? s_lookup() : nullptr; }

  virtual ~IWorldMap() = default;

  virtual WorldMapLocation* GetLocationForLevelID(const std::string& levelId) const = 0;
  virtual void LevelClicked(const std::string& levelId) = 0;
  // The level entered last, the one the pawn stands at when the map comes back.
  virtual void SetMostRecentLevel(const std::string& levelId) = 0;
  virtual bool ShouldShowArrowOnCampButton() const = 0;
  virtual void OnCampButtonClicked() = 0;
  virtual void JumpToHighestUnlockedLevel() = 0;

 protected:
  IWorldMap() = default;
  IWorldMap(const IWorldMap&) = default;
  IWorldMap& operator=(const IWorldMap&) = default;
  // The look-up of the map in use (the same function for every map).
  static void SetLookup(IWorldMap* (*lookup)()) { s_lookup = lookup; }

 private:
  static inline IWorldMap* (*s_lookup)() = nullptr;
};

}  // namespace ashvale
