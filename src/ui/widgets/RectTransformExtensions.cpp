/*
 * Stateless helpers that change a rect transform's anchors, pivot or size in place. Saving and
 * restoring handle the two anchors and the pivot only; size and position are not recorded.
 */
#include "ui/widgets/RectTransformExtensions.h"

namespace ashvale {

void RectTransformExtensions::CenterOnHorizontalAxis(platform::RectTransform& source) {
  // Each y is read back and written unchanged: anchors (0, 0.2) and (1, 0.8) become (0.5, 0.2) and
  // (0.5, 0.8), so a horizontal spread between them is lost unless the state was saved first.
  source.SetAnchorMin({0.5f, source.anchorMin().y});
  source.SetAnchorMax({0.5f, source.anchorMax().y});
  source.SetPivot({0.5f, source.pivot().y});
}

void RectTransformExtensions::CenterOnVerticalAxis(platform::RectTransform& source) {
  source.SetAnchorMin({source.anchorMin().x, 0.5f});
  source.SetAnchorMax({source.anchorMax().x, 0.5f});
  source.SetPivot({source.pivot().x, 0.5f});
}

// Returns a copy, so later changes to the source do not alter the saved state.
RectTransformAnchorState RectTransformExtensions::SaveAnchorState(const platform::RectTransform& source) {
  return {source.anchorMin(), source.anchorMax(), source.pivot()};
}

void RectTransformExtensions::RestoreAnchorState(platform::RectTransform& source,
                                                 const RectTransformAnchorState& anchorState) {
  source.SetAnchorMin(anchorState.AnchorMin);
  source.SetAnchorMax(anchorState.AnchorMax);
  source.SetPivot(anchorState.Pivot);
}

void RectTransformExtensions::SetWidth(platform::RectTransform& RT, float width) {
  RT.SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, width);
}

void RectTransformExtensions::SetHeight(platform::RectTransform& RT, float height) {
  RT.SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
}

void RectTransformExtensions::SetSize(platform::RectTransform& RT, float width, float height) {
  SetWidth(RT, width);
  SetHeight(RT, height);
}

platform::Vector2 RectTransformExtensions::GetBottom(const platform::RectTransform& RT) {
  // The two coordinates come from different properties, so the pair is not one corner of the
  // rectangle.
  return {RT.anchoredPosition().x, RT.offsetMin().y};
}

}  // namespace ashvale
