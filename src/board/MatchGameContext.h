#pragma once

#include <functional>

namespace ashvale {

class MatchObjectDefinition;

// What the definitions ask of the game root at run time: the area of the current level, the player's
// merge preferences and the discovery event. The game installs it (it sits above the board); every
// query left empty answers false, and an empty event hook raises nothing.
struct MatchGameContext {
  std::function<bool()> inAHomeArea;
  std::function<bool()> inAnEventArea;
  std::function<bool()> inADragonHouseArea;
  std::function<bool()> inArcadiaLevel;
  // The current level's data is a playable level (not a home).
  std::function<bool()> currentLevelIsALevel;
  // The player's merge preferences (flags of the game root, saved with the settings).
  std::function<bool()> preferDragonMerge5;
  std::function<bool()> campMergeRequiresOverlapToInitiate;
  std::function<bool()> campAllowChainReactions;
  // Raises ItemDiscovered on the game's system event queue.
  std::function<void(MatchObjectDefinition& definition)> itemDiscovered;

  bool InAHomeArea() const { return Ask(inAHomeArea); }
  bool InAnEventArea() const { return Ask(inAnEventArea); }
  bool InADragonHouseArea() const { return Ask(inADragonHouseArea); }
  bool InArcadiaLevel() const { return Ask(inArcadiaLevel); }
  bool CurrentLevelIsALevel() const { return Ask(currentLevelIsALevel); }
  bool PreferDragonMerge5() const { return Ask(preferDragonMerge5); }
  bool CampMergeRequiresOverlapToInitiate() const { return Ask(campMergeRequiresOverlapToInitiate); }
  bool CampAllowChainReactions() const { return Ask(campAllowChainReactions); }

  static const MatchGameContext& Current();
  static void Install(MatchGameContext context);
  static void Reset();

 private:
  static bool Ask(const std::function<bool()>& query) { return query && query(); }
};

}  // namespace ashvale
