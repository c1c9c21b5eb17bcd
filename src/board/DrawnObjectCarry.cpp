// A board object carried by a creature: picked up, put down on a meta cell, or let go into a loot orb.

#include <algorithm>

#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "core/Globals.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// The meter's own detach runs before the reference is released. With m_meter empty the call does
// nothing, so calling twice is harmless.
void DrawnObject::DetachProgressBar() {
  if (!m_meter) return;
  m_meter->DetachProgressBar();
  m_meter.reset();
}

// Order matters: the drawing is scaled first, the carrier is measured next, and the appear
// animation comes last, when position, scale and parent are set.
void DrawnObject::YouAreBeingCarried(DrawnObject& carrier) {
  SetMatchState(MatchStateID::BeingCarried);
  WakeUp(StayAwake::No);

  // The larger side of the drawing becomes k_CarryObjectSize; a drawing without size gets scale 1.
  platform::Transform& drawing = gameObject().transform();
  if (const platform::Renderer* renderer = Renderer()) {
    const platform::Vector3 size = renderer->bounds().size();
    if (size.x != 0.0f && size.y != 0.0f) {
      // Both axes share one factor, so proportions stay. If k_CarryObjectSize were 1, a drawing of
      // 2 by 4 would get factor 0.25 and end at 0.5 by 1; z keeps its scale.
      const float factor = k_CarryObjectSize / std::max(size.x, size.y);
      platform::Vector3 scale = drawing.localScale();
      scale.x *= factor;
      scale.y *= factor;
      drawing.SetLocalScale(Globals::InfinityAndNaNCheck(scale));
    } else {
      drawing.SetLocalScale(platform::Vector3::One());
    }
  }

  platform::Renderer* carrierRenderer = carrier.Renderer();
  if (platform::Renderer* renderer = Renderer(); renderer && carrierRenderer) {
    renderer->SetSortingLayerName(carrierRenderer->sortingLayerName());
  }
  // A carrier without a renderer has no bounds, so its own Y stands in for its top edge.
  const float carrierTop = carrierRenderer ? carrierRenderer->bounds().max().y : carrier.Y();
  const platform::GameObject* anchor = m_localPositionAnimTarget.Get();
  const float anchorY = anchor ? anchor->transform().localPosition().y : 0.0f;
  // The root is lowered by the anchor's height at carry size: with anchorY 0.5 it sits half of
  // k_CarryObjectSize below the carrier's top.
  SetRootPosition(carrier.X(), carrierTop - k_CarryObjectSize * anchorY);
  platform::GameObject* carrierAnchor = carrier.LocalPositionAnimTarget();
  Root().transform().SetParent(carrierAnchor ? &carrierAnchor->transform() : &carrier.Root().transform());
  ObjectAnim::PlayNewObjectAppear(*this, ObjectAnim::ResetScaleFirst::No);
}

void DrawnObject::BeDroppedFromCarry(const MetaCell& target) {
  Root().transform().SetParent(nullptr);
  const platform::Vector2 centre = target.Center();
  // An object that needs cells claims the target before its drop animation starts; another gets
  // the scale-up alone and is not moved to the centre.
  if (RequiresCellPlacement()) {
    OccupyMetaCell(target, CellSlot::Plain);
    ObjectAnim::PlayDropFromCarry(*this, {centre.x, centre.y, Z()});
  } else {
    ObjectAnim::PlayDropFromCarry_ScaleUpOnly(*this);
  }
  SetMatchState(MatchStateID::Idle);
  // Undoes the layer borrowed from the carrier. An empty stored name leaves the current layer in
  // place.
  if (platform::Renderer* renderer = Renderer(); renderer && !m_originalSortingLayerName.empty()) {
    renderer->SetSortingLayerName(m_originalSortingLayerName);
  }
  TryAddTapArrow(EvenIfTappedBefore::No);
  TryPlayUniqueAppearSound();
}

// Unlike BeDroppedFromCarry, this claims no cell and plays no drop animation; it just unhooks the
// object from the carrier and makes it idle.
void DrawnObject::YouAreGoingToBeDroppedIntoLootOrbFromCarry() {
  Root().transform().SetParent(nullptr);
  SetMatchState(MatchStateID::Idle);
}

}  // namespace ashvale
