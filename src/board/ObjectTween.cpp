#include "board/ObjectTween.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/NameTable.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecorder.h"

namespace ashvale {
namespace {

// A shake that ends early removes the offset it added, so that it displaces nothing for good.
void TakeBackShake(platform::GameObject& target, const ObjectTween::Tween& tween) {
  if (tween.kind != ObjectTween::Kind::ShakePosition) return;
  const platform::Vector3 at = target.transform().localPosition();
  target.transform().SetLocalPosition({at.x - tween.shakeOffset.x, at.y - tween.shakeOffset.y, at.z});
}

platform::Vector3 Lerp(const platform::Vector3& a, const platform::Vector3& b, float t) {
  return a + (b - a) * t;
}

// Quadratic ease-out.
float EaseOut(float t) {
  return 1.0f - (1.0f - t) * (1.0f - t);
}

float EaseOutQuint(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u * u;
}


float Eased(ObjectTween::Ease ease, float t) {
  switch (ease) {
    case ObjectTween::Ease::OutQuint:
      return EaseOutQuint(t);
    case ObjectTween::Ease::InCubic:
      return t * t * t;
    case ObjectTween::Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case ObjectTween::Ease::Linear:
      return t;
    case ObjectTween::Ease::OutQuad:
      break;
  }
  return EaseOut(t);
}

float Eased(const ObjectTween::Tween& tween, float t) {
  return tween.useCurve ? platform::Evaluate(tween.curve, t) : Eased(tween.ease, t);
}

// std::fmod(t, period) for a period of 1 or 2, without the library call a tween makes every frame:
// t less its whole periods. Both steps are exact (a power-of-two scale, then a difference of values
// within a factor of two of each other), as the remainder itself is, so the result is the same
// value with the same sign; infinities and NaN give NaN as fmod does.
float WholePeriodsRemainder(float t, float period) {
  const float periods = t / period;
  // From 2^23 on a float holds no fraction.
  const float whole =
      std::fabs(periods) < 8388608.0f ? static_cast<float>(static_cast<std::int32_t>(periods)) : periods;
  return std::copysign(t - whole * period, t);
}

// A looping tween's place in its leg: a loop starts each pass anew, a ping-pong goes back and forth.
float LoopedTime(ObjectTween::LoopType loop, float t) {
  if (loop == ObjectTween::LoopType::Loop) return WholePeriodsRemainder(t, 1.0f);
  if (loop == ObjectTween::LoopType::PingPong) {
    const float cycle = WholePeriodsRemainder(t, 2.0f);
    return cycle <= 1.0f ? cycle : 2.0f - cycle;
  }
  return t;
}

// A punch: out and back a few times, dying away, 0 at both ends.
float Punch(float t) {
  return std::sin(t * 4.0f * std::numbers::pi_v<float>) * (1.0f - t);
}

// The interned names, and whether each names a scale (by id). Made with room for many names, so a
// name first used while a game plays (a camp dragon's first drop) allocates nothing.
struct TweenNames {
  TweenNames() {
    scales.reserve(kRoom);
    scales.push_back(false);
  }
  static constexpr std::size_t kRoom = 512;
  platform::NameTable names{kRoom};
  std::vector<bool> scales;

