#pragma once

#include <array>
#include <vector>

#include "platform/engine/Gradient.h"
#include "platform/engine/Math.h"
#include "platform/ui/VertexHelper.h"

namespace ashvale {

// A colour gradient over a UI graphic (a text or an image) on the same object: on every rebuild of
// the graphic's mesh it may first cut the triangles at the gradient's colour and alpha keys, so each
// key falls on vertices and its step shows sharply, then multiplies every vertex colour by the
// gradient's colour at the vertex's place. The gradient runs horizontally, vertically (top to bottom
// for a graphic centred on its pivot) or diagonally, and can be zoomed and shifted along its
// direction. Setting a property rebuilds the graphic's mesh at the next UI update.
class QVGradient final : public platform::BaseMeshEffect {
 public:
  enum class Type { Horizontal = 0, Vertical = 1, Diagonal = 2 };

  QVGradient();

  const platform::Gradient& EffectGradient() const { return _effectGradient; }
  void SetEffectGradient(const platform::Gradient& gradient);
  Type GradientType() const { return _gradientType; }
  void SetGradientType(Type type);
  bool ModifyVertices() const { return _modifyVertices; }
  void SetModifyVertices(bool value);
  float Offset() const { return _offset; }
  void SetOffset(float offset);
  float Zoom() const { return _zoom; }
  void SetZoom(float zoom);

  void ModifyMesh(platform::VertexHelper& vertexHelper) override;

  // The rectangle spanning the vertices' positions.
  static platform::Rect GetBounds(const std::vector<platform::UIVertex>& vertices);
  // The cut positions along the gradient's axis, ascending and at least 2 units apart.
  std::vector<float> FindStops(float zoomOffset, const platform::Rect& bounds) const;
  // The triangle's three corner positions along the cutting axis (x for Horizontal, else y).
  std::array<float, 3> GetPositions(const std::vector<platform::UIVertex>& vertices, std::size_t index) const;
  // Where the edge from vertex1 to vertex2 crosses the cut.
  platform::UIVertex CreateSplitVertex(const platform::UIVertex& vertex1, const platform::UIVertex& vertex2,
                                       float stop) const;
  // Replaces the mesh by the triangles cut at the stops; the mesh stays as it is without stops.
  void SplitTrianglesAtGradientStops(const std::vector<platform::UIVertex>& vertices, const platform::Rect& bounds,
                                     float zoomOffset, platform::VertexHelper& vertexHelper) const;
  static platform::Color32 BlendColor(const platform::Color32& color1, const platform::Color& color2);

  std::unique_ptr<platform::Component> CloneComponent() const override;

  Type _gradientType = Type::Horizontal;
  bool _modifyVertices = true;
  float _offset = 0.0f;
  float _zoom = 1.0f;
  platform::Gradient _effectGradient;

 private:
  // The gradient would divide by zero on this mesh (a zoom of 0, or no extent along its direction).
  bool Degenerate(const platform::Rect& bounds) const;

  std::vector<platform::UIVertex> m_stream;  // reused between rebuilds
};

}  // namespace ashvale
