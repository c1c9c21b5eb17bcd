// The object flash: one at a time, the copied HSV material shared during the flash, the first
// renderer's material back on every renderer afterwards, and objects it cannot flash.

#include <gtest/gtest.h>

#include <memory>

#include "core/HSV.h"
#include "game/effects/Flasher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each call builds a separate material, so the pointer comparisons in these tests can tell the
// first renderer's material from the second's, and both from the flash copy.
std::shared_ptr<platform::Material> Tinted(float hue, float saturation, float value) {
  auto material = std::make_shared<platform::Material>("Tint");
  HSV(hue, saturation, value).ApplyTo(*material);
  return material;
}

TEST(FlasherTest, AWhiteFlashSharesOneCopyAndEndsWithTheFirstRenderersMaterialOnAll) {
  platform::Engine engine;
  platform::GameObject* root = engine.CreateGameObject("Root");
  const auto first = Tinted(20.0f, 0.5f, 1.0f);
  const auto other = Tinted(90.0f, 1.0f, 1.0f);
  auto* a = root->AddComponent<platform::SpriteRenderer>();
  a->SetSharedMaterial(first);
  platform::GameObject* child = engine.CreateGameObject("Child", &root->transform());
  // Switched off before its renderer is added and left off to the end, so both the swap to the
  // flash material and the restore have to reach renderers on inactive objects.
  child->SetActive(false);
  auto* b = child->AddComponent<platform::SpriteRenderer>();
  b->SetSharedMaterial(other);

  Flasher::FlashWhite(root);
  ASSERT_TRUE(Flasher::IsFlashing(root));
  const Flasher* flash = root->GetComponent<Flasher>();
  // Fetched once and read again after five frames, so the midway check needs the flash to animate
  // this same material in place.
  const auto shared = flash->SharedHSVMaterial();
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_EQ(b->sharedMaterial(), shared) << "inactive renderers flash too";
  EXPECT_EQ(HSV::ExtractFrom(*shared), HSV(20.0f, 0.5f, HSV::V_WHITE));

  // A hue nudge rather than another white flash: the one-at-a-time rule has to hold across both
  // kinds.
  Flasher::NudgeHue(root, true);
  EXPECT_EQ(root->GetComponents<Flasher>().size(), 1u) << "a second flash while one runs is ignored";

  // Five frames are about 0.083 s, with the value still between V_WHITE and the material's own
  // 1.0. Six more make 11 frames, about 0.183 s, by which time the component has gone.
  engine.RunFrames(5, kFrame);
  const HSV midway = HSV::ExtractFrom(*shared);
  EXPECT_LT(midway.V, HSV::V_WHITE);
  EXPECT_GT(midway.V, 1.0f);
  engine.RunFrames(6, kFrame);
  EXPECT_FALSE(Flasher::IsFlashing(root)) << "gone the frame after the end colour";
  EXPECT_EQ(a->sharedMaterial(), first);
  EXPECT_EQ(b->sharedMaterial(), first) << "every renderer ends with the first one's material";
}

TEST(FlasherTest, AHueNudgeStartsFromTheOppositeHueBrighterWhenAskedTo) {
  platform::Engine engine;
  const struct {
    bool flashAlso;
    float value;
  } cases[] = {{true, 1.5f}, {false, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flashAlso);
    platform::GameObject* root = engine.CreateGameObject("Root");
    root->AddComponent<platform::SpriteRenderer>()->SetSharedMaterial(Tinted(30.0f, 0.8f, 1.0f));
    Flasher::NudgeHue(root, c.flashAlso);
    const Flasher* flash = root->GetComponent<Flasher>();
    ASSERT_NE(flash, nullptr);
    // The hue is turned by half a circle, 30 + 180 = 210, and the saturation stays at 0.8. Only
    // the value depends on the flag: 1.5 with the flash, the material's own 1.0 without it.
    EXPECT_EQ(HSV::ExtractFrom(*flash->SharedHSVMaterial()), HSV(210.0f, 0.8f, c.value));
  }
}

TEST(FlasherTest, ObjectsWithoutSpritesOrMaterialsAndFlashedObjectsThatGoAreSafe) {
  platform::Engine engine;
  Flasher::FlashWhite(static_cast<platform::GameObject*>(nullptr));
  platform::GameObject* bare = engine.CreateGameObject("Bare");
  Flasher::FlashWhite(bare);
  EXPECT_FALSE(Flasher::IsFlashing(bare)) << "no sprite renderer, no flash";
  platform::GameObject* plain = engine.CreateGameObject("NoMaterial");
  plain->AddComponent<platform::SpriteRenderer>();
  Flasher::FlashWhite(plain);
  EXPECT_FALSE(Flasher::IsFlashing(plain)) << "a renderer without a material is reported, not flashed";

  platform::GameObject* gone = engine.CreateGameObject("Gone");
  gone->AddComponent<platform::SpriteRenderer>()->SetSharedMaterial(Tinted(0.0f, 1.0f, 1.0f));
  Flasher::FlashWhite(gone);
  // Destroyed in mid-flash: the frames that follow must run without the renderer. The pointer is
  // not used again, since it may dangle by then.
  engine.Destroy(gone);
  engine.RunFrames(3, kFrame);
  EXPECT_FALSE(Flasher::IsFlashing(nullptr));
}

}  // namespace
}  // namespace ashvale
