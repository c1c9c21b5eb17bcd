// The effect pool: a burst of effects reuses the instances of the burst before it, an ended effect
// reports completion exactly once however it ends, an expired effect stays its destroy delay before it
// goes back, requests for a pool that exists complete at once while new pools wait for their
// template, and the failures are logged and cost no effect.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"

namespace ashvale::board_test {
namespace {

class FXPoolTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // Arrives on its first step (no target) and goes back to the pool at once.
    RegisterEffect<Component_VFX>("FX_Spark");
    // The destroy delay is 0 by default, so this effect goes back to the pool inside Expire and
    // the tests can check the idle count without running a frame.
    RegisterEffect<RecordingEffect>("FX_Held");
    RegisterEffect<RecordingEffect>("FX_Lingering", [](RecordingEffect& e) { e.delay = 2.0f; });
  }
};

TEST_F(FXPoolTest, ABurstOfAThousandMakesNoNewObjectsOnceThePoolHasWarmedUp) {
  constexpr int kBurst = 1000;
  int completions = 0;
  // No frame runs inside the loop, so no spark returns while the burst is being requested and all
  // 1000 are in use together. That is what makes the pool grow to its full size in the warm-up.
  const auto burst = [&] {
    for (int i = 0; i < kBurst; ++i) {
      FXPoolObject* spark = FXPool::Request("FX_Spark", {static_cast<float>(i % 40), 0.0f, 0.0f});
      ASSERT_NE(spark, nullptr);
      spark->Init(FXConfig{}, [&completions](std::int64_t, FXPoolObject&) { ++completions; });
    }
  };
  // Waiting for the idle count, not for the completions, makes sure that every instance can be
  // requested again before the next burst starts.
  const auto allIdle = [] { return FXPool::IdleCount("FX_Spark") == static_cast<std::size_t>(kBurst); };

  burst();  // warm-up
  ASSERT_TRUE(FramesUntil(allIdle));
  EXPECT_EQ(completions, kBurst);
  EXPECT_EQ(FXPool::InstancesMade("FX_Spark"), static_cast<std::size_t>(kBurst));
  // The baseline is taken after the warm-up, so it includes the 1000 instances and whatever else
  // the first use created.
  const std::size_t objectsAfterWarmUp = engine.ObjectCount();

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("burst after warm-up " + std::to_string(round + 1));
    burst();
    // Checked before any frame runs, while the whole burst is active: an object made now and
    // removed later would slip past the check at the end of the round.
    EXPECT_EQ(engine.ObjectCount(), objectsAfterWarmUp);
    ASSERT_TRUE(FramesUntil(allIdle));
    EXPECT_EQ(engine.ObjectCount(), objectsAfterWarmUp);
    EXPECT_EQ(FXPool::InstancesMade("FX_Spark"), static_cast<std::size_t>(kBurst));
    // The warm-up counts as one burst, so round 0 ends at 2000 and round 2 at 4000. A handler left
    // over from an earlier life would push the count higher.
    EXPECT_EQ(completions, kBurst * (round + 2));
  }
}

