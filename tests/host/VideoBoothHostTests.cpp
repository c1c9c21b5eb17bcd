// The render-to-texture booth and the safe area through the host's own start-up: on a phone with a
// 100 px cut-out on the right a new player enters the camp, whose engine-UI HUD keeps clear of the
// cut-out; a screen on the HUD plays a booth image of a dragon, which the game root's booth films
// into the image every frame at 30 frames a second (the UI dump shows the booth's texture on it);
// closing the screen takes the texture off the image, and 3 s later the booth has freed its pool
// and switched itself off.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/widgets/VideoBooth.h"
#include "game/widgets/VideoBoothImage.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/shell/UIPanelManager.h"

namespace {

constexpr const char* kDragon = "Dragon_Crimson_0";
constexpr int kFilmedFrames = 60;  // 2 s at 30 frames a second
constexpr int kIdleFrames = 105;   // 3.5 s

// The dump's line of the object of that name (its name and a space open it, after the indent).
std::string LineOf(const std::string& dump, const std::string& opening) {
  std::size_t at = 0;
  while ((at = dump.find(opening, at)) != std::string::npos) {
    if (at == 0 || dump[at - 1] == ' ' || dump[at - 1] == '\n') {
      const std::size_t end = dump.find('\n', at);
      return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    ++at;
  }
  return {};
}

TEST(VideoBoothHost, ACampScreenPlaysAFilmedDragonAndTheBoothFallsIdleAfterItCloses) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-video-booth");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 30.0;
  options.frames = 420;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.safeArea = platform::Rect{0.0f, 0.0f, 980.0f, 1920.0f};

  int openedAt = -1;
  platform::Handle<platform::GameObject> screen;
  platform::Handle<platform::RawImage> picture;
  platform::Handle<ashvale::VideoBoothImage> boothImage;
  std::string dumpWhilePlaying, hudAnchors;
  int rendersAtOpen = -1, rendersAtClose = -1, subjectLayer = -1;
  bool textureAfterClose = true, boothOnAfterClose = false, boothOnAtEnd = true;
  std::size_t pooledAfterClose = 0, pooledAtEnd = 1;

  options.beforeFrame = [&](int frame) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    ashvale::VideoBooth* booth = game ? game->VideoBooth.Get() : nullptr;
    platform::Transform* hud = ashvale::UIPanelManager::GetRootTransform(ashvale::UIPanelType::UGUI_HUD);
    if (!booth || !hud || !level || level->State() != ashvale::LevelStateID::Playing) return;
    platform::Engine& engine = *platform::Engine::Current();
    platform::Camera* camera = booth->FallbackCamera.Get();
    const int key = ashvale::VideoBooth::PoolKey(256, 256);
    if (openedAt < 0) {
      // A feature's screen on the HUD with a booth image, as the shops and the missions carry them.
      if (auto* rect = hud->gameObject().GetComponent<platform::RectTransform>())
        hudAnchors = std::to_string(rect->anchorMin().x) + "," + std::to_string(rect->anchorMax().x);
      platform::GameObject* holder = engine.CreateGameObject("BoothScreen", hud);
      holder->AddComponent<platform::RectTransform>();
      platform::GameObject* image = engine.CreateGameObject("BoothPicture", &holder->transform());
      image->SetActive(false);
      image->AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 200.0f});
      picture = image->AddComponent<platform::RawImage>();
      boothImage = image->AddComponent<ashvale::VideoBoothImage>();
      boothImage->RenderTarget = picture;
      boothImage->RenderWidth = 256;
      boothImage->RenderHeight = 256;
      image->SetActive(true);
      boothImage->Play(kDragon);
      screen = holder;
      openedAt = frame;
      rendersAtOpen = camera ? camera->renderCount() : -1;
      if (const platform::GameObject* subject = boothImage->ShownObject()) subjectLayer = subject->layer();
      return;
    }
    if (frame == openedAt + kFilmedFrames) {
      dumpWhilePlaying = platform::UIDump::Text(engine);
      rendersAtClose = camera ? camera->renderCount() : -1;
      screen->SetActive(false);  // the player closes the screen
      textureAfterClose = picture && picture->renderTexture() != nullptr;
      boothOnAfterClose = booth->enabled();
      pooledAfterClose = booth->PooledTextureCount(key);
    }
    if (frame == openedAt + kFilmedFrames + kIdleFrames) {
      boothOnAtEnd = booth->enabled();
      pooledAtEnd = booth->PooledTextureCount(key);
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(openedAt, 0) << "the camp played with its HUD";
  EXPECT_EQ(hudAnchors, std::to_string(0.0f) + "," + std::to_string(1.0f - 100.0f / 1080.0f))
      << "the HUD keeps clear of the cut-out on the right";
  EXPECT_EQ(subjectLayer, 31) << "the filmed dragon sits on the booth's hidden layer";
  EXPECT_NE(LineOf(dumpWhilePlaying, "BoothPicture ").find("texture=VideoBooth_RenderTexture"), std::string::npos)
      << dumpWhilePlaying;
  // One render when it started, then one in every frame (30 frames a second is below the cap of 60).
  EXPECT_EQ(rendersAtClose - rendersAtOpen, kFilmedFrames);
  EXPECT_FALSE(textureAfterClose) << "the closed screen's image lets go of the pooled texture";
  EXPECT_TRUE(boothOnAfterClose) << "the booth counts down before it frees its pool";
  EXPECT_EQ(pooledAfterClose, 1u);
  EXPECT_FALSE(boothOnAtEnd) << "idle for 3 s: switched off";
  EXPECT_EQ(pooledAtEnd, 0u) << "and its pool freed";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
