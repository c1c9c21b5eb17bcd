/*
 * Follows LegacyPrefabDB from a template name to a sprite. The icon hook makes an object; a lone
 * tinted sprite is taken from it directly, anything else is rendered by RenderSnapshot, and the
 * result is cached unless it shows a placeholder. A dragon asked for with a callback gives its
 * silhouette at once and its art after the bundle attempt. The fixture supplies the hooks, the
 * bundle service and the release hook, so a test can count icons, hold back a replacement and see
 * releases. The sprite cache is static and is cleared after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "assets/DragonBundleRelease.h"
#include "assets/IPrefabDB.h"
#include "assets/PrefabDB.h"
#include "assets/RenderSnapshot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Must not be white: a lone sprite is taken as it is only when it has a tint, and a white one goes
// through the snapshot camera.
constexpr platform::Color kPlainTint{1.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

// Templates: "Plain" (one tinted sprite), "Layered" (two white sprites at depths 5 and -3),
// "Dragon_Generic_1_Root" (a tinted silhouette) and "Dragon_Fire_Art", which the map lists as the
// dragon "Dragon_Fire_1" in the bundle "dragons_b". Icons are made by a stand-in of the board that
// can answer a placeholder and replace it later.
class TemplateSpriteTest : public ::testing::Test {
 protected:
  // The map is loaded after its texts are added, and the templates are registered before any test
  // asks for an icon. "Dragon_Fire_1" itself gets no template, so its art can be reached only
  // through the bundle.
  TemplateSpriteTest() {
    Context::GetInstance().CreateContext(AssetBundleUtility::kContext, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", false,
                                         IfExists::Update);
    AssetMapObject map;
    map.version = 1;
    auto bundle = std::make_shared<AssetMapBundle>();
    bundle->name = "dragons_b";
    bundle->version = 1;
    bundle->assets = {"Dragon_Fire_1"};
    map.bundles.push_back(bundle);
    m_engine.resources().AddText("assetmap_a", map.ToJson());
    m_engine.resources().AddText("include_bundles", "# none\n");
    AssetMap::Load();

    // Pictures that have to be rendered are taken with an instance of this template. One test
    // registers a broken one over it.
    RenderSnapshot::RegisterTemplate(m_engine);
    Sprite("Plain", "plain", kPlainTint);
    Sprite("Dragon_Generic_1_Root", "silhouette", kPlainTint);
    Sprite("Dragon_Fire_Art", "fire", kPlainTint);
    // The parts get no colour and differ only in depth. Having two of them rules out the direct
    // path, so this template is always rendered.
    m_engine.RegisterTemplate("Layered", [](platform::GameObject& root) {
      for (const float z : {5.0f, -3.0f}) {
        auto* part = root.engine().CreateGameObject("part", &root.transform());
        part->transform().SetPosition({1.0f, 2.0f, z});
        auto* renderer = part->AddComponent<platform::SpriteRenderer>();
        renderer->SetSpriteSize({2.0f, 1.0f});
      }
    });

    m_sources.bundleService = [this]() -> IAssetBundleService* { return &m_service; };
    PrefabSpriteHooks& hooks = *spriteHooks;
    // Counts each call before looking at the name, so a request that finds no template still
    // raises iconsMade. For "Missing_Art" it reports a placeholder and keeps the handler, which
    // lets the test decide when the replacement arrives.
    hooks.createIcon = [this](std::string_view name, PrefabSpriteHooks::ReplacedHandler onReplaced,
                              bool& isPlaceholder) -> platform::GameObject* {
      ++iconsMade;
      if (name == "Missing_Art") {
        isPlaceholder = true;
        replaceLater = std::move(onReplaced);
        placeholder = m_engine.InstantiateTemplate("Plain");
        return placeholder;
      }
      return m_engine.HasTemplate(name) ? m_engine.InstantiateTemplate(name) : nullptr;
    };
    // The object is only marked here and goes at the end of the frame, which is why tests check
    // IsDestroyPending rather than absence.
    hooks.destroyIcon = [](platform::GameObject& object) { object.engine().Destroy(&object); };
    // An empty answer means that the name is no dragon and takes the ordinary icon path.
    hooks.dragonBaseTemplate = [](std::string_view name) {
      return name == "Dragon_Fire_1" ? std::string("Dragon_Generic_1_Root") : std::string();
    };
    DragonBundleRelease::releaseBundle = [this](const std::string& name) { released.push_back(name); };
  }
  // A sprite left in the static cache would be a hit in the next test and spoil its icon counts.
  // The release hook captures this fixture, so it is removed as well.
  ~TemplateSpriteTest() override {
    DragonBundleRelease::releaseBundle = nullptr;
    LegacyPrefabDB::SpriteCache.clear();
    Context::Destroy();
  }

  // The values are captured by copy because the lambda runs later, whenever the template is
  // instantiated.
  void Sprite(const std::string& name, const std::string& sprite, platform::Color color) {
    m_engine.RegisterTemplate(name, [sprite, color](platform::GameObject& root) {
      auto* renderer = root.AddComponent<platform::SpriteRenderer>();
      renderer->SetSprite(sprite);
      renderer->SetColor(color);
    });
  }

  platform::Engine m_engine;
  AssetBundleService m_service;
  PrefabSources m_sources;
  // The sprite hooks of the test's own.
  testing_support::OwnSlot<PrefabSpriteHooks> spriteHooks;
  // The asset-bundle utility's and the downloaders' state of the test's own.
  assets_test::OwnAssetBundleState assetState;
  int iconsMade = 0;
  platform::GameObject* placeholder = nullptr;
  // Empty when the sprite was asked for without a callback, since there is then nobody to hand a
  // replacement to.
  PrefabSpriteHooks::ReplacedHandler replaceLater;
  std::vector<std::string> released;
};

TEST_F(TemplateSpriteTest, ASinglePlainSpriteIsTakenAsItIsAndPicturesAreCachedByNameAndSize) {
  LegacyPrefabDB db(m_sources);
  EXPECT_EQ(db.GetSpriteFromPrefab("", 0, 0, false, nullptr), nullptr);
  const SpritePtr plain = db.GetSpriteFromPrefab("Plain", 0, 0, false, nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->name(), "plain");
  EXPECT_EQ(db.GetSpriteFromPrefab("Plain", 0, 0, false, nullptr), plain);
  // One icon after three calls: the empty name makes none, and the second "Plain" comes from the
  // cache.
  EXPECT_EQ(iconsMade, 1);
  const SpritePtr sized = db.GetSpriteFromPrefab("Plain", 256, 128, false, nullptr);
  EXPECT_EQ(iconsMade, 2);
  // The number packs both sizes: 128 * 65536 + 256 = 8388864. Without a size the key is the bare
  // name, so the plain picture and the sized one are cached side by side.
  EXPECT_EQ(LegacyPrefabDB::SpriteKey("Plain", 256, 128), "Plain_8388864");
  EXPECT_EQ(LegacyPrefabDB::SpriteKey("Plain", -1, -1), "Plain");
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.count("Plain"), 1u);
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.count("Plain_8388864"), 1u);
  EXPECT_EQ(db.GetSpriteFromPrefab("Nowhere", 0, 0, false, nullptr), nullptr);

  // A sprite that is no longer live is a miss.
  plain->Destroy();
  EXPECT_NE(db.GetSpriteFromPrefab("Plain", 0, 0, false, nullptr), plain);
  // Traced: "Plain", "Plain" at 256 x 128, the failed "Nowhere", and "Plain" again after its
  // sprite was destroyed.
  EXPECT_EQ(iconsMade, 4);
}

TEST_F(TemplateSpriteTest, OtherObjectsAreRenderedToASnapshotAtTheAskedOrDefaultSize) {
  LegacyPrefabDB db(m_sources);
  struct Case {
    int width, height;
    int expectedWidth, expectedHeight;
  };
  // Each side falls back to 512 on its own when it is zero or negative, so -1 x 64 gives 512 x 64.
  for (const Case& c : {Case{0, 0, 512, 512}, Case{256, 128, 256, 128}, Case{-1, 64, 512, 64}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const SpritePtr sprite = db.GetSpriteFromPrefab("Layered", c.width, c.height, true, nullptr);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), c.expectedWidth);
    EXPECT_EQ(sprite->texture()->height(), c.expectedHeight);
    EXPECT_EQ(sprite->texture()->format(), platform::TextureFormat::RGBA32);
    // The pixels are read back from the render texture exactly once for each picture.
    EXPECT_EQ(sprite->texture()->readPixelsCount(), 1);
    EXPECT_EQ(sprite->rect(), (platform::Rect{0, 0, float(c.expectedWidth), float(c.expectedHeight)}));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    // The temporary render texture must be given back and the active one reset, or every picture
    // would leave one behind.
    EXPECT_EQ(platform::RenderTexture::TemporaryInUse(), 0);
    EXPECT_EQ(platform::RenderTexture::active(), nullptr);
  }
  // A white single sprite is rendered too.
  Sprite("White", "white", platform::Color::White());
  const SpritePtr white = db.GetSpriteFromPrefab("White", 0, 0, false, nullptr);
  ASSERT_TRUE(white && white->texture());
  // "White" differs from "Plain" only in sprite name and colour. The new sprite's different name
  // shows that it was rendered rather than taken over.
  EXPECT_NE(white->name(), "white");
}

TEST_F(TemplateSpriteTest, TheSnapshotLayersTheObjectOrdersItsDepthsAndFramesIt) {
  platform::GameObject* camera = m_engine.InstantiateTemplate(RenderSnapshot::kTemplateName);
  RenderSnapshot* snapshot = camera->GetComponent<RenderSnapshot>();
  platform::Camera* lens = camera->GetComponent<platform::Camera>();
  // The mask has the snapshot layer's bit alone, so the camera sees nothing that has not been
  // moved to that layer.
  EXPECT_EQ(lens->cullingMask(), 1u << RenderSnapshot::kSnapshotLayer);
  platform::GameObject* object = m_engine.InstantiateTemplate("Layered");
  // Placed away from the origin on purpose, so that the framing below comes out right only if the
  // snapshot moves the object back.
  object->transform().SetPosition({7.0f, 7.0f, 0.0f});
  const auto texture = snapshot->TakeObjectSnapshot(*object, 100, 50, /*bestFit=*/false);
  ASSERT_TRUE(texture);
  EXPECT_EQ(lens->renderCount(), 1);
  EXPECT_EQ(object->layer(), RenderSnapshot::kSnapshotLayer);
  std::vector<float> depths;
  // The layer has to reach the children too: the parts carry the renderers, and a part on another
  // layer would be missing from the picture.
  for (platform::Transform* part : object->transform().children()) {
    EXPECT_EQ(part->gameObject().layer(), RenderSnapshot::kSnapshotLayer);
    depths.push_back(part->position().z);
  }
  // The part that was in front (lower z) comes first.
  EXPECT_EQ(depths, (std::vector<float>{0.1f, 0.0f}));
  // The box from the object's position (now the origin) over both parts (2 x 1 around (1, 2)): up
  // to y 2.5, so half of 2.5; the camera 2 units in front of its centre.
  EXPECT_FLOAT_EQ(lens->orthographicSize(), 1.25f);
  EXPECT_FLOAT_EQ(lens->transform().position().z, RenderSnapshot::GetMaxBounds(*object).center.z - 2.0f);

  // The camera is checked on each call, so a snapshot that worked before throws once its camera is
  // taken away.
  snapshot->SnapshotCamera = nullptr;
  try {
    (void)snapshot->TakeObjectSnapshot(*object, 0, 0, true);
    // Reached only when nothing was thrown. The try block is used so that the message can be
    // compared as well.
    ADD_FAILURE() << "no error without a camera";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Object Image Camera must be set");
  }
}

