// A board object carried by a creature: picked up, put down on a meta cell, or let go into a loot orb.

#include "board/ObjectCarry.h"

#include <algorithm>

#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// The tweens a drop starts on the carried object's root (its move down, and room for one more).
constexpr std::size_t kDropTweens = 2;

}  // namespace

void ObjectCarry::DetachProgressBar(DrawnObject& self) {
  if (!self.m_meter) return;
  self.m_meter->DetachProgressBar();
  self.m_meter.reset();
}

void ObjectCarry::YouAreBeingCarried(DrawnObject& self, DrawnObject& carrier) {
  self.SetMatchState(MatchStateID::BeingCarried);
  self.WakeUp(StayAwake::No);
  // What the drop takes is made now, with the pick-up (for a harvest, in the frame the object is
  // made): the root's tween component for the drop's move and the list of the cells it lands on.
  ObjectTween::MakeRoom(self.Root(), kDropTweens);
  if (const MatchObjectDefinition* definition = self.Definition(); definition && definition->RequiresCellPlacement)
    self.m_cellsHoldingThis.reserve(static_cast<std::size_t>(std::max(1, definition->WidthInTiles)) *
                                    static_cast<std::size_t>(std::max(1, definition->HeightInTiles)));

  // The larger side of the drawing becomes k_CarryObjectSize; a drawing without size gets scale 1.
  platform::Transform& drawing = self.gameObject().transform();
  if (const platform::Renderer* renderer = self.Renderer()) {
    const platform::Vector3 size = renderer->bounds().size();
    if (size.x != 0.0f && size.y != 0.0f) {
      const float factor = DrawnObject::k_CarryObjectSize / std::max(size.x, size.y);
      platform::Vector3 scale = drawing.localScale();
      scale.x *= factor;
      scale.y *= factor;
      drawing.SetLocalScale(Globals::InfinityAndNaNCheck(scale));
    } else {
      drawing.SetLocalScale(platform::Vector3::One());
    }
  }

  platform::Renderer* carrierRenderer = carrier.Renderer();
  if (platform::Renderer* renderer = self.Renderer(); renderer && carrierRenderer) {
    renderer->SetSortingLayerName(carrierRenderer->sortingLayerName());
  }
  const float carrierTop = carrierRenderer ? carrierRenderer->bounds().max().y : carrier.Y();
  const platform::GameObject* anchor = self.m_localPositionAnimTarget.Get();
  const float anchorY = anchor ? anchor->transform().localPosition().y : 0.0f;
  self.SetRootPosition(carrier.X(), carrierTop - DrawnObject::k_CarryObjectSize * anchorY);
  platform::GameObject* carrierAnchor = carrier.LocalPositionAnimTarget();
  self.Root().transform().SetParent(carrierAnchor ? &carrierAnchor->transform() : &carrier.Root().transform());
  ObjectAnim::PlayNewObjectAppear(self, ObjectAnim::ResetScaleFirst::No);
}

void ObjectCarry::BeDroppedFromCarry(DrawnObject& self, const MetaCell& target) {
  self.Root().transform().SetParent(nullptr);
  const platform::Vector2 centre = target.Center();
  if (self.RequiresCellPlacement()) {
    self.OccupyMetaCell(target, CellSlot::Plain);
    ObjectAnim::PlayDropFromCarry(self, {centre.x, centre.y, self.Z()});
  } else {
    ObjectAnim::PlayDropFromCarry_ScaleUpOnly(self);
  }
  self.SetMatchState(MatchStateID::Idle);
  if (platform::Renderer* renderer = self.Renderer(); renderer && !self.m_originalSortingLayerName.empty()) {
    renderer->SetSortingLayerName(self.m_originalSortingLayerName);
  }
  self.TryAddTapArrow(DrawnObject::EvenIfTappedBefore::No);
  self.TryPlayUniqueAppearSound();
}

void ObjectCarry::YouAreGoingToBeDroppedIntoLootOrbFromCarry(DrawnObject& self) {
  self.Root().transform().SetParent(nullptr);
  self.SetMatchState(MatchStateID::Idle);
}

// DrawnObject's calls, kept under their names.

void DrawnObject::DetachProgressBar() {
  ObjectCarry::DetachProgressBar(*this);
}

void DrawnObject::YouAreBeingCarried(DrawnObject& carrier) {
  ObjectCarry::YouAreBeingCarried(*this, carrier);
}

void DrawnObject::BeDroppedFromCarry(const MetaCell& target) {
  ObjectCarry::BeDroppedFromCarry(*this, target);
}

void DrawnObject::YouAreGoingToBeDroppedIntoLootOrbFromCarry() {
  ObjectCarry::YouAreGoingToBeDroppedIntoLootOrbFromCarry(*this);
}

}  // namespace ashvale
