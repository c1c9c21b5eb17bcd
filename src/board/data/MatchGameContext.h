#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace ashvale {

class MatchObjectDefinition;

// The three fly-by gem costs of a definition.
enum class FlyByGemCost { SetOfferCamp, SetOfferEvent, ItemOffer };

// What the definitions ask of the game root at run time: the area of the current level, the player's
// merge preferences and the discovery event. The game fills it in the board's context
// (BoardContext::game; it sits above the board); every query left empty answers false, and an
// empty event hook raises nothing.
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
  // The current live event's reward value for activating one object of the definition, when an event
  // is current and its currency templates include the definition's; none otherwise.
  std::function<std::optional<std::int32_t>(const MatchObjectDefinition& definition)> eventActivateRewardValue;
  // For an egg sold in the shop with a permanent price increase at a gem price: the fly-by tuning's
  // multiplier times the item's current cost (unrounded); none otherwise.
  std::function<std::optional<double>(const MatchObjectDefinition& definition)> flyByPermaIncreaseCost;
  // The fly-by shops' experiment factor for a cost (0 or less: no factor; none without the data).
  std::function<double(FlyByGemCost cost)> flyByGemCostFactor;

  bool InAHomeArea() const { return Ask(inAHomeArea); }
  bool InAnEventArea() const { return Ask(inAnEventArea); }
  bool InADragonHouseArea() const { return Ask(inADragonHouseArea); }
  bool InArcadiaLevel() const { return Ask(inArcadiaLevel); }
  bool CurrentLevelIsALevel() const { return Ask(currentLevelIsALevel); }
  bool PreferDragonMerge5() const { return Ask(preferDragonMerge5); }
  bool CampMergeRequiresOverlapToInitiate() const { return Ask(campMergeRequiresOverlapToInitiate); }
  bool CampAllowChainReactions() const { return Ask(campAllowChainReactions); }

 private:
  static bool Ask(const std::function<bool()>& query) { return query && query(); }
};

}  // namespace ashvale
