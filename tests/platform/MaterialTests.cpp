/*
 * Checks that a material's float properties are written, replaced and read by name, and that
 * instantiating a game object carries its sprite renderer's settings over to the copy. The
 * renderer test sets each setting on the original first, then instantiates it and reads the same
 * settings from the copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

using platform::Material;
using platform::SpriteRenderer;

TEST(MaterialTest, FloatPropertiesAreNamedAndMissingOnesReadZero) {
  Material material("HSV");
  EXPECT_FALSE(material.HasFloat("_Hue"));
  EXPECT_EQ(material.GetFloat("_Hue"), 0.0f);
  material.SetFloat("_Hue", 0.5f);
  // Writing a name again replaces its value: the read below gives 0.25 and the count stays 1.
  material.SetFloat("_Hue", 0.25f);
  EXPECT_TRUE(material.HasFloat("_Hue"));
  EXPECT_EQ(material.GetFloat("_Hue"), 0.25f);
  EXPECT_EQ(material.Floats().size(), 1u);
}

TEST(SpriteRendererTest, CopiedObjectKeepsTheRenderStateAndSharesTheMaterial) {
  platform::Engine engine;
  auto material = std::make_shared<Material>("shared");
  platform::GameObject* original = engine.CreateGameObject("tile");
  auto* renderer = original->AddComponent<SpriteRenderer>();
  renderer->SetSharedMaterial(material);
  renderer->SetSprite("tile_grass");
  renderer->SetColor({0.5f, 0.25f, 1.0f, 0.75f});
  renderer->SetSortingLayerName("Board");
  renderer->SetSortingOrder(12);
  renderer->SetEnabled(false);

  platform::GameObject* copy = engine.Instantiate(*original);
  auto* copied = copy->GetComponent<SpriteRenderer>();
  ASSERT_NE(copied, nullptr);
  // Compares shared pointers, so an equal but separate Material would fail here.
  EXPECT_EQ(copied->sharedMaterial(), material);
  EXPECT_EQ(copied->sprite(), "tile_grass");
  EXPECT_EQ(copied->color(), (platform::Color{0.5f, 0.25f, 1.0f, 0.75f}));
  EXPECT_EQ(copied->sortingLayerName(), "Board");
  EXPECT_EQ(copied->sortingOrder(), 12);
  EXPECT_FALSE(copied->enabled());
}

}  // namespace
