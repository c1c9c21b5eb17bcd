#pragma once

#include "board/DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The silhouette of a cloud-dungeon key shown in its keyhole cell. It keeps the two states that the
// key indicator above it shows: whether the keyhole lies on dead land and whether a fitting object is
// waiting on it. The silhouette look and the indicator come with the keys and portals.
class Component_KeyObject : public platform::Component {
 public:
  Component_KeyObject() : Component(platform::Ticks::None) {}

  // The silhouette's drawn object, set by its creator.
  platform::Handle<DrawnObject> drawnObject;

  void MakeDead() { m_shownDead = true; }
  void MakeAlive() { m_shownDead = false; }
  void ValidUnlockPending() { m_unlockPending = true; }
  void ValidUnlockPending_Ended() { m_unlockPending = false; }

  bool IsShownDead() const { return m_shownDead; }
  bool IsUnlockPending() const { return m_unlockPending; }

 private:
  bool m_shownDead = false;
  bool m_unlockPending = false;
};

}  // namespace ashvale
