/*
 * Tints a graphic's mesh with a colour gradient by multiplying each vertex colour with the
 * gradient's colour at that place. ModifyMesh drives the work: it copies the mesh to a triangle
 * list, measures it, optionally cuts the triangles where gradient keys fall, then colours every
 * vertex. The cuts are needed because colours are interpolated in a straight line between
 * vertices, so a key in the middle of a triangle would otherwise be lost. Offset and zoom choose
 * the part of the gradient that spans the bounds, and the cutting and the colouring must agree on
 * it.
 */
#include "ui/anim/QVGradient.h"

#include <algorithm>
#include <limits>

#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

using platform::Color32;
using platform::Rect;
using platform::UIVertex;
using platform::VertexHelper;

QVGradient::QVGradient() {
  _effectGradient.SetColorKeys({{platform::Color::Black(), 0.0f}, {platform::Color::White(), 1.0f}});
}

void QVGradient::SetEffectGradient(const platform::Gradient& gradient) {
  _effectGradient = gradient;
  // The colours are baked into the mesh, so this and the other setters mark the graphic dirty for
  // a change to be seen.
  MarkGraphicDirty();
}

void QVGradient::SetGradientType(Type type) {
  _gradientType = type;
  MarkGraphicDirty();
}

void QVGradient::SetModifyVertices(bool value) {
  _modifyVertices = value;
  MarkGraphicDirty();
}

void QVGradient::SetOffset(float offset) {
  _offset = offset;
  MarkGraphicDirty();
}

void QVGradient::SetZoom(float zoom) {
  _zoom = zoom;
  MarkGraphicDirty();
}

