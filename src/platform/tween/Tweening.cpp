/*
 * Builds tweens, numbers and records them, and steps them once per frame from a runner component.
 * Each factory configures a tween and ends in Play, which gives it an id, a start frame and a
 * place in the runner's list. The runner's Update advances the list, then sweeps out what has
 * ended. Kill searches that list by object, the int calls by id; both skip ended tweens, which
 * stay listed until the sweep.
 */
#include "platform/tween/Tweening.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HideFlags.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Plays the library's tweens: one component on a hidden object that survives scene loads.
class TweenRunner final : public Component {
 public:
  TweenRunner() : Component(Ticks::Update) {}

  void Add(std::shared_ptr<Tween> tween) { m_tweens.push_back(std::move(tween)); }
  // The live list, not a copy: callers end tweens through it but leave erasing to Update, which
  // may be walking it by index.
  std::vector<std::shared_ptr<Tween>>& Tweens() { return m_tweens; }

 protected:
  void Update() override;

 private:
  std::vector<std::shared_ptr<Tween>> m_tweens;
};

// The one door to the private fields of Tween and to Tweening::Play, for the runner, the helpers
// here and ValueTween::Start.
class TweenRunnerAccess {
 public:
  static int StartFrame(const Tween& tween) { return tween.m_startFrame; }
  static void SetStartFrame(Tween& tween, int frame) { tween.m_startFrame = frame; }
  static void SetId(Tween& tween, int id) { tween.m_id = id; }
  static void MarkById(Tween& tween) { tween.m_byId = true; }
  static bool ById(const Tween& tween) { return tween.m_byId; }
  static void Play(const std::shared_ptr<Tween>& tween) { Tweening::Play(tween); }
};

namespace {

constexpr const char* kRunnerName = "[Tweens]";

Handle<TweenRunner>& RunnerHandle() {
  static Handle<TweenRunner> runner;
  return runner;
}

// The current engine's runner, or null without an engine. A runner belonging to another engine is
// not reused: with create set, a new one takes its place in the handle. Lookups pass false, so
// merely asking never makes the hidden object.
TweenRunner* Runner(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  TweenRunner* runner = RunnerHandle().Get();
  if (runner && &runner->engine() == engine) return runner;
  if (!create) return nullptr;
  GameObject* host = engine->CreateGameObject(kRunnerName);
  engine->DontDestroyOnLoad(host);
  SetHideFlags(*host, HideFlags::HideInHierarchy);
  runner = host->AddComponent<TweenRunner>();
  RunnerHandle() = runner;
  return runner;
}

// Play increments before use, so the first id is 1 and 0 stays free to mean no tween.
int& NextId() {
  static int id = 0;
  return id;
}

// The usage comes from the by-id mark, so an end is recorded under the same usage as its start. A
// target that no longer exists leaves the entry's target unset.
void RecordEnd(const Tween& tween, TweenRecorder::Event event) {
  TweenRecorder::Fields entry;
  entry.usage = TweenRunnerAccess::ById(tween) ? TweenRecorder::Usage::IdTween : TweenRecorder::Usage::Sequence;
  entry.event = event;
  entry.name = tween.Name();
  if (const GameObject* target = tween.Target()) entry.target = target->Name();
  entry.duration = tween.Duration();
  TweenRecorder::Record(entry);
}

const char* KindOf(Tweener::Property property) {
  switch (property) {
    case Tweener::Property::LocalScale: return "ScaleTo";
    case Tweener::Property::Position: return "MoveTo";
    case Tweener::Property::LocalPosition: return "LocalMoveTo";
    case Tweener::Property::AnchoredPosition: return "AnchorPosTo";
    case Tweener::Property::MaterialColor: return "ColorTo";
  }
  return "";
}

// Records the start but does not play: the caller still sets a rect, material or ease and then
// calls Play. Of a colour only red, green and blue reach the record, as x, y and z.
std::shared_ptr<Tweener> Make(Tweener::Property property, GameObject& target, Tweener::Value to, float seconds,
                              TweenRecorder::Usage usage = TweenRecorder::Usage::Sequence) {
  auto tween = std::make_shared<Tweener>(property, target, to, seconds);
  TweenRecorder::Fields entry;
  entry.usage = usage;
  entry.kind = KindOf(property);
  entry.target = target.Name();
  entry.duration = seconds;
  entry.x = to[0];
  entry.y = to[1];
  entry.z = to[2];
  TweenRecorder::Record(entry);
  return tween;
}

}  // namespace

