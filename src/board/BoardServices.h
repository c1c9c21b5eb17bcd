#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Cell;
class DrawnObject;

// Sound clips the board plays, numbered as the game's sound ids.
enum class BoardSoundId : std::int32_t { SFX_ReviveDeadLand = 4, SFX_TileKilled = 35, SFX_AllLandHealed = 67 };

// Whether an in-world bar looks for a label among its parts.
enum class LabelSearch { Off, On };

// An in-world progress bar attached to a scene object (the deadening meter of a cell).
class IProgressMeter {
 public:
  virtual ~IProgressMeter() = default;
  // The bar's value, 0 to 1.
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
  // Removes the bar.
  virtual void DetachProgressBar() = 0;
};

// What the board asks of the game around it: goals, the level and its banner, sounds, the camera,
// looped effects, dragon homes, the live event's wishing well and the in-world meters. The game
// layers install their implementation at start-up; until then every call is answered by the
// defaults below (nothing happens, no home, no well, a meter that only keeps its value).
class BoardServices {
 public:
  virtual ~BoardServices() = default;

  // The services in force.
  static BoardServices& Current();
  // Installs the services (none puts the defaults back).
  static void Install(std::shared_ptr<BoardServices> services);

  // Goals.
  virtual void MatchOnDeadLand(DrawnObject& /*object*/) {}
  virtual void HealLandCell() {}
  virtual void AllLandHealed() {}

  // The level: whether it is in its Playing state; the in-level banner with a localised term; defeat.
  virtual bool IsLevelPlaying() const { return false; }
  virtual void ShowBanner(std::string_view /*localisedTermKey*/) {}
  virtual void Defeated() {}

  // Sound at the camera; sound at a world position, attached to the source object when there is one;
  // camera shake.
  virtual void PlaySound(BoardSoundId /*sound*/) {}
  virtual void PlaySoundAt(BoardSoundId /*sound*/, platform::GameObject* /*source*/,
                           const platform::Vector3& /*position*/) {}
  virtual void ShakeCameraLandKilled() {}

  // Looped effects kept under a key, at a point or on a scene object.
  virtual void AddLoopedParticlesAt(std::string_view /*effect*/, const platform::Vector3& /*position*/,
                                    std::string_view /*key*/) {}
  virtual void RemoveLoopedParticles(std::string_view /*effect*/, std::string_view /*key*/) {}
  virtual void AddLoopedParticlesTo(std::string_view /*effect*/, platform::GameObject& /*target*/,
                                    std::string_view /*key*/) {}
  virtual void RemoveLoopedParticlesFrom(std::string_view /*effect*/, platform::GameObject& /*target*/,
                                         std::string_view /*key*/) {}

  // Dragon homes: the object with that GUID is a home; the number of homes on the board.
  virtual bool IsDragonHome(std::uint64_t /*guid*/) const { return false; }
  virtual int DragonHomeCount() const { return 0; }

  // The wishing well of an occupant (only in a playable event level whose event has one): whether it
  // would take the item, and throwing the item in (true when it was taken).
  virtual bool CanThrowIntoOccupantsWishingWell(DrawnObject& /*occupant*/, DrawnObject& /*item*/) { return false; }
  virtual bool TryThrowIntoOccupantsWishingWell(DrawnObject& /*occupant*/, DrawnObject& /*item*/) { return false; }

  // Attaches an in-world progress bar made from the template, placed above the followed object.
  virtual std::unique_ptr<IProgressMeter> AttachProgressMeter(platform::GameObject& follow,
                                                              std::string_view barTemplateName,
                                                              float verticalDisplacement, LabelSearch labelSearch);
};

}  // namespace ashvale