// The instance that has been idle longest is handed out first. A reused instance is also activated
// again and moved to the requested position, since it keeps nothing useful from where it last
// ended.
TEST_F(FXPoolTest, IdleInstancesAreReusedFirstInFirstOut) {
  FXPoolObject* first = FXPool::Request("FX_Held", {});
  FXPoolObject* second = FXPool::Request("FX_Held", {});
  ASSERT_NE(first, second);
  first->Init(FXConfig{});
  second->Init(FXConfig{});
  first->Expire();
  second->Expire();
  EXPECT_EQ(FXPool::IdleCount("FX_Held"), 2u);
  EXPECT_EQ(FXPool::Request("FX_Held", {1.0f, 2.0f, 3.0f}), first);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->transform().position(), (platform::Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(FXPool::Request("FX_Held", {}), second);
  // Both idle instances are in use by now, so this request makes the third one.
  EXPECT_NE(FXPool::Request("FX_Held", {}), nullptr) << "an empty pool makes a new instance";
  EXPECT_EQ(FXPool::InstancesMade("FX_Held"), 3u);
}

// However an effect ends, its handlers hear of it once; later ends of the same life report nothing.
TEST_F(FXPoolTest, EveryEndReportsCompletionExactlyOnce) {
  struct Case {
    const char* name;
    std::function<void(FXPoolObject&)> end;
  };
  // The cases pair the ways an effect can end: Expire, DestroyImmediately and deactivation of its
  // object. Whichever comes first reports the completion and returns the instance; the second call
  // must change nothing. Despite its name, DestroyImmediately puts a pooled effect back instead of
  // destroying it.
  const Case cases[] = {
      {"expired twice", [](FXPoolObject& e) { e.Expire(); e.Expire(); }},
      {"removed, then expired", [](FXPoolObject& e) { e.DestroyImmediately(); e.Expire(); }},
      {"deactivated (its scene ends), then expired",
       [](FXPoolObject& e) { e.gameObject().SetActive(false); e.Expire(); }},
      {"expired, then removed", [](FXPoolObject& e) { e.Expire(); e.DestroyImmediately(); }},
  };
  // The effect is expired again at the end of each pass, so the next case starts with the same
  // single instance idle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXPoolObject* effect = FXPool::Request("FX_Held", {});
    ASSERT_NE(effect, nullptr);
    std::vector<std::int64_t> heard;
    effect->Init(FXConfig{});
    // The id given with the handler is handed back to it, so hearing 42 once proves both the count
    // and the pairing.
    effect->AddCompleteCallback(42, [&heard](std::int64_t uid, FXPoolObject&) { heard.push_back(uid); });
    c.end(*effect);
    EXPECT_EQ(heard, std::vector<std::int64_t>{42});
    EXPECT_EQ(effect->Uid(), FXPoolObject::k_noUid);
    EXPECT_FALSE(effect->gameObject().activeSelf()) << "back in the pool";
    // Exactly one idle entry shows that the second end did not put the instance in the pool twice;
    // two entries would let two later requests share one object.
    EXPECT_EQ(FXPool::IdleCount("FX_Held"), 1u);
    // The next request starts a new life of the same instance with cleared flags.
    EXPECT_EQ(FXPool::Request("FX_Held", {}), effect);
    // The flags guard against repeated ends, so they must be cleared on reuse, or the new life
    // could neither start nor report its own end.
    EXPECT_FALSE(effect->IsExpired());
    EXPECT_FALSE(effect->IsInitialized());
    EXPECT_FALSE(effect->DidNotifyOnComplete());
    EXPECT_FALSE(effect->IsDestroyed());
    effect->Init(FXConfig{});
    effect->Expire();
    EXPECT_EQ(heard.size(), 1u) << "a handler of the last life is not called again";
  }
}

// Completion and return are separate moments here: handlers are called inside Expire, while the
// object stays active for its delay. Code that waits for a completion can't take it to mean that
// the instance is idle.
TEST_F(FXPoolTest, AnExpiredEffectStaysItsDestroyDelayAndReportsAtExpiry) {
  FXPoolObject* effect = FXPool::Request("FX_Lingering", {});
  ASSERT_NE(effect, nullptr);
  int heard = 0;
  effect->Init(FXConfig{}, [&heard](std::int64_t, FXPoolObject&) { ++heard; });
  Frames(1);
  effect->Expire();
  EXPECT_EQ(heard, 1) << "at expiry, not at removal";
  // The 2 s delay is exactly 32 steps of 1/16 s. The effect leaves only when more than the delay
  // has passed, so it is still active now and goes on frame 33.
  Frames(32);  // 2 s: not yet past the delay
  EXPECT_TRUE(effect->gameObject().activeSelf());
  Frames(1);
  EXPECT_FALSE(effect->gameObject().activeSelf());
  EXPECT_EQ(FXPool::IdleCount("FX_Lingering"), 1u);
  EXPECT_EQ(heard, 1);
}

