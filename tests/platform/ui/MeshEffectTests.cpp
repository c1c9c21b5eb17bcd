// A graphic's mesh: an image is one quad over its rectangle in its colour, a label one quad per shown
// character; a change that shapes the mesh rebuilds it at the next UI update, handing it to the
// enabled mesh effects on the object in component order; a disabled effect is left out and its
// switch rebuilds the mesh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VertexHelper.h"
#include "UITestScene.h"

namespace {

using platform::Color32;
using platform::VertexHelper;

// Records each mesh it is handed and tints the first vertex with its mark.
class MarkingEffect final : public platform::BaseMeshEffect {
 public:
  explicit MarkingEffect(std::uint8_t mark, std::vector<std::string>* order) : m_mark(mark), m_order(order) {}
  void ModifyMesh(VertexHelper& mesh) override {
    m_order->push_back(std::to_string(m_mark) + ":" + std::to_string(mesh.currentVertCount()));
    platform::UIVertex first;
    mesh.PopulateUIVertex(first, 0);
    first.color.r = m_mark;
    mesh.SetUIVertex(first, 0);
  }

 private:
  std::uint8_t m_mark;
  std::vector<std::string>* m_order;
};

struct MeshScene : ui_test::UIScene {
  platform::GameObject* canvas = Canvas("Canvas");
  platform::RectTransform* rect = Centred("Picture", *canvas, {}, {100.0f, 50.0f});
  platform::Image* image = rect->gameObject().AddComponent<platform::Image>();
};

TEST(GraphicMesh, AnImageIsOneQuadOverItsRectangleInItsColour) {
  MeshScene scene;
  scene.image->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
  const VertexHelper& mesh = scene.image->mesh();
  ASSERT_EQ(mesh.currentVertCount(), 4);
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(mesh.vertices()[0].position, (platform::Vector3{-50.0f, -25.0f, 0.0f}));
  EXPECT_EQ(mesh.vertices()[2].position, (platform::Vector3{50.0f, 25.0f, 0.0f}));
  EXPECT_EQ(mesh.vertices()[2].uv0, (platform::Vector2{1.0f, 1.0f}));
  for (const platform::UIVertex& vertex : mesh.vertices()) EXPECT_EQ(vertex.color, (Color32{255, 0, 0, 128}));
}

TEST(GraphicMesh, ALabelHasAQuadPerShownCharacterLinesRunningDown) {
  MeshScene scene;
  platform::RectTransform* box = scene.Centred("Text", *scene.canvas, {}, {200.0f, 100.0f});
  auto* label = box->gameObject().AddComponent<platform::TextLabel>();
  label->SetFontSize(20.0f);
  label->SetText("a <b>b</b>\nc");
  const VertexHelper& mesh = label->mesh();
  ASSERT_EQ(mesh.currentVertCount(), 12) << "three characters; the blank and the markup draw nothing";
  // Characters are 10 wide and lines 24 high from the upper left corner (-100, 50).
  EXPECT_EQ(mesh.vertices()[0].position, (platform::Vector3{-100.0f, 26.0f, 0.0f}));
  EXPECT_EQ(mesh.vertices()[4].position, (platform::Vector3{-80.0f, 26.0f, 0.0f}));
  EXPECT_EQ(mesh.vertices()[8].position, (platform::Vector3{-100.0f, 2.0f, 0.0f}));
  EXPECT_EQ(mesh.currentIndexCount(), 18);
  // Redrawn with a shorter text, then a plain one with its angle brackets shown.
  label->SetText("d");
  EXPECT_EQ(label->mesh().currentVertCount(), 4);
  label->SetRichText(false);
  label->SetText("<b>");
  EXPECT_EQ(label->mesh().currentVertCount(), 12) << "without rich text the markup is shown";
}

TEST(GraphicMesh, ChangesRebuildAtTheNextUIUpdateThroughTheEnabledEffectsInOrder) {
  MeshScene scene;
  std::vector<std::string> order;
  platform::GameObject& object = scene.image->gameObject();
  object.AddComponent<MarkingEffect>(7, &order);
  auto* second = object.AddComponent<MarkingEffect>(9, &order);
  scene.engine.Advance(ui_test::UIScene::kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"7:4", "9:4"}));
  EXPECT_EQ(scene.image->mesh().vertices()[0].color.r, 9) << "the later effect works on the earlier one's mesh";
  const int rebuilds = scene.image->meshRebuilds();

  scene.engine.Advance(ui_test::UIScene::kFrame);
  EXPECT_EQ(scene.image->meshRebuilds(), rebuilds) << "nothing changed, nothing rebuilt";

  order.clear();
  second->SetEnabled(false);
  scene.image->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_TRUE(scene.image->verticesDirty());
  scene.engine.Advance(ui_test::UIScene::kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"7:4"}));
  EXPECT_EQ(scene.image->meshRebuilds(), rebuilds + 1) << "two changes in a frame, one rebuild";
  EXPECT_EQ(scene.image->mesh().vertices()[0].color, (Color32{7, 255, 0, 255}));
  EXPECT_EQ(scene.image->mesh().vertices()[1].color, (Color32{0, 255, 0, 255}));
}

TEST(GraphicMesh, TrianglesNamingMissingVerticesAreDroppedFromTheStream) {
  VertexHelper mesh;
  mesh.AddQuad({0.0f, 0.0f, 10.0f, 10.0f}, Color32{});
  mesh.AddTriangle(0, 2, 4);
  std::vector<platform::UIVertex> stream;
  mesh.GetUIVertexStream(stream);
  EXPECT_EQ(stream.size(), 6u);
  EXPECT_EQ(mesh.DropTrianglesOutOfRange(), 1);
  EXPECT_EQ(mesh.currentIndexCount(), 6);
}

}  // namespace
