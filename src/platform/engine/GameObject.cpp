/*
 * Keeps each object's effective active state in step with its own flag, its parents and staging,
 * and has the engine activate or deactivate the components when that state flips. SetActive starts
 * a refresh that walks down the hierarchy, while Attach brings a new component into the state the
 * object already has.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : m_transform(*this), m_name(std::move(name)), m_engine(engine) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (m_activeSelf == value) return;
  m_activeSelf = value;
  const Transform* parent = m_transform.parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

bool GameObject::SurvivesSceneLoad() const {
  const Transform* t = &m_transform;
  while (t->parent()) t = t->parent();
  return t->gameObject().m_survivesSceneLoad;
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool active = parentActive && m_activeSelf && !m_staging;
  // Children depend on this object only through this state, so an unchanged one ends the walk
  // here.
  if (active == m_activeInHierarchy) return;
  m_activeInHierarchy = active;
  m_engine.NoteUIChange();
  // Index loops: callbacks may add components or children.
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component& c = *m_components[i];
    if (active) {
      m_engine.ActivateComponent(c);
    } else {
      m_engine.DeactivateComponent(c);
    }
    if (m_activeInHierarchy != active) return;  // a callback changed the state again
  }
  const auto children = m_transform.children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy(active);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.m_gameObject = this;
  c.m_engine = &m_engine;
  // Pushed together with the component: GetComponent uses an index into this list to pick from
  // m_components.
  m_componentTypes.push_back(&typeid(c));
  m_components.push_back(std::move(component));
  m_engine.RegisterComponent(c);
  if (m_activeInHierarchy) m_engine.ActivateComponent(c);
}

}  // namespace platform
