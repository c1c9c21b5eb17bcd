/*
 * Appends quads to a mesh kept as a vertex list and a flat index list, and reads or prunes that
 * mesh three indices at a time. Adding a triangle checks nothing, so the stream and the pruning
 * each test indices against the vertex count at the time of their call. The mesh effect part only
 * asks the graphic beside it for a rebuild.
 */
#include "platform/ui/VertexHelper.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void VertexHelper::AddQuad(const Rect& rect, const Color32& color, const Rect& uv) {
  // Read before the corners are added, so the indices start after what the mesh already holds:
  // with 4 vertices present the triangles are 4, 5, 6 and 6, 7, 4.
  const int start = currentVertCount();
  const auto corner = [&](float x, float y, float u, float v) {
    UIVertex vertex;
    vertex.position = {x, y, 0.0f};
    vertex.color = color;
    vertex.uv0 = {u, v};
    AddVert(vertex);
  };
  corner(rect.x, rect.y, uv.x, uv.y);
  corner(rect.x, rect.y + rect.height, uv.x, uv.y + uv.height);
  corner(rect.x + rect.width, rect.y + rect.height, uv.x + uv.width, uv.y + uv.height);
  corner(rect.x + rect.width, rect.y, uv.x + uv.width, uv.y);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(m_indices.size());
  const int count = currentVertCount();
  // Adding to i instead of subtracting from the size keeps the unsigned bound from wrapping on an
  // empty list.
  for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
    const int a = m_indices[i];
    const int b = m_indices[i + 1];
    const int c = m_indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    stream.push_back(m_vertices[static_cast<std::size_t>(a)]);
    stream.push_back(m_vertices[static_cast<std::size_t>(b)]);
    stream.push_back(m_vertices[static_cast<std::size_t>(c)]);
  }
}

int VertexHelper::DropTrianglesOutOfRange() {
  const int count = currentVertCount();
  std::vector<int> kept;
  kept.reserve(m_indices.size());
  int dropped = 0;
  for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
    const bool inRange = std::all_of(m_indices.begin() + static_cast<std::ptrdiff_t>(i),
                                     m_indices.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                     [count](int index) { return index >= 0 && index < count; });
    if (!inRange) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), m_indices.begin() + static_cast<std::ptrdiff_t>(i),
                m_indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  // Vertices stay in place, so the kept indices still name the same ones.
  m_indices.swap(kept);
  return dropped;
}

Graphic* BaseMeshEffect::graphic() const { return gameObject().GetComponent<Graphic>(); }

void BaseMeshEffect::MarkGraphicDirty() const {
  if (Graphic* target = graphic()) target->SetVerticesDirty();
}

}  // namespace platform
