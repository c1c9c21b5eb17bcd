// The render-to-texture booth stepped frame by frame: renders capped at the target rate and once a
// frame, textures pooled by size and freed 3 s after the booth falls idle, the presets' placement,
// the images that own requests, the views and their errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/DrawnObject.h"
#include "board/FXServices.h"
#include "support/OwnSlot.h"
#include "board/PlacementTestSupport.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "game/widgets/VideoBooth.h"
#include "game/widgets/VideoBoothImage.h"
#include "game/widgets/VideoBoothObjectView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

namespace ashvale {
namespace {

// Layer numbers given to the booth by NameLayers. Subjects rest on the hidden one, and their
// renderers are back on it after a render.
constexpr int kVisible = 30;
constexpr int kHidden = 31;
constexpr const char* kEgg = "Egg_Booth";
constexpr const char* kStone = "Stone_Booth";

// Builds a booth with its own camera, anchor and one preset, on top of the board fixture's engine.
// Tests start requests through Film or CreateVideo, step time with Frames, and then read the
// counters on the camera, the textures and the booth. Engine code finds the booth through the
// `booth` member, so a test that assigns another booth to it changes what the whole game sees.
class VideoBoothTest : public board_test::PlacementFixture {
 protected:
  // The base set-up comes first because the engine and board are used right after it. The booth
  // lookup can be installed before the booth exists, since its lambda reads the member when
  // called, not when installed.
  void SetUp() override {
    PlacementFixture::SetUp();
    // The icons of the test's engine make their objects on the test board.
    DrawnObjectIconSite::Install(engine, [this] { return BoardSite(*board); });
    // The booth of the test's engine is the test's.
    VideoBoothOfGame::Install(engine, [this] { return booth; });
    BuildFullBoard(2, 2);
    VideoBooth::NameLayers(engine, kVisible, kHidden);
    for (const char* prefab : {kEgg, kStone}) {
      Define(prefab);
      // Runs for every object made from the template. The sprite sits on a child, so code that
      // wants the renderers has to look below the root.
      engine.RegisterTemplate(prefab, [](platform::GameObject& go) {
        go.AddComponent<DrawnObject>();
        platform::GameObject* art = go.engine().CreateGameObject("Art", &go.transform());
        art->AddComponent<platform::SpriteRenderer>()->SetSpriteSize({2.0f, 1.0f});
      });
    }
    platform::GameObject* object = engine.CreateGameObject("VideoBooth");
    platform::GameObject* cameraObject = engine.CreateGameObject("Camera", &object->transform());
    camera = cameraObject->AddComponent<platform::Camera>();
    // A size the tests can recognise: each render sizes the camera for its request and has to put
    // 3 back.
    camera->SetOrthographicSize(3.0f);
    camera->SetEnabled(false);
    anchor = engine.CreateGameObject("Anchor", &object->transform());
    booth = object->AddComponent<VideoBooth>();
    booth->FallbackCamera = camera;
    // The only preset, left at its default type, which is the one UGUI_BestFit requests are served
    // from. Emptying AllSettings makes those requests fail.
    VideoBooth::Settings preset;
    preset.Anchor = anchor;
    preset.LocalPosition = {0.0f, 1.0f, 0.0f};
    preset.LocalScale = 2.0f;
    booth->AllSettings.push_back(preset);
  }

  platform::RawImage* Image(const char* name = "Image") {
    return engine.CreateGameObject(name)->AddComponent<platform::RawImage>();
  }
  platform::GameObject* Subject(const char* name = "Subject") {
    platform::GameObject* subject = engine.CreateGameObject(name);
    engine.CreateGameObject("Art", &subject->transform())
        ->AddComponent<platform::SpriteRenderer>()
        ->SetSpriteSize({1, 1});
    return subject;
  }
  // Every call makes a new subject and a new image, so two requests have nothing in common but the
  // booth and its texture pool.
  VideoBooth::RequestPtr Film(int width = 512, int height = 512) {
    return booth->CreateVideo(Subject(), Image(), VideoBooth::SettingsType::UGUI_BestFit, width, height);
  }
  void Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }

