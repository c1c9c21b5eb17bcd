// The dead levels' tint materials: copies of the HSV sprite material at a hue and the level's tint,
// made once and shared by levels of the same tint; the hue a sprite's own material gives.

#include <gtest/gtest.h>

#include <memory>

#include "board/DeadLevel.h"
#include "core/HSV.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

class DeadLevelMaterialTest : public ::testing::Test {
 protected:
  // The levels and their materials are static, so they are cleared before and after each test.
  // Otherwise a level from elsewhere could share its tint and change who owns a material.
  void SetUp() override { DeadLevel::ClearDeadLevels(); }
  void TearDown() override { DeadLevel::ClearDeadLevels(); }
  testing_support::LogCapture log;
};

TEST_F(DeadLevelMaterialTest, TheHighestRegisteredLevelIsKept) {
  // The highest level is neither first nor last, so keeping just the latest one would give 5 and
  // not 7.
  for (const int level : {3, 7, 5}) DeadLevel::AddDeadLevel(level, level * 4, 0.4f, 0.6f, 10);
  EXPECT_EQ(DeadLevel::s_MaxDeadLevel, 7);
}

TEST_F(DeadLevelMaterialTest, LevelsOfOneTintShareTheirMaterialsAndOnlyTheFirstOwnsThem) {
  const DeadLevel* first = DeadLevel::AddDeadLevel(1, 4, 0.4f, 0.6f, 10);
  const DeadLevel* same = DeadLevel::AddDeadLevel(2, 8, 0.4f, 0.6f, 20);
  const DeadLevel* other = DeadLevel::AddDeadLevel(3, 12, 0.2f, 0.6f, 30);
  ASSERT_NE(first->SharedDefaultMaterial(), nullptr);
  EXPECT_EQ(first->SharedDefaultMaterial(), same->SharedDefaultMaterial());
  EXPECT_NE(first->SharedDefaultMaterial(), other->SharedDefaultMaterial());

  // Level 2 is the first to ask for this hue and so becomes the owner of the new material. Level 1
  // has the same tint and is handed the same one without owning it.
  const auto tinted = DeadLevel::GetSharedMaterialForHSV(2, 0.25f);
  ASSERT_NE(tinted, nullptr);
  EXPECT_EQ(DeadLevel::GetSharedMaterialForHSV(1, 0.25f), tinted);
  EXPECT_FLOAT_EQ(tinted->GetFloat(HSV::k_PROPERTYNAME_HSV_HUE), 0.25f);
  EXPECT_FLOAT_EQ(tinted->GetFloat(HSV::k_PROPERTYNAME_HSV_SATURATION), 0.4f);
  EXPECT_FLOAT_EQ(tinted->GetFloat(HSV::k_PROPERTYNAME_HSV_VALUE), 0.6f);
  EXPECT_TRUE(same->UsesMaterial(tinted.get())) << "level 2 asked first for this hue";
  EXPECT_FALSE(first->UsesMaterial(tinted.get()));
  EXPECT_TRUE(first->UsesMaterial(first->SharedDefaultMaterial().get()));
  EXPECT_FALSE(same->UsesMaterial(first->SharedDefaultMaterial().get()));
  // Three materials for three levels: the default one for 0.4 / 0.6, the default one for 0.2 /
  // 0.6, and the copy at hue 0.25. The repeated request added none.
  EXPECT_EQ(DeadLevel::SharedDeadMaterialCount(), 3u);
  EXPECT_EQ(DeadLevel::GetSharedMaterialForHSV(9, 0.0f), nullptr) << "no such level";
}

TEST_F(DeadLevelMaterialTest, ASpriteKeepsTheHueOfItsOwnHSVMaterial) {
  DeadLevel::AddDeadLevel(4, 16, 0.3f, 0.5f, 40);
  struct Case {
    const char* why;
    bool hsvMaterial;
    float hue;
    float expected;
  };
  const Case cases[] = {
      {"an HSV material gives its hue", true, 0.7f, 0.7f},
      {"another material gives hue 0", false, 0.7f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::SpriteRenderer renderer;
    auto own = std::make_shared<platform::Material>("Sprite");
    own->SetFloat(HSV::k_PROPERTYNAME_HSV_HUE, c.hue);
    // The value property is what marks a material as HSV. In the second case the hue of 0.7 is set
    // but this property is not, so the hue is ignored and 0 is used.
    if (c.hsvMaterial) own->SetFloat(HSV::k_PROPERTYNAME_HSV_VALUE, 1.0f);
    renderer.SetSharedMaterial(own);
    const auto dead = DeadLevel::GetSharedMaterialForSpriteAtDeadLevel(renderer, 4);
    ASSERT_NE(dead, nullptr);
    EXPECT_FLOAT_EQ(dead->GetFloat(HSV::k_PROPERTYNAME_HSV_HUE), c.expected);
    // Only the hue comes from the sprite. The saturation is level 4's in both cases.
    EXPECT_FLOAT_EQ(dead->GetFloat(HSV::k_PROPERTYNAME_HSV_SATURATION), 0.3f);
  }
}

}  // namespace
}  // namespace ashvale