TEST_F(TemplateSpriteTest, ABrokenSnapshotCameraGivesNoPictureAndAnError) {
  // Replaces the fixture's camera template with one that has a RenderSnapshot but no camera.
  // "Layered" is asked for because a lone tinted sprite would never reach the camera.
  m_engine.RegisterTemplate(RenderSnapshot::kTemplateName,
                            [](platform::GameObject& root) { root.AddComponent<RenderSnapshot>(); });
  LegacyPrefabDB db(m_sources);
  testing_support::LogCapture log;
  // The logic_error does not get out to the caller: it turns into a null sprite and a log line.
  EXPECT_EQ(db.GetSpriteFromPrefab("Layered", 0, 0, false, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Object Image Camera must be set"));
}

TEST_F(TemplateSpriteTest, APlaceholderPictureIsNotCachedAndTheRealOneFollowsThroughTheCallback) {
  LegacyPrefabDB db(m_sources);
  {
    SCOPED_TRACE("without a callback: the placeholder's picture, nothing later");
    const SpritePtr now = db.GetSpriteFromPrefab("Missing_Art", 0, 0, false, nullptr);
    ASSERT_TRUE(now);
    // Without a callback the hook received an empty handler, so no replacement can follow and the
    // placeholder object is destroyed straight away.
    EXPECT_FALSE(replaceLater);
    EXPECT_TRUE(placeholder->IsDestroyPending());
    EXPECT_EQ(LegacyPrefabDB::SpriteCache.count("Missing_Art"), 0u);
  }
  SpritePtr later;
  const SpritePtr now = db.GetSpriteFromPrefab("Missing_Art", 0, 0, false, [&](SpritePtr sprite) { later = sprite; });
  ASSERT_TRUE(now);
  ASSERT_TRUE(replaceLater);
  // With a callback the placeholder is hidden but kept alive, because it is still waiting to be
  // replaced.
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_FALSE(placeholder->IsDestroyPending());
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.count("Missing_Art"), 0u);

  platform::GameObject* stillPlaceholder = m_engine.InstantiateTemplate("Plain");
  // The flag says that the new object is again a placeholder, so the callback stays silent and
  // keeps waiting.
  replaceLater(*stillPlaceholder, true);
  EXPECT_FALSE(later);
  platform::GameObject* real = m_engine.InstantiateTemplate("Dragon_Fire_Art");
  replaceLater(*real, false);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->name(), "fire");
  EXPECT_TRUE(real->IsDestroyPending());
  // Cached under the name that was asked for, not under the template the real object came from, so
  // the next request for "Missing_Art" is a hit.
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.at("Missing_Art"), later);
}