  static TweenNames& Instance() {
    static TweenNames names;
    return names;
  }
};

}  // namespace

TweenName::TweenName(std::string_view text) {
  TweenNames& table = TweenNames::Instance();
  m_id = table.names.Intern(text);
  if (m_id == table.scales.size()) table.scales.push_back(text.find("Scale") != std::string_view::npos);
}

std::string_view TweenName::Text() const {
  return TweenNames::Instance().names.Text(m_id);
}

bool TweenName::NamesAScale() const {
  return TweenNames::Instance().scales[m_id];
}

ObjectTween& ObjectTween::On(platform::GameObject& target) {
  if (ObjectTween* existing = target.GetComponent<ObjectTween>()) return *existing;
  return *target.AddComponent<ObjectTween>();
}

void ObjectTween::MakeRoom(platform::GameObject& target, std::size_t tweens) {
  ObjectTween& component = On(target);
  if (component.m_tweens.capacity() < tweens) component.m_tweens.reserve(tweens);
  if (!component.m_runningCompletions && component.m_completed.capacity() < tweens)
    component.m_completed.reserve(tweens);
  component.RefreshTicks();  // it waits for its first tween without a per-frame call
}

namespace {

const char* KindName(ObjectTween::Kind kind) {
  switch (kind) {
    case ObjectTween::Kind::MoveLocal: return "MoveLocal";
    case ObjectTween::Kind::MoveWorld: return "MoveWorld";
    case ObjectTween::Kind::ScaleLocal: return "ScaleLocal";
    case ObjectTween::Kind::PunchScale: return "PunchScale";
    case ObjectTween::Kind::PunchPosition: return "PunchPosition";
    case ObjectTween::Kind::RotateLocal: return "RotateLocal";
    case ObjectTween::Kind::ShakePosition: return "ShakePosition";
  }
  return "";
}

// Recorded from views of the texts: a tween started every few seconds (an idle hint's) allocates
// nothing for its record.
void RecordNamed(const platform::GameObject& target, const ObjectTween::Tween& tween,
                 platform::TweenRecorder::Event event) {
  platform::TweenRecorder::Fields entry;
  entry.usage = platform::TweenRecorder::Usage::Named;
  entry.event = event;
  entry.name = tween.name.Text();
  entry.target = target.Name();
  entry.kind = KindName(tween.kind);
  entry.duration = tween.duration;
  entry.x = tween.to.x;
  entry.y = tween.to.y;
  entry.z = tween.to.z;
  // A turn is recorded in whole turns, as the library counts it.
  if (tween.kind == ObjectTween::Kind::RotateLocal) {
    entry.x = entry.y = 0.0f;
    entry.z = (tween.to.z - tween.from.z) / 360.0f;
  }
  platform::TweenRecorder::Record(entry);
}

}  // namespace

TweenBatchRef ObjectTween::Add(platform::GameObject& target, Tween tween, TweenBatch* batch) {
  RecordNamed(target, tween, platform::TweenRecorder::Event::Started);
  ObjectTween& tweens = On(target);
  // A new tween of a name replaces the running one; a replaced shake takes its offset back.
  std::erase_if(tweens.m_tweens, [&tween, &target, &tweens](const Tween& t) {
    if (t.name != tween.name) return false;
    if (tweens.IsBatched(t)) tweens.DropBatched();
    TakeBackShake(target, t);
    // A punch punched again mid-way keeps the point it comes back to, so that repeated punches
    // never leave the object off its rest.
    if (t.kind == tween.kind && (t.kind == Kind::PunchScale || t.kind == Kind::PunchPosition)) tween.from = t.from;
    return true;
  });
  // The batched tween is the last of the list: one after it takes it back to this component.
  const bool batched = batch && !tweens.m_batch && TweenBatch::Takes(tween);
  if (!batched) tweens.Unbatch();
  tweens.m_tweens.push_back(std::move(tween));
  // The room for a frame's completions is made with the tweens, not in the frame they finish. While
  // the completions run, their list holds the room and is kept afterwards.
  if (!tweens.m_runningCompletions && tweens.m_completed.capacity() < tweens.m_tweens.size())
    tweens.m_completed.reserve(tweens.m_tweens.size());
  if (!batched) {
    tweens.RefreshTicks();
    return {};
  }
  const TweenBatchRef ref = batch->Add(tweens, tweens.m_tweens.back());
  tweens.m_batch = batch;
  tweens.m_batchSlot = ref.slot;
  tweens.m_batchedName = tweens.m_tweens.back().name;
  tweens.RefreshTicks();
  return ref;
}

ObjectTween::~ObjectTween() {
  // Normally let go in OnDestroy; a component torn down without one moves nothing more.
  if (m_batch) m_batch->Release(m_batchSlot, TweenBatch::SettleFirst::No);
}

void ObjectTween::OnDisable() {
  if (m_batch) m_batch->SettleStopped(m_batchSlot);
}

void ObjectTween::OnDestroy() {
  DropBatched();
}

void ObjectTween::OnCanTickChanged() {
  if (m_batch) m_batch->SetOwnerCanTick(m_batchSlot, CanTick());
}

void ObjectTween::Unbatch() {
  if (!m_batch) return;
  const float elapsed = m_batch->Release(m_batchSlot, TweenBatch::SettleFirst::Yes);
  for (Tween& tween : m_tweens)
    if (tween.name == m_batchedName) tween.elapsed = elapsed;
  m_batch = nullptr;
  m_batchSlot = TweenBatchRef::kNone;
  m_batchedName = {};
  RefreshTicks();  // the tween runs here again
}

void ObjectTween::RefreshTicks() {
  // Nothing of its own to run: no tweens, or only the batched one.
  const bool sleeps = m_tweens.empty() || (m_batch && m_tweens.size() == 1);
  SetTicks(sleeps ? platform::Ticks::None : platform::Ticks::Update);
  if (m_batch) m_batch->SetOwnerSleeps(m_batchSlot, sleeps);
}

void ObjectTween::DropBatched() {
  if (!m_batch) return;
  m_batch->Release(m_batchSlot, TweenBatch::SettleFirst::Yes);
  m_batch = nullptr;
  m_batchSlot = TweenBatchRef::kNone;
  m_batchedName = {};
}

void ObjectTween::MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy,
                         LoopType loop) {
  const platform::Vector3 from = target.transform().localPosition();
  Add(target, Tween{name,
                    Kind::MoveLocal,
                    loop,
                    duration,
                    0.0f,
                    0.0f,
                    from,
                    {from.x + dx, from.y + dy, from.z},
                    {},
                    {}});
}

