/*
 * Turns an object's height on the map into its depth: a static formula works out the value, and
 * the edit-time step writes it back into the transform's z.
 */
#include "features/worldmap/WorldMap_PlaceZ.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

float WorldMap_PlaceZ::DepthFor(float y, bool invertSort, float additionalZPush) {
  // A height of 19.75 gives 0.25, or 0.75 when inverted.
  float p = (y - K_YRANGE.Min) / (K_YRANGE.Max - K_YRANGE.Min);
  if (invertSort) p = 1.0f - p;
  return K_ZRANGE.GetValueAtPercentOfRange(p) + additionalZPush;
}

void WorldMap_PlaceZ::PlaceNow() {
  platform::Vector3 position = transform().position();
  position.z = DepthFor(position.y, InvertSort, AdditionalZPush);
  transform().SetPosition(position);
}

float WorldMap_PlaceZ::X() const { return transform().position().x; }
float WorldMap_PlaceZ::Y() const { return transform().position().y; }
float WorldMap_PlaceZ::Z() const { return transform().position().z; }

}  // namespace ashvale
