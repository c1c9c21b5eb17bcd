#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/TweenBatchRef.h"
#include "core/InlineFunction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"

namespace platform {
class Engine;
class GameObject;
class Transform;
}

namespace ashvale {

// The name of a tween, interned: tweens are found and compared by a number, and the name's text is
// kept once. Built from any text (the empty text is "no name"); keep the names of hot paths as
// constants so that they are interned once.
class TweenName {
 public:
  TweenName() = default;
  TweenName(std::string_view text);  // NOLINT(google-explicit-constructor)
  TweenName(const char* text) : TweenName(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  TweenName(const std::string& text) : TweenName(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

  bool empty() const { return m_id == 0; }
  const std::string& Text() const;
  // The name contains "Scale" (the tweens that change an object's scale are named so).
  bool NamesAScale() const;
  bool operator==(const TweenName& other) const { return m_id == other.m_id; }

 private:
  std::uint32_t m_id = 0;
};

class TweenBatch;

// Named tweens of scene objects, the small set the board's object animations need: local moves,
// local scales, punches of the local scale or position, and world moves. A tween runs in the
// per-frame pass on scaled time, is found and stopped by its name, and ends where it should (a punch
// back where it started). The tweens of a scene object live in one component on it.
class ObjectTween final : public platform::Component {
 public:
  // Completions are kept inside the tween: one that captures an object handle allocates nothing.
  // The room stays that of a std::function, so the tweens of a crowded board keep their size.
  using Callback = InlineFunction<void(), 24>;
  enum class Kind { MoveLocal, MoveWorld, ScaleLocal, PunchScale, PunchPosition, RotateLocal, ShakePosition };
  enum class LoopType { Once, PingPong, Loop };
  // The easing of moves, scales and turns (punches keep their own curve).
  enum class Ease { OutQuad, OutQuint, InCubic, InOutQuad, Linear };

  struct Tween {
    TweenName name;
    Kind kind = Kind::MoveLocal;
    LoopType loop = LoopType::Once;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    platform::Vector3 from;
    platform::Vector3 to;  // the end point, or the punch's amplitude
    Callback onComplete;
    // A looping tween: called after each leg (each way of a ping-pong, each pass of a loop).
    Callback onLeg;
    int legsReported = 0;
    Ease ease = Ease::OutQuad;
    // A looping tween that ends after this many legs (0: it loops until stopped).
    int legs = 0;
    // A shake: the offset it has added to the local position so far.
    platform::Vector3 shakeOffset = {};
    // A curve of the tweening library's list, in place of `ease` (moves, scales and turns).
    bool useCurve = false;
    platform::Ease curve = platform::Ease::OutQuad;
    // A punch whose amplitude is added to the start (the library's amounts) instead of growing it
    // by that fraction.
    bool additive = false;
  };

  ObjectTween() : Component(platform::Ticks::Update) {}
  ~ObjectTween() override;

  static void MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy,
                     LoopType loop = LoopType::Once);
  static void MoveTo(platform::GameObject& target, TweenName name, float duration,
                     const platform::Vector3& worldDestination, Callback onComplete = {});
  static void MoveToLocal(platform::GameObject& target, TweenName name, float duration,
                          const platform::Vector3& localDestination);
  static void ScaleTo(platform::GameObject& target, TweenName name, float duration, float x, float y,
                      float delay = 0.0f, LoopType loop = LoopType::Once);
  static void ScaleBy(platform::GameObject& target, TweenName name, float duration, float factor,
                      LoopType loop = LoopType::Once);
  static void PunchScale(platform::GameObject& target, TweenName name, float duration, float xGrowth,
                         float yGrowth);
  static void PunchPosition(platform::GameObject& target, TweenName name, float duration, float x, float y,
                            LoopType loop = LoopType::Once);

  // Shakes the local position by up to the amounts (a random offset each frame that fades to none),
  // for the duration; the shake adds its offset to the position, so whatever else moves the object
  // keeps its effect, and it ends where it would have been without the shake.
  static void ShakePosition(platform::GameObject& target, TweenName name, float duration, float xAmount,
                            float yAmount);

  // Looping tweens that report each leg: a local move by an offset, and a turn about the screen axis
  // by the degrees given (from the current local rotation).
  static void MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy, LoopType loop,
                     Callback onLeg);
  static void RotateBy(platform::GameObject& target, TweenName name, float duration, float degrees, LoopType loop,
                       Callback onLeg);

  // As MoveBy and ScaleBy, the tween run by the batch's pass instead of this component's own (see
  // TweenBatch): the answer names its entry there, none when it runs here after all.
  static TweenBatchRef MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy,
                              LoopType loop, TweenBatch& batch);
  static TweenBatchRef ScaleBy(platform::GameObject& target, TweenName name, float duration, float factor,
                               LoopType loop, TweenBatch& batch);