  platform::Camera* camera = nullptr;
  platform::GameObject* anchor = nullptr;
  VideoBooth* booth = nullptr;
};

TEST_F(VideoBoothTest, RendersAtMostTheTargetRateAndOncePerFrame) {
  struct Case {
    double fps;
    int frames;
    int renders;
  };
  // The counts follow from a cap of 60 renders a second. Six frames at 100 fps last 0.06 s, or 3.6
  // intervals, giving 3 renders; eight at 120 fps give 4. At 30 fps there is one render a frame
  // and not two, since a slow frame is not made up for.
  const Case cases[] = {{30.0, 6, 6}, {60.0, 6, 6}, {100.0, 6, 3}, {120.0, 8, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    // The camera is shared by all the cases and its count keeps growing, so only the difference
    // counts.
    const int cameraRenders = camera->renderCount();
    VideoBooth::RequestPtr request = Film();
    ASSERT_NE(request, nullptr);
    const std::shared_ptr<platform::RenderTexture> texture = request->RenderTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(camera->renderCount() - cameraRenders, 1) << "rendered once when it starts";
    EXPECT_FALSE(camera->enabled()) << "the camera is on only while it renders";
    // Read after the starting render, which is thereby left out. The texture may also come from
    // the pool with renders of an earlier case on its count.
    const int before = texture->renderCount();
    Frames(c.frames, 1.0 / c.fps);
    EXPECT_EQ(texture->renderCount() - before, c.renders);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.0f) << "the camera gets its size back";
    booth->StopVideo(request);
  }
}

TEST_F(VideoBoothTest, TexturesArePooledBySizeAndAStoppedRequestPlaysAgainFromThePool) {
  VideoBooth::RequestPtr first = Film();
  VideoBooth::RequestPtr second = Film();
  VideoBooth::RequestPtr small = Film(256, 256);
  std::vector<int> keys = booth->PoolKeys();
  // PoolKeys promises no order here, so the keys are sorted before the comparison.
  std::sort(keys.begin(), keys.end());
  // Three textures give two keys, because the two 512 x 512 ones share a pool. The keys equal one
  // side times 65536 plus the other: 512 * 65536 + 512 = 33554944 and 256 * 65536 + 256 =
  // 16777472.
  EXPECT_EQ(keys, (std::vector<int>{16777472, 33554944}));
  EXPECT_EQ(first->RenderTexture->name, "VideoBooth_RenderTexture");
  EXPECT_EQ(first->RenderTexture->depth, 32);
  EXPECT_EQ(first->RenderTexture->antiAliasing, 4);
  EXPECT_NE(first->RenderTexture, second->RenderTexture);
  EXPECT_EQ(first->ImageToRenderTo->renderTexture(), first->RenderTexture) << "the image shows the texture";

  // A copy is kept because stopping clears the request's own pointer, and the replay must be shown
  // to get this same texture back.
  const std::shared_ptr<platform::RenderTexture> texture = first->RenderTexture;
  booth->StopVideo(first);
  EXPECT_EQ(first->RenderTexture, nullptr);
  // The pool counts idle textures only: the second request still holds its 512 x 512 texture, so
  // the count is 1 and not 2.
  EXPECT_EQ(booth->PooledTextureCount(33554944), 1u);
  EXPECT_EQ(booth->LiveRequestCount(), 2u);
  booth->PlayVideo(first);
  EXPECT_EQ(first->RenderTexture, texture) << "taken back from the pool";
  EXPECT_EQ(booth->PooledTextureCount(33554944), 0u);
  booth->PlayVideo(first);
  EXPECT_EQ(booth->LiveRequestCount(), 3u) << "a live request is not added twice";
  // Stops the three live requests together, and their textures go back to the pools of their
  // sizes.
  booth->Cleanup();
  EXPECT_EQ(booth->LiveRequestCount(), 0u);
  EXPECT_EQ(booth->PooledTextureCount(33554944), 2u);
  EXPECT_EQ(booth->PooledTextureCount(16777472), 1u);
}

TEST_F(VideoBoothTest, ARequestStopsAndPlaysInTheBoothThatMadeItAndDoesNothingOnceThatBoothIsGone) {
  VideoBooth::RequestPtr request = Film();
  ASSERT_NE(request, nullptr);
  VideoBooth* maker = booth;
  // The game now has another booth (a new game root's), which never filmed the request.
  platform::GameObject* otherObject = engine.CreateGameObject("OtherBooth");
  // From here the game's lookup returns the other booth. A request that asked the lookup for its
  // booth, instead of remembering its maker, would stop and play in the wrong place.
  VideoBooth* other = otherObject->AddComponent<VideoBooth>();
  booth = other;

  request->Stop();
  EXPECT_EQ(maker->LiveRequestCount(), 0u) << "stopped in the booth filming it";
  EXPECT_EQ(request->RenderTexture, nullptr) << "its texture went back to that booth's pool";
  request->Play();
  EXPECT_EQ(maker->LiveRequestCount(), 1u);
  EXPECT_NE(request->RenderTexture, nullptr);
  EXPECT_EQ(other->LiveRequestCount(), 0u) << "the other booth never films it";

  // The frame lets the destruction be carried out. After it `maker` must not be dereferenced, so
  // only the other booth is asked below. The request itself lives on through its shared pointer.
  engine.Destroy(&maker->gameObject());
  Frames(1, 1.0 / 60.0);
  request->Stop();
  request->Play();
  EXPECT_EQ(other->LiveRequestCount(), 0u) << "a request of a gone booth goes nowhere";
}

// The countdown starts afresh at each stop that leaves the booth idle. The first stop is followed
// by 2 s of waiting and a new request; after the second stop, 175 frames (about 2.92 s) are still
// within the time and 185 (about 3.08 s) are past it. Had the first countdown gone on, its last
// second would have run out after 60 frames.
TEST_F(VideoBoothTest, PoolsAreFreedThreeSecondsAfterTheLastStopUnlessARequestStartsFirst) {
  VideoBooth::RequestPtr request = Film();
  // Holding the texture keeps the object readable after the pool drops it. That it is no longer
  // live at the end shows the booth destroys it explicitly and doesn't wait for the last reference
  // to go.
  const std::shared_ptr<platform::RenderTexture> texture = request->RenderTexture;
  booth->StopVideo(request);
  EXPECT_FLOAT_EQ(booth->DisableTime(), 3.0f);
  Frames(120, 1.0 / 60.0);  // 2 s
  VideoBooth::RequestPtr next = Film();
  EXPECT_EQ(next->RenderTexture, texture) << "the pooled texture is kept within 3 s";
  EXPECT_TRUE(texture->IsLive());
  booth->StopVideo(next);
  Frames(175, 1.0 / 60.0);
  EXPECT_TRUE(booth->enabled()) << "still counting down";
  Frames(10, 1.0 / 60.0);
  EXPECT_FALSE(booth->enabled()) << "off once idle for 3 s";
  EXPECT_EQ(booth->PooledTextureCount(33554944), 0u);
  EXPECT_FALSE(texture->IsLive()) << "freed textures are destroyed";
  EXPECT_GT(texture->releaseCount(), 0);
  VideoBooth::RequestPtr again = Film();
  EXPECT_TRUE(booth->enabled()) << "a new request switches it on";
  EXPECT_TRUE(again->RenderTexture->IsLive());
}

TEST_F(VideoBoothTest, SubjectIsPlacedByTheOverrideThenTheBasePresetAndKeptOnTheHiddenLayer) {
  platform::GameObject* subject = Subject();
  subject->transform().SetLocalScale({1.5f, 1.5f, 1.0f});
  VideoBooth::Settings override;  // position zero and no scale: the base preset's apply
  override.Anchor = anchor;
  VideoBooth::RequestPtr request = booth->CreateVideo(subject, Image(), VideoBooth::SettingsType::UGUI_BestFit, 512,
                                                      512, &override, 0.5f, platform::Vector3{0.25f, 0.0f, 0.0f});
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(subject->transform().parent(), &anchor->transform());
  // The preset's position and the offset argument add up: (0, 1, 0) + (0.25, 0, 0).
  const platform::Vector3 at = subject->transform().localPosition();
  EXPECT_FLOAT_EQ(at.x, 0.25f);
  EXPECT_FLOAT_EQ(at.y, 1.0f);
  // The subject's own scale is kept as a factor: 1.5 * 0.5 from the argument * 2 from the preset =
  // 1.5.
  EXPECT_FLOAT_EQ(subject->transform().localScale().x, 1.5f * 0.5f * 2.0f);
  EXPECT_EQ(subject->layer(), kHidden);
  EXPECT_EQ(subject->transform().GetChild(0)->gameObject().layer(), kHidden) << "renderers go back after a render";
  ASSERT_EQ(request->Renderers.size(), 1u);
  // Ids count up from 1, and this is the first request of the test's booth.
  EXPECT_EQ(request->Id, 1);
  EXPECT_EQ(Film()->Id, 2);
}

// The camera films the texture's shape (its aspect is the request's width over height, whatever the
// sprites' shape) and is sized by the sprites' larger side, their centre brought to the anchor.
TEST_F(VideoBoothTest, ScaleToFitCentresTheSpritesAndSizesTheCamera) {
  booth->AllSettings[0].AutoScalingBehavior = VideoBooth::AutoScalingBehavior::ScaleToFitPreserveAspect;
  // Zero stands for no scale, so with the position cleared too, the fitting alone decides
  // placement and size.
  booth->AllSettings[0].LocalScale = 0.0f;
  booth->AllSettings[0].LocalPosition = {};
  // The size is half of the sprites' larger side: 4 x 2 gives 2 and 1 x 3 gives 1.5. The first two
  // cases differ in texture shape alone, and only their aspect changes.
  const struct {
    const char* name;
    int width, height;
    platform::Vector2 sprite;
    float aspect, orthographicSize;
  } cases[] = {
      {"a wide texture of a wide object", 512, 256, {4.0f, 2.0f}, 2.0f, 2.0f},
      {"a tall texture of a wide object", 256, 512, {4.0f, 2.0f}, 0.5f, 2.0f},
      {"a square texture of a tall object", 512, 512, {1.0f, 3.0f}, 1.0f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* subject = Subject();
    // Moves the art off the subject's origin, so centring has to shift the subject by -1 to bring
    // the art back to the anchor.
    subject->transform().GetChild(0)->SetLocalPosition({1.0f, 0.0f, 0.0f});
    subject->transform().GetChild(0)->gameObject().GetComponent<platform::SpriteRenderer>()->SetSpriteSize(c.sprite);
    const float cameraAspect = camera->aspect();
    VideoBooth::RequestPtr request =
        booth->CreateVideo(subject, Image(), VideoBooth::SettingsType::UGUI_BestFit, c.width, c.height);
    ASSERT_NE(request, nullptr);
    EXPECT_FLOAT_EQ(request->AspectRatio, c.aspect);
    EXPECT_FLOAT_EQ(request->OrthographicSize, c.orthographicSize);
    EXPECT_NEAR(subject->transform().localPosition().x, -1.0f, 1e-4f) << "the sprites' centre comes to the anchor";
    EXPECT_FLOAT_EQ(camera->aspect(), cameraAspect) << "the camera's own aspect is given back after the render";
    booth->StopVideo(request);
  }
}

TEST_F(VideoBoothTest, AnUnsupportedTypeAndAGoneSubjectAreLogged) {
  // Without presets a request can't be placed unless it brings its own, which the override further
  // down does.
  booth->AllSettings.clear();
  EXPECT_EQ(booth->CreateVideo(Subject(), Image(), VideoBooth::SettingsType::UGUI_BestFit), nullptr);
  EXPECT_TRUE(log.Contains("Unable to CreateVideo -- unsupported type UGUI_BestFit"));
  EXPECT_EQ(booth->CreateVideo(nullptr, Image(), VideoBooth::SettingsType::UGUI_BestFit), nullptr);

  VideoBooth::Settings override;
  platform::GameObject* subject = Subject();
  VideoBooth::RequestPtr request =
      booth->CreateVideo(subject, Image(), VideoBooth::SettingsType::UGUI_BestFit, 512, 512, &override);
  ASSERT_NE(request, nullptr) << "an override preset stands in for a missing one";
  // At this frame rate every frame is a render pass. Three frames give two messages, since the
  // subject is still there for the first pass. The request stays live and reports again on each
  // later pass.
  engine.Destroy(subject);
  Frames(3, 1.0 / 30.0);
  EXPECT_EQ(log.Count("Request had invalid camera or render object. Ignoring request."), 2)
      << "once per render pass after the subject went";
  log.Clear();
}

TEST_F(VideoBoothTest, AnImageMakesItsObjectOnceAndLetsGoOfThePooledTextureWhenStopped) {
  platform::GameObject* holder = engine.CreateGameObject("BoothImage");
  // Kept inactive while it is put together, so the image is first enabled with its render target
  // already set.
  holder->SetActive(false);
  auto* raw = holder->AddComponent<platform::RawImage>();
  auto* image = holder->AddComponent<VideoBoothImage>();
  image->RenderTarget = raw;
  holder->SetActive(true);
  image->Play(kEgg);
  platform::GameObject* shown = image->ShownObject();
  ASSERT_NE(shown, nullptr);
  // The handle turns false once the object is destroyed, which the raw pointer can't show. It is
  // tested after the template changes.
  const platform::Handle<platform::GameObject> firstShown = shown;
  ASSERT_NE(image->CurrentRequest(), nullptr);
  image->Play(kEgg);
  EXPECT_EQ(image->ShownObject(), shown) << "the same template is made once";
  EXPECT_EQ(raw->textureName(), "VideoBooth_RenderTexture");

  // Deactivating the holder stops the request. The image has to drop the texture then, because the
  // pool may hand it to another request, whose picture would appear here.
  holder->SetActive(false);
  EXPECT_EQ(raw->renderTexture(), nullptr) << "a stopped image shows no pooled texture";
  EXPECT_EQ(booth->LiveRequestCount(), 0u);
  holder->SetActive(true);
  EXPECT_EQ(booth->LiveRequestCount(), 1u) << "plays again when enabled";
  EXPECT_NE(raw->renderTexture(), nullptr);

  image->Play(kStone);
  Frames(1, 1.0 / 60.0);
  EXPECT_FALSE(firstShown) << "another template replaces the object";
  // The one request is pointed at the new object, so its subject has to be the object shown now
  // and not the destroyed one.
  EXPECT_EQ(image->CurrentRequest()->GameObjectToRender.Get(), image->ShownObject());
  EXPECT_EQ(booth->LiveRequestCount(), 1u) << "the request is reused";

  // Unlike the SetActive calls above, this also destroys the object made from the template and
  // switches the holder off by itself.
  image->CleanUp();
  Frames(1, 1.0 / 60.0);
  EXPECT_EQ(image->ShownObject(), nullptr);
  EXPECT_FALSE(holder->activeSelf());
}

TEST_F(VideoBoothTest, WithoutABoothAnImageMakesTheObjectButNoRequest) {
  // Takes away the lookup that SetUp installed, though the booth object is still in the scene. The
  // image therefore gets as far as making its object and has nothing to film it with.
  VideoBoothOfGame::Reset(engine);  // no booth
  platform::GameObject* holder = engine.CreateGameObject("BoothImage");
  auto* image = holder->AddComponent<VideoBoothImage>();
  image->RenderTarget = holder->AddComponent<platform::RawImage>();
  image->Play(kEgg);
  EXPECT_NE(image->ShownObject(), nullptr);
  EXPECT_EQ(image->CurrentRequest(), nullptr);
}

TEST_F(VideoBoothTest, ViewsChooseVideoOrStaticImageByBehaviourQualityAndDefinition) {
  // Only the egg is enabled for the booth. The match view goes by this flag; the plain view
  // doesn't, and shows the stone as video by default.
  definitions[kEgg]->VideoBoothEnabled = true;
  struct Case {
    const char* name;
    bool match;
    VideoBoothObjectView::RenderBehavior behavior;
    const char* prefab;
    bool lowQuality;
    bool video;
  };
  using B = VideoBoothObjectView::RenderBehavior;
  // A forced behaviour wins over the quality setting, as the third case shows; under Default, low
  // quality turns the plain view to the static icon.
  const Case cases[] = {
      {"plain view, default", false, B::Default, kStone, false, true},
      {"plain view, low quality", false, B::Default, kStone, true, false},
      {"plain view, forced video in low quality", false, B::ForceVideo, kStone, true, true},
      {"plain view, forced static", false, B::ForceStaticImage, kStone, false, false},
      {"match view, booth enabled", true, B::Default, kEgg, false, true},
      {"match view, booth not enabled", true, B::Default, kStone, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXServices services;
    services.isOnLowQuality = [low = c.lowQuality] { return low; };
    // Holds the case's services until the end of the loop body, so the quality setting of one case
    // doesn't reach the next.
    testing_support::OwnSlot<FXServices> fx(std::move(services));
    platform::GameObject* root = engine.CreateGameObject("View");
    VideoBoothObjectView* view =
        c.match ? root->AddComponent<VideoBoothMatchObjectView>() : root->AddComponent<VideoBoothObjectView>();
    platform::GameObject* iconObject = engine.CreateGameObject("Icon", &root->transform());
    view->Icon = iconObject->AddComponent<platform::Image>();
    platform::GameObject* videoObject = engine.CreateGameObject("Video", &root->transform());
    auto* image = videoObject->AddComponent<VideoBoothImage>();
    image->RenderTarget = videoObject->AddComponent<platform::RawImage>();
    view->VideoBoothImage = image;
    view->Render(c.prefab, 1.0f, c.behavior, false);
    // Exactly one of the two widgets is active, and the template's object is made only when the
    // video is the one chosen.
    EXPECT_EQ(videoObject->activeSelf(), c.video);
    EXPECT_EQ(iconObject->activeSelf(), !c.video);
    EXPECT_EQ(image->ShownObject() != nullptr, c.video);
    // The video widget is scaled even when it stays hidden: 1.9 * 1.3 = 2.47 in all the cases.
    EXPECT_FLOAT_EQ(videoObject->transform().localScale().x, 1.9f * 1.3f);
    // Each case builds its own view, so the old one lets go of its object and request and is
    // destroyed before the next starts.
    view->CleanUp();
    engine.Destroy(root);
    Frames(1, 1.0 / 60.0);
  }
}

// Neither widget is assigned. Both messages are expected from one Render call, so a missing icon
// must not end the call before the video image is checked.
TEST_F(VideoBoothTest, AViewWithoutItsWidgetsSaysSo) {
  auto* view = engine.CreateGameObject("View")->AddComponent<VideoBoothObjectView>();
  view->Render(kEgg, 1.0f, VideoBoothObjectView::RenderBehavior::Default, false);
  EXPECT_TRUE(log.Contains("VideoBoothIconView has null Icon."));
  EXPECT_TRUE(log.Contains("VideoBoothIconView has null VideoBoothImage."));
  log.Clear();
}

}  // namespace
}  // namespace ashvale
