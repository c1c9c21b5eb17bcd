/*
 * Checks how HSV tints are interpolated, stored in materials and read back from game objects. On a
 * material, ExtractFrom returns a tint and fills unset properties with defaults; on an object it
 * returns an optional, empty when there is no tint to read. The object tests share a fixture that
 * owns an engine and collects error reports in vectors, so a test can tell a silent empty result
 * from a reported one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/HSV.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace {

using ashvale::HSV;
using ashvale::HSVChannelID;
using testing_support::LogCapture;

void ExpectHsv(const HSV& actual, float h, float s, float v) {
  // EXPECT_FLOAT_EQ allows a difference of four units in the last place, so computed channels need
  // not match the literals bit for bit.
  EXPECT_FLOAT_EQ(actual.H, h);
  EXPECT_FLOAT_EQ(actual.S, s);
  EXPECT_FLOAT_EQ(actual.V, v);
}

TEST(HsvTest, LerpSnapshotIsUnclampedAndTakesElapsedOverTotal) {
  const HSV start(0.0f, 1.0f, 1.0f);
  const HSV end(0.5f, 0.0f, 3.0f);
  ExpectHsv(HSV::GetLerpSnapshot(start, end, 0.5f), 0.25f, 0.5f, 2.0f);
  ExpectHsv(HSV::GetLerpSnapshot(start, end, 1.5f), 0.75f, -0.5f, 4.0f);
  // 3 elapsed of 2 total is a fraction of 1.5, hence the same result as the line above: hue 0 +
  // 1.5 * 0.5 = 0.75, saturation 1 - 1.5 = -0.5, value 1 + 1.5 * 2 = 4. Hue is not wrapped either.
  ExpectHsv(HSV::GetLerpSnapshot(start, end, 3.0f, 2.0f), 0.75f, -0.5f, 4.0f);
  ExpectHsv(HSV::GetLerpSnapshot(start, end, -1.0f), -0.5f, 2.0f, -1.0f);
}

TEST(HsvTest, MaterialPropertiesRoundTripAndMissingOnesReadAsDefaults) {
  platform::Material material("tint");
  material.SetFloat("_Hue", 0.3f);
  material.SetFloat("_Value", 10.0f);
  // Saturation was not set on this material, so it reads as 1.
  ExpectHsv(HSV::ExtractFrom(material), 0.3f, 1.0f, 10.0f);
  EXPECT_FLOAT_EQ(HSV::ExtractFrom(material, HSVChannelID::S), 1.0f);

  platform::Material bare("bare");
  ExpectHsv(HSV::ExtractFrom(bare, ashvale::HSVExtractFlag::On), 0.0f, 1.0f, 1.0f);

  HSV::Blackout.ApplyTo(bare);
  // Compared with == on the whole tint, so the stored floats must come back unchanged, including
  // the negative value.
  EXPECT_EQ(HSV::ExtractFrom(bare), HSV::Blackout);
  EXPECT_FLOAT_EQ(bare.GetFloat("_Value"), -1.0f);
}

TEST(HsvTest, BuiltInMaterialIsLoadedFromTheResourcesOnFirstUseWithTheNeutralTint) {
  platform::Engine engine;
  // The failed load must not be remembered, since the same call has to succeed once the root is
  // set.
  EXPECT_EQ(HSV::HSV_Material(), nullptr) << "no such resource yet";
  engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  const auto& material = HSV::HSV_Material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Name(), "Resource_Material_HSV");
  // Later calls hand out the same material, so a change made through one caller shows up for the
  // others.
  EXPECT_EQ(HSV::HSV_Material().get(), material.get());
  EXPECT_EQ(HSV::ExtractFrom(*material), HSV());
}

class HsvObjectTest : public ::testing::Test {
 protected:
  struct Report {
    std::string message;
    ashvale::ErrorKeys keys;
  };
  platform::Engine engine;
  std::vector<Report> reports;
  std::vector<std::string> analyticsNames;

  void SetUp() override {
    ashvale::ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ashvale::ErrorKeys* keys) {
      // The keys pointer may be null and is stored as an empty set. The contents are copied, so a
      // report does not depend on the pointer after the callback returns.
      reports.push_back({message, keys ? *keys : ashvale::ErrorKeys{}});
    };
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string&, const std::string&,
                                         const ashvale::ErrorKeys*) { analyticsNames.push_back(name); };
    errorBackend.emplace(backend);
  }
  // The callbacks capture this and write to the vectors above. Being declared last, this member is
  // destroyed first, while those vectors still exist.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(HsvObjectTest, ReadsTheFirstRendererIncludingInactiveChildren) {
  platform::GameObject* root = engine.CreateGameObject("dragon");
  platform::GameObject* child = engine.CreateGameObject("body", &root->transform());
  // The root has no renderer of its own, so a search that skipped inactive children would find
  // nothing.
  child->SetActive(false);
  auto material = std::make_shared<platform::Material>("tinted");
  HSV(0.2f, 0.4f, 0.6f).ApplyTo(*material);
  child->AddComponent<platform::SpriteRenderer>()->SetSharedMaterial(material);

  const auto hsv = HSV::ExtractFrom(root);
  ASSERT_TRUE(hsv.has_value());
  ExpectHsv(*hsv, 0.2f, 0.4f, 0.6f);
}

TEST_F(HsvObjectTest, NoObjectOrNoRendererGivesNoneSilently) {
  LogCapture log;
  // Both cases are ordinary and leave neither a log error nor a report, unlike a renderer that
  // lacks its material.
  EXPECT_FALSE(HSV::ExtractFrom(nullptr).has_value());
  EXPECT_FALSE(HSV::ExtractFrom(engine.CreateGameObject("plain")).has_value());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(HsvObjectTest, RendererWithoutMaterialIsReportedWithTheObjectName) {
  LogCapture log;
  platform::GameObject* object = engine.CreateGameObject("chest");
  object->AddComponent<platform::SpriteRenderer>();
  EXPECT_FALSE(HSV::ExtractFrom(object).has_value());
  ASSERT_EQ(reports.size(), 1u);
  // The crash report joins the error name and text with " -- ", analytics gets the bare name, and
  // the log contains the text.
  EXPECT_EQ(reports[0].message, "HsvException -- spriteRenderers[0].sharedMaterial is null");
  EXPECT_EQ(reports[0].keys, (ashvale::ErrorKeys{{"gameobj_name", "chest"}}));
  EXPECT_EQ(analyticsNames, std::vector<std::string>{"HsvException"});
  EXPECT_EQ(log.Count("spriteRenderers[0].sharedMaterial is null"), 1);
}

}  // namespace
