#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

// A rect transform's anchors and pivot, saved to be put back later.
struct RectTransformAnchorState {
  platform::Vector2 AnchorMin;
  platform::Vector2 AnchorMax;
  platform::Vector2 Pivot;
};

// Size, centring and anchor-saving operations on a rect transform; the rect transform is present.
class RectTransformExtensions {
 public:
  // The horizontal (vertical) part of both anchors and of the pivot becomes 0.5; the other stays.
  static void CenterOnHorizontalAxis(platform::RectTransform& source);
  static void CenterOnVerticalAxis(platform::RectTransform& source);

  static RectTransformAnchorState SaveAnchorState(const platform::RectTransform& source);
  static void RestoreAnchorState(platform::RectTransform& source, const RectTransformAnchorState& anchorState);

  static float GetWidth(const platform::RectTransform& RT) { return RT.rect().width; }
  static float GetHeight(const platform::RectTransform& RT) { return RT.rect().height; }
  static platform::Vector2 GetSize(const platform::RectTransform& RT) { return {GetWidth(RT), GetHeight(RT)}; }
  // The size along one axis, keeping the current anchors.
  static void SetWidth(platform::RectTransform& RT, float width);
  static void SetHeight(platform::RectTransform& RT, float height);
  static void SetSize(platform::RectTransform& RT, float width, float height);
  // (x of the anchored position, y of the lower-left offset).
  static platform::Vector2 GetBottom(const platform::RectTransform& RT);
};

}  // namespace ashvale