  // Gives the running tween of that name another easing (nothing without one).
  static void SetEase(platform::GameObject& target, TweenName name, Ease ease);
  // Makes the running tween of that name loop, ending after the given number of legs (each way of a
  // ping-pong, each pass of a loop; 0: until stopped). A ping-pong of an even count ends where it began.
  static void SetLoops(platform::GameObject& target, TweenName name, LoopType loop, int legs);

  // Starts a tween set up in full (its start values as given); replaces a running one of its name.
  static void Play(platform::GameObject& target, Tween tween);
  // Ends the tweens of that kind where they are.
  static void StopKind(platform::GameObject& target, Kind kind);
  static bool HasKindPlaying(const platform::GameObject& target, Kind kind);

  // Ends the named tweens (all of them without a name) where they are.
  static void Stop(platform::GameObject& target, TweenName name = {});
  static bool IsPlaying(const platform::GameObject& target, TweenName name);
  // The running tween of that name, or none.
  static const Tween* Find(const platform::GameObject& target, TweenName name);
  // The tweens on the target (none without), looked up once and remembered in `seen`: a look-up
  // passes over the scene object's other components first, a remembered one is only checked.
  static ObjectTween* Of(const platform::GameObject& target, platform::Handle<ObjectTween>& seen);
  // The running tween of that name here, or none.
  const Tween* FindTween(TweenName name) const;
  // A tween whose name contains "Scale" runs on the object.
  static bool ObjectHasScaleAnimPlaying(const platform::GameObject& target);
  const std::vector<Tween>& Tweens() const { return m_tweens; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  friend class TweenBatch;

  static ObjectTween& On(platform::GameObject& target);
  static TweenBatchRef Add(platform::GameObject& target, Tween tween, TweenBatch* batch = nullptr);
  void Apply(Tween& tween, float t);
  // The batched tween goes back to this component's own pass (where the batch has taken it), or
  // leaves the list as well.
  void Unbatch();
  void DropBatched();
  bool IsBatched(const Tween& tween) const { return m_batch && tween.name == m_batchedName; }

  std::vector<Tween> m_tweens;
  std::vector<Callback> m_completed;  // room for a frame's completions
  bool m_runningCompletions = false;  // the frame's completions are running, with the room in their list
  // The one tween of the list that a batch runs (its name), and its entry there.
  TweenBatch* m_batch = nullptr;
  std::uint32_t m_batchSlot = TweenBatchRef::kNone;
  TweenName m_batchedName;
};

// Looping local moves and scales of many scene objects run as one pass over a contiguous list, after
// the frame's Update pass: the board's match previews, which run on every partner of a search. A
// batched tween stays in its component's list, so that it is found, answered for, stopped and
// replaced as any other; its component's own Update only notes that it ran this frame, and the pass
// then moves the tweens whose components did, with the same steps and values the component would
// have used. A component holds at most one batched tween, the last of its list: one started after it
// there takes it back first, so the order in which a component's tweens are applied never changes.
// Main thread only.
class TweenBatch {
 public:
  explicit TweenBatch(platform::Engine& engine);
  ~TweenBatch();
  TweenBatch(const TweenBatch&) = delete;
  TweenBatch& operator=(const TweenBatch&) = delete;

  struct Entry {
    ObjectTween* owner = nullptr;  // none: a free entry
    platform::Transform* transform = nullptr;
    platform::Vector3 from;
    platform::Vector3 to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::uint32_t generation = 0;
    std::uint32_t ranInPass = 0;  // the pass in which its component ran and it has yet to move
    ObjectTween::Kind kind = ObjectTween::Kind::MoveLocal;
    ObjectTween::LoopType loop = ObjectTween::LoopType::PingPong;
    ObjectTween::Ease ease = ObjectTween::Ease::OutQuad;
    bool useCurve = false;
    platform::Ease curve = platform::Ease::OutQuad;
  };

  // The running entry the reference names, or none.
  const Entry* Live(const TweenBatchRef& ref) const {
    if (ref.slot >= m_entries.size()) return nullptr;
    const Entry& entry = m_entries[ref.slot];
    return entry.owner && entry.generation == ref.generation ? &entry : nullptr;
  }
  std::size_t RunningCount() const { return m_running; }

  // Whether the batch can run a tween so: a looping local move or scale without a delay, legs or calls.
  static bool Takes(const ObjectTween::Tween& tween);

 private:
  friend class ObjectTween;

  TweenBatchRef Add(ObjectTween& owner, const ObjectTween::Tween& tween);
  void Ran(std::uint32_t slot) { m_entries[slot].ranInPass = m_pass; }
  // The tween moves now if its component ran this frame and the pass has not moved it yet.
  void Settle(std::uint32_t slot);
  // Frees the entry (settled first); the owner's tween keeps the time it has run.
  enum class SettleFirst { No, Yes };
  float Release(std::uint32_t slot, SettleFirst settle);
  void RunPass();
  void Step(Entry& entry, float dt);

  platform::Engine& m_engine;
  int m_passId = 0;
  std::uint32_t m_pass = 1;
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_free;
  std::size_t m_running = 0;
};

}  // namespace ashvale
