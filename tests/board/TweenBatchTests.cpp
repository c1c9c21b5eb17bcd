// Looping tweens run by a TweenBatch against the same tweens run by their own component: every
// frame the objects stand alike, the tweens answer alike, and whatever stops, changes, pauses or
// follows them (or takes the batch or the component away) leaves the same result.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ObjectTween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecorder.h"

namespace ashvale {
namespace {

using platform::TweenRecorder;
using platform::Vector3;

const TweenName kPreview{"Preview_Scale"};

// Runs a call in its Update, in the frame it is asked to: made after the tweens, it runs after
// their component in the Update pass.
class LaterInTheFrame final : public platform::Component {
 public:
  LaterInTheFrame() : Component(platform::Ticks::Update) {}
  std::function<void()> call;

 protected:
  void Update() override {
    if (!call) return;
    auto once = std::move(call);
    call = nullptr;
    once();
  }
};

// One object whose tweens the batch runs and one whose tweens run on their own, both with a move
// and a scale as a match preview plays them.
struct Pair {
  platform::GameObject* batched = nullptr;
  platform::GameObject* own = nullptr;
  LaterInTheFrame* later = nullptr;
};

class TweenBatchTest : public ::testing::Test {
 public:
  platform::Engine engine;
  std::unique_ptr<TweenBatch> batch = std::make_unique<TweenBatch>(engine);

 protected:
  void SetUp() override { TweenRecorder::Clear(); }

  Pair Make() {
    Pair pair;
    for (auto** object : {&pair.batched, &pair.own}) {
      *object = engine.CreateGameObject(object == &pair.batched ? "Batched" : "Own");
      (*object)->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
      (*object)->transform().SetLocalScale({0.8f, 0.9f, 1.0f});
    }
    ObjectTween::MoveBy(*pair.batched, kPreview, 0.5f, 0.3f, -0.2f, ObjectTween::LoopType::PingPong, *batch);
    ObjectTween::MoveBy(*pair.own, kPreview, 0.5f, 0.3f, -0.2f, ObjectTween::LoopType::PingPong);
    pair.later = engine.CreateGameObject("Later")->AddComponent<LaterInTheFrame>();
    return pair;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }

