// The sprite of a template object from the asset bundles put on an image: found and shown, and the
// image left as it was for every way of not finding one.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Answers a template asset for the names it holds (the asset's data names the engine template).
class TemplateBundles final : public AbstractService, public IAssetBundleService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsReady() const override { return true; }
  bool IsAssetBundleLoaded(std::string_view) const override { return true; }
  std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view) const override { return nullptr; }
  void CacheLoadedAssetBundle(const std::string&, std::shared_ptr<AssetBundle>) override {}
  bool IsAssetBundled(std::string_view name) const override { return held.contains(std::string(name)); }
  std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view) const override { return nullptr; }
  void LoadAssetBundleAsync(const std::string&, AssetBundleProgressEvent, AssetBundlesLoadedEvent,
                            BundlePriority) override {}
  void LoadAssetBundlesAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetBundlesLoadedEvent,
                             BundlePriority) override {}
  void ReleaseAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAllAssetBundles(UnloadAssets) override {}
  std::shared_ptr<const BundleAsset> GetAsset(std::string_view name, BundleAssetType type) override {
    asked.emplace_back(name);
    if (type != BundleAssetType::Template || !held.contains(std::string(name))) return nullptr;
    return std::make_shared<BundleAsset>(BundleAsset{std::string(name), BundleAssetType::Template, std::string(name)});
  }
  BundleAssetMap GetAssets(const std::vector<std::string>&, BundleAssetType) override { return {}; }
  void GetAssetAsync(const std::string&, AssetBundleProgressEvent, AssetLoadedEvent, BundleAssetType) override {}
  void GetAssetsAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetsLoadedEvent,
                      BundleAssetType) override {}
  AssetBundleDownloaderQueue* GetDownloaderQueue() override { return nullptr; }

  std::set<std::string> held;
  std::vector<std::string> asked;
};

class TemplateSpriteTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterTemplate("Icon_Star", [](platform::GameObject& root) {
      root.AddComponent<platform::SpriteRenderer>()->SetSprite("Star");
    });
    engine.RegisterTemplate("Icon_Blank", [](platform::GameObject& root) { root.AddComponent<platform::SpriteRenderer>(); });
    engine.RegisterTemplate("Icon_NoRenderer", [](platform::GameObject&) {});
    engine.RegisterTemplate("Icon_BuiltIn", [](platform::GameObject& root) {
      root.AddComponent<platform::SpriteRenderer>()->SetSprite("Moon");
    });
    bundles = std::make_shared<TemplateBundles>();
    bundles->held = {"Icon_Star", "Icon_Blank", "Icon_NoRenderer", "Icon_Unbuilt"};
    ServiceBatch batch;
    batch.Add<IAssetBundleService>(bundles);
    ServiceLocator::Instance().LoadServices(batch);
  }
  void TearDown() override { ServiceLocator::Instance().Destroy(); }

  platform::Engine engine;
  std::shared_ptr<TemplateBundles> bundles;
};

TEST_F(TemplateSpriteTest, TheTemplatesSpriteIsShownAndAnythingElseLeavesTheImage) {
  struct Case {
    const char* name;
    const char* sprite;  // on the image afterwards
  };
  const Case cases[] = {
      {"Icon_Star", "Star"},
      {"Icon_Blank", "Old"},       // a renderer without a sprite
      {"Icon_NoRenderer", "Old"},  // no sprite renderer
      {"Icon_Unbuilt", "Old"},     // an asset whose template the engine lacks
      {"Icon_Missing", "Old"},     // neither bundled nor built in
      {"Icon_BuiltIn", "Moon"},    // not bundled: the built-in template of that name
      {"", "Old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* image = engine.CreateGameObject("Image")->AddComponent<platform::Image>();
    image->SetSprite("Old");
    UIUtils::SafeSetSpriteFromGameObjectAsync(c.name, image);
    EXPECT_EQ(image->sprite(), c.sprite);
  }
  // Only what the map lists is asked of the bundles; the objects built to read a sprite are gone
  // after the frame.
  EXPECT_EQ(bundles->asked, (std::vector<std::string>{"Icon_Star", "Icon_Blank", "Icon_NoRenderer", "Icon_Unbuilt"}));
  engine.Advance(0.0);
  EXPECT_TRUE(engine.FindObjectsOfType<platform::SpriteRenderer>(platform::IncludeInactive::Yes).empty());
}

}  // namespace
}  // namespace ashvale