void TweenRunner::Update() {
  const float dt = engine().clock().deltaTime();
  const int frame = engine().clock().frameCount();
  // By index: a completion may start new tweens, which wait for the next frame.
  for (std::size_t i = 0; i < m_tweens.size(); ++i) {
    // A copy of the pointer, not a reference: an action run by Advance may start a tween, and the
    // list's growth would leave a reference dangling.
    const std::shared_ptr<Tween> tween = m_tweens[i];
    if (!tween->IsActive() || tween->InSequence()) continue;
    // A tween started in frame 10 is passed over while the frame is 10 and first advances in frame
    // 11, by that frame's full delta.
    if (TweenRunnerAccess::StartFrame(*tween) >= frame) continue;
    if (tween->Advance(dt)) RecordEnd(*tween, TweenRecorder::Event::Completed);
  }
  // Erasing waits until the loop is over, so its indices stay valid.
  std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& tween) {
    // Tested first: a tween taken over by a sequence leaves the list without an end being
    // recorded, even if it is no longer active.
    if (tween->InSequence()) return true;
    if (tween->IsActive()) return false;
    // Completions were recorded in the loop above, so only tweens ended early are recorded here,
    // at the sweep and not at the moment of the kill.
    if (!tween->IsComplete()) RecordEnd(*tween, TweenRecorder::Event::Killed);
    return true;
  });
}

// The id is given even when there is no engine; such a tween has a nonzero id but is in no list,
// so IsTweening answers false for it.
void Tweening::Play(const std::shared_ptr<Tween>& tween) {
  TweenRunnerAccess::SetId(*tween, ++NextId());
  TweenRunner* runner = Runner(true);
  if (!runner) return;
  TweenRunnerAccess::SetStartFrame(*tween, runner->engine().clock().frameCount());
  runner->Add(tween);
}

std::shared_ptr<Tweener> Tweening::ScaleTo(GameObject& target, const Vector3& to, float seconds) {
  auto tween = Make(Tweener::Property::LocalScale, target, {to.x, to.y, to.z, 0.0f}, seconds);
  Play(tween);
  return tween;
}

std::shared_ptr<Tweener> Tweening::MoveTo(GameObject& target, const Vector3& worldTo, float seconds, bool snapping) {
  auto tween = Make(Tweener::Property::Position, target, {worldTo.x, worldTo.y, worldTo.z, 0.0f}, seconds);
  tween->SetSnapping(snapping);
  Play(tween);
  return tween;
}

std::shared_ptr<Tweener> Tweening::LocalMoveTo(GameObject& target, const Vector3& to, float seconds) {
  auto tween = Make(Tweener::Property::LocalPosition, target, {to.x, to.y, to.z, 0.0f}, seconds);
  Play(tween);
  return tween;
}

std::shared_ptr<Tweener> Tweening::AnchorPosTo(RectTransform& rect, const Vector2& to, float seconds) {
  auto tween = Make(Tweener::Property::AnchoredPosition, rect.gameObject(), {to.x, to.y, 0.0f, 0.0f}, seconds);
  tween->SetRect(rect);
  Play(tween);
  return tween;
}

std::shared_ptr<Tweener> Tweening::ColorTo(GameObject& owner, std::shared_ptr<Material> material, std::string property,
                                           const Color& to, float seconds) {
  auto tween = Make(Tweener::Property::MaterialColor, owner, {to.r, to.g, to.b, to.a}, seconds);
  tween->SetMaterial(std::move(material), std::move(property));
  Play(tween);
  return tween;
}

std::shared_ptr<Sequence> Tweening::NewSequence() {
  auto sequence = std::make_shared<Sequence>();
  Play(sequence);
  return sequence;
}

int Tweening::Kill(const GameObject& target) {
  TweenRunner* runner = Runner(false);
  if (!runner) return 0;
  int killed = 0;
  for (const std::shared_ptr<Tween>& tween : runner->Tweens()) {
    if (!tween->IsActive() || tween->InSequence()) continue;
    // A sequence is also matched through the tweens it holds, since its own target need not be the
    // object.
    const auto* sequence = dynamic_cast<const Sequence*>(tween.get());
    if (tween->Target() != &target && !(sequence && sequence->Changes(target))) continue;
    // The entry stays in the list for the next sweep, so an action running inside Update can call
    // this without shifting the runner's indices.
    tween->Kill();
    ++killed;
  }
  return killed;
}