void ObjectTween::MoveTo(platform::GameObject& target, TweenName name, float duration,
                         const platform::Vector3& worldDestination, Callback onComplete) {
  Add(target, Tween{name, Kind::MoveWorld, LoopType::Once, duration, 0.0f, 0.0f,
                    target.transform().position(), worldDestination, std::move(onComplete), {}});
}

void ObjectTween::MoveToLocal(platform::GameObject& target, TweenName name, float duration,
                              const platform::Vector3& localDestination) {
  Add(target, Tween{name,
                    Kind::MoveLocal,
                    LoopType::Once,
                    duration,
                    0.0f,
                    0.0f,
                    target.transform().localPosition(),
                    localDestination,
                    {},
                    {}});
}

void ObjectTween::ScaleTo(platform::GameObject& target, TweenName name, float duration, float x, float y,
                          float delay, LoopType loop) {
  const platform::Vector3 from = target.transform().localScale();
  Add(target, Tween{name, Kind::ScaleLocal, loop, duration, delay, 0.0f, from, {x, y, from.z}, {}, {}});
}

void ObjectTween::ScaleBy(platform::GameObject& target, TweenName name, float duration, float factor,
                          LoopType loop) {
  const platform::Vector3 from = target.transform().localScale();
  ScaleTo(target, name, duration, from.x * factor, from.y * factor, 0.0f, loop);
}

TweenBatchRef ObjectTween::MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy,
                                  LoopType loop, TweenBatch& batch) {
  const platform::Vector3 from = target.transform().localPosition();
  return Add(target,
             Tween{name, Kind::MoveLocal, loop, duration, 0.0f, 0.0f, from, {from.x + dx, from.y + dy, from.z}, {}, {}},
             &batch);
}

TweenBatchRef ObjectTween::ScaleBy(platform::GameObject& target, TweenName name, float duration, float factor,
                                   LoopType loop, TweenBatch& batch) {
  const platform::Vector3 from = target.transform().localScale();
  return Add(target,
             Tween{name, Kind::ScaleLocal, loop, duration, 0.0f, 0.0f, from,
                   {from.x * factor, from.y * factor, from.z}, {}, {}},
             &batch);
}

