#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

void Transform::SetParent(Transform* newParent, Keep keep) {
  if (newParent == m_parent) return;
  // Refuse cycles: a transform cannot go under itself or its own descendants.
  for (Transform* t = newParent; t; t = t->m_parent)
    if (t == this) return;
  if (m_watchedByUI || (m_parent && m_parent->m_watchedByUI) || (newParent && newParent->m_watchedByUI))
    NoteUIChange();
  const Vector3 world = position();
  const Vector3 worldScale = lossyScale();
  if (m_parent) m_parent->DetachChild(this);
  m_parent = newParent;
  if (m_parent) m_parent->m_children.push_back(this);
  if (keep == Keep::WorldPosition) {
    SetPosition(world);
    if (m_parent) {
      const Vector3 ps = m_parent->lossyScale();
      m_localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    } else {
      m_localScale = worldScale;
    }
  }
  m_owner.RefreshActiveInHierarchy(m_parent ? m_parent->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->m_children) {
      if (child->gameObject().Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!m_parent) return 0;
  const auto& siblings = m_parent->m_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) return;
  if (m_watchedByUI) NoteUIChange();
  auto& siblings = m_parent->m_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &other) return true;
  return false;
}

void Transform::World(Vector3& position, Vector3& scale) const {
  // From the top down, each level's world position is its parent's plus its offset scaled by the
  // parent's world scale, and its world scale its own times the parent's: the same operations in the
  // same order as composing them parent by parent, in one walk.
  // Two levels above, as a board piece stands under its anim target and root: without the walk.
  if (const Transform* parent = m_parent) {
    if (const Transform* top = parent->m_parent; top && !top->m_parent) {
      // Composed in locals and written once: written step by step, the outputs (which could alias
      // the transforms read, for all the compiler knows) are stored and loaded again at each step.
      Vector3 p = top->m_localPosition;
      Vector3 sc = top->m_localScale;
      p = p + parent->m_localPosition.Scaled(sc);
      sc = parent->m_localScale.Scaled(sc);
      p = p + m_localPosition.Scaled(sc);
      sc = m_localScale.Scaled(sc);
      position = p;
      scale = sc;
      return;
    }
  }
  constexpr int kChain = 32;
  const Transform* chain[kChain];
  int depth = 0;
  const Transform* top = this;
  while (top->m_parent && depth < kChain) {
    chain[depth++] = top;
    top = top->m_parent;
  }
  if (top->m_parent) {
    top->World(position, scale);  // deeper than the chain holds: the part above it first
  } else {
    position = top->m_localPosition;
    scale = top->m_localScale;
  }
  for (int i = depth - 1; i >= 0; --i) {
    position = position + chain[i]->m_localPosition.Scaled(scale);
    scale = chain[i]->m_localScale.Scaled(scale);
  }
}

Vector3 Transform::ComposedPosition() const {
  Vector3 position;
  Vector3 scale;
  World(position, scale);
  return position;
}

void Transform::SetPosition(const Vector3& world) {
  if (!m_parent) {
    SetLocalPosition(world);
    return;
  }
  Vector3 origin;
  Vector3 s;
  m_parent->World(origin, s);
  const Vector3 d = world - origin;
  SetLocalPosition({s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z});
}

void Transform::NoteUIChange() const { m_owner.engine().NoteUIChange(); }

void Transform::NoteMove() const {
  if (m_layoutNeutral)
    m_owner.engine().NoteLayoutNeutralUIChange();
  else
    m_owner.engine().NoteUIChange();
}

Vector3 Transform::ComposedScale() const {
  Vector3 position;
  Vector3 scale;
  World(position, scale);
  return scale;
}

void Transform::DetachChild(Transform* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) m_children.erase(it);
}

}  // namespace platform