// The order is part of the contract: the handler passed to Init runs before the template's own
// completion callbacks, and the return comes last. With no destroy delay all of it happens inside
// Expire.
TEST_F(FXPoolTest, TemplateCallbacksRunAtInitCompletionAndReturn) {
  std::vector<std::string> calls;
  engine.RegisterTemplate("FX_Callbacks", [&calls](platform::GameObject& go) {
    auto* effect = go.AddComponent<RecordingEffect>();
    effect->OnInitCallback.push_back([&calls] { calls.push_back("init"); });
    effect->OnCompleteCallback.push_back([&calls] { calls.push_back("complete"); });
    effect->onReturnToPoolCallback.push_back([&calls] { calls.push_back("return"); });
  });
  FXPoolObject* effect = FXPool::Request("FX_Callbacks", {});
  ASSERT_NE(effect, nullptr);
  effect->Init(FXConfig{}, [&calls](std::int64_t, FXPoolObject&) { calls.push_back("handler"); });
  effect->Expire();
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "handler", "complete", "return"}));
}

TEST_F(FXPoolTest, ARequestForAnExistingPoolCompletesBeforeItReturns) {
  ASSERT_NE(FXPool::Request("FX_Held", {}), nullptr);
  // The first request has already made the pool. From here on a fetch would land in the waiting
  // list, so an empty list proves that none was started.
  DeferFetches();
  FXPoolObject* created = nullptr;
  bool called = false;
  FXPool::RequestAsync("FX_Held", {4.0f, 0.0f, 0.0f}, [&](FXPoolObject* made) {
    called = true;
    created = made;
  });
  EXPECT_TRUE(called);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->transform().position().x, 4.0f);
  EXPECT_TRUE(waiting.empty()) << "no fetch for a pool that exists";
}

// Both requests are made before a template has arrived, so each waits on its own fetch. The first
// answer makes the pool, and the second has to look for it again instead of making another.
TEST_F(FXPoolTest, RequestsForANewPoolWaitForTheTemplateAndShareOnePool) {
  DeferFetches();
  std::vector<FXPoolObject*> created;
  for (int i = 0; i < 2; ++i)
    FXPool::RequestAsync<Component_VFX>("FX_Spark", {static_cast<float>(i), 0.0f, 0.0f},
                                        [&created](Component_VFX* made) { created.push_back(made); });
  EXPECT_TRUE(created.empty());
  EXPECT_FALSE(FXPool::HasPool("FX_Spark"));
  ReleaseFetches();
  ASSERT_EQ(created.size(), 2u);
  ASSERT_NE(created[0], nullptr);
  ASSERT_NE(created[1], nullptr);
  EXPECT_NE(created[0], created[1]);
  EXPECT_EQ(created[1]->transform().position().x, 1.0f);
  // Had the second answer replaced the pool, the count would have started over and shown 1.
  EXPECT_EQ(FXPool::InstancesMade("FX_Spark"), 2u) << "the second answer found the pool the first made";
}

// The type argument is checked against the instance's component: FX_Spark carries a Component_VFX,
// so a request for Component_CurvedVFX gets null, while one for the base Component_VFX_Base is
// met. The mismatch logs no error, or TearDown would fail the test.
TEST_F(FXPoolTest, ARequestOfAnotherKindGetsNone) {
  EXPECT_EQ(FXPool::Request<Component_CurvedVFX>("FX_Spark", {}), nullptr);
  FXPoolObject* spark = FXPool::Request<Component_VFX>("FX_Spark", {});
  ASSERT_NE(spark, nullptr);
  FXPoolObject* another = FXPool::Request<Component_VFX_Base>("FX_Spark", {});
  EXPECT_NE(another, nullptr);
  EXPECT_NE(another, spark);
}

