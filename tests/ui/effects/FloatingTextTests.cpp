// The floating texts: their scales, their life against the 2 s rise, the mute of matched-points
// texts, the chain templates, an info text's place and the flight to an interface element.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/FXServices.h"
#include "support/OwnSlot.h"
#include "core/Globals.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/Localization_TextObjectToggler.h"

namespace ashvale {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class FloatingTextTest : public ::testing::Test {
 protected:
  // The prefab cache, the random seed and the mute are static and outlive a test, so each is reset
  // here; the negative mute ends one that an earlier test left running. The templates are
  // registered before the manager is created.
  void SetUp() override {
    PrefabDB::ClearCache();
    Globals::SeedRandom(7);
    FloatingText::MuteFor(-1.0f);
    FloatingTextManager::RegisterTemplatesFor(engine);
    manager = FloatingTextManager::CreateIn(engine);
  }
  // Runs before the fixture's engine member is destroyed, so no cached prefab is carried over into
  // the next test's engine.
  void TearDown() override { PrefabDB::ClearCache(); }

  // Callers pass Points().get() straight into a call: the temporary shared pointer lives until the
  // end of that full expression, which covers the creation of the text.
  std::shared_ptr<const Prefab> Points() const { return manager->PointsPrefab(); }
  std::vector<FloatingText*> Texts() const { return engine.FindObjectsOfType<FloatingText>(); }
  // A board object drawn 2 units tall around its root at the point.
  DrawnObject& Object(platform::Vector3 at) {
    platform::GameObject* go = engine.CreateGameObject("Object");
    go->transform().SetPosition(at);
    go->AddComponent<platform::SpriteRenderer>()->SetSpriteSize({1.0f, 2.0f});
    return *go->AddComponent<DrawnObject>();
  }

  platform::Engine engine;
  FloatingTextManager* manager = nullptr;
};

// Needs no fixture, because the scales are static functions of a number. Matched points run from
// 0.85 to 2.55, which is 0.85 times the 1 to 3 of bonus points over the same 1 to 525000.
TEST(FloatingTextScaleTest, ScalesFollowTheLogarithmsAndNonPositiveValuesScaleAsOne) {
  const struct {
    const char* what;
    float scale;
    float expected;
  } cases[] = {
      {"1 matched point", FloatingText::MatchedPointsScale(1), 0.85f},
      {"525000 matched points", FloatingText::MatchedPointsScale(525000), 2.55f},
      {"0 matched points", FloatingText::MatchedPointsScale(0), 0.85f},
      {"negative matched points", FloatingText::MatchedPointsScale(-40), 0.85f},
      {"dragon power 1", FloatingText::DragonPowerScale(1), 1.0f},
      {"dragon power 4200", FloatingText::DragonPowerScale(4200), 4.0f},
      {"dragon power 0", FloatingText::DragonPowerScale(0), 1.0f},
      {"bonus points 525000", FloatingText::BonusPointsScale(525000), 3.0f},
      {"bonus points 0", FloatingText::BonusPointsScale(0), 1.0f},
      {"item level 1", FloatingText::CurrencyScale(1), 1.0f},
      {"item level 6", FloatingText::CurrencyScale(6), 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.scale, c.expected, 1e-4f);
  }
  EXPECT_GT(FloatingText::MatchedPointsScale(2000000), 2.55f) << "no clamp past the maximum";
}

TEST_F(FloatingTextTest, AMatchedPointsTextOfOnePointDriftsWithinHalfItsScale) {
  // The drift and the rise are random, so one draw could fall inside the limits by luck; twenty
  // are checked. The limit 0.425 is half of the 0.85 scale and also the least rise.
  for (int i = 0; i < 20; ++i) {
    FloatingText* text = FloatingText::CreateObjectMatchedPointsText(1, Points().get(), platform::Vector3{});
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->TargetScale(), 0.85f, 1e-4f);
    EXPECT_LE(std::abs(text->Sideways()), 0.425f + 1e-5f);
    EXPECT_GE(text->Rise(), 0.425f - 1e-5f);
    EXPECT_LE(text->Rise(), 0.5f + 1e-5f);
    EXPECT_EQ(text->gameObject().GetComponent<platform::TextLabel>()->text(), "+1");
  }
}