void ObjectTween::PunchScale(platform::GameObject& target, TweenName name, float duration, float xGrowth,
                             float yGrowth) {
  Add(target, Tween{name,
                    Kind::PunchScale,
                    LoopType::Once,
                    duration,
                    0.0f,
                    0.0f,
                    target.transform().localScale(),
                    {xGrowth, yGrowth, 0.0f},
                    {},
                    {}});
}

void ObjectTween::PunchPosition(platform::GameObject& target, TweenName name, float duration, float x, float y,
                                LoopType loop) {
  Add(target, Tween{name,
                    Kind::PunchPosition,
                    loop,
                    duration,
                    0.0f,
                    0.0f,
                    target.transform().localPosition(),
                    {x, y, 0.0f},
                    {},
                    {}});
}

void ObjectTween::ShakePosition(platform::GameObject& target, TweenName name, float duration, float xAmount,
                                float yAmount) {
  Tween tween;
  tween.name = name;
  tween.kind = Kind::ShakePosition;
  tween.duration = duration;
  tween.to = {xAmount, yAmount, 0.0f};
  Add(target, std::move(tween));
}

void ObjectTween::MoveBy(platform::GameObject& target, TweenName name, float duration, float dx, float dy,
                         LoopType loop, Callback onLeg) {
  const platform::Vector3 from = target.transform().localPosition();
  Add(target, Tween{name, Kind::MoveLocal, loop, duration, 0.0f, 0.0f, from, {from.x + dx, from.y + dy, from.z}, {},
                    std::move(onLeg)});
}

void ObjectTween::RotateBy(platform::GameObject& target, TweenName name, float duration, float degrees,
                           LoopType loop, Callback onLeg) {
  const float from = target.transform().localRotationZ();
  Add(target, Tween{name, Kind::RotateLocal, loop, duration, 0.0f, 0.0f, {0.0f, 0.0f, from},
                    {0.0f, 0.0f, from + degrees}, {}, std::move(onLeg)});
}

void ObjectTween::Play(platform::GameObject& target, Tween tween) {
  Add(target, std::move(tween));
}

void ObjectTween::StopKind(platform::GameObject& target, Kind kind) {
  ObjectTween* tweens = target.GetComponent<ObjectTween>();
  if (!tweens) return;
  std::erase_if(tweens->m_tweens, [kind, &target, tweens](const Tween& t) {
    if (t.kind != kind) return false;
    if (tweens->IsBatched(t)) tweens->DropBatched();
    TakeBackShake(target, t);
    return true;
  });
  tweens->RefreshTicks();
}

bool ObjectTween::HasKindPlaying(const platform::GameObject& target, Kind kind) {
  const ObjectTween* tweens = target.GetComponent<ObjectTween>();
  return tweens && std::any_of(tweens->m_tweens.begin(), tweens->m_tweens.end(),
                               [kind](const Tween& t) { return t.kind == kind; });
}

void ObjectTween::Stop(platform::GameObject& target, TweenName name) {
  ObjectTween* tweens = target.GetComponent<ObjectTween>();
  if (!tweens) return;
  std::erase_if(tweens->m_tweens, [name, &target, tweens](const Tween& t) {
    if (!name.empty() && t.name != name) return false;
    if (tweens->IsBatched(t)) tweens->DropBatched();
    TakeBackShake(target, t);
    return true;
  });
  tweens->RefreshTicks();
}

void ObjectTween::SetEase(platform::GameObject& target, TweenName name, Ease ease) {
  ObjectTween* tweens = target.GetComponent<ObjectTween>();
  if (!tweens) return;
  if (tweens->m_batch && tweens->m_batchedName == name) tweens->Unbatch();
  for (Tween& tween : tweens->m_tweens)
    if (tween.name == name) tween.ease = ease;
}

void ObjectTween::SetLoops(platform::GameObject& target, TweenName name, LoopType loop, int legs) {
  ObjectTween* tweens = target.GetComponent<ObjectTween>();
  if (!tweens) return;
  if (tweens->m_batch && tweens->m_batchedName == name) tweens->Unbatch();
  for (Tween& tween : tweens->m_tweens) {
    if (!(tween.name == name)) continue;
    tween.loop = loop;
    tween.legs = legs < 0 ? 0 : legs;
  }
}

