/*
 * Small helpers that show, hide or swap the art of board objects. A container finds its owner
 * through its parent transform and registers there, a nest shows one egg per tap left, and the
 * chest swap enforces its own sprite over the parent's for two updates.
 */
#include "board/Component_ObjectContainer.h"

#include "board/DrawnObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_ObjectContainer::Awake() {
  platform::Transform* parent = transform().parent();
  DrawnObject* owner = parent ? parent->gameObject().GetComponent<DrawnObject>() : nullptr;
  if (!owner) return;
  m_owner = owner;
  owner->SetObjContainer(this);
}

void DrawnObject::SetObjContainer(Component_ObjectContainer* container) {
  m_objContainer = container;
}

void Component_ObjectContainer::SetActive(bool active) {
  if (platform::GameObject* object = m_object.Get()) object->SetActive(active);
}

void Component_Nest::Start() {
  const DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  // With no taps available the eggs stay as the template set them.
  if (owner && owner->HasTapsAvailable()) UpdateEggVisibility(owner->TapsLeft());
}

// With 3 taps left and 5 eggs, indexes 0 to 2 are shown and 3 and 4 hidden. Zero hides them all.
// An empty handle still uses up its index.
void Component_Nest::UpdateEggVisibility(int eggsLeftInNest) {
  int index = 0;
  for (const auto& egg : m_eggGameObjectRenderers) {
    if (platform::GameObject* object = egg.Get()) object->SetActive(index < eggsLeftInNest);
    ++index;
  }
}

void LockedChestTestGraphicSwap::Init() {
  platform::Transform* parent = transform().parent();
  originalArt = parent ? parent->gameObject().GetComponent<platform::SpriteRenderer>() : nullptr;
  newArt = gameObject().GetComponent<platform::SpriteRenderer>();
  SetChestGraphic();
}

void LockedChestTestGraphicSwap::SetChestGraphic() {
  if (platform::SpriteRenderer* original = originalArt.Get()) original->SetEnabled(false);
  if (platform::SpriteRenderer* alternative = newArt.Get()) alternative->SetEnabled(true);
}

void LockedChestTestGraphicSwap::Update() {
  SetChestGraphic();
  // Start applies the swap once, then the first and second updates repeat it; the counter reaches
  // 2 on the second and updates stop.
  if (++m_updatedFrames >= 2) SetEnabled(false);
}

}  // namespace ashvale
