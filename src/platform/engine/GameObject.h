#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SlabPool.h"
#include "platform/engine/Transform.h"

namespace platform {

// Whether component searches look into inactive objects.
enum class IncludeInactive { No, Yes };

// A scene object: a named node of the scene hierarchy carrying components.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Scene objects are placed in slabs like components (SlabPools): objects made one after another
  // (a board's pieces) lie next to each other, so a pass over their transforms reads memory in order
  // instead of missing the cache on each one.
  // Each takes whole cache lines (its slot starts on one).
  static void* operator new(std::size_t size) { return SlabPools::Allocate(SlabPools::LineSlotSize(size)); }
  static void operator delete(void* object, std::size_t size) noexcept {
    SlabPools::Free(object, SlabPools::LineSlotSize(size));
  }

  const std::string& Name() const override { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  Engine& engine() const { return m_engine; }
  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool value);

  int layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  // Marked to survive scene loads (set on the root of the hierarchy).
  bool SurvivesSceneLoad() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T>) {
      // A final type is matched by the types kept beside the components: the search reads none of
      // the components it passes over.
      for (std::size_t i = 0; i < m_componentTypes.size(); ++i)
        if (*m_componentTypes[i] == typeid(T)) return static_cast<T*>(m_components[i].get());
      return nullptr;
    } else {
      for (const auto& c : m_components)
        if (T* t = As<T>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls visit(T&) for each component of the kind, in attach order, without making a list.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(IncludeInactive inactive = IncludeInactive::No) const {
    for (const Transform* t = &m_transform; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (inactive == IncludeInactive::No && !go.activeInHierarchy()) continue;
      if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(IncludeInactive inactive = IncludeInactive::No) const {
    if (inactive == IncludeInactive::No && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : m_transform.children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(inactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(IncludeInactive inactive = IncludeInactive::No) const {
    std::vector<T*> out;
    CollectInChildren<T>(inactive, out);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

 private:
  // The component as a T: a final T is matched by its exact type, without a cast search.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  friend class Engine;
  friend class Transform;
  GameObject(Engine& engine, std::string name);

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(IncludeInactive inactive, std::vector<T*>& out) const {
    if (inactive == IncludeInactive::No && !activeInHierarchy()) return;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Transform* child : m_transform.children())
      child->gameObject().CollectInChildren<T>(inactive, out);
  }

  // The flags fill the end of Object's layout and the transform's hot fields follow, so that with
  // the object's slot on a cache line (operator new) a frame's reads and moves of its placement and
  // its active check touch the object's first line only.
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_survivesSceneLoad = false;
  bool m_staging = false;  // being built: inactive until complete, whatever activeSelf says
  Transform m_transform;
  int m_layer = 0;
  std::string m_name;  // before the components: they read it while they are torn down
  Engine& m_engine;
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<const std::type_info*> m_componentTypes;  // the dynamic type of each, in the same order
  std::string m_tag = "Untagged";
};

}  // namespace platform
