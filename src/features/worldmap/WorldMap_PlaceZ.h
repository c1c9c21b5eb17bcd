#pragma once

#include "core/RangeF.h"
#include "platform/engine/Component.h"

namespace ashvale {

// A scene-authoring aid: while the map is edited it sets an object's depth from its height on the map
// (higher objects further back, or the reverse). In the running game it switches itself off on start.
class WorldMap_PlaceZ final : public platform::Component {
 public:
  static constexpr RangeF K_YRANGE{18.0f, 25.0f};
  static constexpr RangeF K_ZRANGE{0.0f, 1.0f};

  WorldMap_PlaceZ() : platform::Component(platform::Ticks::None) {}

  // The depth for a height: the height's place within K_YRANGE (not clamped), inverted when asked,
  // as a value within K_ZRANGE, plus the extra push.
  static float DepthFor(float y, bool invertSort, float additionalZPush);
  // The edit-time step: the object's z from its y, keeping x and y.
  void PlaceNow();

  float X() const;
  float Y() const;
  float Z() const;

  bool InvertSort = false;
  float AdditionalZPush = 0.0f;

 protected:
  void Start() override { SetEnabled(false); }
};

}  // namespace ashvale
