#pragma once

#include <cstddef>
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
  std::string_view Text() const;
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

  // Makes the object's tween component now, with room for that many tweens and their completions,
  // so that starting them later allocates nothing (a carried object is readied for its drop).
  static void MakeRoom(platform::GameObject& target, std::size_t tweens);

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
  void OnDisable() override;
  void OnDestroy() override;
  void OnCanTickChanged() override;

 private:
  friend class TweenBatch;

  static ObjectTween& On(platform::GameObject& target);
  static TweenBatchRef Add(platform::GameObject& target, Tween tween, TweenBatch* batch = nullptr);
  void Apply(Tween& tween, float t);
  // The batched tween goes back to this component's own pass (where the batch has taken it), or
  // leaves the list as well.
  void Unbatch();
  void DropBatched();
  // A component without tweens, or whose only tween is the batched one, takes no per-frame call
  // (the batch runs that tween as if the component ran first in the pass). Any other tween wakes it.
  void RefreshTicks();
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
// replaced as any other, and the pass moves it with the same steps and values the component would
// have used, in the frames the component runs. A component with other tweens runs them in its own
// Update, which notes that it ran this frame; one whose only tween is batched takes no per-frame call
// and counts as having run at the start of the Update pass whenever it can run (started, enabled, on
// an active object): a tween batched after that start moves from the next frame on. A component
// holds at most one batched tween, the last of its list: one started after it there takes it back
// first, so the order in which a component's tweens are applied never changes. Main thread only.
class TweenBatch {
 public:
  explicit TweenBatch(platform::Engine& engine);
  ~TweenBatch();
  TweenBatch(const TweenBatch&) = delete;
  TweenBatch& operator=(const TweenBatch&) = delete;

  // One cache line each: the pass reads an entry and its transform.
  struct alignas(64) Entry {
    ObjectTween* owner = nullptr;  // none: a free entry
    platform::Transform* transform = nullptr;
    platform::Vector3 from;
    platform::Vector3 to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::uint32_t generation = 0;
    // The pass in which its awake component ran (it moves in that pass), or that pass with kMoved
    // once it has moved there.
    std::uint32_t passMark = 0;
    ObjectTween::Kind Kind() const { return static_cast<ObjectTween::Kind>(kind); }
    ObjectTween::LoopType Loop() const { return static_cast<ObjectTween::LoopType>(loop); }
    ObjectTween::Ease EaseOf() const { return static_cast<ObjectTween::Ease>(ease); }
    platform::Ease Curve() const { return static_cast<platform::Ease>(curve); }
    std::uint8_t kind = 0;
    std::uint8_t loop = 0;
    std::uint8_t ease = 0;
    std::uint8_t curve = 0;
    bool useCurve = false;
    bool ownerSleeps = false;  // its component takes no per-frame call (its only tween is this one)
    bool ownerCanTick = false;  // its component's CanTick, kept here so the pass does not read the component
    bool waits = false;        // batched in the Update pass after its start: moves from the next pass
  };

  // The running entry the reference names, or none.
  const Entry* Live(const TweenBatchRef& ref) const {
    if (ref.slot >= m_entries.size()) return nullptr;
    const Entry& entry = m_entries[ref.slot];
    return entry.owner && entry.generation == ref.generation ? &entry : nullptr;
  }
  std::size_t RunningCount() const { return m_running; }
  // Asks for the entry the reference names ahead of a Live call (a stale or empty one asks for nothing).
  void Prefetch(const TweenBatchRef& ref) const {
    if (ref.slot < m_entries.size()) __builtin_prefetch(&m_entries[ref.slot]);
  }

  // Whether the batch can run a tween so: a looping local move or scale without a delay, legs or calls.
  static bool Takes(const ObjectTween::Tween& tween);

 private:
  friend class ObjectTween;

  TweenBatchRef Add(ObjectTween& owner, const ObjectTween::Tween& tween);
  void Ran(std::uint32_t slot) { m_entries[slot].passMark = m_pass; }
  void SetOwnerSleeps(std::uint32_t slot, bool sleeps) { m_entries[slot].ownerSleeps = sleeps; }
  void SetOwnerCanTick(std::uint32_t slot, bool canTick) { m_entries[slot].ownerCanTick = canTick; }
  // Between the start of the frame's Update pass and this batch's pass.
  bool InUpdatePass() const;
  // Whether the entry moves in this frame's pass (or now, before it): its component ran, or sleeps
  // and can run while the Update pass is under way, and it has not moved in this pass yet.
  bool Due(const Entry& entry, bool inUpdatePass) const;
  // The tween moves now if it is due this frame and the pass has not moved it yet.
  void Settle(std::uint32_t slot);
  // Its sleeping component stops being able to run (disabled, deactivated or torn down) after the
  // start of the Update pass, where it counted as having run: the tween moves now if it has not.
  void SettleStopped(std::uint32_t slot);
  // Frees the entry (settled first); the owner's tween keeps the time it has run.
  enum class SettleFirst { No, Yes };
  float Release(std::uint32_t slot, SettleFirst settle);
  void RunPass();
  // The eased place of the last entry a pass stepped, by what it was computed from: the entries of
  // tweens started together (a search's previews) step to the same place, computed once.
  struct EasedPlace {
    std::uint32_t elapsedBits = 0;
    std::uint32_t durationBits = 0;
    std::uint8_t loop = 0;
    std::uint8_t easing = 0;  // the curve or the ease, as useCurve says
    bool useCurve = false;
    bool known = false;
    float eased = 0.0f;
  };
  void Step(Entry& entry, float dt, EasedPlace* last = nullptr);

  static constexpr std::uint32_t kMoved = 0x8000'0000u;
  platform::Engine& m_engine;
  int m_passId = 0;
  std::uint32_t m_pass = 1;  // below kMoved
  int m_ranInFrame = -1;     // the frame whose pass has run
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_free;
  std::size_t m_running = 0;
};

}  // namespace ashvale