Rect QVGradient::GetBounds(const std::vector<UIVertex>& vertices) {
  if (vertices.empty()) return {};
  float xMin = std::numeric_limits<float>::max();
  float yMin = std::numeric_limits<float>::max();
  // lowest() and not min(), which for a float is the smallest positive value and would give a
  // wrong maximum for a mesh with only negative coordinates.
  float xMax = std::numeric_limits<float>::lowest();
  float yMax = std::numeric_limits<float>::lowest();
  for (const UIVertex& vertex : vertices) {
    xMin = std::min(xMin, vertex.position.x);
    yMin = std::min(yMin, vertex.position.y);
    xMax = std::max(xMax, vertex.position.x);
    yMax = std::max(yMax, vertex.position.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

std::vector<float> QVGradient::FindStops(float zoomOffset, const Rect& bounds) const {
  // lower and upper are the gradient times at the two ends of the bounds. With zoom 2 and offset
  // 0, zoomOffset is 0.25 and the visible part runs from 0.25 to 0.75; a key at 0.5 then lands at
  // (0.5 - 0.25) * 2 = 0.5, the middle. ModifyMesh's shift and scale express the same mapping, so
  // change them together.
  const float lower = zoomOffset - _offset * (1.0f - zoomOffset);
  const float upper = (1.0f - zoomOffset) - _offset * (1.0f - zoomOffset);
  std::vector<float> stops;
  for (const platform::GradientColorKey& key : _effectGradient.colorKeys()) {
    // Ending the loop here relies on the keys being in ascending order of time.
    if (key.time >= upper) break;
    if (key.time > lower) stops.push_back((key.time - lower) * _zoom);
  }
  for (const platform::GradientAlphaKey& key : _effectGradient.alphaKeys()) {
    if (key.time >= upper) break;
    if (key.time > lower) stops.push_back((key.time - lower) * _zoom);
  }
  const bool vertical = _gradientType == Type::Vertical;
  const float min = vertical ? bounds.y : bounds.x;
  const float size = vertical ? bounds.height : bounds.width;
  // Colour and alpha keys were gathered one after the other; both the merging below and the
  // cutting need ascending stops.
  std::sort(stops.begin(), stops.end());
  for (std::size_t i = 0; i < stops.size();) {
    stops[i] = min + size * stops[i];
    // Stops less than 2 units apart are merged into the earlier one. The previous stop is already
    // in mesh units, so the two compare directly. Of 10, 11 and 12.5, 11 goes and 12.5 stays,
    // being 2.5 from 10. After an erase the next stop moves to index i, so i doesn't advance.
    if (i > 0 && stops[i] - stops[i - 1] < 2.0f) {
      stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  return stops;
}

std::array<float, 3> QVGradient::GetPositions(const std::vector<UIVertex>& vertices, std::size_t index) const {
  if (_gradientType == Type::Horizontal)
    return {vertices[index].position.x, vertices[index + 1].position.x, vertices[index + 2].position.x};
  return {vertices[index].position.y, vertices[index + 1].position.y, vertices[index + 2].position.y};
}

UIVertex QVGradient::CreateSplitVertex(const UIVertex& vertex1, const UIVertex& vertex2, float stop) const {
  const platform::Vector3& a = vertex1.position;
  const platform::Vector3& b = vertex2.position;
  UIVertex out;
  float ratio = 0.0f;
  if (_gradientType == Type::Horizontal) {
    // The share of the way from vertex1 to vertex2: from 0 to 10 with a stop at 4 it is 0.4. The
    // caller passes a vertex1 below the stop and a vertex2 at or above it, so the divisor is never
    // zero.
    ratio = (a.x - stop) / (a.x - b.x);
    out.position = {stop, a.y - (a.y - b.y) * ratio, a.z};
  } else {
    ratio = (a.y - stop) / (a.y - b.y);
    out.position = {a.x - (a.x - b.x) * ratio, stop, a.z};
  }
  out.normal = vertex1.normal;
  out.tangent = {0.0f, 0.0f, 0.0f, 0.0f};
  out.color = Color32{};
  out.uv0 = {vertex1.uv0.x - (vertex1.uv0.x - vertex2.uv0.x) * ratio,
             vertex1.uv0.y - (vertex1.uv0.y - vertex2.uv0.y) * ratio};
  out.uv1 = out.uv2 = out.uv3 = {};
  return out;
}

// Rebuilds the mesh triangle by triangle, walking the stops upwards and emitting the band between
// each pair of cuts. origins gathers the corners passed so far, starts the corners newly passed
// since the last cut, and ends the two vertices of the latest cut.
void QVGradient::SplitTrianglesAtGradientStops(const std::vector<UIVertex>& vertices, const Rect& bounds,
                                               float zoomOffset, VertexHelper& vertexHelper) const {
  const std::vector<float> stops = FindStops(zoomOffset, bounds);
  // Must come before Clear: without stops the mesh keeps its vertices and ColourBlend work is left
  // to ModifyMesh.
  if (stops.empty()) return;
  vertexHelper.Clear();
  std::vector<int> origins;
  std::vector<UIVertex> starts;
  std::vector<UIVertex> ends;
  const auto isOrigin = [&origins](int k) { return std::find(origins.begin(), origins.end(), k) != origins.end(); };
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const std::array<float, 3> p = GetPositions(vertices, i);
    const auto corner = [&](int k) -> const UIVertex& { return vertices[i + static_cast<std::size_t>(k)]; };
    origins.clear();
    starts.clear();
    ends.clear();
    for (const float s : stops) {
      const int c = vertexHelper.currentVertCount();
      const bool hadEnds = !ends.empty();
      bool earlyStart = false;
      for (int k = 0; k < 3; ++k) {
        if (isOrigin(k) || !(p[static_cast<std::size_t>(k)] < s)) continue;
        if (p[static_cast<std::size_t>((k + 1) % 3)] > s) {
          // A corner whose successor lies above the cut goes to the front, so that starts and ends
          // pair up around the outline. With corners 0 and 1 below and 2 above, the order is 1, 0.
          origins.insert(origins.begin(), k);
          starts.insert(starts.begin(), corner(k));
          earlyStart = true;
        } else {
          origins.push_back(k);
          starts.push_back(corner(k));
        }
      }
      // The whole triangle is at or above this stop, but a later one may still cut it.
      if (origins.empty()) continue;
      // All corners are below this stop, and so below the later ones. starts is left filled on
      // purpose: it holds the corners beyond the last cut, which close the triangle after the
      // loop.
      if (origins.size() == 3) break;
      for (const UIVertex& start : starts) vertexHelper.AddVert(start);
      ends.clear();
      for (const int k : origins) {
        int o = (k + 1) % 3;
        // With two corners below, the successor may be the other low one; the edge that crosses
        // the cut then leads to the third corner.
        if (p[static_cast<std::size_t>(o)] < s) o = (o + 1) % 3;
        ends.push_back(CreateSplitVertex(corner(k), corner(o), s));
      }
      // A single low corner has two crossing edges; this adds the second, so each cut yields
      // exactly two vertices. The index arithmetic below counts on that.
      if (ends.size() == 1) {
        const int k0 = origins.front();
        ends.push_back(CreateSplitVertex(corner(k0), corner((k0 + 2) % 3), s));
      }
      for (const UIVertex& end : ends) vertexHelper.AddVert(end);
      // After an earlier cut, c - 2 and c - 1 are its two vertices, directly before those added
      // now.
      if (hadEnds) {
        vertexHelper.AddTriangle(c - 2, c, c + 1);
        vertexHelper.AddTriangle(c - 2, c + 1, c - 1);
        if (!starts.empty()) {
          if (earlyStart)
            vertexHelper.AddTriangle(c - 2, c + 3, c);
          else
            vertexHelper.AddTriangle(c + 1, c + 3, c - 1);
        }
      } else {
        const int n = vertexHelper.currentVertCount();
        // First cut: one low corner gives the tip c, c + 1, c + 2; two give a four-sided piece,
        // split into (c, c + 2, c + 3) and (c, c + 3, c + 1).
        vertexHelper.AddTriangle(c, n - 2, n - 1);
        if (starts.size() > 1) vertexHelper.AddTriangle(c, n - 1, c + 1);
      }
      starts.clear();
    }
    // No stop crossed this triangle, so it is copied whole.
    if (ends.empty()) {
      for (int k = 0; k < 3; ++k) vertexHelper.AddVert(corner(k));
      const int n = vertexHelper.currentVertCount();
      vertexHelper.AddTriangle(n - 3, n - 2, n - 1);
      continue;
    }
    // The stops ran out before all corners were passed, so the corners above the last cut are
    // gathered here.
    if (starts.empty()) {
      const float last = stops.back();
      for (int k = 0; k < 3; ++k) {
        if (isOrigin(k) || !(p[static_cast<std::size_t>(k)] > last)) continue;
        if (p[static_cast<std::size_t>((k + 1) % 3)] > last)
          starts.insert(starts.begin(), corner(k));
        else
          starts.push_back(corner(k));
      }
    }
    for (const UIVertex& start : starts) vertexHelper.AddVert(start);
    const int n = vertexHelper.currentVertCount();
    // The closing piece joins the last cut to what remains: two corners make a four-sided piece,
    // one corner a single triangle.
    if (starts.size() >= 2) {
      vertexHelper.AddTriangle(n - 4, n - 2, n - 1);
      vertexHelper.AddTriangle(n - 4, n - 1, n - 3);
    } else if (starts.size() == 1) {
      vertexHelper.AddTriangle(n - 3, n - 1, n - 2);
    }
  }
  // A corner lying exactly on a cut is neither below nor above it; the triangles the steps above then
  // name past the vertices they added are left out rather than read out of range.
  vertexHelper.DropTrianglesOutOfRange();
}

Color32 QVGradient::BlendColor(const Color32& color1, const platform::Color& color2) {
  // Multiplying keeps the graphic's own tint and transparency: an alpha of 0.5 under a gradient
  // alpha of 0.5 gives 0.25, and a white vertex takes the gradient colour as it is.
  const platform::Color a = color1.ToColor();
  return Color32::From({a.r * color2.r, a.g * color2.g, a.b * color2.b, a.a * color2.a});
}

// Guards the divisions by zoom and by extent in ModifyMesh, so it must run before them.
bool QVGradient::Degenerate(const Rect& bounds) const {
  if (_zoom == 0.0f) return true;
  switch (_gradientType) {
    case Type::Horizontal:
      return bounds.width == 0.0f;
    case Type::Vertical:
      return bounds.height == 0.0f;
    case Type::Diagonal:
      return bounds.width + bounds.height == 0.0f;
  }
  return false;
}

void QVGradient::ModifyMesh(VertexHelper& vertexHelper) {
  if (!isActiveAndEnabled() || vertexHelper.currentVertCount() == 0) return;
  vertexHelper.GetUIVertexStream(m_stream);
  const Rect bounds = GetBounds(m_stream);
  if (Degenerate(bounds)) {
    platform::EngineLog::LogWarning("QVGradient on " + gameObject().Name() +
                                    ": no gradient on a graphic without extent along it or at a zoom of 0");
    return;
  }
  const float zoomOffset = (1.0f - 1.0f / _zoom) * 0.5f;
  if (_modifyVertices) SplitTrianglesAtGradientStops(m_stream, bounds, zoomOffset, vertexHelper);
  // Read after the split, which changes the number of vertices; the bounds still come from the
  // uncut mesh.
  const int count = vertexHelper.currentVertCount();
  if (count == 0) return;
  const float shift = _offset * (1.0f - zoomOffset) - zoomOffset;
  float scale = 0.0f;
  switch (_gradientType) {
    case Type::Horizontal:
      scale = (1.0f / bounds.width) / _zoom;
      break;
    case Type::Vertical:
      scale = (1.0f / bounds.height) / _zoom;
      break;
    case Type::Diagonal:
      scale = (1.0f / (bounds.width + bounds.height)) / _zoom;
      break;
  }
  UIVertex vertex;
  for (int i = 0; i < count; ++i) {
    vertexHelper.PopulateUIVertex(vertex, i);
    const platform::Vector3& at = vertex.position;
    float t = 0.0f;
    switch (_gradientType) {
      case Type::Horizontal:
        // At zoom 1 and offset 0, a mesh from x = 0 to 100 has scale 0.01 and shift 0, so x = 25
        // reads the gradient at 0.25. An offset of 0.2 moves that to 0.05.
        t = scale * (at.x - bounds.x) - shift;
        break;
      case Type::Vertical:
        t = scale * (-at.y - bounds.y) - shift;
        break;
      case Type::Diagonal:
        t = scale * ((at.x - at.y) - (bounds.x + bounds.y)) - shift;
        break;
      default:
        continue;
    }
    vertex.color = BlendColor(vertex.color, _effectGradient.Evaluate(t));
    vertexHelper.SetUIVertex(vertex, i);
  }
}

std::unique_ptr<platform::Component> QVGradient::CloneComponent() const {
  auto copy = std::make_unique<QVGradient>();
  // A setting added to the class must be copied here too, or clones lose it. m_stream is left out,
  // as it is only working space for ModifyMesh.
  copy->_gradientType = _gradientType;
  copy->_modifyVertices = _modifyVertices;
  copy->_offset = _offset;
  copy->_zoom = _zoom;
  copy->_effectGradient = _effectGradient;
  return copy;
}

}  // namespace ashvale
