#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {

// A material as the headless engine keeps it: a name and its named float and colour properties (no
// shader, no pixels). Renderers share one material through a shared pointer.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  bool HasFloat(std::string_view property) const { return m_floats.find(property) != m_floats.end(); }
  // 0 for a property the material does not have.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  const std::map<std::string, float, std::less<>>& Floats() const { return m_floats; }

  bool HasColor(std::string_view property) const { return m_colors.find(property) != m_colors.end(); }
  // White for a colour the material does not have.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);

  // Named four-component vectors (a shader's "_Offset"); zero for a vector the material does not have.
  bool HasVector(std::string_view property) const { return m_vectors.find(property) != m_vectors.end(); }
  std::array<float, 4> GetVector(std::string_view property) const {
    const auto found = m_vectors.find(property);
    return found == m_vectors.end() ? std::array<float, 4>{} : found->second;
  }
  void SetVector(std::string_view property, const std::array<float, 4>& value) {
    m_vectors.insert_or_assign(std::string(property), value);
  }
  // Where the main texture starts, in shares of the texture.
  Vector2 mainTextureOffset() const { return m_mainTextureOffset; }
  void SetMainTextureOffset(const Vector2& offset) { m_mainTextureOffset = offset; }

  // The draw-order number: larger numbers draw later, that is in front (2000 for plain geometry).
  static constexpr int kDefaultRenderQueue = 2000;
  int renderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int queue) { m_renderQueue = queue; }
  // The name of the shader it draws with (empty: the default one).
  const std::string& shader() const { return m_shader; }
  void SetShader(std::string shader) { m_shader = std::move(shader); }

 private:
  std::string m_name;
  int m_renderQueue = kDefaultRenderQueue;
  std::string m_shader;
  std::map<std::string, float, std::less<>> m_floats;
  std::map<std::string, Color, std::less<>> m_colors;
  std::map<std::string, std::array<float, 4>, std::less<>> m_vectors;
  Vector2 m_mainTextureOffset;
};

}  // namespace platform