  static void ExpectAlike(const Pair& pair) {
    const platform::Transform& a = pair.batched->transform();
    const platform::Transform& b = pair.own->transform();
    EXPECT_EQ(a.localPosition().x, b.localPosition().x);
    EXPECT_EQ(a.localPosition().y, b.localPosition().y);
    EXPECT_EQ(a.localScale().x, b.localScale().x);
    EXPECT_EQ(a.localScale().y, b.localScale().y);
    for (const TweenName name : {kPreview, TweenName("Other_Scale")}) {
      const ObjectTween::Tween* ta = ObjectTween::Find(*pair.batched, name);
      const ObjectTween::Tween* tb = ObjectTween::Find(*pair.own, name);
      ASSERT_EQ(ta != nullptr, tb != nullptr) << name.Text();
      if (ta) {
        EXPECT_EQ(ta->from.x, tb->from.x);
        EXPECT_EQ(ta->to.y, tb->to.y);
      }
    }
    EXPECT_EQ(ObjectTween::ObjectHasScaleAnimPlaying(*pair.batched), ObjectTween::ObjectHasScaleAnimPlaying(*pair.own));
    EXPECT_EQ(ObjectTween::HasKindPlaying(*pair.batched, ObjectTween::Kind::MoveLocal),
              ObjectTween::HasKindPlaying(*pair.own, ObjectTween::Kind::MoveLocal));
  }
};

struct Case {
  const char* name;
  // What happens to an object (each of the pair in turn) after some frames.
  std::function<void(TweenBatchTest&, platform::GameObject&)> act;
  // Asked for in the Update pass after the tweens ran, instead of between frames.
  bool midFrame = false;
};

TEST_F(TweenBatchTest, ABatchedTweenRunsAndAnswersAsItsComponentWould) {
  const auto scaleTo = [](TweenBatchTest&, platform::GameObject& o) {
    ObjectTween::ScaleTo(o, "Other_Scale", 0.2f, 1.0f, 1.0f);
  };
  const Case cases[] = {
      {"left to run", [](TweenBatchTest&, platform::GameObject&) {}},
      {"a tween started after it", scaleTo},
      {"a tween started after it in the frame", scaleTo, true},
      {"stopped by name", [](TweenBatchTest&, platform::GameObject& o) { ObjectTween::Stop(o, kPreview); }},
      {"stopped by name in the frame", [](TweenBatchTest&, platform::GameObject& o) { ObjectTween::Stop(o, kPreview); },
       true},
      {"every tween stopped", [](TweenBatchTest&, platform::GameObject& o) { ObjectTween::Stop(o); }},
      {"its kind stopped",
       [](TweenBatchTest&, platform::GameObject& o) { ObjectTween::StopKind(o, ObjectTween::Kind::MoveLocal); }},
      {"replaced by one of its name",
       [](TweenBatchTest&, platform::GameObject& o) {
         ObjectTween::MoveToLocal(o, kPreview, 0.3f, {0.0f, 0.0f, 3.0f});
       }},
      {"given legs",
       [](TweenBatchTest&, platform::GameObject& o) {
         ObjectTween::SetLoops(o, kPreview, ObjectTween::LoopType::PingPong, 4);
       }},
      {"given another easing",
       [](TweenBatchTest&, platform::GameObject& o) { ObjectTween::SetEase(o, kPreview, ObjectTween::Ease::Linear); }},
      {"its object paused a while", [](TweenBatchTest&, platform::GameObject& o) { o.SetActive(false); }},
      {"its object paused in the frame", [](TweenBatchTest&, platform::GameObject& o) { o.SetActive(false); }, true},
      {"its tweens disabled a while",
       [](TweenBatchTest&, platform::GameObject& o) { o.GetComponent<ObjectTween>()->SetEnabled(false); }},
      {"its tweens disabled in the frame",
       [](TweenBatchTest&, platform::GameObject& o) { o.GetComponent<ObjectTween>()->SetEnabled(false); }, true},
      // Stopped after its component ran and started again at once: the new one moves from the next
      // frame on, in the batch as on its own.
      {"started anew in the frame",
       [](TweenBatchTest& t, platform::GameObject& o) {
         ObjectTween::Stop(o, kPreview);
         if (o.Name() == "Batched") {
           ObjectTween::MoveBy(o, kPreview, 0.4f, -0.1f, 0.2f, ObjectTween::LoopType::PingPong, *t.batch);
         } else {
           ObjectTween::MoveBy(o, kPreview, 0.4f, -0.1f, 0.2f, ObjectTween::LoopType::PingPong);
         }
       },
       true},
      {"its tweens destroyed in the frame",
       [](TweenBatchTest& t, platform::GameObject& o) { t.engine.DestroyImmediate(o.GetComponent<ObjectTween>()); },
       true},
      {"the batch gone", [](TweenBatchTest& t, platform::GameObject& o) {
         if (o.Name() == "Batched") t.batch.reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!batch) batch = std::make_unique<TweenBatch>(engine);
    const Pair pair = Make();
    EXPECT_EQ(batch->RunningCount(), 1u);
    Frames(7);
    ExpectAlike(pair);
    if (c.midFrame) {
      pair.later->call = [&c, &pair, this] {
        c.act(*this, *pair.batched);
        c.act(*this, *pair.own);
      };
    } else {
      c.act(*this, *pair.batched);
      c.act(*this, *pair.own);
    }
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      ExpectAlike(pair);
      if (frame == 20 && !pair.batched->activeSelf()) {
        pair.batched->SetActive(true);
        pair.own->SetActive(true);
      }
      if (frame == 20) {
        for (platform::GameObject* object : {pair.batched, pair.own})
          if (auto* tweens = object->GetComponent<ObjectTween>(); tweens && !tweens->enabled())
            tweens->SetEnabled(true);
      }
    }
    for (platform::GameObject* object : {pair.batched, pair.own, &pair.later->gameObject()})
      engine.DestroyImmediate(object);
    if (batch) EXPECT_EQ(batch->RunningCount(), 0u);
  }
}

TEST_F(TweenBatchTest, ABatchedTweenIsRecordedAndTakenAsAnyOther) {
  platform::GameObject* object = engine.CreateGameObject("Partner");
  const TweenBatchRef ref =
      ObjectTween::ScaleBy(*object, kPreview, 0.5f, 1.15f, ObjectTween::LoopType::PingPong, *batch);
  ASSERT_NE(batch->Live(ref), nullptr);
  EXPECT_EQ(batch->Live(ref)->transform, &object->transform());
  EXPECT_EQ(TweenRecorder::StartedCount("Preview_Scale"), 1);
  EXPECT_TRUE(ObjectTween::IsPlaying(*object, kPreview));
  EXPECT_TRUE(ObjectTween::ObjectHasScaleAnimPlaying(*object));

  // Only looping local moves and scales without a delay or calls are batched; a second batched
  // tween on one component runs there.
  const TweenBatchRef second =
      ObjectTween::MoveBy(*object, "Lean", 0.5f, 0.1f, 0.1f, ObjectTween::LoopType::PingPong, *batch);
  EXPECT_EQ(batch->Live(second), nullptr);
  EXPECT_EQ(batch->Live(ref), nullptr);  // the first went back to its component, before the second
  EXPECT_EQ(batch->RunningCount(), 0u);
  EXPECT_TRUE(ObjectTween::IsPlaying(*object, kPreview));

  platform::GameObject* once = engine.CreateGameObject("Once");
  EXPECT_EQ(batch->Live(ObjectTween::MoveBy(*once, "Step", 0.5f, 0.1f, 0.1f, ObjectTween::LoopType::Once, *batch)),
            nullptr);

  // A reference outlives its entry: a tween ended and another batched in its place is not it.
  platform::GameObject* other = engine.CreateGameObject("Other");
  const TweenBatchRef first = ObjectTween::ScaleBy(*other, kPreview, 0.5f, 1.15f, ObjectTween::LoopType::PingPong, *batch);
  ObjectTween::Stop(*other, kPreview);
  EXPECT_EQ(batch->Live(first), nullptr);
  const TweenBatchRef again = ObjectTween::ScaleBy(*other, kPreview, 0.5f, 1.15f, ObjectTween::LoopType::PingPong, *batch);
  EXPECT_EQ(again.slot, first.slot);
  EXPECT_EQ(batch->Live(first), nullptr);
  EXPECT_NE(batch->Live(again), nullptr);
}

}  // namespace
}  // namespace ashvale
