#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class DrawnObject;

// Holds one child scene object of a board object (a question mark and its effects, say) that other
// parts show or hide; registers itself as the board object's container when it is created.
class Component_ObjectContainer final : public platform::Component {
 public:
  Component_ObjectContainer() : Component(platform::Ticks::None) {}

  void SetActive(bool active);
  void ActivateObject() { SetActive(true); }
  void DeactivateObject() { SetActive(false); }
  DrawnObject* Owner() const { return m_owner.Get(); }

  // Template field: the contained child.
  platform::Handle<platform::GameObject> m_object;

 protected:
  void Awake() override;

 private:
  platform::Handle<DrawnObject> m_owner;
};

// A nest's eggs: one egg scene object shown per tap the nest has left, the first ones in the list
// (eggs disappear from the end).
class Component_Nest final : public platform::Component {
 public:
  Component_Nest() : Component(platform::Ticks::None) {}

  void UpdateEggVisibility(int eggsLeftInNest);
  void Tapped(int eggsLeftInNest) { UpdateEggVisibility(eggsLeftInNest); }

  // Template field.
  std::vector<platform::Handle<platform::GameObject>> m_eggGameObjectRenderers;

 protected:
  void Start() override;
};

// A chest's alternative art: hides the parent's sprite and shows its own, in its first two frames
// (overriding art changes the chest makes while it is set up), then switches itself off. The
// friend-camp loader applies it with Init on visitors' objects.
class LockedChestTestGraphicSwap final : public platform::Component {
 public:
  LockedChestTestGraphicSwap() : Component(platform::Ticks::Update) {}

  void Init();
  void SetChestGraphic();

  platform::Handle<platform::SpriteRenderer> originalArt;
  platform::Handle<platform::SpriteRenderer> newArt;

 protected:
  void Start() override { Init(); }
  void Update() override;

 private:
  int m_updatedFrames = 0;
};

}  // namespace ashvale
