#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace ashvale {

// The full name of a type as the framework writes it: namespaces and nested names joined by dots
// ("ashvale.ServiceLocator"), so that logger categories and error sources read the same everywhere.
std::string TypeFullName(const std::type_info& type);

// The full name of a dynamic type, for "the object's text form" in framework messages.
template <class T>
std::string TypeFullNameOf(const T& object) {
  return TypeFullName(typeid(object));
}

// A type used as a key (service registry, error sources, logger categories). An empty key stands for
// "no type".
class TypeKey {
 public:
  constexpr TypeKey() = default;
  explicit TypeKey(const std::type_info& type) : m_type(&type) {}

  template <class T>
  static TypeKey Of() {
    return TypeKey(typeid(T));
  }
  static constexpr TypeKey None() { return TypeKey(); }

  bool IsNone() const { return m_type == nullptr; }
  explicit operator bool() const { return m_type != nullptr; }
  // The dotted full name; "UNKNOWN" for no type.
  std::string FullName() const { return m_type ? TypeFullName(*m_type) : std::string("UNKNOWN"); }
  const std::type_info* Info() const { return m_type; }

  friend bool operator==(const TypeKey& a, const TypeKey& b) {
    if (a.m_type == b.m_type) return true;
    if (!a.m_type || !b.m_type) return false;
    return *a.m_type == *b.m_type;
  }
  std::size_t Hash() const { return m_type ? std::type_index(*m_type).hash_code() : 0; }

 private:
  const std::type_info* m_type = nullptr;
};

// A type key reads as its full name in framework texts (formatted only when the text is built).
inline std::string FormatText(const TypeKey& key) {
  return key.FullName();
}

}  // namespace ashvale

template <>
struct std::hash<ashvale::TypeKey> {
  std::size_t operator()(const ashvale::TypeKey& key) const noexcept { return key.Hash(); }
};
