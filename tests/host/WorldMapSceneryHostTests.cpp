// The world map's scenery through the host's own start-up: the content's touch script drags the map
// from an empty spot, the camera moves right, and each scenery layer of the content has moved by its
// share of the camera's offset from where the camera started (foreground layers against it).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapScene.h"
#include "game/widgets/motion/ParallaxLayer.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::WorldMapManager;

struct Seen {
  platform::Vector3 start;  // the layer's own place, where it sits while the camera is at the origin
  platform::Vector3 now;    // its place at the end
  float factor = 0.0f;
  bool foreground = false;
};

TEST(WorldMapSceneryHost, DraggingTheMapMovesEachSceneryLayerByItsShare) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-scenery-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_drag.touch";
  options.frames = 540;

  std::map<std::string, Seen> layers;
  platform::Vector3 cameraStart;
  platform::Vector3 cameraNow;
  platform::Vector3 origin;
  bool ready = false;
  options.beforeFrame = [&](int) {
    if (!WorldMapManager::ReadyForTouches()) return;
    const platform::Camera* camera = platform::Camera::Main();
    platform::Engine* engine = platform::Engine::Current();
    if (!camera || !engine) return;
    if (const platform::GameObject* point = engine->Find(ashvale::WorldMapScene::kParallaxOriginName))
      origin = point->transform().position();
    cameraNow = camera->transform().position();
    if (!ready) cameraStart = cameraNow;
    for (const ashvale::ParallaxLayer* layer : engine->FindObjectsOfType<ashvale::ParallaxLayer>()) {
      Seen& seen = layers[layer->gameObject().Name()];
      seen.now = layer->transform().localPosition();
      seen.start = layer->StartingLocalPosition();
      seen.factor = layer->m_movementFactor;
      seen.foreground = layer->m_parallaxType == ashvale::ParallaxTypeID::Foreground;
    }
    ready = true;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(ready);
  ASSERT_EQ(layers.size(), 3u) << "the content's three scenery layers";
  EXPECT_GT(cameraNow.x - cameraStart.x, 1.0f) << "the drag moved the camera right";
  const float moved = cameraNow.x - origin.x;
  for (const auto& [name, seen] : layers) {
    SCOPED_TRACE(name);
    const float share = (seen.foreground ? -seen.factor : seen.factor) * moved;
    EXPECT_NEAR(seen.now.x - seen.start.x, share, 1e-3f);
  }
  EXPECT_FALSE(log.Contains("LevelInfoPanel: showing")) << "a drag is no tap on a level";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
