#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/GameObject.h"

namespace ashvale {

// Identifies a class template ("generic definition"), so that classes can be found by the template
// one of their bases was made from. Null stands for "not made from a template".
using GenericDefinition = const void*;

namespace detail {
template <template <class...> class Template>
inline constexpr char kGenericDefinitionTag = 0;

template <class T>
struct GenericDefinitionTrait {
  static constexpr GenericDefinition value = nullptr;
};
template <template <class...> class Template, class... Args>
struct GenericDefinitionTrait<Template<Args...>> {
  static constexpr GenericDefinition value = &kGenericDefinitionTag<Template>;
};
}  // namespace detail

template <template <class...> class Template>
constexpr GenericDefinition GenericDefinitionOf() {
  return &detail::kGenericDefinitionTag<Template>;
}

// One class known to the program: registered once, at start-up, by the file that defines it.
struct ClassInfo {
  std::type_index type;
  std::string name;                     // the class's own name ("ThreadQueueSystem")
  std::string fullName;                 // with its namespaces, joined by dots ("ashvale.ThreadQueueSystem")
  std::optional<std::type_index> base;  // the registered base, none for a root
  GenericDefinition baseGenericDefinition = nullptr;  // the template the base was made from
  bool isAbstract = false;
  // Adds a component of the class to a scene object; empty for abstract classes and for classes
  // that are not components.
  std::function<platform::Component*(platform::GameObject&)> addComponent;
  std::size_t registrationIndex = 0;
};

// Which classes derive from a given base, in the order in which the game declares its classes.
// C++ has no type table to walk, so each class registers itself with its base and a factory
// (`Register`, from a namespace-scope constant in the class's source file); the order comes from the
// game's fixed declaration list, whatever the order in which the registrations ran. Classes missing
// from that list follow the listed ones, in registration order.
class ReflectionUtils {
 public:
  template <class T, class Base = void>
  static const ClassInfo& Register() {
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "a class registers with one of its bases");
    ClassInfo info{std::type_index(typeid(T)),
                   ShortName(typeid(T)),
                   FullName(typeid(T)),
                   std::nullopt,
                   nullptr,
                   std::is_abstract_v<T>,
                   {},
                   0};
    if constexpr (!std::is_void_v<Base>) {
      info.base = std::type_index(typeid(Base));
      info.baseGenericDefinition = detail::GenericDefinitionTrait<Base>::value;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<platform::Component, T> &&
                  std::is_default_constructible_v<T>) {
      info.addComponent = [](platform::GameObject& go) -> platform::Component* { return go.AddComponent<T>(); };
    }
    return Add(std::move(info));
  }

  // Every registered class deriving from the target, directly or not, abstract ones included.
  static std::vector<const ClassInfo*> FindDerivedClasses(std::type_index target);
  template <class Target>
  static std::vector<const ClassInfo*> FindDerivedClasses() {
    return FindDerivedClasses(std::type_index(typeid(Target)));
  }

  // Every concrete class with a base (not the class itself) made from the given template.
  static std::vector<const ClassInfo*> FindDerivedClassesFromAbstract(GenericDefinition abstractType);
  template <template <class...> class Template>
  static std::vector<const ClassInfo*> FindDerivedClassesFromAbstract() {
    return FindDerivedClassesFromAbstract(GenericDefinitionOf<Template>());
  }

  // True when some base of the class (not the class itself) was made from the template.
  static bool IsInheritedFrom(std::type_index type, GenericDefinition lookup);

  // The classes of the game's own code that derive from T.
  template <class T>
  static std::vector<const ClassInfo*> GetClassList() {
    return FindDerivedClasses<T>();
  }

  // The registration of a class; none when it never registered.
  static const ClassInfo* Find(std::type_index type);

  // The game's classes in declaration order (by their own names); the order discovery follows.
  static const std::vector<std::string_view>& DeclarationOrder();

  // Names of a type for log lines.
  static std::string ShortName(const std::type_info& type);
  static std::string FullName(const std::type_info& type);

 private:
  static const ClassInfo& Add(ClassInfo info);
};

}  // namespace ashvale
