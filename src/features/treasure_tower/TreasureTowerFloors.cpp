// The floor half of the tower scene: the pool of floor objects, the anchors they stand at, the
// theme's background and effects, the scroll and zoom animations and the routines of the floor
// changes and the intro that string them together.

#include <cmath>
#include <utility>

#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweening.h"

namespace ashvale {
namespace {

using Floor = TreasureTowerSceneManager::Floor;
using Result = TreasureTowerSceneManager::Result;

// A null result covers both an empty slot and a pool entry whose object is gone, since the entry
// holds a handle rather than the object. Callers test this one pointer and skip the floor in
// either case.
platform::GameObject* InstanceOf(const Floor& floor) { return floor ? floor->PooledObject.Get() : nullptr; }
platform::Animation* AnimationOf(const Floor& floor) { return floor ? floor->PooledObjectAnimation.Get() : nullptr; }

// The anchored position that puts a UI object at the world position; a UI object is laid out from
// it, so it moves by that rather than by its transform.
platform::Vector2 AnchoredAt(const platform::RectTransform& rect, const platform::Vector3& world) {
  // The world distance is divided by the parent's scale because the anchored position is counted
  // in the parent's units. With the object at x 100, the target at x 300 and a parent scale of 2,
  // the anchored x grows by (300 - 100) / 2 = 100. Rotation of the parent is not taken into
  // account.
  const platform::Transform& own = rect.gameObject().transform();
  const platform::Vector3 now = own.position();
  const platform::Vector3 scale = own.parent() ? own.parent()->lossyScale() : platform::Vector3::One();
  // A parent scaled to zero on an axis, as at the start of a zoom, would divide by zero; that axis
  // then uses the plain world distance.
  const float sx = scale.x == 0.0f ? 1.0f : scale.x;
  const float sy = scale.y == 0.0f ? 1.0f : scale.y;
  return rect.anchoredPosition() + platform::Vector2{(world.x - now.x) / sx, (world.y - now.y) / sy};
}

// The anchored position has to be set before the transform. AnchoredAt measures from where the
// object stands now, so after SetPosition the distance would be zero and the layout position would
// stay the old one.
void PlaceAt(platform::GameObject& object, const platform::Vector3& world) {
  if (auto* rect = object.GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition(AnchoredAt(*rect, world));
  object.transform().SetPosition(world);
}

// Older tweens of the object are killed first, so that two moves do not pull at it together. The
// target is worked out once, at the start: an anchor that moves during the tween is not followed.
void MoveTo(platform::GameObject& object, const platform::Vector3& world, float seconds, platform::Ease ease) {
  (void)platform::Tweening::Kill(object);
  // A UI object is tweened by its anchored position alone; the world tween below is for objects
  // without a RectTransform, and running both would have them write the same place.
  if (auto* rect = object.GetComponent<platform::RectTransform>()) {
    platform::Tweening::AnchorPosTo(*rect, AnchoredAt(*rect, world), seconds)->SetEase(ease);
    return;
  }
  platform::Tweening::MoveTo(object, world, seconds)->SetEase(ease);
}

// A missing anchor gives the world origin instead of an error, so a move towards it still runs and
// the routine that waits for the move goes on.
platform::Vector3 WorldOf(const platform::Handle<platform::RectTransform>& anchor) {
  const platform::RectTransform* rect = anchor.Get();
  return rect ? rect->transform().position() : platform::Vector3{};
}

// Lets the loaders and animations take an empty callback, so none of them has to test it before
// reporting.
void Finish(const Result& done, bool result) {
  if (done) done(result);
}

// A missing animation or clip counts as zero seconds. A wait built on this length then has nothing
// to wait for, instead of holding up the floor change.
float ClipLength(platform::Animation* animation, const char* clip) {
  const platform::AnimationState* state = animation ? animation->State(clip) : nullptr;
  return state ? state->length : 0.0f;
}

void PlayClip(platform::Animation* animation, const char* clip) {
  if (animation) (void)animation->Play(clip);
}

}  // namespace

// --- Timers and steps

void TreasureTowerSceneManager::After(double seconds, std::function<void()> step) {
  // Without a timer service the step runs at once, inside this call. Everything that follows an
  // animation then happens before the method that started it returns, so callers must not rely on
  // the step coming later.
  if (!m_services.later) return step();
  Later(seconds, std::move(step));
}

// Builds the wait without starting it; the time begins to run when RunSteps reaches the step.
TreasureTowerSceneManager::Step TreasureTowerSceneManager::WaitStep(double seconds) {
  return [this, seconds](std::function<void()> next) {
    // The time is cut to whole milliseconds: 0.2505 s becomes 250 ms. Anything under one
    // millisecond, zero and negative times included, goes on directly without a timer.
    const double ms = std::floor(seconds * 1000.0);
    if (ms < 1.0) return next();
    After(ms / 1000.0, std::move(next));
  };
}

namespace {

// Runs one step and hands it a continuation that starts the next one, so a step decides itself
// when the chain goes on. A step that never calls its continuation ends the chain there. Steps
// that finish at once call each other nested, one level deeper on the stack per step.
void RunFrom(std::shared_ptr<std::vector<TreasureTowerSceneManager::Step>> steps, std::size_t index, std::weak_ptr<bool> alive) {
  const auto live = alive.lock();
  // The flag is looked at again before each step, because a timer or a load may call back after
  // the scene is gone. It counts as gone when the flag no longer exists or when it holds false;
  // the rest of the chain is then dropped.
  if (!live || !*live || index >= steps->size()) return;
  // The continuation keeps the steps; the steps keep no continuation, so nothing holds itself.
  const TreasureTowerSceneManager::Step& step = (*steps)[index];
  step([steps, index, alive] { RunFrom(steps, index + 1, alive); });
}

}  // namespace

// The steps move into shared storage because they outlive this call: each pending continuation
// holds a reference, and the list is freed when the last one goes.
void TreasureTowerSceneManager::RunSteps(std::vector<Step> steps) {
  RunFrom(std::make_shared<std::vector<Step>>(std::move(steps)), 0, m_alive);
}

// --- Anchors, background and pool

void TreasureTowerSceneManager::InitFloorAnchors() {
  platform::RectTransform* current = CurrentFloorAnchor.Get();
  platform::RectTransform* next = NextFloorAnchor.Get();
  platform::RectTransform* previous = PreviousFloorAnchor.Get();
  const platform::RectTransform* root = FloorAnchorRoot.Get();
  // All four objects are needed, so with one of them missing none is changed and the anchors keep
  // the places they have.
  if (!current || !next || !previous || !root) return;
  // The neighbours stand exactly one frame height away, so that two floors moving together meet
  // edge to edge. In a frame 1920 high, the next floor's anchor is at y 1920 and the previous
  // one's at y -1920.
  const platform::Rect frame = root->rect();
  const float w = frame.width;
  const float h = frame.height;
  next->SetSizeDelta({w, h});
  previous->SetSizeDelta({w, h});
  next->SetAnchoredPosition({0.0f, h});
  previous->SetAnchoredPosition({0.0f, -h});
  // Outside a canvas nothing lays the anchors out: their transforms take the same places.
  next->transform().SetLocalPosition({0.0f, h, 0.0f});
  previous->transform().SetLocalPosition({0.0f, -h, 0.0f});
}

void TreasureTowerSceneManager::LoadBackgroundPrefab() {
  const TreasureTowerManager* manager = Manager();
  const TreasureTowerThemeConfig* theme = manager ? manager->GetActiveThemeConfig() : nullptr;
  // No theme, no background named in it or no way to create objects means there is nothing to
  // show, and that passes quietly. A named background without an anchor to hang it under is logged
  // as an error.
  if (!theme || theme->BackgroundPrefab.empty() || !m_services.instantiate) return;
  platform::RectTransform* anchor = BackgroundAnchor.Get();
  if (!anchor) return LogError("The tower scene has no background anchor; the background " + theme->BackgroundPrefab + " is not shown");
  m_services.instantiate(theme->BackgroundPrefab, &anchor->transform(), [this, name = theme->BackgroundPrefab](platform::GameObject* made) {
    if (!made) LogError("The tower's background " + name + " could not be loaded");
  });
}

// An empty name means there is no floor to load, and the loaders turn it into a false result. The
// theme is needed for the jackpot floors too, although their names are constants, because the
// check comes before the switch.
std::string TreasureTowerSceneManager::GetFloorPrefabForFloor(TreasureTowerFloorType floorType) const {
  const TreasureTowerManager* manager = Manager();
  const TreasureTowerThemeConfig* theme = manager ? manager->GetActiveThemeConfig() : nullptr;
  if (!theme) return {};
  switch (floorType) {
    case TreasureTowerFloorType::Default: return theme->DefaultFloorPrefab;
    case TreasureTowerFloorType::Jackpot: return kJackpotFloorPrefab;
    case TreasureTowerFloorType::SuperJackpot: return kSuperJackpotFloorPrefab;
    default: return {};
  }
}

// Hands out a free floor from the pool, or creates one and adds it. The callback may run before
// this returns, as it does for a pooled floor, or later when the object has been created. It
// receives null on failure, except when the scene has ended meanwhile: then it is not called.
void TreasureTowerSceneManager::LoadFloorPrefab(const std::string& prefabName, platform::RectTransform* anchor,
                                                std::function<void(Floor)> onFloorLoaded) {
  platform::RectTransform* root = FloorAnchorRoot.Get();
  if (!root || !anchor) {
    if (onFloorLoaded) onFloorLoaded(nullptr);
    return;
  }
  // An entry is reused when no slot holds it and its object still exists. Entries are kept by
  // prefab name, so a second floor of the same prefab is created when the first is still in use,
  // and both stay in the pool afterwards.
  if (const auto list = _floorObjectPool.find(prefabName); list != _floorObjectPool.end())
    for (const Floor& floor : list->second)
      if (!floor->IsInUse && floor->PooledObject.Get()) return SetupFloorObject(floor, anchor, onFloorLoaded);
  if (!m_services.instantiate) {
    if (onFloorLoaded) onFloorLoaded(nullptr);
    return;
  }
  // Creation may finish later, so the anchor is kept as a handle and looked up again then; a raw
  // pointer could outlive the anchor.
  platform::Handle<platform::RectTransform> anchorHandle(anchor);
  m_services.instantiate(prefabName, &root->transform(),
                         [this, alive = std::weak_ptr<bool>(m_alive), prefabName, anchorHandle,
                          onFloorLoaded = std::move(onFloorLoaded)](platform::GameObject* made) {
                           // This check has to come before anything that touches the scene's
                           // members, since the captured pointer does not keep the scene alive.
                           const auto live = alive.lock();
                           if (!live || !*live) return;
                           if (!made) {
                             LogError("The tower's floor " + prefabName + " could not be loaded");
                             if (onFloorLoaded) onFloorLoaded(nullptr);
                             return;
                           }
                           auto floor = std::make_shared<FloorPooledObject>();
                           floor->PrefabName = prefabName;
                           floor->PooledObject = platform::Handle<platform::GameObject>(made);
                           if (auto* animation = made->GetComponent<platform::Animation>())
                             floor->PooledObjectAnimation = platform::Handle<platform::Animation>(animation);
                           // The floor enters the pool before it is set up, so it can be found
                           // again by later loads even if the setup has no anchor to place it at.
                           _floorObjectPool[prefabName].push_back(floor);
                           SetupFloorObject(floor, anchorHandle.Get(), onFloorLoaded);
                         });
}

void TreasureTowerSceneManager::SetupFloorObject(const Floor& floorObject, platform::RectTransform* anchor,
                                                 const std::function<void(Floor)>& onFloorLoaded) {
  Floor result;
  // A floor is marked as in use just when it can really be placed. Without an object or an anchor
  // the mark stays unset and the callback gets null. The parent is not changed here, which is why
  // the zoom animations must bring their floors back under the floor root.
  if (platform::GameObject* instance = InstanceOf(floorObject); instance && anchor) {
    instance->SetActive(true);
    floorObject->IsInUse = true;
    PlaceAt(*instance, anchor->transform().position());
    result = floorObject;
  }
  if (onFloorLoaded) onFloorLoaded(result);
}

// --- Floor loaders

void TreasureTowerSceneManager::StoreFloor(bool intoCurrent, const Result& done, const Floor& floor) {
  // With every anchor there and still no floor, the template could not be loaded: nothing is stored.
  if (!floor && FloorAnchorRoot.Get() && CurrentFloorAnchor.Get() && NextFloorAnchor.Get() && PreviousFloorAnchor.Get() &&
      m_services.instantiate)
    return Finish(done, false);
  (intoCurrent ? _currentFloor : _nextFloor) = floor;
  // A null floor gets here when an anchor or the creation service is absent. The slot is then
  // emptied and success is reported, so the routine goes on without a visible floor.
  Finish(done, true);
}

void TreasureTowerSceneManager::LoadNextFloorPrefab(TreasureTowerFloorType floorType, Result done) {
  // The invalid type is sorted out before the lookup, and a type the lookup does not know gives an
  // empty name as well; both end as a false result with the slots untouched.
  const std::string name = floorType == TreasureTowerFloorType::Invalid ? std::string() : GetFloorPrefabForFloor(floorType);
  if (name.empty()) return Finish(done, false);
  LoadFloorPrefab(name, NextFloorAnchor.Get(), [this, done](Floor floor) { StoreFloor(false, done, floor); });
}

void TreasureTowerSceneManager::LoadTopFloorPrefab(const TreasureTowerTopFloorConfig* topFloorConfig, bool isIntro, Result done) {
  if (!topFloorConfig || topFloorConfig->PrefabName.empty()) return Finish(done, false);
  // The intro begins on the top floor, so there it goes straight into the current slot at the
  // current anchor. In a normal climb it is the floor to come and waits in the next slot.
  LoadFloorPrefab(topFloorConfig->PrefabName, isIntro ? CurrentFloorAnchor.Get() : NextFloorAnchor.Get(),
                  [this, isIntro, done](Floor floor) { StoreFloor(isIntro, done, floor); });
}

void TreasureTowerSceneManager::LoadIntroTopFloorPrefab(const TreasureTowerThemeConfig* theme, Result done) {
  if (!theme || theme->IntroTopFloorPrefab.empty()) return Finish(done, false);
  LoadFloorPrefab(theme->IntroTopFloorPrefab, NextFloorAnchor.Get(), [this, done](Floor floor) { StoreFloor(false, done, floor); });
}

void TreasureTowerSceneManager::LoadIntroTransitionFloorPrefab(const TreasureTowerThemeConfig* theme, Result done) {
  if (!theme || theme->TransitionFloorPrefab.empty()) return Finish(done, false);
  // The floor waits below, at the previous anchor, although it goes into the next slot: the intro
  // travels down the tower, so its next floor comes up from underneath.
  LoadFloorPrefab(theme->TransitionFloorPrefab, PreviousFloorAnchor.Get(),
                  [this, done](Floor floor) { StoreFloor(false, done, floor); });
}

void TreasureTowerSceneManager::LoadFirstFloorPrefab(Result done) {
  const std::string name = GetFloorPrefabForFloor(TreasureTowerFloorType::Default);
  if (name.empty()) return Finish(done, false);
  // Placed below for the same reason as the intro's transition floors; it is the floor on which
  // the last intro scroll comes to rest.
  LoadFloorPrefab(name, PreviousFloorAnchor.Get(), [this, done](Floor floor) { StoreFloor(false, done, floor); });
}

void TreasureTowerSceneManager::LoadTransitionFloorPrefab(const std::string& prefabName, Result done) {
  if (prefabName.empty()) return Finish(done, false);
  LoadFloorPrefab(prefabName, NextFloorAnchor.Get(), [this, done](Floor floor) { StoreFloor(false, done, floor); });
}

// --- Effects

namespace {

// Replaces the effect under the anchor by one instance of the template.
void LoadEffect(const TreasureTowerSceneServices& services, const platform::Handle<platform::RectTransform>& vfxAnchor,
                const std::string& name, std::weak_ptr<bool> alive, Result done) {
  // Effects are decoration: without a creation service or an anchor the result is still true, so a
  // floor change does not fail over a missing effect.
  if (!services.instantiate) return Finish(done, true);
  platform::RectTransform* anchor = vfxAnchor.Get();
  if (!anchor) return Finish(done, true);
  // Counting down from the last child keeps the remaining indices valid when a destroyed child
  // leaves the list at once.
  for (int i = anchor->transform().childCount() - 1; i >= 0; --i)
    anchor->engine().Destroy(&anchor->transform().GetChild(i)->gameObject());
  services.instantiate(name, &anchor->transform(), [alive = std::move(alive), done = std::move(done)](platform::GameObject*) {
    // The created object is not looked at, so a failed effect also reports true. If the scene has
    // ended, the callback is dropped and the waiting routine stops here.
    const auto live = alive.lock();
    if (live && *live) Finish(done, true);
  });
}

}  // namespace

void TreasureTowerSceneManager::LoadTransitionVFXPrefab(const TreasureTowerThemeConfig* themeConfig, Result done) {
  // A scene without a floor root is not set up for floor changes, and this is the one case in
  // which the effect loader reports false. A theme that names no effect gets the default one.
  if (!FloorAnchorRoot.Get()) return Finish(done, false);
  const std::string name =
      themeConfig && !themeConfig->TransitionFloorVFX.empty() ? themeConfig->TransitionFloorVFX : kDefaultTransitionCloudVFXPrefab;
  LoadEffect(m_services, VFXAnchor, name, m_alive, std::move(done));
}

void TreasureTowerSceneManager::LoadIntroVFXPrefab(const TreasureTowerThemeConfig* theme, Result done) {
  if (!FloorAnchorRoot.Get()) return Finish(done, false);
  const std::string name =
      theme && !theme->IntroTopFloorTransitionVFX.empty() ? theme->IntroTopFloorTransitionVFX : kDefaultIntroCloudVFXPrefab;
  LoadEffect(m_services, VFXAnchor, name, m_alive, std::move(done));
}

// --- Animations

void TreasureTowerSceneManager::ReleaseAndSwap(const Result& done) {
  if (_currentFloor) {
    if (platform::GameObject* instance = InstanceOf(_currentFloor)) instance->SetActive(false);
    _currentFloor->IsInUse = false;
  }
  _currentFloor = std::move(_nextFloor);
  _nextFloor = nullptr;
  Finish(done, true);
}

void TreasureTowerSceneManager::PlayTransitionAnimation(Result done) {
  const float d = DefaultTransitionDuration;
  // The old floor sinks to the anchor below while the new one comes down from above, with the same
  // duration and ease, so the distance between them stays constant and no gap opens.
  if (platform::GameObject* current = InstanceOf(_currentFloor))
    MoveTo(*current, WorldOf(PreviousFloorAnchor), d, platform::Ease::InOutSine);
  if (platform::GameObject* next = InstanceOf(_nextFloor)) MoveTo(*next, WorldOf(CurrentFloorAnchor), d, platform::Ease::InOutSine);
  // The swap waits a tenth of a second longer than the tweens, so the old floor is hidden after it
  // has left the frame: a move of 0.5 s is followed by the swap at 0.6 s.
  After(static_cast<double>(d) + 0.1, [this, done = std::move(done)] { ReleaseAndSwap(done); });
}

// The mirror image of PlayTransitionAnimation: the old floor leaves upwards and the new one rises
// into its place. The next floor must therefore have been loaded at the previous anchor, below the
// frame.
void TreasureTowerSceneManager::PlayIntroScrollingAnimation(float duration, platform::Ease ease, Result done) {
  if (platform::GameObject* current = InstanceOf(_currentFloor)) MoveTo(*current, WorldOf(NextFloorAnchor), duration, ease);
  if (platform::GameObject* next = InstanceOf(_nextFloor)) MoveTo(*next, WorldOf(CurrentFloorAnchor), duration, ease);
  After(static_cast<double>(duration) + 0.1, [this, done = std::move(done)] { ReleaseAndSwap(done); });
}

void TreasureTowerSceneManager::PlayJackpotTransitionAnimation(Result done) {
  PlayClip(AnimationOf(_currentFloor), kJackpotTransitionScaleTowerEnterAnimation);
  platform::RectTransform* room = JackpotRoomTransitionAnchor.Get();
  // The new floor hangs under the room anchor while the zoom clip plays, instead of under the
  // floor root. Without that anchor it keeps its parent.
  if (platform::GameObject* next = InstanceOf(_nextFloor); next && room) {
    next->transform().SetParent(&room->transform());
    PlaceAt(*next, room->transform().position());
  }
  platform::Animation* zoom = JackpotTransitionAnimation.Get();
  const float length = ClipLength(zoom, kJackpotTransitionEnterAnimation);
  PlayClip(zoom, kJackpotTransitionEnterAnimation);
  // Once the zoom clip has ended, the floor returns to the floor root at the current anchor. The
  // floor is captured by value, because this timer runs apart from the one that swaps the slots,
  // and after the swap the next slot is empty.
  After(length, [this, next = _nextFloor] {
    platform::GameObject* instance = InstanceOf(next);
    platform::RectTransform* root = FloorAnchorRoot.Get();
    if (!instance || !root) return;
    instance->transform().SetParent(&root->transform());
    PlaceAt(*instance, WorldOf(CurrentFloorAnchor));
  });
  // The swap follows its own configured duration, not the clip's length. That duration should be
  // at least as long as the clip, or the old floor is released while the zoom still runs.
  After(JackpotTransitionAnimationDuration, [this, done = std::move(done)] { ReleaseAndSwap(done); });
}

void TreasureTowerSceneManager::PlayJackpotToDefaultTransitionAnimation(Result done) {
  PlayClip(AnimationOf(_nextFloor), kJackpotTransitionScaleTowerExitAnimation);
  platform::RectTransform* room = JackpotRoomTransitionAnchor.Get();
  // On the way out it is the old floor that hangs under the room anchor during the zoom; the new
  // one plays its scale clip where it was loaded.
  if (platform::GameObject* current = InstanceOf(_currentFloor); current && room) {
    current->transform().SetParent(&room->transform());
    PlaceAt(*current, room->transform().position());
  }
  platform::Animation* zoom = JackpotTransitionAnimation.Get();
  const float length = ClipLength(zoom, kJackpotTransitionExitAnimation);
  PlayClip(zoom, kJackpotTransitionExitAnimation);
  // Captured by value, since after the swap the current slot would name the new floor and the
  // wrong one would be moved. The old floor is parked at the previous anchor, out of the frame and
  // back under the root for its next use.
  After(length, [this, current = _currentFloor] {
    platform::GameObject* instance = InstanceOf(current);
    platform::RectTransform* root = FloorAnchorRoot.Get();
    if (!instance || !root) return;
    instance->transform().SetParent(&root->transform());
    PlaceAt(*instance, WorldOf(PreviousFloorAnchor));
  });
  After(JackpotTransitionAnimationDuration, [this, done = std::move(done)] { ReleaseAndSwap(done); });
}

void TreasureTowerSceneManager::PlayTopFloorToDefaultTransitionAnimation(Result done) {
  PlayClip(AnimationOf(_nextFloor), kTopFloorIntroTransitionScaleTowerExitAnimation);
  platform::RectTransform* room = JackpotRoomTransitionAnchor.Get();
  if (platform::GameObject* current = InstanceOf(_currentFloor); current && room) {
    current->transform().SetParent(&room->transform());
    PlaceAt(*current, room->transform().position());
  }
  platform::Animation* zoom = JackpotTransitionAnimation.Get();
  const float length = ClipLength(zoom, kTopFloorIntroTransitionExitAnimation);
  PlayClip(zoom, kTopFloorIntroTransitionExitAnimation);
  // One timer of the clip's length does both jobs here, so the slot can be read when it fires.
  // Moving the old floor back must come before ReleaseAndSwap, which replaces the current slot.
  After(length, [this, done = std::move(done)] {
    platform::GameObject* instance = InstanceOf(_currentFloor);
    if (platform::RectTransform* root = FloorAnchorRoot.Get(); instance && root) {
      instance->transform().SetParent(&root->transform());
      PlaceAt(*instance, WorldOf(PreviousFloorAnchor));
    }
    ReleaseAndSwap(done);
  });
}

// --- Routines

namespace {

// A step that runs a loader or an animation and goes on whatever its result.
template <class F>
TreasureTowerSceneManager::Step Awaiting(F f) {
  // Turns a method that reports a result into a step. The result is dropped, so a floor that
  // failed to load does not leave the player stuck in the change; a method that never reports does
  // stop the chain.
  return [f = std::move(f)](std::function<void()> next) { f([next = std::move(next)](bool) { next(); }); };
}

}  // namespace

// Adds the steps of a change by scrolling: the old floor gives way to a transition floor, and that
// to a default floor. The old floor is free again after the first scroll, so when it is a default
// floor the second load can reuse it. These steps must come last in a list, since the final one
// does not continue.
void TreasureTowerSceneManager::AppendDefaultChange(std::vector<Step>& steps, const Params& actionParams) {
  auto transitionFloor = std::make_shared<std::string>();
  steps.push_back(Awaiting([this, transitionFloor](Result done) {
    const TreasureTowerManager* manager = Manager();
    const TreasureTowerThemeConfig* theme = manager ? manager->GetActiveThemeConfig() : nullptr;
    // Without a transition floor the effect is skipped as well. The first scroll then has no next
    // floor and just carries the old one out.
    if (!theme || theme->TransitionFloorPrefab.empty()) return done(true);
    *transitionFloor = theme->TransitionFloorPrefab;
    // The effect is loaded after the floor and the step ends when both have reported, so the
    // scroll does not start before the effect has been requested and answered.
    LoadTransitionFloorPrefab(theme->TransitionFloorPrefab, [this, done](bool) {
      const TreasureTowerManager* m = Manager();
      LoadTransitionVFXPrefab(m ? m->GetActiveThemeConfig() : nullptr, done);
    });
  }));
  steps.push_back(Awaiting([this](Result done) { PlayTransitionAnimation(std::move(done)); }));
  steps.push_back(Awaiting([this](Result done) { LoadNextFloorPrefab(TreasureTowerFloorType::Default, std::move(done)); }));
  steps.push_back(WaitStep(DefaultTransitionDelayDuration));
  steps.push_back(Awaiting([this](Result done) { PlayTransitionAnimation(std::move(done)); }));
  steps.push_back([this](std::function<void()> next) {
    if (!_hud) return next();
    // The HUD learns the new floor once it is back in view, and the chain waits for that. The
    // count is read from the run at that moment, with zero when there is no run, and the HUD is
    // tested again because time has passed.
    _hud->TweenInHUD(true, true, -1.0f, [this, next = std::move(next)] {
      const TreasureTowerManager* manager = Manager();
      const SaveData_TreasureTowerRunInstance* run = manager ? manager->GetActiveRunInstance() : nullptr;
      if (_hud) _hud->OnTransitionFloor(run ? run->CompletedFloors : 0);
      next();
    });
  });
  // Ends the chain on purpose: the continuation is ignored and the state change takes over. The
  // parameters are copied into the step, because the routine that received them has returned by
  // then.
  steps.push_back([this, actionParams](std::function<void()>) { TryChangeState(View::RevealJars, actionParams); });
}

void TreasureTowerSceneManager::DoFloorTransitionDefault(Params actionParams) {
  if (_hud) _hud->TweenOutHUD(true, true, -1.0f);
  std::vector<Step> steps;
  AppendDefaultChange(steps, actionParams);
  RunSteps(std::move(steps));
}

void TreasureTowerSceneManager::DoFloorTransitionDefaultToJackpot(Params actionParams) {
  if (_hud) _hud->TweenOutHUD(true, true, -1.0f);
  std::vector<Step> steps;
  steps.push_back(Awaiting([this](Result done) {
    const TreasureTowerManager* manager = Manager();
    const TreasureTowerFloorConfig* config = manager ? manager->GetActiveFloorConfig() : nullptr;
    // The type is read from the active floor's config when the step runs, which tells a jackpot
    // from a super jackpot. Without a config a default floor is loaded.
    LoadNextFloorPrefab(config ? config->FloorType : TreasureTowerFloorType::Default, std::move(done));
  }));
  steps.push_back(Awaiting([this](Result done) { PlayJackpotTransitionAnimation(std::move(done)); }));
  steps.push_back([this](std::function<void()> next) {
    if (!_hud) return next();
    _hud->TweenInHUD(false, true, -1.0f, [this, next = std::move(next)] {
      const TreasureTowerManager* manager = Manager();
      const SaveData_TreasureTowerRunInstance* run = manager ? manager->GetActiveRunInstance() : nullptr;
      if (_hud) _hud->OnTransitionFloor(run ? run->CompletedFloors : 0);
      next();
    });
  });
  steps.push_back([this, actionParams](std::function<void()>) { TryChangeState(View::RevealJars, actionParams); });
  RunSteps(std::move(steps));
}

void TreasureTowerSceneManager::DoFloorTransitionJackpotToDefault(Params actionParams) {
  if (_hud) _hud->TweenOutHUD(true, true, -1.0f);
  std::vector<Step> steps;
  // First zooms out of the jackpot room onto a default floor, then runs the whole scrolling change
  // from there. The zoom's own swap has made that default floor the current one by the time the
  // appended steps begin.
  steps.push_back(Awaiting([this](Result done) { LoadNextFloorPrefab(TreasureTowerFloorType::Default, std::move(done)); }));
  steps.push_back(Awaiting([this](Result done) { PlayJackpotToDefaultTransitionAnimation(std::move(done)); }));
  AppendDefaultChange(steps, actionParams);
  RunSteps(std::move(steps));
}

void TreasureTowerSceneManager::DoFloorTransitionTopFloor(Params actionParams) {
  std::vector<Step> steps;
  // The floor is loaded before the HUD leaves, so the HUD stays on screen while the load takes its
  // time. This routine does not bring the HUD back before it changes state.
  steps.push_back(Awaiting([this](Result done) {
    const TreasureTowerManager* manager = Manager();
    LoadTopFloorPrefab(manager ? manager->GetTopFloorConfig() : nullptr, false, std::move(done));
  }));
  steps.push_back([this](std::function<void()> next) {
    if (_hud) _hud->TweenOutHUD(true, true, -1.0f);
    next();
  });
  steps.push_back(Awaiting([this](Result done) { PlayJackpotTransitionAnimation(std::move(done)); }));
  steps.push_back([this, actionParams](std::function<void()>) { TryChangeState(View::RevealJars, actionParams); });
  RunSteps(std::move(steps));
}

void TreasureTowerSceneManager::DoIntroAnimation(std::function<void()> onIntroAnimationComplete) {
  // The length of the top floor's intro is known when the HUD starts it, long after the list of
  // steps is built. The shared value carries it from that step to the wait that follows; without a
  // HUD it stays zero.
  auto topFloorIntro = std::make_shared<float>(0.0f);
  // The theme is looked up anew by each step that needs it, so no pointer to a config is held
  // across the waits.
  const auto theme = [this]() -> const TreasureTowerThemeConfig* {
    const TreasureTowerManager* manager = Manager();
    return manager ? manager->GetActiveThemeConfig() : nullptr;
  };
  std::vector<Step> steps;
  steps.push_back(WaitStep(IntroInitialDelay));
  steps.push_back(Awaiting([this](Result done) {
    const TreasureTowerManager* manager = Manager();
    LoadTopFloorPrefab(manager ? manager->GetTopFloorConfig() : nullptr, true, std::move(done));
  }));
  steps.push_back([this, topFloorIntro](std::function<void()> next) {
    if (_hud) {
      const TreasureTowerManager* manager = Manager();
      const SaveData_TreasureTowerRunInstance* run = manager ? manager->GetActiveRunInstance() : nullptr;
      _hud->InitTopFloorForIntro(run && run->TopFloorInstance ? &*run->TopFloorInstance : nullptr);
      *topFloorIntro = _hud->PlayTopFloorIntroAnimation(IntroTopFloorHideRewardsDelay);
    }
    if (platform::Animation* opening = SceneOpeningAnimation.Get()) opening->Play();
    next();
  });
  // The zoom out starts a little before the top floor's intro ends, and never waits a negative time.
  steps.push_back([this, topFloorIntro](std::function<void()> next) {
    // The wait is built inside the step because its time is not known earlier. An intro of 3 s
    // with a delay of -0.5 s waits 2.5 s; an intro of 0.3 s gives -0.2 s, which WaitStep passes
    // over at once.
    WaitStep(static_cast<double>(*topFloorIntro) + static_cast<double>(IntroTopFloorStartScaleOutDelay))(std::move(next));
  });
  steps.push_back(Awaiting([this, theme](Result done) {
    LoadIntroTopFloorPrefab(theme(), [this, theme, done](bool) { LoadIntroVFXPrefab(theme(), done); });
  }));
  // Needs the top floor in the current slot and the intro's top floor in the next one, as the
  // steps above leave them. Afterwards the latter is current and is the floor the scrolling starts
  // from.
  steps.push_back(Awaiting([this](Result done) { PlayTopFloorToDefaultTransitionAnimation(std::move(done)); }));
  steps.push_back([this](std::function<void()> next) {
    if (_hud) _hud->Refresh(nullptr);
    next();
  });
  steps.push_back(WaitStep(IntroStartScrollDelay));
  steps.push_back(Awaiting([this, theme](Result done) { LoadIntroTransitionFloorPrefab(theme(), std::move(done)); }));
  steps.push_back(Awaiting(
      [this](Result done) { PlayIntroScrollingAnimation(IntroTransitionDuration, IntroTweenStartEase, std::move(done)); }));
  // The transition floor of the first scroll is now the current floor and in use, so the pool
  // cannot give it out again and this load needs a second object of the same prefab.
  steps.push_back(Awaiting([this, theme](Result done) { LoadIntroTransitionFloorPrefab(theme(), std::move(done)); }));
  // The middle scroll runs at constant speed, between the first with the start ease and the last
  // with the end ease.
  steps.push_back(Awaiting(
      [this](Result done) { PlayIntroScrollingAnimation(IntroTransitionDuration, platform::Ease::Linear, std::move(done)); }));
  steps.push_back(Awaiting([this](Result done) { LoadFirstFloorPrefab(std::move(done)); }));
  steps.push_back(Awaiting(
      [this](Result done) { PlayIntroScrollingAnimation(IntroTransitionDuration, IntroTweenEndEase, std::move(done)); }));
  steps.push_back(WaitStep(IntroRevealJarsDelay));
  // The completion callback is called right after the HUD starts to come in and does not wait for
  // that tween. The step does not continue, being the last one.
  steps.push_back([this, onIntroAnimationComplete = std::move(onIntroAnimationComplete)](std::function<void()>) {
    if (_hud) _hud->TweenInHUD(true, true, -1.0f, nullptr);
    if (onIntroAnimationComplete) onIntroAnimationComplete();
  });
  RunSteps(std::move(steps));
}

}  // namespace ashvale