bool ObjectTween::IsPlaying(const platform::GameObject& target, TweenName name) {
  return Find(target, name) != nullptr;
}

const ObjectTween::Tween* ObjectTween::Find(const platform::GameObject& target, TweenName name) {
  const ObjectTween* tweens = target.GetComponent<ObjectTween>();
  return tweens ? tweens->FindTween(name) : nullptr;
}

ObjectTween* ObjectTween::Of(const platform::GameObject& target, platform::Handle<ObjectTween>& seen) {
  ObjectTween* remembered = seen.Get();
  if (remembered && &remembered->gameObject() == &target && !remembered->IsDestroyPending()) return remembered;
  ObjectTween* found = target.GetComponent<ObjectTween>();
  seen = found;
  return found;
}

const ObjectTween::Tween* ObjectTween::FindTween(TweenName name) const {
  for (const Tween& tween : m_tweens)
    if (tween.name == name) return &tween;
  return nullptr;
}

bool ObjectTween::ObjectHasScaleAnimPlaying(const platform::GameObject& target) {
  const ObjectTween* tweens = target.GetComponent<ObjectTween>();
  return tweens && std::any_of(tweens->m_tweens.begin(), tweens->m_tweens.end(),
                               [](const Tween& t) { return t.name.NamesAScale(); });
}

void ObjectTween::Apply(Tween& tween, float t) {
  platform::Transform& own = transform();
  switch (tween.kind) {
    case Kind::MoveLocal:
      own.SetLocalPosition(Lerp(tween.from, tween.to, Eased(tween, t)));
      break;
    case Kind::MoveWorld:
      own.SetPosition(Lerp(tween.from, tween.to, Eased(tween, t)));
      break;
    case Kind::ScaleLocal:
      own.SetLocalScale(Lerp(tween.from, tween.to, Eased(tween, t)));
      break;
    case Kind::PunchScale: {
      const float p = Punch(t);
      if (tween.additive) {
        own.SetLocalScale({tween.from.x + tween.to.x * p, tween.from.y + tween.to.y * p, tween.from.z});
      } else {
        own.SetLocalScale({tween.from.x * (1.0f + tween.to.x * p), tween.from.y * (1.0f + tween.to.y * p), tween.from.z});
      }
      break;
    }
    case Kind::PunchPosition: {
      const float p = Punch(t);
      own.SetLocalPosition({tween.from.x + tween.to.x * p, tween.from.y + tween.to.y * p, tween.from.z});
      break;
    }
    case Kind::RotateLocal:
      own.SetLocalRotationZ(tween.from.z + (tween.to.z - tween.from.z) * Eased(tween, t));
      break;
    case Kind::ShakePosition: {
      const float fade = 1.0f - std::min(t, 1.0f);
      const platform::Vector3 offset =
          fade > 0.0f ? platform::Vector3{(platform::Random::Value() * 2.0f - 1.0f) * tween.to.x * fade,
                                          (platform::Random::Value() * 2.0f - 1.0f) * tween.to.y * fade, 0.0f}
                      : platform::Vector3{};
      const platform::Vector3 at = own.localPosition();
      own.SetLocalPosition({at.x + offset.x - tween.shakeOffset.x, at.y + offset.y - tween.shakeOffset.y, at.z});
      tween.shakeOffset = offset;
      break;
    }
  }
}