TEST_F(FXPoolTest, FailuresAreLoggedAndYieldNoEffect) {
  errorsExpected = true;
  engine.RegisterTemplate("NotAnEffect", [](platform::GameObject&) {});

  bool called = false;
  // A non-null start value, which is never dereferenced, lets the test tell a callback that passed
  // null from one that left the variable alone.
  FXPoolObject* answered = reinterpret_cast<FXPoolObject*>(1);
  FXPool::RequestAsync("FX_Missing", {}, [&](FXPoolObject* made) {
    called = true;
    answered = made;
  });
  EXPECT_TRUE(called) << "the callback hears of the failure";
  EXPECT_EQ(answered, nullptr);
  EXPECT_TRUE(log.Contains("Tried to create FXPool but prefab is null: FX_Missing"));

  const std::size_t objects = engine.ObjectCount();
  EXPECT_EQ(FXPool::Request("NotAnEffect", {}), nullptr);
  EXPECT_TRUE(log.Contains("Tried to create FXPool but prefab is null: NotAnEffect"));
  EXPECT_FALSE(FXPool::HasPool("NotAnEffect"));
  // Destroyed objects leave the engine with a frame, so one has to run before the object counts
  // are compared.
  Frames(1);
  EXPECT_EQ(engine.ObjectCount(), objects) << "the template's object is not left behind";

  FXPool::Return(nullptr);
  EXPECT_TRUE(log.Contains("Tried to return a null FXPoolObject to the pool!"));

  platform::GameObject* loose = engine.CreateGameObject("Loose");
  // This effect was not made by a pool, so there is none to take it back. The pool logs that and
  // destroys the object, which is gone after the next frame.
  FXPool::Return(loose->AddComponent<RecordingEffect>());
  EXPECT_TRUE(log.Contains("Tried to return an unassigned FXPoolObject to the pool: Loose"));
  Frames(1);
  EXPECT_EQ(engine.Find("Loose"), nullptr);
}

TEST_F(FXPoolTest, DestroyRemovesIdleInstancesAndActiveOnesWhenTheyEnd) {
  errorsExpected = true;
  FXPoolObject* idle = FXPool::Request("FX_Held", {});
  FXPoolObject* active = FXPool::Request("FX_Held", {});
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(active, nullptr);
  idle->Init(FXConfig{});
  idle->Expire();
  active->Init(FXConfig{});
  // A handle turns false once its object is destroyed, so it can be tested at a point where the
  // raw pointer may no longer be used.
  const platform::Handle<FXPoolObject> idleHandle(idle);
  const platform::Handle<FXPoolObject> activeHandle(active);

  FXPool::Destroy();
  EXPECT_FALSE(FXPool::HasPool("FX_Held"));
  Frames(1);
  EXPECT_FALSE(idleHandle) << "idle instances are destroyed";
  ASSERT_TRUE(activeHandle) << "active instances are left alone";
  // The effect outlived its pool, so its return finds none under that name: it is logged and the
  // object is destroyed, which keeps it from staying in the scene for good.
  active->Expire();
  EXPECT_TRUE(log.Contains("Tried to return FXPoolObject to 'FX_Held' but no pool was found!"));
  Frames(1);
  EXPECT_FALSE(activeHandle);
}

// The pool still lists the instance that was destroyed behind its back. The next request has to
// notice that, drop the entry and make a second instance. The message is not an error line, as
// errorsExpected stays false here.
TEST_F(FXPoolTest, AnInstanceDestroyedWhileIdleIsReplaced) {
  FXPoolObject* effect = FXPool::Request("FX_Held", {});
  ASSERT_NE(effect, nullptr);
  effect->Init(FXConfig{});
  effect->Expire();
  engine.Destroy(&effect->gameObject());
  Frames(1);
  FXPoolObject* replacement = FXPool::Request("FX_Held", {});
  ASSERT_NE(replacement, nullptr);
  EXPECT_TRUE(log.Contains("FXPoolObject was destroyed while in the pool?!"));
  EXPECT_EQ(FXPool::InstancesMade("FX_Held"), 2u);
}

}  // namespace
}  // namespace ashvale::board_test
