// The gradient effect on a graphic's mesh: the cut positions found from the colour and alpha keys
// (a table: keys under 2 units apart give one cut, none at the lower end or at and beyond the upper,
// zoom and offset move the window), the quad cut at a key with no triangle across it and its area
// kept, the colours at the edges for each direction, zoom and offset, cutting switched off, the
// graphics it refuses (no extent, zoom 0) and a corner lying on a cut.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "ui/anim/QVGradient.h"

namespace ashvale {
namespace {

using platform::Color32;
using platform::GradientAlphaKey;
using platform::GradientColorKey;
using platform::UIVertex;
using platform::VertexHelper;

constexpr platform::Color kBlack = platform::Color::Black();
constexpr platform::Color kWhite = platform::Color::White();

// A white 100 x 50 image centred on its pivot, with a gradient beside it.
struct GradientScene {
  // The pointers below refer to objects created in this engine, so they are valid just as long as
  // the scene is.
  platform::Engine engine;
  platform::GameObject* canvas = nullptr;
  platform::Image* image = nullptr;
  QVGradient* gradient = nullptr;

  // The size is a parameter so that a test can build an image with no width or no height.
  explicit GradientScene(platform::Vector2 size = {100.0f, 50.0f}) {
    canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* object = engine.CreateGameObject("Picture", &canvas->transform());
    // Around a centred pivot the default size spans x from -50 to 50 and y from -25 to 25. The
    // corner positions in the tests come from this.
    object->AddComponent<platform::RectTransform>()->SetSizeDelta(size);
    image = object->AddComponent<platform::Image>();
    gradient = object->AddComponent<QVGradient>();
  }
  // The mesh is rebuilt during a frame, so the gradient has to be set up before this call. The
  // reference points into the image and must not outlive the scene.
  const VertexHelper& Mesh() {
    engine.Advance(1.0 / 60.0);
    return image->mesh();
  }
};

platform::Gradient Keys(std::vector<GradientColorKey> colours, std::vector<GradientAlphaKey> alphas = {}) {
  platform::Gradient gradient;
  gradient.SetColorKeys(std::move(colours));
  // Without alpha times the gradient keeps its default alpha keys, which add no cut.
  if (!alphas.empty()) gradient.SetAlphaKeys(std::move(alphas));
  return gradient;
}

// Compares positions exactly, which works because the tests ask for corners and cuts at whole
// numbers such as -50 and 0. Where several vertices share a position, the first one decides.
Color32 ColourAt(const VertexHelper& mesh, float x, float y) {
  for (const UIVertex& vertex : mesh.vertices())
    if (vertex.position.x == x && vertex.position.y == y) return vertex.color;
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and a default colour is returned.
  ADD_FAILURE() << "no vertex at " << x << ", " << y;
  return {};
}

// Half the cross product of two edges. It is made positive because the winding may go either way:
// (-50,-25), (-50,25), (50,25) gives 0 * 50 - 100 * 50 = -5000, so an area of 2500.
double TriangleArea(const VertexHelper& mesh, std::size_t triangle) {
  const auto& at = [&](std::size_t k) { return mesh.vertices()[static_cast<std::size_t>(mesh.indices()[triangle * 3 + k])].position; };
  const platform::Vector3 a = at(0);
  const platform::Vector3 b = at(1);
  const platform::Vector3 c = at(2);
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
}

// Key times run from 0 to 1. The expected stops are positions in the rectangle's own units,
// measured from its centre and not from its edge.
struct StopCase {
  const char* name;
  std::vector<float> colourTimes;
  std::vector<float> alphaTimes;
  QVGradient::Type type;
  float zoom;
  float offset;
  std::vector<float> stops;
};

TEST(QVGradientStops, CutTable) {
  // At zoom 1 a key at time t lands at the lower end plus t times the extent: 0.75 on a width of
  // 100 gives -50 + 75 = 25, and 0.25 on a height of 50 gives -25 + 12.5 = -12.5. An offset of 0.5
  // adds half the width, so time 0 lands at 0, time 0.25 at 25, and time 0.5 at the upper end,
  // where it gives no cut. The keys at 0.5 and 0.51 would land at 0 and 1, and the first is kept.
  const std::vector<StopCase> cases = {
      {"the two end keys", {0.0f, 1.0f}, {}, QVGradient::Type::Horizontal, 1.0f, 0.0f, {}},
      {"a key in the middle", {0.0f, 0.5f, 1.0f}, {}, QVGradient::Type::Horizontal, 1.0f, 0.0f, {0.0f}},
      {"keys 1 unit apart give one cut", {0.0f, 0.5f, 0.51f, 1.0f}, {}, QVGradient::Type::Horizontal, 1.0f, 0.0f,
       {0.0f}},
      {"keys 3 units apart give two", {0.0f, 0.5f, 0.53f, 1.0f}, {}, QVGradient::Type::Horizontal, 1.0f, 0.0f,
       {0.0f, 3.0f}},
      {"alpha keys cut too, sorted in", {0.0f, 0.75f, 1.0f}, {0.0f, 0.25f, 1.0f}, QVGradient::Type::Horizontal, 1.0f,
       0.0f, {-25.0f, 25.0f}},
      {"zoom 2: keys at the window's ends give none", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {},
       QVGradient::Type::Horizontal, 2.0f, 0.0f, {0.0f}},
      {"offset 0.5 moves the window left", {0.0f, 0.25f, 0.5f, 1.0f}, {}, QVGradient::Type::Horizontal, 1.0f, 0.5f,
       {0.0f, 25.0f}},
      {"vertical cuts run up from the bottom", {0.0f, 0.25f, 1.0f}, {}, QVGradient::Type::Vertical, 1.0f, 0.0f,
       {-12.5f}},
      {"diagonal cuts come from the width", {0.0f, 0.25f, 1.0f}, {}, QVGradient::Type::Diagonal, 1.0f, 0.0f,
       {-25.0f}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVGradient gradient;
    std::vector<GradientColorKey> colours;
    // One colour for all keys is enough, as the times alone decide where the cuts go.
    for (const float t : c.colourTimes) colours.push_back({kWhite, t});
    std::vector<GradientAlphaKey> alphas;
    for (const float t : c.alphaTimes) alphas.push_back({1.0f, t});
    gradient._effectGradient = Keys(colours, alphas);
    gradient._gradientType = c.type;
    gradient._zoom = c.zoom;
    gradient._offset = c.offset;
    // The share of the gradient hidden before the window starts: zoom 2 gives (1 - 0.5) * 0.5 =
    // 0.25, so times 0.25 to 0.75 are visible, and zoom 1 gives 0.
    const float zoomOffset = (1.0f - 1.0f / c.zoom) * 0.5f;
    const std::vector<float> stops = gradient.FindStops(zoomOffset, {-50.0f, -25.0f, 100.0f, 50.0f});
    // Fatal, because the loop below reads both lists with one index.
    ASSERT_EQ(stops.size(), c.stops.size()) << ::testing::PrintToString(stops);
    for (std::size_t i = 0; i < stops.size(); ++i) EXPECT_NEAR(stops[i], c.stops[i], 1e-3f);
  }
}

TEST(QVGradient, AWhiteQuadUnderTheDefaultGradientIsBlackAtTheLeftAndWhiteAtTheRight) {
  GradientScene scene;
  const VertexHelper& mesh = scene.Mesh();
  EXPECT_EQ(mesh.currentVertCount(), 4) << "the end keys give no cut";
  // The index list of an uncut quad: two triangles that share the diagonal from vertex 0 to vertex
  // 2.
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(ColourAt(mesh, -50.0f, -25.0f), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(ColourAt(mesh, -50.0f, 25.0f), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(ColourAt(mesh, 50.0f, 25.0f), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(ColourAt(mesh, 50.0f, -25.0f), (Color32{255, 255, 255, 255}));
}

// The gradient runs from black to white, where the three channels are equal, so comparing red is
// enough.
struct EdgeCase {
  const char* name;
  QVGradient::Type type;
  float zoom;
  float offset;
  platform::Vector2 dark;   // a vertex at the window's start
  platform::Vector2 light;  // a vertex at its end
  std::uint8_t darkValue;
  std::uint8_t lightValue;
};

TEST(QVGradient, DirectionsZoomAndOffsetPlaceTheGradient) {
  // The expected bytes are time * 255, rounded: 0.25 gives 63.75, so 64, and 0.75 gives 191.25, so
  // 191. With offset 0.5 the right edge shows time 0.5, which is 127.5, so 128. The dark vertex of
  // that row exists because the key at time 0 now cuts the quad at x = 0.
  const std::vector<EdgeCase> cases = {
      {"vertical: black at the top", QVGradient::Type::Vertical, 1.0f, 0.0f, {-50, 25}, {-50, -25}, 0, 255},
      {"diagonal: top left to bottom right", QVGradient::Type::Diagonal, 1.0f, 0.0f, {-50, 25}, {50, -25}, 0, 255},
      {"zoom 2 shows times 0.25 to 0.75", QVGradient::Type::Horizontal, 2.0f, 0.0f, {-50, 25}, {50, 25}, 64, 191},
      {"offset 0.5 moves time 0 to the middle", QVGradient::Type::Horizontal, 1.0f, 0.5f, {0, 25}, {50, 25}, 0, 128},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GradientScene scene;
    scene.gradient->SetGradientType(c.type);
    scene.gradient->SetZoom(c.zoom);
    scene.gradient->SetOffset(c.offset);
    const VertexHelper& mesh = scene.Mesh();
    EXPECT_EQ(ColourAt(mesh, c.dark.x, c.dark.y).r, c.darkValue);
    EXPECT_EQ(ColourAt(mesh, c.light.x, c.light.y).r, c.lightValue);
  }
}

TEST(QVGradient, AKeyCutsTheQuadSoNoTriangleCrossesItAndTheAreaStays) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    GradientScene scene;
    scene.gradient->SetGradientType(vertical ? QVGradient::Type::Vertical : QVGradient::Type::Horizontal);
    // The rectangle is centred, so the key at 0.5 cuts at 0 along either axis, and one crossing
    // check serves both directions.
    scene.gradient->SetEffectGradient(Keys({{kBlack, 0.0f}, {{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f}, {kWhite, 1.0f}}));
    const VertexHelper& mesh = scene.Mesh();
    // More than four vertices prove that the quad was cut at all.
    ASSERT_GT(mesh.currentVertCount(), 4);
    double area = 0.0;
    for (std::size_t t = 0; t * 3 < mesh.indices().size(); ++t) {
      area += TriangleArea(mesh, t);
      // Both start values lie outside any coordinate used here, so the first corner replaces them.
      float low = 1e9f;
      float high = -1e9f;
      for (std::size_t k = 0; k < 3; ++k) {
        const platform::Vector3& at = mesh.vertices()[static_cast<std::size_t>(mesh.indices()[t * 3 + k])].position;
        const float along = vertical ? at.y : at.x;
        low = std::min(low, along);
        high = std::max(high, along);
      }
      // Touching the cut is allowed: a triangle from -50 to 0 has low < 0 but high = 0 and passes.
      EXPECT_FALSE(low < 0.0f && high > 0.0f) << "triangle " << t << " crosses the cut";
    }
    // The crossing check alone would miss a lost or doubled piece. The sum of the areas shows
    // either one, as it must stay 5000.
    EXPECT_NEAR(area, 100.0 * 50.0, 1e-3);
    if (!vertical) {
      // The cut's vertices start white and take the key's own colour.
      EXPECT_EQ(ColourAt(scene.image->mesh(), 0.0f, 25.0f), (Color32{255, 0, 0, 255}));
      EXPECT_EQ(ColourAt(scene.image->mesh(), 0.0f, -25.0f), (Color32{255, 0, 0, 255}));
    }
  }
}

TEST(QVGradient, WithoutCuttingTheTrianglesStayAsTheyAre) {
  GradientScene scene;
  scene.gradient->SetModifyVertices(false);
  // With cutting on, the inner keys would cut at -50 + 30 = -20 and -50 + 60 = 10. Without it just
  // the corners are coloured, so those keys leave no trace and the right edge takes the last key's
  // white.
  scene.gradient->SetEffectGradient(Keys({{kBlack, 0.0f}, {kWhite, 0.3f}, {kBlack, 0.6f}, {kWhite, 1.0f}}));
  const VertexHelper& mesh = scene.Mesh();
  EXPECT_EQ(mesh.currentVertCount(), 4);
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(ColourAt(mesh, 50.0f, 25.0f).r, 255);
}

TEST(QVGradient, NoExtentAlongItOrAZoomOf0GivesNoGradientAndAWarning) {
  struct Case {
    const char* name;
    platform::Vector2 size;
    QVGradient::Type type;
    float zoom;
  };
  // What matters is the extent along the gradient: no width for a horizontal one, no height for a
  // vertical one. A zoom of 0 fails at any size, since the window is worked out from 1 / zoom.
  for (const Case& c : {Case{"zero width", {0.0f, 50.0f}, QVGradient::Type::Horizontal, 1.0f},
                        Case{"zero height", {100.0f, 0.0f}, QVGradient::Type::Vertical, 1.0f},
                        Case{"zoom 0", {100.0f, 50.0f}, QVGradient::Type::Horizontal, 0.0f}}) {
    SCOPED_TRACE(c.name);
    // Created before the scene, so it also catches what is logged while the scene is built.
    testing_support::LogCapture log;
    GradientScene scene(c.size);
    scene.gradient->SetGradientType(c.type);
    scene.gradient->SetZoom(c.zoom);
    const VertexHelper& mesh = scene.Mesh();
    EXPECT_EQ(mesh.currentVertCount(), 4);
    // A refused gradient leaves the image's own white in place and does not blacken it.
    for (const UIVertex& vertex : mesh.vertices()) EXPECT_EQ(vertex.color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(log.Count("QVGradient on Picture: no gradient"), 1);
    EXPECT_TRUE(log.Errors().empty());
  }
  // A horizontal gradient on a flat strip still works.
  GradientScene strip({100.0f, 0.0f});
  // The height is 0 here, but the gradient runs along the width of 100, so the right end still
  // reaches white.
  EXPECT_EQ(ColourAt(strip.Mesh(), 50.0f, 0.0f).r, 255);
}

TEST(QVGradient, ACornerOnACutNamesNoMissingVertex) {
  // Triangles with a corner exactly on the cut at x = 0, in every winding.
  const std::vector<std::vector<platform::Vector2>> triangles = {
      {{-50, -25}, {0, 25}, {50, -25}}, {{0, 25}, {50, -25}, {-50, -25}}, {{50, -25}, {-50, -25}, {0, 25}},
      {{-50, 25}, {0, -25}, {0, 25}},   {{0, -25}, {50, 25}, {0, 25}},
  };
  // Used without an engine or a graphic: the split works on a plain vertex list, so a single
  // triangle can be passed in.
  QVGradient gradient;
  // For the first three triangles the bounds run from -50 to 50, so the key at 0.5 cuts at x = 0,
  // right through the corner there.
  gradient._effectGradient = Keys({{kBlack, 0.0f}, {kWhite, 0.5f}, {kBlack, 1.0f}});
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    SCOPED_TRACE(t);
    std::vector<UIVertex> list;
    for (const platform::Vector2& p : triangles[t]) {
      UIVertex vertex;
      vertex.position = {p.x, p.y, 0.0f};
      list.push_back(vertex);
    }
    VertexHelper mesh;
    gradient.SplitTrianglesAtGradientStops(list, QVGradient::GetBounds(list), 0.0f, mesh);
    // An index of -1, or one equal to the vertex count, would make a reader of the mesh go outside
    // its vertices.
    for (const int index : mesh.indices()) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, mesh.currentVertCount());
    }
  }
}

}  // namespace
}  // namespace ashvale