TEST_F(FloatingTextTest, ATextOfOneSecondGrowsInSquashesAndIsGoneMidRise) {
  FloatingText* text = FloatingText::Create("+5", TextTypeID::Text, Points().get(), {3.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0.0f, 1.0f,
                              1.0f, false);
  ASSERT_NE(text, nullptr);
  platform::GameObject* object = &text->gameObject();
  // The handle reads as null once the object is destroyed, whereas the raw pointer would dangle.
  // The text and its object are therefore read only while the handle still resolves.
  const platform::Handle<platform::GameObject> handle(object);
  EXPECT_EQ(object->transform().localScale().x, 0.0f) << "it starts without size";
  engine.RunFrames(30, kFrame);
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_NEAR(object->transform().localScale().x, 1.0f, 0.02f) << "grown in after 0.5 s";
  EXPECT_FALSE(text->StartedScaleOut());
  // 30 + 22 = 52 frames are about 0.867 s, just past the 0.85 s at which the last 0.15 s of a
  // one-second life begin.
  engine.RunFrames(22, kFrame);
  EXPECT_TRUE(text->StartedScaleOut()) << "the squash starts in the last 0.15 s";
  const float heightBeforeEnd = object->transform().position().y;
  EXPECT_LT(heightBeforeEnd, 0.99f) << "the rise takes 2 s whatever the life";
  // 61 frames in all, about 1.017 s: one frame beyond the life of 1 s.
  engine.RunFrames(9, kFrame);
  EXPECT_EQ(handle.Get(), nullptr) << "gone once its second is over";
}

TEST_F(FloatingTextTest, MuteForSuppressesOnlyMatchedPointsTextsForItsSeconds) {
  FloatingText::MuteFor(3.0f);
  EXPECT_EQ(FloatingText::CreateObjectMatchedPointsText(10, Points().get(), platform::Vector3{}), nullptr);
  EXPECT_NE(FloatingText::CreateDeathHealedPointsText(10, Points().get(), {}), nullptr);
  EXPECT_NE(FloatingText::CreateCurrencyFloatingText("+3", CurrencyID::Stone, {}, 1), nullptr);
  EXPECT_NE(FloatingText::CreateBonusPointsText("+3", 3, Points().get(), {}, 1), nullptr);
  // 170 frames are about 2.83 s, still inside the mute; the 12 after them bring it to 182 frames,
  // about 3.03 s, just outside. The mute runs down with the engine's frames, not with the clock on
  // the wall.
  engine.RunFrames(170, kFrame);
  EXPECT_EQ(FloatingText::CreateObjectMatchedPointsText(10, Points().get(), platform::Vector3{}), nullptr);
  engine.RunFrames(12, kFrame);
  EXPECT_NE(FloatingText::CreateObjectMatchedPointsText(10, Points().get(), platform::Vector3{}), nullptr)
      << "shown again once the 3 s are over";
}

TEST_F(FloatingTextTest, ChainCountsPastTheTemplatesUseTheLastAndTermsGoThroughTheToggler) {
  ASSERT_EQ(manager->ChainTextPrefabs.size(), 3u);
  // A count of 7 with three templates has to be limited to the last index, 2; used directly it
  // would read past the end of the list. The clone's name shows which template was taken.
  FloatingText* text = FloatingText::CreateChainText("Script/Chain_Great", 7, {});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->gameObject().Name(), std::string(FloatingTextManager::k_chainTextTemplates[2]) + "(Clone)");
  EXPECT_EQ(text->gameObject().GetComponent<Localization_TextObjectToggler>()->LocKey(), "Script/Chain_Great");
  EXPECT_NEAR(text->TargetScale(), 1.2f, 1e-5f);
}

TEST_F(FloatingTextTest, MissingTemplatesAndTemplatesWithoutTextMakeNothing) {
  EXPECT_EQ(FloatingText::Create("x", TextTypeID::Text, nullptr, {}, 1, 0, 0, 1, 1, false), nullptr);
  EXPECT_EQ(FloatingText::CreateCurrencyFloatingText("+1", CurrencyID::Life, {}, 1), nullptr)
      << "a currency without a text";
  // This template adds neither a label nor a toggler, so both the plain text and the term path
  // fail after the object has been made, unlike the null prefab above.
  engine.RegisterTemplate("Bare", [](platform::GameObject&) {});
  const auto bare = PrefabDB::GetPrefab("Bare");
  ASSERT_NE(bare, nullptr);
  const std::size_t before = engine.ObjectCount();
  EXPECT_EQ(FloatingText::Create("x", TextTypeID::Text, bare.get(), {}, 1, 0, 0, 1, 1, false), nullptr);
  EXPECT_EQ(FloatingText::Create("Script/x", TextTypeID::LocKey, bare.get(), {}, 1, 0, 0, 1, 1, false), nullptr);
  // One frame lets the pending destruction take effect; the count is compared only after that.
  engine.Advance(kFrame);
  EXPECT_EQ(engine.ObjectCount(), before) << "the half-made objects are destroyed";
}

