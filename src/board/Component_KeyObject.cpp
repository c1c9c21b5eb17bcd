/*
 * Turns a key's drawn object into a dark shape that takes no touches, floats an indicator over it,
 * and keeps that indicator in step with the key's state. The creator sets drawnObject first and
 * then calls SetUp, which makes the indicator; without a drawn object SetUp does nothing. Later
 * state calls store a flag here and pass the change on to the indicator if there is one. Awake and
 * ListIn put the key in the board's registries, and OnDestroy takes it out and removes the
 * indicator.
 */
#include "board/Component_KeyObject.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/Component_KeyIndicator.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr platform::Color k_silhouetteColor{0.0f, 0.0f, 0.0f, 0.5f};

// An object without a sprite is left as it is. The order is lowered relative to its current value,
// so a second call on the same sprite would lower it again.
void MakeSilhouette(platform::GameObject& object) {
  if (auto* sprite = object.GetComponent<platform::SpriteRenderer>()) {
    sprite->SetColor(k_silhouetteColor);
    sprite->SetSortingOrder(sprite->sortingOrder() - 1);
  }
}

}  // namespace

void Component_KeyObject::SetUp() {
  DrawnObject* key = drawnObject.Get();
  if (!key) return;
  platform::GameObject& root = key->Root();
  MakeSilhouette(key->gameObject());
  // Only direct children are darkened; sprites nested deeper keep their own colour and order.
  for (platform::Transform* child : key->gameObject().transform().children()) MakeSilhouette(child->gameObject());

  // The indicator is placed as if the key were not rotated.
  platform::Transform& keyTransform = key->gameObject().transform();
  const float rotation = keyTransform.localRotationZ();
  // Renderer bounds are boxes along the world axes, so a turned key would give a different top
  // edge. The rotation has to stay at zero until the bounds are read, and is put back once the
  // indicator is placed.
  keyTransform.SetLocalRotationZ(0.0f);
  bool anyRenderer = false;
  platform::Bounds total;
  for (const platform::Renderer* renderer : root.GetComponentsInChildren<platform::Renderer>()) {
    // The first renderer's box starts the union, so the default-constructed box never takes part
    // in it.
    if (!anyRenderer) {
      total = renderer->bounds();
      anyRenderer = true;
    } else {
      total.Encapsulate(renderer->bounds());
    }
  }
  const platform::Vector3 at = keyTransform.position();
  // With nothing drawn, the key's own height stands in for the top edge. A top of 2.0 puts the
  // indicator at y 2.4, and a key at z 0 puts it at z -2.
  const float top = anyRenderer ? total.max().y : at.y;
  if (DrawnObject* indicatorObject = DrawnObject::Create(key->Site(), Component_KeyIndicator::k_templateName, ItemSource::Untracked)) {
    indicatorObject->SetRootPosition(at.x, top + k_indicatorGap, at.z - k_indicatorNearer);
    keyIndicator = indicatorObject->gameObject().GetComponent<Component_KeyIndicator>();
  }
  keyTransform.SetLocalRotationZ(rotation);

  // The silhouette cannot be touched.
  for (platform::Collider2D* collider : root.GetComponentsInChildren<platform::Collider2D>(platform::IncludeInactive::Yes))
    engine().Destroy(collider);
}

// The flag is set even when no indicator exists, so IsShownDead does not depend on one.
void Component_KeyObject::MakeDead() {
  m_shownDead = true;
  if (Component_KeyIndicator* indicator = keyIndicator.Get()) indicator->MakeDead();
}

void Component_KeyObject::MakeAlive() {
  m_shownDead = false;
  if (Component_KeyIndicator* indicator = keyIndicator.Get()) indicator->MakeAlive();
}

void Component_KeyObject::ValidUnlockPending() {
  m_unlockPending = true;
  if (Component_KeyIndicator* indicator = keyIndicator.Get()) indicator->ValidUnlockPending();
}

void Component_KeyObject::ValidUnlockPending_Ended() {
  m_unlockPending = false;
  if (Component_KeyIndicator* indicator = keyIndicator.Get()) indicator->ValidUnlockPending_Ended();
}

std::vector<Component_KeyObject*> Component_KeyObject::ActiveKeys(BoardRegistries& registries) {
  return ActiveInCreationOrder(registries.keyObjects);
}

void Component_KeyObject::ListIn(BoardRegistries& registries) {
  auto& keys = registries.keyObjects;
  // Both Awake and the key's drawn object can ask for the listing, so a key already in the list is
  // not added twice.
  if (std::find(keys.begin(), keys.end(), this) == keys.end()) keys.emplace_back(this);
}

void Component_KeyObject::Awake() {
  // A key added to an object already on a board lists itself there; else its object lists it when it
  // is made on or adopted by one.
  if (const DrawnObject* own = gameObject().GetComponent<DrawnObject>(); own && own->HasSite())
    ListIn(own->Registries());
}

void Component_KeyObject::OnDestroy() {
  // The lists drop the handles of destroyed keys themselves; the key's own list lets go at once.
  if (const DrawnObject* own = drawnObject.Get()) {
    // Handles that no longer resolve are swept out in the same pass as this key's own.
    std::erase_if(own->Registries().keyObjects,
                  [this](const platform::Handle<Component_KeyObject>& key) { return !key || key.Get() == this; });
  }
  Component_KeyIndicator* indicator = keyIndicator.Get();
  if (!indicator) return;
  // An indicator that is a board object leaves through the board object's own destruction; one
  // without a DrawnObject is destroyed directly as a scene object.
  if (DrawnObject* shown = indicator->gameObject().GetComponent<DrawnObject>()) {
    shown->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  } else {
    engine().Destroy(&indicator->gameObject());
  }
  keyIndicator.Reset();
}

}  // namespace ashvale