int Tweening::PlayingCount() {
  TweenRunner* runner = Runner(false);
  if (!runner) return 0;
  return static_cast<int>(std::count_if(runner->Tweens().begin(), runner->Tweens().end(),
                                        [](const std::shared_ptr<Tween>& t) { return t->IsActive() && !t->InSequence(); }));
}

int Tweening::MoveAnchored(RectTransform& rect, const Vector3& to, float seconds, Ease ease) {
  auto tween = Make(Tweener::Property::AnchoredPosition, rect.gameObject(), {to.x, to.y, to.z, 0.0f}, seconds,
                    TweenRecorder::Usage::IdTween);
  tween->SetRect(rect);
  tween->SetEase(ease);
  // Marked before playing, so that the end is recorded as an id tween whenever it comes.
  TweenRunnerAccess::MarkById(*tween);
  Play(tween);
  // Read after Play, which is what assigns it.
  return tween->Id();
}

int Tweening::Scale(GameObject& target, const Vector3& to, float seconds, Ease ease) {
  auto tween = Make(Tweener::Property::LocalScale, target, {to.x, to.y, to.z, 0.0f}, seconds,
                    TweenRecorder::Usage::IdTween);
  tween->SetEase(ease);
  TweenRunnerAccess::MarkById(*tween);
  Play(tween);
  return tween->Id();
}

std::shared_ptr<ValueTween> ValueTween::Start(GameObject& owner, float from, float to, float seconds, Ease ease,
                                              Update onUpdate) {
  auto tween = std::make_shared<ValueTween>(owner, from, to, seconds, ease, std::move(onUpdate));
  TweenRecorder::Fields entry;
  entry.usage = TweenRecorder::Usage::Sequence;
  entry.kind = "Value";
  entry.target = owner.Name();
  // The tween's own duration, not the argument: seconds of -1 or infinity are recorded as 0.
  entry.duration = tween->Duration();
  // A bare number has no position, so x and y carry its start and end values.
  entry.x = from;
  entry.y = to;
  TweenRecorder::Record(entry);
  TweenRunnerAccess::Play(tween);
  return tween;
}

int Tweening::Value(GameObject& owner, float from, float to, float seconds, Ease ease,
                    std::function<void(float)> onUpdate, std::function<void()> onComplete) {
  auto tween = std::make_shared<ValueTween>(owner, from, to, seconds, ease, std::move(onUpdate));
  if (onComplete) tween->SetOnComplete(std::move(onComplete));
  TweenRecorder::Fields entry;
  entry.usage = TweenRecorder::Usage::IdTween;
  entry.kind = "Value";
  entry.target = owner.Name();
  entry.duration = tween->Duration();
  entry.x = from;
  entry.y = to;
  TweenRecorder::Record(entry);
  TweenRunnerAccess::MarkById(*tween);
  Play(tween);
  return tween->Id();
}

namespace {

// The pointer is borrowed from the runner's list, so callers use it at once and do not keep it.
Tween* ActiveById(int id) {
  TweenRunner* runner = Runner(false);
  if (!runner || id == 0) return nullptr;
  for (const std::shared_ptr<Tween>& tween : runner->Tweens())
    if (tween->Id() == id && tween->IsActive()) return tween.get();
  return nullptr;
}

}  // namespace

void Tweening::Pause(int id) {
  if (Tween* tween = ActiveById(id)) tween->Pause();
}

void Tweening::Resume(int id) {
  if (Tween* tween = ActiveById(id)) tween->Play();
}

// The tween is recorded as killed at the runner's next sweep; one that already completed is
// inactive and keeps its completion.
void Tweening::Cancel(int id) {
  TweenRunner* runner = Runner(false);
  if (!runner || id == 0) return;
  for (const std::shared_ptr<Tween>& tween : runner->Tweens())
    if (tween->Id() == id && tween->IsActive()) tween->Kill();
}

bool Tweening::IsTweening(int id) {
  TweenRunner* runner = Runner(false);
  if (!runner || id == 0) return false;
  return std::any_of(runner->Tweens().begin(), runner->Tweens().end(),
                     [id](const std::shared_ptr<Tween>& t) { return t->Id() == id && t->IsActive(); });
}

}  // namespace platform
