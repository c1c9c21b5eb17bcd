/*
 * Reads and writes a material's float and colour properties by name, each kind in its own map, so
 * one name can hold both. A read of a missing property returns a default and adds no entry.
 */
#include "platform/engine/Material.h"

namespace platform {

float Material::GetFloat(std::string_view property) const {
  const auto it = m_floats.find(property);
  return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  const auto it = m_floats.find(property);
  if (it != m_floats.end()) {
    it->second = value;
  } else {
    // The lookup takes the view as it is; a string is built only when a property is first set.
    m_floats.emplace(std::string(property), value);
  }
}

Color Material::GetColor(std::string_view property) const {
  const auto it = m_colors.find(property);
  return it == m_colors.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
  const auto it = m_colors.find(property);
  if (it != m_colors.end()) {
    it->second = value;
  } else {
    m_colors.emplace(std::string(property), value);
  }
}

}  // namespace platform