TEST_F(FloatingTextTest, AnInfoTextAboveAnObjectSitsHalfItsHeightOverTheObjectsTop) {
  DrawnObject& object = Object({4.0f, 0.0f, -2.0f});
  // Replaces the template of that name with one of known size: a label 0.5 units tall, which the
  // expected height below depends on.
  engine.RegisterTemplate("FloatingTextPro_InfoNormal_Red", [this](platform::GameObject& go) {
    platform::GameObject* label = engine.CreateGameObject("Text", &go.transform());
    label->AddComponent<platform::SpriteRenderer>()->SetSpriteSize({1.0f, 0.5f});
    Localization_TextObjectToggler::Labels labels;
    labels.m_textMeshPro = label->AddComponent<platform::TextLabel>();
    go.AddComponent<Localization_TextObjectToggler>(labels);
  });
  // Has to follow the registration: a prefab already cached under this name would otherwise be
  // used in place of the new template.
  PrefabDB::ClearCache();
  FloatingText* text = FloatingText::CreateInfoText("No room", InfoTextColorID::Red, object);
  ASSERT_NE(text, nullptr);
  // The object is 2 units tall around y = 0, so its top is at 1.0; half of the text's 0.5 height
  // adds 0.25, giving 1.25.
  EXPECT_NEAR(text->transform().position().y, 1.25f, 1e-4f);
  EXPECT_NEAR(text->transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(text->transform().position().z, -2.0f, 1e-4f);
  EXPECT_EQ(text->gameObject().GetComponent<Localization_TextObjectToggler>()->GetText(), "No room");
  EXPECT_NEAR(text->Rise(), 0.2f, 1e-5f) << "no move up";
  EXPECT_EQ(text->Sideways(), 0.0f);
}

TEST_F(FloatingTextTest, AnEventCurrencyTextFliesToAVisibleEventBarInAnExtraHalfSecond) {
  platform::GameObject* bar = engine.CreateGameObject("EventBar");
  bar->transform().SetPosition({6.0f, 8.0f, 0.0f});
  FXServices services;
  // The lambda returns the bar whether or not it is active, so it is the text's creation that has
  // to tell a hidden bar from a visible one.
  services.eventBar = [bar] { return bar; };
  testing_support::OwnSlot<FXServices> fx(services);
  bar->SetActive(false);
  FloatingText* still = FloatingText::CreateEventCurrencyAtLocation({}, 4, 1.0f, nullptr);
  ASSERT_NE(still, nullptr);
  EXPECT_FLOAT_EQ(still->Lifetime().TimeLeft(), 1.0f) << "a hidden bar: no flight";
  bar->SetActive(true);
  FloatingText* flying = FloatingText::CreateEventCurrencyAtLocation({}, 4, 1.0f, nullptr);
  ASSERT_NE(flying, nullptr);
  // The life asked for is 1.0 s and the flight adds 0.5 s to it.
  EXPECT_FLOAT_EQ(flying->Lifetime().TimeLeft(), 1.5f);
  // 55 frames are about 0.917 s, before the flight begins at 1.0 s. With 25 more, 80 frames or
  // about 1.333 s, the text is a third of a second into its flight towards x = 6 and still alive,
  // as its life ends at 1.5 s. The first text has run out by then and is not read again.
  engine.RunFrames(55, kFrame);
  EXPECT_LT(flying->transform().position().x, 0.5f) << "it rises in place until its last half second";
  engine.RunFrames(25, kFrame);
  EXPECT_GT(flying->transform().position().x, 2.0f) << "on its way in the last half second";
  EXPECT_EQ(flying->transform().position().z, 0.0f);
}

}  // namespace
}  // namespace ashvale
