#include "platform/ui/LayoutSchedule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// The engine whose layout change stamp is followed (its UI change stamp less the moves no layout
// reads). `accounted` is the stamp as far as every change behind it was noted here; a stamp beyond
// it starts a new epoch, which every root is due in.
struct State {
  const Engine* engine = nullptr;
  std::uint64_t accounted = 0;
  std::uint64_t epoch = 0;
  int scannedFrame = -1;
  int quiet = 0;
};

State& S() {
  static State state;
  return state;
}

LayoutSchedule::Counts& MutableCounts() {
  static LayoutSchedule::Counts counts;
  return counts;
}

// Follows the engine's stamp: a change no note accounted for makes every tree due.
State& Observe(const Engine& engine) {
  State& s = S();
  if (s.engine != &engine) {
    s.engine = &engine;
    s.scannedFrame = -1;
  } else if (engine.LayoutChangeStamp() == s.accounted) {
    return s;
  }
  s.accounted = engine.LayoutChangeStamp();
  ++s.epoch;
  return s;
}

void Account(const Engine& engine, std::uint64_t stampBefore) {
  State& s = S();
  if (s.engine == &engine && s.accounted == stampBefore) s.accounted = engine.LayoutChangeStamp();
}

// Every canvas on the object or above it lays out again (the topmost is the root that lays it out).
void MarkCanvasesAbove(const Component& component) {
  for (const Transform* at = &component.transform(); at; at = at->parent())
    if (Canvas* canvas = at->gameObject().GetComponent<Canvas>()) canvas->MarkLayoutChanged();
}

template <class T>
void FindChangedSettingsOf(Engine& engine) {
  engine.ForEachObjectOfType<T>([](T& component) {
    if (component.TakeSettingsChange() && component.enabled()) MarkCanvasesAbove(component);
  });
}

}  // namespace

void LayoutSchedule::NoteRectChange(const Component& rect, std::uint64_t stampBefore) {
  if (S().quiet == 0) MarkCanvasesAbove(rect);
  Account(rect.engine(), stampBefore);
}

void LayoutSchedule::NoteSizeChange(const Component& component) {
  // A component off any object, disabled or inactive is read by no layout until a change the stamp
  // sees brings it in; nor is one on an object without a rect transform (a text in the world).
  if (component.isActiveAndEnabled() && component.gameObject().GetComponent<RectTransform>())
    MarkCanvasesAbove(component);
}

void LayoutSchedule::NoteOwnMove(const Engine& engine, std::uint64_t stampBefore) { Account(engine, stampBefore); }

void LayoutSchedule::FindChangedSettings(Engine& engine) {
  State& s = Observe(engine);
  s.scannedFrame = engine.clock().frameCount();
  ++MutableCounts().settingsScans;
  FindChangedSettingsOf<LayoutGroup>(engine);
  FindChangedSettingsOf<ContentSizeFitter>(engine);
  FindChangedSettingsOf<LayoutElement>(engine);
}

void LayoutSchedule::FindChangedSettingsOncePerFrame(Engine& engine) {
  const State& s = Observe(engine);
  if (s.scannedFrame != engine.clock().frameCount()) FindChangedSettings(engine);
}

bool LayoutSchedule::TakeLayoutDue(Canvas& root) {
  const State& s = Observe(root.engine());
  const bool due = root.TakeLayoutChange(s.epoch);
  ++(due ? MutableCounts().passes : MutableCounts().skipped);
  return due;
}

LayoutSchedule::QuietRectChanges::QuietRectChanges() { ++S().quiet; }
LayoutSchedule::QuietRectChanges::~QuietRectChanges() { --S().quiet; }

const LayoutSchedule::Counts& LayoutSchedule::counts() { return MutableCounts(); }

}  // namespace platform
