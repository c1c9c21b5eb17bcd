/*
 * Drives the tracking controller against an engine stepped by hand, to pin down when it answers
 * and when it throws. Init puts a carrier object in the engine, the next frame starts its script
 * and runs the callback, and Destroy returns the controller to the state where calls throw. Each
 * test has its own engine and controller, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "services/compliance/AppTrackingTransparencyController.h"

namespace ashvale {
namespace {

using Status = AppTrackingAuthorizationStatus;

constexpr const char* kNotReady =
    "Must initialize controller first using Init(callback) method. Wait for initialization callback to ensure the "
    "controller is ready";

// Returns a placeholder when nothing is thrown, so a call that succeeds too early fails the
// comparison with kNotReady instead of passing unnoticed.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

class AppTrackingTransparencyControllerTest : public ::testing::Test {
 protected:
  void Frame() { engine.Advance(1.0 / 60); }
  // Declared before the controller, so it is destroyed after it and the controller's destructor
  // still has a live engine.
  platform::Engine engine;
  AppTrackingTransparencyController controller;
};

// Every forwarding call needs the script started, which is the frame after Init.
TEST_F(AppTrackingTransparencyControllerTest, CallsBeforeTheScriptStartedThrowAndAFrameLaterAnswer) {
  // The lambdas hold the controller by reference, so one list can run before Init and again
  // between Init and the first frame.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"IsSupported", [&] { (void)controller.IsSupported(); }},
      {"TrackingAuthorizationStatus", [&] { (void)controller.TrackingAuthorizationStatus(); }},
      {"RequestTrackingAuthorization", [&] { controller.RequestTrackingAuthorization(nullptr); }},
      {"OpenTrackingPreferences", [&] { controller.OpenTrackingPreferences(); }}};
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf(call), kNotReady) << "before Init";
  }

  int ready = 0;
  controller.Init([&] { ++ready; });
  // The carrier exists as soon as Init returns, but the callback waits for the frame, so finding
  // the object does not mean the controller is ready.
  ASSERT_NE(engine.Find(AppTrackingTransparencyController::gameObjectName), nullptr);
  EXPECT_EQ(ready, 0);
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf(call), kNotReady) << "before the script started";
  }

  Frame();
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(controller.IsSupported());
  EXPECT_EQ(controller.TrackingAuthorizationStatus(), Status::Authorized);
  std::vector<Status> answers;
  controller.RequestTrackingAuthorization([&](Status s) { answers.push_back(s); });
  EXPECT_EQ(answers, std::vector<Status>{Status::Authorized}) << "answered inside the call";
  EXPECT_NO_THROW(controller.OpenTrackingPreferences());
  Frame();
  EXPECT_EQ(ready, 1);
}

// The carrier survives scene changes; a second Init while it exists does nothing and never calls
// its callback.
TEST_F(AppTrackingTransparencyControllerTest, ASecondInitNeverCallsBackAndTheCarrierSurvivesASceneChange) {
  int first = 0;
  int second = 0;
  controller.Init([&] { ++first; });
  controller.Init([&] { ++second; });
  Frame();
  // The earlier repeat came before the script started; this one comes after it.
  controller.Init([&] { ++second; });
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(engine.RootObjects().size(), 1u) << "one carrier";

  engine.RegisterScene("Scene_Empty", [](platform::Engine&) {});
  engine.LoadScene("Scene_Empty");
  Frame();
  EXPECT_NO_THROW((void)controller.IsSupported());
}

// Destroy removes the carrier; a later Init starts over and calls back again.
TEST_F(AppTrackingTransparencyControllerTest, DestroyForgetsTheScriptAndALaterInitStartsOver) {
  int ready = 0;
  controller.Init([&] { ++ready; });
  Frame();
  controller.Destroy();
  // The calls throw as soon as Destroy returns, while the carrier is looked up only after another
  // frame.
  EXPECT_EQ(ErrorOf([&] { (void)controller.IsSupported(); }), kNotReady);
  Frame();
  EXPECT_EQ(engine.Find(AppTrackingTransparencyController::gameObjectName), nullptr);

  controller.Init([&] { ++ready; });
  Frame();
  EXPECT_EQ(ready, 2);
  EXPECT_FALSE(controller.IsSupported());
}

// A controller that goes before its script has started is not called back into.
TEST(AppTrackingTransparencyControllerLife, AControllerGoneBeforeItsScriptStartsIsNotCalledBack) {
  platform::Engine engine;
  int ready = 0;
  {
    // The inner scope ends the controller while the engine lives on; the counter sits outside it,
    // so a late callback would show.
    AppTrackingTransparencyController controller;
    controller.Init([&] { ++ready; });
  }
  engine.Advance(1.0 / 60);
  EXPECT_EQ(ready, 0);
}

}  // namespace
}  // namespace ashvale
