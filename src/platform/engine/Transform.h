#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class GameObject;

// Placement of a scene object in its hierarchy. Rotation is a single angle about z (degrees),
// carried for presentation; world positions compose offsets and scales through the parents.
class Transform {
 public:
  explicit Transform(GameObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return m_owner; }

  Transform* parent() const { return m_parent; }
  // Reparents; with keepWorldPosition the world position is kept, else the local one.
  enum class Keep { WorldPosition, LocalPosition };
  void SetParent(Transform* newParent, Keep keep = Keep::WorldPosition);
  Transform& root();

  int childCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return m_children; }
  // Direct child by name, or a "/"-separated path of names.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;

  Vector3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& value) {
    if (m_watchedByUI && !(value == m_localPosition)) NoteMove();
    m_localPosition = value;
  }
  Vector3 position() const { return m_parent ? ComposedPosition() : m_localPosition; }
  void SetPosition(const Vector3& world);
  Vector3 localScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& value) {
    if (m_watchedByUI && !(value == m_localScale)) NoteMove();
    m_localScale = value;
  }
  Vector3 lossyScale() const { return m_parent ? ComposedScale() : m_localScale; }
  float localRotationZ() const { return m_localRotationZ; }
  void SetLocalRotationZ(float degrees) { m_localRotationZ = degrees; }

  // Marks a transform the UI's hit list was placed from: from then on its moves, scalings,
  // reparenting and reordering tell the engine (Engine::UIChangeStamp). Other transforms change
  // without that cost; one that joins a UI tree does so through a watched parent.
  void WatchForUI() const { m_watchedByUI = true; }
  bool watchedByUI() const { return m_watchedByUI; }
  // Marks a watched transform whose moves and scalings no canvas layout reads (no rect transform on
  // it or below it, as the last layout pass over its tree found): they still tell the UI's hit list,
  // but lay no canvas out (Engine::LayoutChangeStamp).
  void MarkLayoutNeutral(bool neutral) const { m_layoutNeutral = neutral; }
  bool layoutNeutral() const { return m_layoutNeutral; }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachChild(Transform* child);
  // The world position and world scale, composed through the parents.
  void World(Vector3& position, Vector3& scale) const;
  Vector3 ComposedPosition() const;
  Vector3 ComposedScale() const;
  void NoteUIChange() const;
  // A move or scaling of a watched transform: a layout-neutral one counts for the hit list only.
  void NoteMove() const;

  // What composing and moving read first, together (one cache line where the owner places it so).
  Transform* m_parent = nullptr;
  Vector3 m_localPosition;
  Vector3 m_localScale = Vector3::One();
  float m_localRotationZ = 0.0f;
  mutable bool m_watchedByUI = false;
  mutable bool m_layoutNeutral = false;  // in the room before the owner's reference
  GameObject& m_owner;
  std::vector<Transform*> m_children;
};

}  // namespace platform
