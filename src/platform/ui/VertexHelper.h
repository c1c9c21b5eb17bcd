#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Graphic;

// A colour of 8 bits per channel, red first.
struct Color32 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  static Color32 From(const Color& color) {
    const auto c = color.ToColor32();
    return {c[0], c[1], c[2], c[3]};
  }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// One vertex of a UI graphic's mesh.
struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  std::array<float, 4> tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color;
  Vector2 uv0;
  Vector2 uv1;
  Vector2 uv2;
  Vector2 uv3;
};

// A graphic's mesh while it is built: its vertices and its triangles (three vertex indices each).
class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(m_indices.size()); }
  const std::vector<UIVertex>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }

  void Clear() {
    m_vertices.clear();
    m_indices.clear();
  }
  void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
  void AddTriangle(int a, int b, int c) { m_indices.insert(m_indices.end(), {a, b, c}); }
  // A rectangle's four corners (lower left, upper left, upper right, lower right) and its two triangles.
  void AddQuad(const Rect& rect, const Color32& color, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = m_vertices[static_cast<std::size_t>(index)]; }
  void SetUIVertex(const UIVertex& vertex, int index) { m_vertices[static_cast<std::size_t>(index)] = vertex; }
  // The triangles as a flat list of vertices, three per triangle in triangle order (indices that name
  // no vertex are left out with their triangle).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Drops every triangle that names a vertex the mesh does not have; the number dropped.
  int DropTrianglesOutOfRange();

 private:
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
};

// What changes a graphic's mesh after the graphic has built it: every enabled mesh modifier on the
// graphic's object is handed the mesh, in component order, on every rebuild.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

// The base of mesh effects: a component beside a graphic that rebuilds the graphic's mesh when it is
// enabled or disabled (and when a subclass's setting changes).
class BaseMeshEffect : public Component, public IMeshModifier {
 public:
  // The graphic on the same object; none when there is none.
  Graphic* graphic() const;

 protected:
  BaseMeshEffect() : Component(Ticks::None) {}
  void OnEnable() override { MarkGraphicDirty(); }
  void OnDisable() override { MarkGraphicDirty(); }
  // The graphic's mesh is rebuilt at the next UI update.
  void MarkGraphicDirty() const;
};

}  // namespace platform