void ObjectTween::Update() {
  // The batched tween moves in its batch's pass, this frame because this component ran.
  if (m_batch) {
    m_batch->Ran(m_batchSlot);
    if (m_tweens.size() == 1) {
      RefreshTicks();  // nothing of its own left to run
      return;
    }
  }
  const float dt = engine().clock().deltaTime();
  // The frame's completions are gathered in a list the component keeps for its room, taken out
  // while they run (a completion may remove this component).
  std::vector<Callback> completed = std::move(m_completed);
  completed.clear();
  for (auto it = m_tweens.begin(); it != m_tweens.end();) {
    Tween& tween = *it;
    if (IsBatched(tween)) {
      ++it;
      continue;
    }
    if (tween.delay > 0.0f) {
      tween.delay -= dt;
      ++it;
      continue;
    }
    tween.elapsed += dt;
    const float duration = std::max(tween.duration, 1e-6f);
    float t = tween.elapsed / duration;
    if (tween.loop == LoopType::Once) {
      if (t >= 1.0f) {
        Apply(tween, 1.0f);
        if (tween.onComplete) completed.push_back(std::move(tween.onComplete));
        it = m_tweens.erase(it);
        continue;
      }
    } else if (tween.legs > 0 && t >= static_cast<float>(tween.legs)) {
      // The last leg is done: a ping-pong of an even count is back where it began.
      Apply(tween, tween.loop == LoopType::PingPong && tween.legs % 2 == 0 ? 0.0f : 1.0f);
      if (tween.onComplete) completed.push_back(std::move(tween.onComplete));
      it = m_tweens.erase(it);
      continue;
    } else if (tween.onLeg && static_cast<int>(t) > tween.legsReported) {
      // Reported after the frame's placement, like a completion.
      tween.legsReported = static_cast<int>(t);
      completed.push_back(tween.onLeg);
    }
    Apply(tween, LoopedTime(tween.loop, t));
    ++it;
  }
  if (m_tweens.empty() || (m_batch && m_tweens.size() == 1)) RefreshTicks();
  if (completed.empty()) {
    m_completed = std::move(completed);
    return;
  }
  const platform::Handle<ObjectTween> self(this);
  m_runningCompletions = true;
  for (auto& done : completed) done();
  completed.clear();
  if (ObjectTween* live = self.Get()) {
    live->m_runningCompletions = false;
    if (live->m_completed.capacity() < completed.capacity()) live->m_completed = std::move(completed);
    if (live->m_completed.capacity() < live->m_tweens.size()) live->m_completed.reserve(live->m_tweens.size());
  }
}

}  // namespace ashvale

namespace ashvale {

TweenBatch::TweenBatch(platform::Engine& engine) : m_engine(engine) {
  m_passId = engine.AddAfterUpdatePass([this] { RunPass(); });
}

TweenBatch::~TweenBatch() {
  m_engine.RemoveAfterUpdatePass(m_passId);
  // What is still running goes back to its component's own pass.
  for (std::size_t slot = 0; slot < m_entries.size(); ++slot)
    if (ObjectTween* owner = m_entries[slot].owner) owner->Unbatch();
}

bool TweenBatch::Takes(const ObjectTween::Tween& tween) {
  return (tween.kind == ObjectTween::Kind::MoveLocal || tween.kind == ObjectTween::Kind::ScaleLocal) &&
         tween.loop != ObjectTween::LoopType::Once && tween.legs == 0 && !(tween.delay > 0.0f) &&
         !tween.onComplete && !tween.onLeg;
}

TweenBatchRef TweenBatch::Add(ObjectTween& owner, const ObjectTween::Tween& tween) {
  std::uint32_t slot;
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_entries.size());
    m_entries.emplace_back();
  }
  Entry& entry = m_entries[slot];
  entry.owner = &owner;
  entry.transform = &owner.transform();
  entry.from = tween.from;
  entry.to = tween.to;
  entry.duration = tween.duration;
  entry.elapsed = tween.elapsed;
  entry.passMark = 0;
  entry.kind = static_cast<std::uint8_t>(tween.kind);
  entry.loop = static_cast<std::uint8_t>(tween.loop);
  entry.ease = static_cast<std::uint8_t>(tween.ease);
  entry.curve = static_cast<std::uint8_t>(tween.curve);
  entry.useCurve = tween.useCurve;
  entry.ownerSleeps = false;  // its component says so once the tween is in its list
  entry.ownerCanTick = owner.CanTick();
  entry.waits = InUpdatePass();
  ++m_running;
  return {slot, entry.generation};
}

