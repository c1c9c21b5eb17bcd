#pragma once

#include <vector>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_KeyIndicator;

// The silhouette of a cloud-dungeon key shown in its keyhole cell: the key's sprites in half-clear
// black, one sorting order lower, untouchable (its 2D colliders gone), with the key indicator floating
// above it. The dead and pending states go to the indicator; the indicator goes with the silhouette.
class Component_KeyObject : public platform::Component, public IBoardListed {
 public:
  static constexpr float k_indicatorGap = 0.4f;
  static constexpr float k_indicatorNearer = 2.0f;

  Component_KeyObject() : Component(platform::Ticks::None) {}

  // The key silhouettes listed in the registries that are active in the scene, in the order their
  // objects were made.
  static std::vector<Component_KeyObject*> ActiveKeys(BoardRegistries& registries);
  // Listed in the registries of the key's drawn object (when it is made on or adopted by a board).
  void ListIn(BoardRegistries& registries) override;

  // The silhouette's drawn object, set by its creator.
  platform::Handle<DrawnObject> drawnObject;

  // The silhouette look and the indicator, once drawnObject is set (by its creator).
  void SetUp();
  Component_KeyIndicator* KeyIndicator() const { return keyIndicator.Get(); }

  void MakeDead();
  void MakeAlive();
  void ValidUnlockPending();
  void ValidUnlockPending_Ended();

  bool IsShownDead() const { return m_shownDead; }
  bool IsUnlockPending() const { return m_unlockPending; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Handle<Component_KeyIndicator> keyIndicator;
  bool m_shownDead = false;
  bool m_unlockPending = false;
};

}  // namespace ashvale
