// Full-screen mode with dialogs that carry the requester, its listeners, the two ready-made
// listeners, and the freeze frame's still image with its capture effects and backdrop.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UILabel.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"
#include "ui/shell/FreezeFrameController.h"
#include "ui/shell/FullscreenController.h"
#include "ui/shell/ScreenBackdrop.h"

namespace ashvale {
namespace {

// Counts what a listener hears.
struct Listener {
  // Kept as counts and not flags, so a notice that comes twice is told apart from one that comes
  // once.
  int enabled = 0;
  int disabled = 0;
  void OnEnabled() { ++enabled; }
  void OnDisabled() { ++disabled; }
  // Each call makes a fresh handler bound to this object. The object must stay alive for as long
  // as it is subscribed and can still be called.
  FullscreenController::Handler Enabled() { return FullscreenController::Handler::Bind<&Listener::OnEnabled>(this); }
  FullscreenController::Handler Disabled() { return FullscreenController::Handler::Bind<&Listener::OnDisabled>(this); }
};

class FullscreenTest : public ::testing::Test {
 protected:
  // A dialog object carrying the requester, enabled.
  platform::GameObject* Dialog(const char* name) {
    // The object is active from the start, so adding the requester enables it and the request is
    // made before this helper returns.
    platform::GameObject* dialog = engine.CreateGameObject(name);
    dialog->AddComponent<RequireFullScreen>();
    return dialog;
  }

