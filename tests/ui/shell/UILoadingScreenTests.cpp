// The loading screen stepped in real time: its fade-in, an instant showing, hiding with and without
// the fade-out, destruction after hiding, and its survival across scene loads.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/shell/UILoadingScreen.h"

namespace ashvale {
namespace {

constexpr double kFrame = 0.125;

class LoadingScreenTest : public ::testing::Test {
 protected:
  int FramesWhileFadingIn() {
    int frames = 0;
    while (UILoadingScreen::IsFadingIn() && frames < 100) {
      engine.Advance(kFrame);
      ++frames;
    }
    return frames;
  }

  platform::Engine engine;
};

TEST_F(LoadingScreenTest, ItFadesInForTheClipsLengthAndAnInstantShowingNeverFades) {
  EXPECT_FALSE(UILoadingScreen::IsFadingIn());
  UILoadingScreen::Show("nothing to show on", LoadingScreenFade::FadeIn);  // no screen: no effect
  UILoadingScreen::Hide(LoadingScreenFadeOut::FadeOut, LoadingScreenAfterHide::Destroy);

  UILoadingScreen* screen = UILoadingScreen::Build(engine);
  EXPECT_FALSE(screen->IsShowing()) << "built hidden";
  UILoadingScreen::Show("Loading", LoadingScreenFade::FadeIn);
  EXPECT_TRUE(screen->IsShowing());
  EXPECT_EQ(screen->LoadingText(), "Loading");
  EXPECT_EQ(FramesWhileFadingIn(), static_cast<int>(UILoadingScreen::kFadeInSeconds / kFrame));

  UILoadingScreen::Show("Again", LoadingScreenFade::Instant);
  EXPECT_FALSE(UILoadingScreen::IsFadingIn());
  EXPECT_EQ(screen->LoadingText(), "Again");

  // Real time: a paused game fades its loading screen in all the same.
  engine.clock().SetTimeScale(0.0f);
  UILoadingScreen::Show("Paused", LoadingScreenFade::FadeIn);
  EXPECT_EQ(FramesWhileFadingIn(), static_cast<int>(UILoadingScreen::kFadeInSeconds / kFrame));
}

TEST_F(LoadingScreenTest, HidingDeactivatesOrFadesOutAndADestroyingHideWaitsForTheEnd) {
  const struct {
    LoadingScreenFadeOut fade;
    int framesToGo;  // frames after the hide until the object is gone
  } cases[] = {{LoadingScreenFadeOut::Instant, 1}, {LoadingScreenFadeOut::FadeOut, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fade));
    UILoadingScreen* screen = UILoadingScreen::Build(engine);
    const platform::Handle<platform::GameObject> object(&screen->gameObject());
    UILoadingScreen::Show("Loading", LoadingScreenFade::Instant);
    UILoadingScreen::Hide(c.fade, LoadingScreenAfterHide::Destroy);
    EXPECT_EQ(screen->IsShowing(), c.fade == LoadingScreenFadeOut::FadeOut) << "the fade-out keeps it until its end";
    int frames = 0;
    while (object.Get() && frames < 20) {
      engine.Advance(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToGo);
    EXPECT_EQ(UILoadingScreen::Instance(), nullptr);
  }

  // A hide that keeps the screen leaves it for the next showing.
  UILoadingScreen* kept = UILoadingScreen::Build(engine);
  UILoadingScreen::Show("Loading", LoadingScreenFade::Instant);
  UILoadingScreen::Hide(LoadingScreenFadeOut::Instant, LoadingScreenAfterHide::Keep);
  engine.RunFrames(4, kFrame);
  EXPECT_EQ(UILoadingScreen::Instance(), kept);
  EXPECT_FALSE(kept->IsShowing());
}

TEST_F(LoadingScreenTest, ItSurvivesSceneLoads) {
  engine.RegisterScene("Scene_Next", [](platform::Engine&) {});
  UILoadingScreen* screen = UILoadingScreen::Build(engine);
  engine.LoadScene("Scene_Next");
  engine.Advance(kFrame);
  EXPECT_EQ(UILoadingScreen::Instance(), screen);
  UILoadingScreen::Unload();
  engine.Advance(kFrame);
  EXPECT_EQ(UILoadingScreen::Instance(), nullptr);
}

}  // namespace
}  // namespace ashvale