bool TweenBatch::InUpdatePass() const {
  return m_engine.currentPhase() == platform::FramePhase::Update && m_ranInFrame != m_engine.clock().frameCount();
}

bool TweenBatch::Due(const Entry& entry, bool inUpdatePass) const {
  if (entry.passMark == (m_pass | kMoved)) return false;
  if (entry.passMark == m_pass) return true;
  return inUpdatePass && entry.ownerSleeps && !entry.waits && entry.ownerCanTick;
}

void TweenBatch::SettleStopped(std::uint32_t slot) {
  Entry& entry = m_entries[slot];
  if (!entry.owner || !entry.ownerSleeps || entry.waits || entry.passMark == (m_pass | kMoved)) return;
  if (!InUpdatePass() || !entry.owner->HasStarted()) return;
  entry.passMark = m_pass | kMoved;
  Step(entry, m_engine.clock().deltaTime());
}

void TweenBatch::Settle(std::uint32_t slot) {
  Entry& entry = m_entries[slot];
  if (!entry.owner || !Due(entry, InUpdatePass())) return;
  entry.passMark = m_pass | kMoved;
  Step(entry, m_engine.clock().deltaTime());
}

float TweenBatch::Release(std::uint32_t slot, SettleFirst settle) {
  if (settle == SettleFirst::Yes) Settle(slot);
  Entry& entry = m_entries[slot];
  const float elapsed = entry.elapsed;
  entry.owner = nullptr;
  entry.transform = nullptr;
  entry.passMark = 0;
  entry.ownerSleeps = false;
  entry.ownerCanTick = false;
  entry.waits = false;
  ++entry.generation;
  m_free.push_back(slot);
  --m_running;
  return elapsed;
}

// The steps of ObjectTween::Update for a looping tween without legs, in the same order.
void TweenBatch::Step(Entry& entry, float dt, EasedPlace* last) {
  entry.elapsed += dt;
  const auto computed = [&entry] {
    const float duration = std::max(entry.duration, 1e-6f);
    const float t = LoopedTime(entry.Loop(), entry.elapsed / duration);
    return entry.useCurve ? platform::Evaluate(entry.Curve(), t) : Eased(entry.EaseOf(), t);
  };
  float eased;
  if (last) {
    // The same inputs, bit for bit, give the same place: taken from the entry before when they match.
    const EasedPlace place{std::bit_cast<std::uint32_t>(entry.elapsed), std::bit_cast<std::uint32_t>(entry.duration),
                           entry.loop, static_cast<std::uint8_t>(entry.useCurve ? entry.curve : entry.ease), entry.useCurve,
                           true, 0.0f};
    if (last->known && last->elapsedBits == place.elapsedBits && last->durationBits == place.durationBits &&
        last->loop == place.loop && last->easing == place.easing && last->useCurve == place.useCurve) {
      eased = last->eased;
    } else {
      eased = computed();
      *last = place;
      last->eased = eased;
    }
  } else {
    eased = computed();
  }
  const platform::Vector3 value = Lerp(entry.from, entry.to, eased);
  if (entry.Kind() == ObjectTween::Kind::ScaleLocal) {
    entry.transform->SetLocalScale(value);
  } else {
    entry.transform->SetLocalPosition(value);
  }
}

void TweenBatch::RunPass() {
  if (m_running > 0) {
    const float dt = m_engine.clock().deltaTime();
    // The entries lie in order, the transforms they move do not: those some entries ahead are asked
    // for meanwhile (a free entry's null too: a prefetch never faults).
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_entries.size();
    EasedPlace last;
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) __builtin_prefetch(m_entries[i + kAhead].transform, 1);
      Entry& entry = m_entries[i];
      if (!entry.owner) continue;
      const bool due = Due(entry, true);
      if (entry.waits) entry.waits = false;
      if (due) Step(entry, dt, &last);
    }
  }
  m_ranInFrame = m_engine.clock().frameCount();
  if (++m_pass >= kMoved) m_pass = 1;
}

}  // namespace ashvale