  // Declared before the engine and so destroyed after it, which keeps this controller in place
  // while the engine takes down its remaining requesters.
  testing_support::OwnSlot<FullscreenController> fullscreen;
  platform::Engine engine;
};

TEST_F(FullscreenTest, TwoDialogsStartTheModeOnceAndEndItOnceWithRenderingOnAtEveryChange) {
  Listener mode;
  Listener rendering;
  FullscreenController::ListenForFullscreen(mode.Enabled(), mode.Disabled());
  FullscreenController::ListenForGameRendering(rendering.Enabled(), rendering.Disabled());
  EXPECT_EQ(mode.enabled, 0) << "nothing at once while the mode is off";

  platform::GameObject* first = Dialog("First");
  platform::GameObject* second = Dialog("Second");
  EXPECT_TRUE(FullscreenController::IsFullscreenEnabled());
  EXPECT_EQ(mode.enabled, 1);
  // Deactivating a dialog and, further down, destroying one both release its request; the mode
  // ends only with the last of them.
  first->SetActive(false);
  EXPECT_EQ(mode.disabled, 0) << "the second dialog still covers the screen";
  EXPECT_TRUE(FullscreenController::IsFullscreenEnabled());
  engine.DestroyImmediate(second);
  EXPECT_EQ(mode.disabled, 1);
  EXPECT_FALSE(FullscreenController::IsFullscreenEnabled());
  EXPECT_EQ(mode.enabled, 1);
  // The rendering notice comes at each request and each release, not only when the mode turns:
  // first shown, second shown, first hidden and second destroyed make four.
  EXPECT_EQ(rendering.enabled, 4);
  EXPECT_EQ(rendering.disabled, 0) << "game rendering is never switched off";

  // Unsubscribed by object and method: a new handler for the same pair removes the subscription.
  FullscreenController::StopListeningForFullscreen(mode.Enabled(), mode.Disabled());
  // The first dialog was only deactivated, so it can turn the mode on and off once more. Counts
  // that stay at one prove the unsubscribing worked.
  first->SetActive(true);
  first->SetActive(false);
  EXPECT_EQ(mode.enabled, 1);
  EXPECT_EQ(mode.disabled, 1);
}

TEST_F(FullscreenTest, ALateListenerHearsTheStartAtOnceAndAReleaseOfNoneStillEndsTheMode) {
  platform::GameObject* dialog = Dialog("Dialog");
  Listener late;
  FullscreenController::ListenForFullscreen(late.Enabled(), late.Disabled());
  EXPECT_EQ(late.enabled, 1) << "the mode was already on";

  Listener rendering;
  FullscreenController::ListenForGameRendering(rendering.Enabled(), rendering.Disabled());
  EXPECT_EQ(rendering.enabled, 0) << "the rendering listener is called at no subscription";

  dialog->SetActive(false);
  EXPECT_EQ(late.disabled, 1);
  // A requester that was never added: nothing to remove, but the list is empty, so the end is told.
  platform::GameObject* strayObject = engine.CreateGameObject("Stray");
  // Deactivated before the requester is added, so the component is never enabled and makes no
  // request of its own.
  strayObject->SetActive(false);
  auto* stray = strayObject->AddComponent<RequireFullScreen>();
  FullscreenController::ReleaseFullscreen(*stray);
  EXPECT_EQ(late.disabled, 2);
  // The unmatched release leaves the count at zero and not below it, so the next request still
  // starts from an empty list.
  EXPECT_EQ(FullscreenController::ActiveRequesterCount(), 0);
}

TEST_F(FullscreenTest, TheReadyMadeListenersFollowTheModeAndTheRendering) {
  platform::GameObject* dialog = Dialog("Dialog");
  // A canvas enabled under an open full-screen dialog starts with touches off.
  platform::GameObject* canvas = engine.CreateGameObject("Canvas");
  // The canvas is off while it is put together, so the handler is first enabled with its raycaster
  // already assigned. Otherwise the notice given at subscription would come before there was
  // anything to switch off.
  canvas->SetActive(false);
  auto* raycaster = canvas->AddComponent<platform::GraphicRaycaster>();
  canvas->AddComponent<FullScreenUIRaycastHandler>()->_raycaster = raycaster;
  canvas->SetActive(true);
  EXPECT_FALSE(raycaster->enabled());

  platform::GameObject* cameraObject = engine.CreateGameObject("Camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetEnabled(false);
  // Here the object may be active before the camera is assigned, because a rendering listener is
  // not called when it subscribes.
  cameraObject->AddComponent<FullscreenPopupDisableCamera>()->_camera = camera;

  dialog->SetActive(false);
  EXPECT_TRUE(raycaster->enabled());
  EXPECT_TRUE(camera->enabled()) << "the rendering notice switches the camera on";

  canvas->SetActive(false);  // stops listening
  dialog->SetActive(true);
  // The raycaster keeps the state it had when the canvas stopped listening, although the mode is
  // on again.
  EXPECT_TRUE(raycaster->enabled());
  engine.DestroyImmediate(cameraObject);
  dialog->SetActive(false);  // nothing left to call on the destroyed camera
}

// Each game context's controller keeps its own requesters and listeners: a dialog covering the
// screen under another controller neither turns this one's mode on nor ends it.
TEST_F(FullscreenTest, EachControllerKeepsItsOwnRequestersAndListeners) {
  Listener here;
  FullscreenController::ListenForFullscreen(here.Enabled(), here.Disabled());
  platform::GameObject* dialog = Dialog("Here");
  {
    // While this slot exists the static calls reach its controller; at the end of the block they
    // reach the fixture's again.
    testing_support::OwnSlot<FullscreenController> other;
    EXPECT_FALSE(FullscreenController::IsFullscreenEnabled());
    Listener there;
    FullscreenController::ListenForFullscreen(there.Enabled(), there.Disabled());
    // The dialog is created and destroyed in one statement, so the inner controller goes through a
    // complete start and end.
    engine.DestroyImmediate(Dialog("There"));
    EXPECT_EQ(there.enabled, 1);
    EXPECT_EQ(there.disabled, 1);
  }
  EXPECT_EQ(here.enabled, 1);
  EXPECT_EQ(here.disabled, 0);
  EXPECT_TRUE(FullscreenController::IsFullscreenEnabled());
  dialog->SetActive(false);
  EXPECT_EQ(here.disabled, 1);
}

class FreezeFrameTest : public ::testing::Test {
 protected:
  FreezeFrameTest() {
    // The controller's state is static, so it is cleared before the baseline is taken. A texture
    // left from earlier would otherwise be counted into the baseline and distort InUse once it was
    // released.
    FreezeFrameController::Reset();
    m_baseInUse = platform::RenderTexture::TemporaryInUse();
  }
  // A destructor's body runs before the members are destroyed, so the reset happens while the
  // engine and its cameras still exist.
  ~FreezeFrameTest() override { FreezeFrameController::Reset(); }

  // A game camera carrying a capture effect.
  FullScreenFreezeFrameEffect* Effect(const char* name) {
    platform::GameObject* object = engine.CreateGameObject(name);
    // Kept inactive until the camera is assigned, so the effect is first enabled with its camera
    // in place.
    object->SetActive(false);
    auto* camera = object->AddComponent<platform::Camera>();
    auto* effect = object->AddComponent<FullScreenFreezeFrameEffect>();
    effect->Camera = camera;
    object->SetActive(true);
    return effect;
  }
  // Temporary textures are counted process-wide; subtracting the baseline leaves those taken since
  // this test began.
  int InUse() const { return platform::RenderTexture::TemporaryInUse() - m_baseInUse; }

  testing_support::LogCapture log;
  platform::Engine engine;
  int m_baseInUse = 0;
};

TEST_F(FreezeFrameTest, WithoutEffectsTheStillImageIsAQuarterOfTheScreenAtOnceAndNothingRendered) {
  std::shared_ptr<platform::RenderTexture> still;
  FreezeFrameController::RequestFreezeFrameTexture().Then(
      [&still](const std::shared_ptr<platform::RenderTexture>& texture) { still = texture; });
  ASSERT_NE(still, nullptr);
  // A quarter along each side: 270 x 480 corresponds to a screen of 1080 x 1920, with the capture
  // in between at 540 x 960.
  EXPECT_EQ(still->width(), 270);
  EXPECT_EQ(still->height(), 480);
  EXPECT_EQ(still->renderCount(), 0);
  EXPECT_TRUE(FreezeFrameController::IsActive());
  // Only the final still image remains in use after the request; ending the freeze frame returns
  // that one too.
  EXPECT_EQ(InUse(), 1) << "the half-size capture is given back";
  FreezeFrameController::DisableFreezeFrame();
  EXPECT_FALSE(FreezeFrameController::IsActive());
  EXPECT_EQ(InUse(), 0);
}

TEST_F(FreezeFrameTest, EffectsRenderTheirCamerasOnceIntoTheHalfSizeCaptureAndStayOffUntilTheEnd) {
  FullScreenFreezeFrameEffect* game = Effect("GameCamera");
  FullScreenFreezeFrameEffect* off = Effect("OffCamera");
  // Switched off after its effect was set up, so the effect is registered and the request must
  // look at the camera's own state.
  off->Camera.Get()->SetEnabled(false);
  std::shared_ptr<platform::RenderTexture> still;
  FreezeFrameController::RequestFreezeFrameTexture().Then(
      [&still](const std::shared_ptr<platform::RenderTexture>& texture) { still = texture; });
  EXPECT_EQ(still, nullptr) << "the game camera renders at the end of the frame";
  EXPECT_FALSE(off->IsCapturePending()) << "a camera that is off contributes nothing";
  engine.Advance(1.0 / 60.0);
  ASSERT_NE(still, nullptr);
  const platform::Camera* camera = game->Camera.Get();
  EXPECT_EQ(camera->renderCount(), 1);
  EXPECT_FALSE(camera->enabled()) << "the game view under the backdrop is frozen";
  EXPECT_EQ(camera->targetTexture(), nullptr) << "pointed back at the screen";
  EXPECT_EQ(off->Camera.Get()->renderCount(), 0);
  // A further frame shows that the capture happens once and is not repeated while the freeze frame
  // lasts.
  engine.Advance(1.0 / 60.0);
  EXPECT_EQ(camera->renderCount(), 1);

  FreezeFrameController::DisableFreezeFrame();
  EXPECT_TRUE(game->Camera.Get()->enabled());
  // The end switches on both cameras, including the one that was already off when the still image
  // was requested.
  EXPECT_TRUE(off->Camera.Get()->enabled());
  EXPECT_EQ(InUse(), 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FreezeFrameTest, ANewStillImageReleasesTheOldOne) {
  for (int capture = 0; capture < 3; ++capture) {
    bool resolved = false;
    // There are no effects in this test, so the request resolves inside the call and no frame has
    // to pass.
    FreezeFrameController::RequestFreezeFrameTexture().Then([&resolved] { resolved = true; });
    ASSERT_TRUE(resolved);
    // One texture in use after each of the three requests means the previous image is returned
    // when a new one replaces it; otherwise the count would climb to two and three.
    EXPECT_EQ(InUse(), 1) << "capture " << capture;
  }
}

TEST_F(FreezeFrameTest, AFailedCaptureIsReportedPassedOnAndGivesItsTextureBack) {
  std::vector<std::string> reported;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  // Held in an optional so that the test can remove the backend halfway, before the second part
  // runs without it.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
  errorBackend.emplace(std::move(backend),
                       [&reported](const std::exception& error) { reported.push_back(error.what()); });
  FullScreenFreezeFrameEffect* effect = Effect("GameCamera");
  bool rejected = false;
  FreezeFrameController::RequestFreezeFrameTexture().Catch([&rejected](std::exception_ptr) { rejected = true; });
  FreezeFrameController::DisableFreezeFrame();  // drops the pending capture
  // Rejection, report and clean-up all take place within the disabling call, so no frame is
  // advanced before these checks.
  EXPECT_TRUE(rejected);
  EXPECT_FALSE(effect->IsCapturePending());
  EXPECT_FALSE(FreezeFrameController::IsActive());
  EXPECT_EQ(InUse(), 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"The freeze frame was disabled before its capture"}));
  errorBackend.reset();

  // An effect disabled during its capture resolves it with nothing; it is no longer asked.
  std::shared_ptr<platform::RenderTexture> still;
  FreezeFrameController::RequestFreezeFrameTexture().Then(
      [&still](const std::shared_ptr<platform::RenderTexture>& texture) { still = texture; });
  // Disabling the effect settles the request at once, and a still image is made even though its
  // camera contributed nothing.
  effect->gameObject().SetActive(false);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(FreezeFrameController::EffectCount(), 0);
}

TEST_F(FreezeFrameTest, TheBackdropShowsTheStillImageAndEndsTheFreezeFrame) {
  // One effect is enough to delay the capture to the end of the frame, which lets the test see the
  // backdrop before and after the image arrives.
  Effect("GameCamera");
  platform::GameObject* object = engine.CreateGameObject("Backdrop");
  auto* backdrop = object->AddComponent<ScreenBackdrop>();
  platform::GameObject* imageObject = engine.CreateGameObject("Image", &object->transform());
  backdrop->RenderTextureImage = imageObject->AddComponent<platform::UITexture>();
  // The image starts hidden, so finding it active later proves that the request showed it.
  imageObject->SetActive(false);

  backdrop->RequestFreezeFrame();
  EXPECT_TRUE(imageObject->activeSelf());
  // The image object is shown as soon as the request is made, but it has no texture until the
  // frame has been captured.
  EXPECT_EQ(backdrop->ShownTexture(), nullptr);
  engine.Advance(1.0 / 60.0);
  EXPECT_EQ(backdrop->ShownTexture(), FreezeFrameController::CompositeTexture());
  backdrop->DisableFreezeFrame();
  EXPECT_FALSE(imageObject->activeSelf());
  EXPECT_FALSE(FreezeFrameController::IsActive());

  // Without its image the backdrop still asks for and ends the freeze frame.
  backdrop->RenderTextureImage = nullptr;
  backdrop->RequestFreezeFrame();
  engine.Advance(1.0 / 60.0);
  EXPECT_TRUE(FreezeFrameController::IsActive());
  backdrop->DisableFreezeFrame();
  // Both rounds have returned their textures, so running without an image leaves nothing behind
  // either.
  EXPECT_EQ(InUse(), 0);
}

}  // namespace
}  // namespace ashvale