TEST_F(TemplateSpriteTest, ADragonShowsItsSilhouetteFirstAndItsArtOnceTheBundleIsThere) {
  LegacyPrefabDB db(m_sources);
  SpritePtr art;
  int calls = 0;
  const SpritePtr first = db.GetSpriteFromPrefab("Dragon_Fire_1", 0, 0, false, [&](SpritePtr sprite) {
    ++calls;
    art = sprite;
  });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "silhouette");
  // The silhouette is stored under its own template's name. Stored under the dragon's name it
  // would hide the art on later requests.
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.at("Dragon_Generic_1_Root"), first);
  // The bundle attempt runs over the engine's frames, so nothing happens until some have passed.
  for (int i = 0; i < 5; ++i) m_engine.Advance(0.05);
  // The bundle cannot be downloaded here: the silhouette stays, the callback is not called, and the
  // bundle is still released after the attempt.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(released, (std::vector<std::string>{"dragons_b"}));

  // Put straight into the service, the bundle is there for the second request, which takes the
  // same path and now succeeds.
  m_service.CacheLoadedAssetBundle(
      "dragons_b", std::make_shared<AssetBundle>(
                       "dragons_b", std::vector<BundleAsset>{{"Dragon_Fire_1", BundleAssetType::Template, "Dragon_Fire_Art"}}));
  const SpritePtr again = db.GetSpriteFromPrefab("Dragon_Fire_1", 0, 0, false, [&](SpritePtr sprite) {
    ++calls;
    art = sprite;
  });
  EXPECT_EQ(again, first);
  // Stops at the first callback, so that the frames are not all spent when the art comes early.
  for (int i = 0; i < 5 && calls == 0; ++i) m_engine.Advance(0.05);
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(art->name(), "fire");
  EXPECT_EQ(LegacyPrefabDB::SpriteCache.at("Dragon_Fire_1"), art);
  // One release for the failed attempt and one for the successful one.
  EXPECT_EQ(released.size(), 2u);

  SCOPED_TRACE("without a callback the dragon is drawn as an icon");
  // Needed because the art is now cached under "Dragon_Fire_1" and would be returned without an
  // icon being made.
  LegacyPrefabDB::SpriteCache.clear();
  const int before = iconsMade;
  (void)db.GetSpriteFromPrefab("Dragon_Fire_1", 0, 0, false, nullptr);
  // The hook has no template of this name and answers null, so the attempt is counted and the
  // sprite is ignored.
  EXPECT_EQ(iconsMade, before + 1);
}

TEST_F(TemplateSpriteTest, SpriteRenderersAndTheFacadeSetter) {
  LegacyPrefabDB db(m_sources);
  EXPECT_FALSE(db.GetSpriteRendererFromPrefab("", nullptr));
  // The reference follows the renderer's life and turns false when its icon is destroyed, so a
  // caller has to copy what it needs within the same frame.
  const SpriteRendererRef renderer = db.GetSpriteRendererFromPrefab("Plain", nullptr);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->sprite(), "plain");
  m_engine.Advance(0.05);
  EXPECT_FALSE(renderer);  // its icon is gone at the end of the frame

  PrefabDB::ClearCache();
  platform::GameObject* target = m_engine.CreateGameObject("target");
  auto* shown = target->AddComponent<platform::SpriteRenderer>();
  // For an unknown name the renderer simply stays without a sprite object.
  PrefabDB::SetSpriteFromPrefabAsync(*shown, "Nowhere");
  EXPECT_EQ(shown->spriteObject(), nullptr);
  PrefabDB::ClearCache();
}

}  // namespace
}  // namespace ashvale
