#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace ashvale {

struct GridBounds;

// What the board asks of the level it is built for, and of that level's camera. The level (above
// the board) implements it; every camera call does nothing by default.
class BoardLevel {
 public:
  virtual ~BoardLevel() = default;

  // The level id ("Level_Home", "Level_Arcadia" ...).
  virtual const std::string& LevelId() const = 0;
  // The level has been completed before (objects with a win proxy load as the proxy).
  virtual bool EverCompleted() const { return false; }
  // The level data's camera start: x, y and zoom; none when it has none.
  virtual std::optional<platform::Vector3> StartCameraVars() const { return std::nullopt; }
  // The zoom for 4:3 screens when above 0.
  virtual float StartZoom4x3Override() const { return 0.0f; }
  // The device screen is 4:3.
  virtual bool IsAspect4x3Screen() const { return false; }

  // The camera: centre on a world point, set the zoom (orthographic size), keep to the bounds.
  virtual void CameraCenterAt(float /*worldX*/, float /*worldY*/) {}
  virtual void SetCameraZoom(float /*zoom*/) {}
  virtual void SetCameraBounds(const GridBounds& /*bounds*/) {}

  // The appear animation of a cell that fog has just uncovered.
  virtual void PlayCellAppears(std::int32_t /*x*/, std::int32_t /*y*/) {}
};

}  // namespace ashvale
