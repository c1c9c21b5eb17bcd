#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// What merging asks of the game around the board: the level statistics, analytics, sounds, floating
// texts, the camera and cinematics of a celebration, the live event, progression duplicates, the
// dragon house and the creatures. The game puts its implementation in the board context
// (BoardContext); without one the defaults below answer (nothing shown, played or counted; no event,
// no duplicates).
class MergeServices {
 public:
  virtual ~MergeServices() = default;

  // Level statistics of the current level: one more merge; one more chain-reaction merge.
  virtual void IncrementMergeCount() {}
  virtual void IncrementComboCount() {}

  // Analytics. The application setting that reports merges of common items too; the merge events
  // (the current and the older form, with the level zone of the leader) and a mood-point gain.
  virtual bool CommonItemReportingEnabled() const { return false; }
  virtual void SendMergeEvents(DrawnObject& /*leader*/, int /*numberOfInputs*/, int /*chainReactionDepth*/) {}
  virtual void SendMoodPointsGain(std::string_view /*reason*/, std::string_view /*details*/) {}

  // Sounds by clip name: at the camera, at a world position, and a sound bundle played by item level.
  virtual void PlaySound(std::string_view /*clip*/) {}
  virtual void PlaySoundAt(std::string_view /*clip*/, const platform::Vector3& /*position*/) {}
  virtual void PlaySoundBundleByItemLevelAt(std::string_view /*bundle*/, int /*itemLevel*/,
                                            const platform::Vector3& /*position*/) {}

  // Floating texts: the chain text of a localisation term with the chain count; the green info text
  // "Bonus" attached to an object; a dragon-power or mood-point delta over an object with the text
  // template (shown only in home areas); a celebration text at a point.
  virtual void CreateChainText(std::string_view /*term*/, int /*chainCount*/, const platform::Vector3& /*position*/) {}
  virtual void CreateBonusInfoText(DrawnObject& /*object*/) {}
  virtual void ThrowPointsDeltaFloatingText(DrawnObject& /*object*/, int /*delta*/, std::string_view /*textTemplate*/) {
  }
  virtual void CreateCelebrationText(const platform::Vector3& /*position*/) {}

  // The live event: a merge-combo event is live; the player is in the event's playable level and
  // the event has a wishing well.
  virtual bool IsMergeComboEventLive() const { return false; }
  virtual bool IsInWishingWellEventLevel() const { return false; }

  // Progression duplicates: whether they are allowed, and offering a duplicate case for an output.
  virtual bool AreDupesAllowed() const { return false; }
  virtual void CreateDupeCase(DrawnObject& /*output*/) {}

  // Celebrations: the player is in a level or home and the in-level interface is up; the camera
  // follows the object with a glide; a cinematic zoom with its transition, ended after the delay
  // with the zoom restored; the victory banner with a localised term.
  virtual bool CanCelebrate() const { return false; }
  virtual void CameraFollow(DrawnObject& /*object*/) {}
  virtual void CinematicZoom(float /*zoom*/, float /*transitionSeconds*/, float /*endAfterSeconds*/) {}
  virtual void ShowVictoryAnimation(std::string_view /*term*/) {}

  // The custom loot an object carries: a wonder in it, a tier-2 nest in it (none when it has none).
  virtual std::shared_ptr<const MatchObjectDefinition> CustomLootWonder(DrawnObject& /*object*/) const {
    return nullptr;
  }
  virtual std::shared_ptr<const MatchObjectDefinition> CustomLootTier2Nest(DrawnObject& /*object*/) const {
    return nullptr;
  }

  // The dragon house asks merges to start only by overlap.
  virtual bool DragonHouseMergeRequiresOverlap() const { return false; }

  // Creatures: the merged creature takes the leader's first name when it has one.
  virtual void PassCreatureFirstName(DrawnObject& /*leader*/, DrawnObject& /*output*/) {}
};

}  // namespace ashvale
