/*
 * Owns the game objects and runs them frame by frame on one thread. Advance is the heart: it sets
 * the clock, then runs queued actions, scene loads, Starts, Updates, routines, LateUpdates and
 * destruction, in that order. Work asked for by a callback is mostly queued and taken up in a
 * later phase or frame, so loops do not change under themselves. Queues hold handles, which turn
 * null when their target goes. Components that tick are kept in two lists in creation order, found
 * through a ticket that indexes the engine's tables.
 */
#include "platform/engine/Engine.h"

#include <atomic>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/async/MainThread.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/RoutineState.h"

namespace platform {
namespace {

// The latest engine made. Engines form a chain through m_previous, so that one made while another
// lives takes over and gives the place back when it ends.
Engine* s_current = nullptr;

bool Has(Ticks set, Ticks which) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(which)) != 0;
}

// Queues drained once a frame hand their entries to a batch that takes the room of a buffer kept
// from the last drain, and the drained batch's room is kept again, so that a queue filled and
// drained every frame allocates only while it grows. A drain inside a drain finds no kept room and
// works with buffers of its own.
template <class T>
std::vector<T> TakeQueued(std::vector<T>& queue, std::vector<T>& kept) {
  // The first swap takes the kept room and the second trades it for the entries. The queue is left
  // empty but with room, and entries added while the batch runs go there instead of into the
  // batch.
  std::vector<T> batch;
  batch.swap(kept);
  batch.swap(queue);
  return batch;
}

template <class T>
void KeepRoom(std::vector<T>& batch, std::vector<T>& kept) {
  // Clearing destroys the entries here, with whatever they captured. Of the two buffers the larger
  // one is kept.
  batch.clear();
  if (batch.capacity() > kept.capacity()) kept.swap(batch);
}

double SystemUtcNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_mainThread(std::this_thread::get_id()) {
  // Each engine starts its stamps in a range of its own.
  static std::atomic<std::uint64_t> s_engines{0};
  // The first engine starts at 1 << 40 and the second at 2 << 40, so a stamp remembered from one
  // engine does not match a stamp of another until 2^40 changes have been counted.
  m_findableStamp = (s_engines.fetch_add(1) + 1) << 40;
  m_uiChangeStamp = m_findableStamp;
  m_clock.SetUtcNowSeconds(m_options.utcStart.value_or(SystemUtcNow()));
  m_clock.SetUtcOffsetSeconds(m_options.utcOffsetSeconds);
  m_resources.SetRoot(m_options.contentDir);
  m_application.persistentDataPath = m_options.dataDir;
  // Without a data folder the path stays empty; joining would give the relative path "cache" in
  // the working directory. The same holds for the two preference files below.
  m_application.temporaryCachePath = m_options.dataDir.empty() ? std::filesystem::path{} : m_options.dataDir / "cache";
  m_preferences = std::make_unique<Preferences>(m_options.dataDir.empty() ? std::filesystem::path{}
                                                                          : m_options.dataDir / "preferences.json");
  m_credentials = std::make_unique<Preferences>(
      m_options.dataDir.empty() ? std::filesystem::path{} : m_options.dataDir / kCredentialsFileName,
      Preferences::Access::Private);
  m_previous = s_current;
  s_current = this;
  // Main-thread continuations of tasks arrive through this engine's queue.
  platform::SetMainThreadDispatcher([this](std::function<void()> action) { PostToMainThread(std::move(action)); });
}

Engine::~Engine() {
  // Routine frames may refer to components: end them first, then every object.
  m_routines.clear();
  // Every component is disabled before any object goes, children before their parents as a
  // destruction runs them: what an OnDisable calls (a dialog's closed callback reaching the game
  // root) then finds every object still there. Objects are looked up by id, since a callback may
  // destroy some at once.
  std::function<void(std::int64_t)> disable = [&](std::int64_t id) {
    const auto found = m_objects.find(id);
    if (found == m_objects.end()) return;
    GameObject& object = *found->second;
    std::vector<std::int64_t> children;
    for (Transform* child : object.transform().children()) children.push_back(child->gameObject().InstanceId());
    for (std::int64_t child : children) disable(child);
    // The children's callbacks may have destroyed this object, so the reference taken above is
    // good only while the id is still in the table. The check after each OnDisable has the same
    // reason.
    if (m_objects.find(id) == m_objects.end()) return;
    // Walked by index with the size read each time, since a callback may add components and move
    // the array.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
      Component& c = *object.m_components[i];
      if (!c.m_enabledCalled) continue;
      // Cleared before the call, so the destruction that follows does not run OnDisable a second
      // time.
      c.m_enabledCalled = false;
      SetCanTick(c, false);
      CallSafely(c, &Component::OnDisable, "OnDisable");
      if (m_objects.find(id) == m_objects.end()) return;
    }
  };
  std::vector<std::int64_t> rootIds;
  for (GameObject* root : RootObjects()) rootIds.push_back(root->InstanceId());
  for (std::int64_t id : rootIds) disable(id);
  // Gathered anew, because the callbacks above may have created or destroyed root objects.
  std::vector<GameObject*> roots = RootObjects();
  for (GameObject* root : roots) DestroyGameObjectNow(*root);
  m_objects.clear();
  // Saved only now, so that values set in OnDisable and OnDestroy are written too.
  m_preferences->Save();
  m_credentials->Save();
  // An engine that is not the latest changes neither the current pointer nor the dispatcher. The
  // latest one hands both back to the engine before it, or clears the dispatcher when there is
  // none.
  if (s_current == this) {
    s_current = m_previous;
    if (s_current) {
      Engine* previous = s_current;
      platform::SetMainThreadDispatcher(
          [previous](std::function<void()> action) { previous->PostToMainThread(std::move(action)); });
    } else {
      platform::SetMainThreadDispatcher({});
    }
  }
}

Engine* Engine::Current() { return s_current; }

// Needs a living engine, since the pointer is not checked; Current() answers null when there is
// none.
Engine& Engine::Get() { return *s_current; }

// ---------------------------------------------------------------------------------------------
// Frames

void Engine::Advance(double realDelta) {
  // The clock moves first, so that all phases of the frame see the same frame count and time.
  m_clock.BeginFrame(realDelta);
  if (m_frameClockListener) m_frameClockListener(m_clock.UtcNowSeconds());
  m_input.BeginFrame();
  // The preference saves asked for during the frame make one write at its end (also when a phase
  // throws out of it).
  m_preferences->BeginFrame();
  struct FrameSaves {
    Preferences& preferences;
    ~FrameSaves() { preferences.EndFrame(); }
  } frameSaves{*m_preferences};
  m_phase = FramePhase::MainThreadQueue;
  RunMainThreadQueue();
  m_phase = FramePhase::SceneLoad;
  RunSceneLoad();
  // Starts run before the updates, so a component started in this frame also gets its first Update
  // in it.
  m_phase = FramePhase::Start;
  RunStarts();
  m_phase = FramePhase::Update;
  RunTickPhase(Ticks::Update);
  if (!m_afterUpdatePasses.empty()) RunAfterUpdatePasses();
  m_phase = FramePhase::Routines;
  RunRoutines();
  m_phase = FramePhase::LateUpdate;
  RunTickPhase(Ticks::LateUpdate);
  // Objects marked by Destroy in any phase above live until here, so pointers to them hold for the
  // rest of the frame unless DestroyImmediate or a scene load takes them.
  m_phase = FramePhase::Destruction;
  RunDestruction();
  m_phase = FramePhase::Idle;
}

void Engine::RunFrames(int count, double realDelta) {
  for (int i = 0; i < count; ++i) Advance(realDelta);
}

void Engine::PostToMainThread(std::function<void()> action) {
  // May be called from any thread: the queue is the part shared between threads, and the mutex
  // guards it.
  std::lock_guard lock(m_queueMutex);
  m_mainThreadQueue.push_back(std::move(action));
}

bool Engine::HasQueuedMainThreadActions() const {
  std::lock_guard lock(m_queueMutex);
  return !m_mainThreadQueue.empty();
}

void Engine::RunMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  // The kept buffer is used by the main thread alone, so it needs no lock. The lock below covers
  // just the swap: an action may then post another without a deadlock, and the new one runs in the
  // next frame.
  batch.swap(m_mainThreadKept);
  {
    std::lock_guard lock(m_queueMutex);
    batch.swap(m_mainThreadQueue);
  }
  for (auto& action : batch) {
    try {
      if (action) action();
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    } catch (...) {
      EngineLog::LogException("unknown", "non-standard exception in a main-thread action");
    }
  }
  KeepRoom(batch, m_mainThreadKept);
}

void Engine::RunSceneLoad() {
  // The replacing load goes first. The other way round, additive scenes asked for in the same
  // frame would be built and then destroyed with the old scene.
  RunReplacingSceneLoad();
  std::vector<std::string> additive;
  // Swapped out first, so an additive load asked for by a builder waits for the next frame.
  // Additive scenes change neither the active scene's name nor call the loaded listeners.
  additive.swap(m_pendingAdditiveScenes);
  for (const std::string& name : additive) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
      EngineLog::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
      continue;
    }
    try {
      it->second(*this);
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    }
  }
}

void Engine::RunReplacingSceneLoad() {
  if (!m_pendingScene) return;
  const std::string name = std::move(*m_pendingScene);
  // Emptied before the builder runs, so that a LoadScene call from within the builder is kept for
  // the next frame.
  m_pendingScene.reset();
  auto it = m_scenes.find(name);
  // An unknown name is found out before anything is destroyed, so the present scene stays as it
  // is.
  if (it == m_scenes.end()) {
    EngineLog::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  // Only roots are looked at, since children go with their root; DontDestroyOnLoad therefore marks
  // the root of the object it is given.
  for (GameObject* root : RootObjects())
    if (!root->m_survivesSceneLoad) DestroyGameObjectNow(*root);
  m_activeScene = name;
  m_clock.MarkLevelLoaded();
  try {
    it->second(*this);
  } catch (const std::exception& error) {
    EngineLog::LogException(error);
  }
  // A copy, so that listeners may add or remove listeners. One removed during this round is still
  // called in it, and one added waits for the next load. They are told even when the builder
  // threw.
  const auto listeners = m_sceneLoadedListeners;
  for (const auto& [id, listener] : listeners) {
    try {
      listener(name);
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    }
  }
}

void Engine::RunStarts() {
  // Components queued by a Start that runs here get their own Start in the next frame.
  std::vector<Handle<Component>> batch = TakeQueued(m_pendingStart, m_pendingStartKept);
  for (const auto& handle : batch) {
    Component* c = handle.Get();
    if (!c) continue;
    // Cleared before the checks below: a component that is inactive now drops out of the queue,
    // and its next activation can queue it again.
    c->m_startQueued = false;
    if (c->m_started || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
    // Marked as started, and allowed to tick, before the callback. A Start that throws is
    // therefore not repeated, and the component still updates.
    c->m_started = true;
    RefreshCanTick(*c);
    CallSafely(*c, &Component::Start, "Start");
  }
  KeepRoom(batch, m_pendingStartKept);
}

void Engine::RunTickPhase(Ticks which) {
  // Changes made outside the tick phases hold from this pass on (see Component::ChangeTicks); those
  // made in the after-update passes keep waiting for this phase's end.
  if (!m_pendingTickUpdates.empty()) {
    m_pendingTickScratch.swap(m_pendingTickUpdates);
    for (Component* c : m_pendingTickScratch) {
      // A component unregistered while it waited has left a null in its place.
      if (!c) continue;
      if (c->m_tickUpdateIndex & kHeldPastPhase) {
        // A held entry moves to the rebuilt queue. Its index packs the place in the queue together
        // with flag bits, so the place is renewed and the flags are carried over.
        c->m_tickUpdateIndex = static_cast<std::uint32_t>(m_pendingTickUpdates.size()) |
                               (c->m_tickUpdateIndex & (kHeldPastPhase | kListedBits));
        m_pendingTickUpdates.push_back(c);
        continue;
      }
      c->m_tickUpdateIndex = Component::kNoIndex;
      ApplyTicks(*c);
    }
    m_pendingTickScratch.clear();
  }
  if (which == Ticks::Update) {
    RunTickPass<Ticks::Update>(m_updateList);
  } else {
    RunTickPass<Ticks::LateUpdate>(m_lateUpdateList);
  }
  // Applies the changes that the callbacks of this pass asked for, and also those that were held
  // past the update phase.
  ApplyPendingTicks();
}

template <Ticks which>
void Engine::RunTickPass(TickList& list) {
  // Brings in the components queued since the last pass and closes holes, before the array
  // pointers are taken.
  list.Merge(m_sequences);
  const std::size_t count = list.items.size();  // components added during the pass wait for their Start
  // Callbacks change entries only in place while the pass runs (a component registered meanwhile is
  // queued, one that goes leaves a hole), so the arrays stay where they are; a callback may still
  // change the state of later entries, which each step reads anew. The components lie in creation
  // order in their slabs, which the hardware's own prefetch follows.
  Component* const* items = list.items.data();
  const std::uint8_t* canTick = list.canTick.data();
  m_inTickPass = true;
  for (std::size_t i = 0; i < count; ++i) {
    // Read at each step, so a component disabled by an earlier callback is skipped in the same
    // pass. Holes are skipped here as well: Remove sets this flag to 0 along with the null
    // pointer.
    if (!canTick[i]) continue;
    Component* component = items[i];
    m_ticking = component;  // no callback runs between two steps: cleared once, after the pass
    // The callback is called directly; a failure is reported out of line.
    try {
      if constexpr (which == Ticks::Update) {
        component->Update();
      } else {
        component->LateUpdate();
      }
    } catch (...) {
      ReportCallbackFailure(*component, which == Ticks::Update ? "Update" : "LateUpdate");
    }
  }
  m_inTickPass = false;
  m_ticking = nullptr;
}

// Runs one lifecycle callback and logs what it throws, so one failing component does not stop the
// others or leave the engine's own steps half done.
void Engine::CallSafely(Component& component, void (Component::*callback)(), const char* what) {
  try {
    (component.*callback)();
  } catch (...) {
    ReportCallbackFailure(component, what);
  }
}

void Engine::ReportCallbackFailure(Component& component, const char* what) {
  // Called from a handler: the exception being handled is thrown again to learn its type.
  try {
    // Valid only while an exception is being handled; a bare throw at any other time ends the
    // program.
    throw;
  } catch (const std::exception& error) {
    EngineLog::LogException(ExceptionTypeName(error), std::string(error.what()) + " (in " + what + " of " +
                                                          component.gameObject().Name() + ")");
  } catch (...) {
    EngineLog::LogException("unknown", std::string("non-standard exception in ") + what);
  }
}

// ---------------------------------------------------------------------------------------------
// Components

namespace {

// All conditions for ticking in one place: Start has begun, the component is enabled, and neither
// it nor its living, active object is on the way out.
bool CanTick(bool started, bool enabled, bool destroyPending, const GameObject* go) {
  return started && enabled && !destroyPending && go && go->activeInHierarchy() && !go->IsDestroyPending();
}

}  // namespace

// True for a component in the list proper and for one still in the queue, as both have a place in
// the table.
bool Engine::TickList::Listed(const Component& c) const {
  return c.m_ticket < where.size() && where[c.m_ticket] != Component::kNoIndex;
}

void Engine::TickList::Add(Component& c) {
  where[c.m_ticket] = static_cast<std::uint32_t>(items.size());
  // Appending keeps creation order only because RegisterComponent has just given this component
  // the highest sequence number. An older component that begins to tick must go through Queue and
  // Merge.
  items.push_back(&c);
  tickets.push_back(c.m_ticket);
  canTick.push_back(c.m_canTick ? 1 : 0);
}

void Engine::TickList::Queue(Component& c) {
  std::uint32_t& at = where[c.m_ticket];
  if (at != Component::kNoIndex) return;
  // The flag bit tells a place in the queue from a place in the list, so one table serves both.
  // Setting it also makes a second Queue call do nothing.
  at = kQueued | static_cast<std::uint32_t>(queued.size());
  queued.push_back(Queued{&c, c.m_ticket, static_cast<std::uint8_t>(c.m_canTick ? 1 : 0)});
}

void Engine::TickList::Remove(Component& c) {
  if (!Listed(c)) return;
  const std::uint32_t at = where[c.m_ticket];
  where[c.m_ticket] = Component::kNoIndex;
  if (at & kQueued) {
    // Only nulled, because erasing would shift the entries behind it and make their places in the
    // table wrong.
    queued[at & ~kQueued].component = nullptr;
    // Work taken and given back before the next merge (a claim and its release) leaves nothing
    // behind: a queue of cancelled entries empties and a cancelled tail goes, so the queue stays
    // bounded by what is waiting even when no frame merges it.
    if (++cancelled == queued.size()) {
      queued.clear();
      cancelled = 0;
    } else {
      // With A, B, C waiting, removing B leaves a hole. Removing C then pops both C and B and
      // brings the count back to 0. The loop ends because at least one live entry is left, the
      // all-cancelled case being handled above.
      while (queued.back().component == nullptr) {
        queued.pop_back();
        --cancelled;
      }
    }
    return;
  }
  // A hole, not an erase: a pass may be walking these arrays, and the places of all other entries
  // stay right.
  items[at] = nullptr;
  canTick[at] = 0;
  ++holes;
}

// Copies the component's flag to its entry, wherever that entry waits, so the pass need not read
// the component to know whether to skip it.
void Engine::TickList::SetCanTick(const Component& c) {
  if (!Listed(c)) return;
  const std::uint32_t at = where[c.m_ticket];
  const std::uint8_t value = c.m_canTick ? 1 : 0;
  if (at & kQueued) {
    queued[at & ~kQueued].canTick = value;
  } else {
    canTick[at] = value;
  }
}

// Works the queued components into the list by sequence number and rewrites their places. It moves
// the arrays, so it must not run during a pass.
void Engine::TickList::Merge(const std::vector<std::uint64_t>& sequenceOf) {
  std::erase_if(queued, [](const Queued& entry) { return entry.component == nullptr; });
  cancelled = 0;
  // With nothing waiting, it is enough to close the holes in place.
  if (queued.empty()) {
    Compact();
    return;
  }
  const auto bySequence = [&sequenceOf](const Queued& a, const Queued& b) {
    return sequenceOf[a.ticket] < sequenceOf[b.ticket];
  };
  if (!std::is_sorted(queued.begin(), queued.end(), bySequence)) std::sort(queued.begin(), queued.end(), bySequence);
  // One pass over both sequences, in creation order, leaving out the holes; only the tickets' places
  // change, the components are not read.
  const std::size_t size = items.size() - holes + queued.size();
  scratchItems.clear();
  scratchTickets.clear();
  scratchCanTick.clear();
  // The scratch buffers become the list's and back: each grows to the room of the other at least,
  // and by half again, so that a list reaching a new size now and then (idle animations starting
  // one by one in a resting scene) seldom allocates.
  const std::size_t room = std::max(size, items.capacity());
  const auto makeRoom = [size, room](auto& buffer) {
    // Reserved up front, so the pushes below do not reallocate halfway.
    if (buffer.capacity() < size) buffer.reserve(std::max(room, buffer.capacity() + buffer.capacity() / 2));
  };
  makeRoom(scratchItems);
  makeRoom(scratchTickets);
  makeRoom(scratchCanTick);
  auto next = queued.begin();
  const auto place = [&](Component* c, std::uint32_t ticket, std::uint8_t can) {
    where[ticket] = static_cast<std::uint32_t>(scratchItems.size());
    scratchItems.push_back(c);
    scratchTickets.push_back(ticket);
    scratchCanTick.push_back(can);
  };
  // With sequences 1, 4, 9 in the list and 3, 12 waiting, 3 is placed just before 4, and 12 is
  // left for the loop after this one, which gives 1, 3, 4, 9, 12.
  for (std::size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    const std::uint64_t sequence = sequenceOf[tickets[i]];
    for (; next != queued.end() && sequenceOf[next->ticket] < sequence; ++next)
      place(next->component, next->ticket, next->canTick);
    place(c, tickets[i], canTick[i]);
  }
  for (; next != queued.end(); ++next) place(next->component, next->ticket, next->canTick);
  queued.clear();
  items.swap(scratchItems);
  tickets.swap(scratchTickets);
  canTick.swap(scratchCanTick);
  holes = 0;
}

void Engine::TickList::Compact() {
  if (holes == 0) return;
  // Live entries slide down over the holes in unchanged order: from A, hole, C the entry C moves
  // from place 2 to place 1, and its ticket's place is rewritten with it. Entries in the queue are
  // not touched.
  std::size_t to = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    if (to != i) {
      items[to] = c;
      tickets[to] = tickets[i];
      canTick[to] = canTick[i];
      where[tickets[i]] = static_cast<std::uint32_t>(to);
    }
    ++to;
  }
  items.resize(to);
  tickets.resize(to);
  canTick.resize(to);
  holes = 0;
}

// Tells the component only when the value really changes. The lists' copies are not updated here;
// RefreshCanTick does that, while callers that go on to unregister the component need not.
void Engine::SetCanTick(Component& component, bool canTick) {
  if (component.m_canTick == canTick) return;
  component.m_canTick = canTick;
  component.OnCanTickChanged();
}

void Engine::RefreshCanTick(Component& component) {
  SetCanTick(component, CanTick(component.m_started, component.m_enabled, component.m_destroyPending,
                                component.m_gameObject));
  // Written even when the flag did not change, so the entries in both lists agree with the
  // component after every refresh.
  m_updateList.SetCanTick(component);
  m_lateUpdateList.SetCanTick(component);
}

// Needed because a component's right to tick depends on its object's active and destroy-pending
// state, which a change higher up can alter for everything below.
void Engine::RefreshCanTickOfSubtree(GameObject& object) {
  for (const auto& c : object.m_components) RefreshCanTick(*c);
  for (Transform* child : object.transform().children()) RefreshCanTickOfSubtree(child->gameObject());
}

void Engine::RegisterComponent(Component& component) {
  // Tickets are reused to keep the tables small, but sequence numbers are not. A new component
  // given an old ticket thus still sorts as the youngest.
  if (m_freeTickets.empty()) {
    component.m_ticket = m_nextTicket++;
    m_sequences.push_back(0);
  } else {
    component.m_ticket = m_freeTickets.back();
    m_freeTickets.pop_back();
  }
  m_sequences[component.m_ticket] = m_nextSequence++;
  NoteUIChange();
  // Must come after the sequence number is set, as the place in the kind's list is chosen by it.
  ListKind(component);
  // Every registered component has its place in both lists' tables.
  for (TickList* list : {&m_updateList, &m_lateUpdateList})
    if (list->where.size() < m_nextTicket) list->where.resize(m_nextTicket, Component::kNoIndex);
  // During a tick pass the lists' arrays must not move: the component joins at the next merge.
  for (auto [list, ticks] : {std::pair{&m_updateList, Ticks::Update}, std::pair{&m_lateUpdateList, Ticks::LateUpdate}}) {
    if (!Has(component.m_ticks, ticks)) continue;
    // Add could reallocate the arrays the pass is reading through raw pointers.
    if (m_inTickPass) {
      list->Queue(component);
    } else {
      list->Add(component);
    }
  }
}

// A change of per-frame work made in a tick phase (its pass or the after-update passes) waits for
// the phase's end, so the pass's entries never shift under it (Engine::ChangeTicksOf); the ticking
// component's own applies at once (its entry is behind the pass, and removing it only leaves a hole).
void Engine::UpdateTicks(Component& component) {
  ApplyTicks(component);
  // An entry left waiting by an earlier change now notes what the lists hold: nothing to apply.
  std::uint32_t& slot = component.m_tickUpdateIndex;
  // The place in the waiting queue stays and only the noted bits are renewed, so the entry there
  // finds the lists already right when its turn comes.
  if (slot != Component::kNoIndex) slot = (slot & ~kListedBits) | ListedBits(component.m_ticks);
}

// Out of line for the components that change their per-frame work one at a time.
void Component::ChangeTicks(Ticks ticks) { Engine::ChangeTicksOf(*this, ticks); }

void Engine::ApplyPendingTicks() {
  if (m_pendingTickUpdates.empty()) return;
  // The scratch vector keeps both buffers' capacity from frame to frame.
  m_pendingTickScratch.swap(m_pendingTickUpdates);
  for (Component* c : m_pendingTickScratch) {
    if (!c) continue;
    c->m_tickUpdateIndex = Component::kNoIndex;
    ApplyTicks(*c);
  }
  m_pendingTickScratch.clear();
}

void Engine::ApplyTicks(Component& component) {
  // Without a ticket the component is not registered and has no place in the tables to look up.
  if (component.m_ticket == Component::kNoIndex) return;
  const std::uint32_t ticket = component.m_ticket;
  const bool update = Has(component.m_ticks, Ticks::Update);
  const bool lateUpdate = Has(component.m_ticks, Ticks::LateUpdate);
  // Acts only where the wanted state and the listed state differ, so applying the same change
  // twice does no harm. A queued component counts as listed.
  if (update != (m_updateList.where[ticket] != Component::kNoIndex)) {
    if (update) m_updateList.Queue(component);
    else m_updateList.Remove(component);
  }
  if (lateUpdate != (m_lateUpdateList.where[ticket] != Component::kNoIndex)) {
    if (lateUpdate) m_lateUpdateList.Queue(component);
    else m_lateUpdateList.Remove(component);
  }
}

// Keeps one list per kind slot, ordered by object id and then by creation; a negative slot means
// the component is not listed. The search runs from the end, where new objects belong. With
// entries for objects 3, 3, 8, a new component of object 3 steps back over 8 and lands behind both
// 3s.
void Engine::ListKind(Component& component) {
  const int slot = component.ListedKindSlot();
  if (slot < 0) return;
  if (m_kinds.size() <= static_cast<std::size_t>(slot)) m_kinds.resize(static_cast<std::size_t>(slot) + 1);
  std::vector<Component*>& list = m_kinds[static_cast<std::size_t>(slot)];
  // A new object's component goes last; one added to an older object goes among that object's.
  const std::int64_t object = component.gameObject().InstanceId();
  const std::uint64_t sequence = m_sequences[component.m_ticket];
  const auto before = [&](const Component* other) {
    const std::int64_t otherObject = other->gameObject().InstanceId();
    return otherObject != object ? object < otherObject : sequence < m_sequences[other->m_ticket];
  };
  auto at = list.end();
  while (at != list.begin() && before(*(at - 1))) --at;
  list.insert(at, &component);
}

void Engine::UnlistKind(Component& component) {
  const int slot = component.ListedKindSlot();
  // The list for this slot may never have been made, if no component of the kind was registered.
  if (slot < 0 || static_cast<std::size_t>(slot) >= m_kinds.size()) return;
  std::vector<Component*>& list = m_kinds[static_cast<std::size_t>(slot)];
  // The list is in (object, creation) order: the component's place is found by halving.
  const std::int64_t object = component.gameObject().InstanceId();
  const std::uint64_t sequence = m_sequences[component.m_ticket];
  const auto at = std::lower_bound(list.begin(), list.end(), &component, [&](const Component* other, const Component*) {
    const std::int64_t otherObject = other->gameObject().InstanceId();
    return otherObject != object ? otherObject < object : m_sequences[other->m_ticket] < sequence;
  });
  if (at != list.end() && *at == &component) list.erase(at);
}

// Takes the component out of everything that refers to it. The ticket must go last: the kind list
// and both tick lists find their entries through it.
void Engine::UnregisterComponent(Component& component) {
  if (component.m_ticket != Component::kNoIndex) UnlistKind(component);
  if (component.m_tickUpdateIndex != Component::kNoIndex) {
    // Nulled instead of erased, since other waiting components remember their own places in this
    // queue. The mask strips the flag bits from the index.
    m_pendingTickUpdates[component.m_tickUpdateIndex & kPlaceBits] = nullptr;
    component.m_tickUpdateIndex = Component::kNoIndex;
  }
  m_updateList.Remove(component);
  m_lateUpdateList.Remove(component);
  if (component.m_ticket != Component::kNoIndex) {
    // From here on the next registration may take this ticket, so no table may still hold a place
    // for the old component.
    m_freeTickets.push_back(component.m_ticket);
    component.m_ticket = Component::kNoIndex;
  }
  StopRoutinesOf(component);
}

void Engine::QueueStart(Component& component) {
  // Start runs once in a component's life and is queued at most once at a time, however often it
  // is enabled and disabled before.
  if (component.m_startQueued || component.m_started) return;
  component.m_startQueued = true;
  m_pendingStart.emplace_back(&component);
}

void Engine::ActivateComponent(Component& component) {
  ++m_findableStamp;
  RefreshCanTick(component);
  // Awake runs once and also for a disabled component; only OnEnable and Start depend on the
  // enabled state.
  if (!component.m_awoken) {
    component.m_awoken = true;
    CallSafely(component, &Component::Awake, "Awake");
  }
  // Checked after Awake, because Awake may have disabled the component or deactivated its object.
  if (!component.m_enabled || !component.m_gameObject->activeInHierarchy()) return;
  if (!component.m_enabledCalled) {
    component.m_enabledCalled = true;
    CallSafely(component, &Component::OnEnable, "OnEnable");
  }
  QueueStart(component);
}

void Engine::DeactivateComponent(Component& component) {
  // Ticking is switched off before OnDisable runs. A Start still in the queue is left there;
  // RunStarts drops it if the component is inactive by then.
  RefreshCanTick(component);
  if (component.m_enabledCalled) {
    component.m_enabledCalled = false;
    CallSafely(component, &Component::OnDisable, "OnDisable");
  }
  StopRoutinesOf(component);
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = object.get();
  m_objects.emplace(raw->InstanceId(), std::move(object));
  if (parent) raw->transform().SetParent(parent, Transform::Keep::LocalPosition);
  return raw;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* root = CreateGameObject(original.Name() + "(Clone)", parent);
  // The copy is kept inactive and marked as staging while it is filled. Its real active state is
  // worked out once at the end, when all components and children are in place.
  root->m_staging = true;
  root->m_activeInHierarchy = false;
  struct Copier {
    Engine& engine;
    void Copy(const GameObject& from, GameObject& to) {
      to.SetLayer(from.layer());
      to.SetTag(from.tag());
      to.m_activeSelf = from.activeSelf();
      to.transform().SetLocalPosition(from.transform().localPosition());
      to.transform().SetLocalScale(from.transform().localScale());
      to.transform().SetLocalRotationZ(from.transform().localRotationZ());
      for (const auto& component : from.components()) {
        auto copy = component->CloneComponent();
        if (!copy) {
          EngineLog::LogWarning("Component of '" + from.Name() + "' cannot be copied and was left out of the copy");
          continue;
        }
        copy->m_enabled = component->enabled();
        to.Attach(std::move(copy));
      }
      for (const Transform* child : from.transform().children()) {
        // Children keep their plain names; only the root of the copy gets "(Clone)".
        GameObject* childCopy = engine.CreateGameObject(child->gameObject().Name(), &to.transform());
        childCopy->m_activeInHierarchy = false;
        Copy(child->gameObject(), *childCopy);
      }
    }
  };
  const bool wasActive = original.activeSelf();
  Copier{*this}.Copy(original, *root);
  root->m_activeSelf = wasActive;
  root->m_staging = false;
  root->m_activeInHierarchy = false;
  // An object without a parent counts as lying under an active one, so its own flag alone decides.
  root->RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
  return root;
}

void Engine::RegisterTemplate(std::string name, std::function<void(GameObject&)> build) {
  m_templates[std::move(name)] = std::move(build);
}

bool Engine::HasTemplate(std::string_view name) const { return m_templates.find(name) != m_templates.end(); }

GameObject* Engine::InstantiateTemplate(std::string_view name, Transform* parent) {
  auto it = m_templates.find(name);
  if (it == m_templates.end()) {
    EngineLog::LogError("The template '" + std::string(name) + "' does not exist");
    return nullptr;
  }
  GameObject* object = CreateGameObject(std::string(name) + "(Clone)", parent);
  object->m_staging = true;
  object->m_activeInHierarchy = false;
  // A builder that throws does not lose the object: the error is logged and the caller gets what
  // was built up to then. Null comes back only for an unknown name.
  try {
    it->second(*object);
  } catch (const std::exception& error) {
    EngineLog::LogException(error);
  }
  object->m_staging = false;
  object->RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
  return object;
}

void Engine::Destroy(Object* object) {
  if (!object) return;
  // The type is known only at run time here, so both casts are tried; the overloads below know it
  // already and save the casts.
  MarkDestroyed(*object, dynamic_cast<GameObject*>(object), dynamic_cast<Component*>(object));
}

void Engine::Destroy(GameObject* object) {
  if (object) MarkDestroyed(*object, object, nullptr);
}

void Engine::Destroy(Component* component) {
  if (component) MarkDestroyed(*component, nullptr, component);
}

void Engine::MarkDestroyed(Object& object, GameObject* go, Component* component) {
  // A second Destroy is ignored. This also covers an object already marked because one of its
  // ancestors is going.
  if (object.m_destroyPending) return;
  object.m_destroyPending = true;
  NoteUIChange();
  if (go) {
    // The whole subtree is going: nothing in it updates for the rest of the frame.
    std::vector<Transform*> stack(go->transform().children().begin(), go->transform().children().end());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Descendant objects are marked but not queued, as the destruction of the top object takes
      // them along.
      t->gameObject().m_destroyPending = true;
      for (Transform* c : t->children()) stack.push_back(c);
    }
    RefreshCanTickOfSubtree(*go);
  } else if (component) {
    RefreshCanTick(*component);
  }
  m_destroyQueue.emplace_back(&object);
}

// Destroys at once, without waiting for the end of the frame, so references to the target end with
// this call. A null target is ignored.
void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
}

void Engine::RunDestruction() {
  // Repeats until nothing is left, so what an OnDisable or OnDestroy marks for destruction still
  // goes in this frame. A handle whose target went with an earlier entry gives null, which
  // DestroyImmediate ignores.
  while (!m_destroyQueue.empty()) {
    std::vector<Handle<Object>> batch = TakeQueued(m_destroyQueue, m_destroyQueueKept);
    for (const auto& handle : batch) DestroyImmediate(handle.Get());
    KeepRoom(batch, m_destroyQueueKept);
  }
  m_updateList.Compact();
  m_lateUpdateList.Compact();
}

void Engine::DestroyGameObjectNow(GameObject& object) {
  if (m_objects.find(object.InstanceId()) == m_objects.end()) return;
  object.m_destroyPending = true;
  NoteUIChange();
  const auto children = object.transform().children();
  // Children go before their parent, and each takes itself out of the parent at the end of its own
  // destruction.
  for (Transform* child : children) DestroyGameObjectNow(child->gameObject());
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    Component& c = *object.m_components[i];
    c.m_destroyPending = true;
    SetCanTick(c, false);
    if (c.m_enabledCalled) {
      c.m_enabledCalled = false;
      CallSafely(c, &Component::OnDisable, "OnDisable");
    }
    // Only a component whose Awake ran gets OnDestroy, so the two calls come in pairs.
    if (c.m_awoken) CallSafely(c, &Component::OnDestroy, "OnDestroy");
    UnregisterComponent(c);
  }
  if (Transform* parent = object.transform().parent()) parent->DetachChild(&object.transform());
  object.m_transform.m_parent = nullptr;
  // Taken out of the table first and freed at the end of the scope, so a lookup made while the
  // destructors run no longer finds the object.
  auto node = m_objects.extract(object.InstanceId());
  // node's destructor frees the object and its components here.
}

void Engine::DestroyComponentNow(Component& component) {
  GameObject& owner = component.gameObject();
  auto& list = owner.m_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it == list.end()) return;
  component.m_destroyPending = true;
  NoteUIChange();
  SetCanTick(component, false);
  if (component.m_enabledCalled) {
    component.m_enabledCalled = false;
    CallSafely(component, &Component::OnDisable, "OnDisable");
  }
  if (component.m_awoken) CallSafely(component, &Component::OnDestroy, "OnDestroy");
  UnregisterComponent(component);
  // Searched again, because the callbacks may have added or removed components and made the first
  // iterator invalid.
  it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    // The type list runs parallel to the components, so the same index must go from both, and
    // first from this one, while the iterator still gives the index.
    owner.m_componentTypes.erase(owner.m_componentTypes.begin() + (it - list.begin()));
    list.erase(it);
  }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root().gameObject().m_survivesSceneLoad = true;
}

GameObject* Engine::Find(std::string_view name) const {
  // Looks through all objects in order of id, so of several active objects with one name the one
  // with the lowest id is found. The cost grows with the number of objects.
  for (const auto& [id, go] : m_objects)
    if (go->activeInHierarchy() && !go->IsDestroyPending() && go->Name() == name) return go.get();
  return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& [id, go] : m_objects)
    if (!go->transform().parent()) roots.push_back(go.get());
  return roots;
}

// ---------------------------------------------------------------------------------------------
// Scenes and application notifications

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> builder) {
  m_scenes[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return m_scenes.find(name) != m_scenes.end(); }

// Only remembered here and carried out in the next scene phase. A second call before then replaces
// the first, whereas additive requests add up.
void Engine::LoadScene(std::string name) { m_pendingScene = std::move(name); }

void Engine::LoadSceneAdditive(std::string name) { m_pendingAdditiveScenes.push_back(std::move(name)); }

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  const int id = m_nextListenerId++;
  m_sceneLoadedListeners.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
  std::erase_if(m_sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

int Engine::AddAfterUpdatePass(std::function<void()> pass) {
  // Listeners and passes draw their ids from one counter, so an id belongs to one or the other,
  // never to both.
  const int id = m_nextListenerId++;
  m_afterUpdatePasses.emplace_back(id, std::move(pass));
  return id;
}

void Engine::RemoveAfterUpdatePass(int id) {
  for (auto& entry : m_afterUpdatePasses) {
    if (entry.first != id) continue;
    // Id 0 marks a removed pass. While the passes run, the entry stays so that the indexes hold,
    // and RunAfterUpdatePasses erases it at the end.
    entry.first = 0;
    entry.second = nullptr;
  }
  if (!m_runningAfterUpdatePasses)
    std::erase_if(m_afterUpdatePasses, [](const auto& entry) { return entry.first == 0; });
}

void Engine::RunAfterUpdatePasses() {
  // A pass may add or remove passes: each step reads the list anew, and removed ones go afterwards.
  m_runningAfterUpdatePasses = true;
  // The size is read at each step, so a pass added by another pass already runs in this frame.
  for (std::size_t i = 0; i < m_afterUpdatePasses.size(); ++i) {
    if (m_afterUpdatePasses[i].first == 0) continue;
    // A copy: an added pass may move the list (a capture of a pointer or two is kept in place).
    const std::function<void()> pass = m_afterUpdatePasses[i].second;
    try {
      pass();
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    } catch (...) {
      EngineLog::LogException("unknown", "non-standard exception in an after-update pass");
    }
  }
  m_runningAfterUpdatePasses = false;
  std::erase_if(m_afterUpdatePasses, [](const auto& entry) { return entry.first == 0; });
}

namespace {

template <class Fn>
void ForEachActiveComponent(const std::map<std::int64_t, std::unique_ptr<GameObject>>& objects, Fn&& fn) {
  // Handles are gathered first, because a callback may create or destroy objects and so change the
  // map. A target that has gone by its turn is skipped.
  std::vector<Handle<Component>> targets;
  for (const auto& [id, go] : objects) {
    if (!go->activeInHierarchy()) continue;
    for (const auto& c : go->components())
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  }
  for (const auto& handle : targets)
    if (Component* c = handle.Get()) fn(*c);
}

}  // namespace

void Engine::SetApplicationPaused(bool paused) {
  ForEachActiveComponent(m_objects, [paused](Component& c) {
    try {
      c.OnApplicationPause(paused);
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    }
  });
  // Saved after the callbacks, so that what they changed is written as well.
  if (paused) {
    m_preferences->Save();
    m_credentials->Save();
  }
}

void Engine::SetApplicationFocus(bool focused) {
  ForEachActiveComponent(m_objects, [focused](Component& c) {
    try {
      c.OnApplicationFocus(focused);
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    }
  });
}

void Engine::Quit() {
  // The quit callbacks run once, however often Quit is called, even from within one of them. The
  // request is only noted; the engine itself goes on until its owner stops it.
  if (m_quitRequested) return;
  m_quitRequested = true;
  ForEachActiveComponent(m_objects, [](Component& c) {
    try {
      c.OnApplicationQuit();
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
    }
  });
  m_preferences->Save();
  m_credentials->Save();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    EngineLog::LogError("Coroutine couldn't be started because the game object '" + owner.gameObject().Name() +
                        "' is inactive!");
    return {};
  }
  // Release hands the coroutine frame over to the routine's state, and from then on FinishRoutine
  // must destroy it.
  auto state = StartRoutineState(owner, routine.Release());
  return RoutineHandle(state);
}

std::shared_ptr<RoutineState> Engine::StartRoutineState(Component& owner, Routine::Handle handle) {
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->owner = &owner;
  state->ownerLife = owner.Life();
  // Listed before its first step, which runs at once: the routine's code up to its first wait is
  // done when StartRoutine returns.
  m_routines.push_back(state);
  StepRoutine(state);
  return state;
}

void Engine::FinishRoutine(RoutineState& state) {
  // The handle is cleared after use, so calling this twice for one routine is harmless.
  if (state.handle) {
    state.handle.destroy();
    state.handle = nullptr;
  }
}

void Engine::StepRoutine(const std::shared_ptr<RoutineState>& state) {
  // A coroutine frame must not be destroyed while it runs. Stopping a routine from within itself
  // therefore sees this flag and only marks it, and the code after the resume frees the frame.
  state->running = true;
  state->handle.resume();
  state->running = false;
  auto& promise = state->handle.promise();
  if (state->handle.done()) {
    state->done = true;
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& error) {
        EngineLog::LogException(error);
      } catch (...) {
        EngineLog::LogException("unknown", "non-standard exception in a routine");
      }
    }
    FinishRoutine(*state);
    return;
  }
  if (state->stopped || !state->OwnerAlive()) {
    state->stopped = true;
    // A nested routine just handed over but not yet started has no state of its own, so its frame
    // must be freed here.
    if (promise.nested) {
      promise.nested.destroy();
      promise.nested = nullptr;
    }
    FinishRoutine(*state);
    return;
  }
  // Remembers the frame of this step; RoutineReady asks for a later one, so even a wait of 0
  // seconds lasts until the next frame.
  state->frameSet = m_clock.frameCount();
  switch (promise.waitKind) {
    case Routine::WaitKind::ScaledSeconds:
      // A wait of 1.5 s begun at time 4.0 ends in the first frame whose time is at least 5.5.
      state->target = m_clock.time() + promise.waitSeconds;
      break;
    case Routine::WaitKind::RealSeconds:
      state->target = m_clock.realtimeSinceStartup() + promise.waitSeconds;
      break;
    case Routine::WaitKind::Nested: {
      Routine::Handle child = promise.nested;
      // Cleared as the child's own state takes over the frame, so that it has one owner and is
      // destroyed once.
      promise.nested = nullptr;
      state->child = child ? StartRoutineState(*state->owner, child) : nullptr;
      break;
    }
    default:
      break;
  }
}

bool Engine::RoutineReady(const RoutineState& state) const {
  if (m_clock.frameCount() <= state.frameSet) return false;
  const auto& promise = state.handle.promise();
  switch (promise.waitKind) {
    case Routine::WaitKind::NextFrame:
      return true;
    case Routine::WaitKind::ScaledSeconds:
      return m_clock.time() >= state.target;
    case Routine::WaitKind::RealSeconds:
      return m_clock.realtimeSinceStartup() >= state.target;
    case Routine::WaitKind::Until:
      // Without a condition an Until never becomes ready, while a While is ready in the next
      // frame.
      return promise.condition && promise.condition();
    case Routine::WaitKind::While:
      return !promise.condition || !promise.condition();
    case Routine::WaitKind::Nested:
      // The parent stands before its child in the list, so when a child ends in this phase the
      // parent has already been passed and goes on one frame later.
      return !state.child || state.child->Finished();
  }
  return true;
}

void Engine::RunRoutines() {
  // Fixed before the loop: routines started during it have already made their first step and wait
  // for the next frame.
  const std::size_t count = m_routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A shared copy, because starting a routine may move the list, and the state must outlive its
    // own step.
    std::shared_ptr<RoutineState> state = m_routines[i];
    if (state->Finished()) continue;
    // Checked before the owner pointer is used, as it may no longer point to a living component.
    if (!state->OwnerAlive()) {
      state->stopped = true;
      FinishRoutine(*state);
      continue;
    }
    // An owner on its way out this frame no longer advances its routines.
    if (state->owner->IsDestroyPending() || state->owner->gameObject().IsDestroyPending()) continue;
    bool ready = false;
    try {
      ready = RoutineReady(*state);
    } catch (const std::exception& error) {
      EngineLog::LogException(error);
      // A wait condition that throws ends its routine; otherwise the same error would be logged
      // every frame.
      state->stopped = true;
      FinishRoutine(*state);
      continue;
    }
    if (ready) StepRoutine(state);
  }
  // The only place where ended routines leave the list. Stopping merely marks them, so it can be
  // done while the list is being walked.
  std::erase_if(m_routines, [](const auto& s) { return s->Finished(); });
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  // Stopping a routine also stops the nested routines it is waiting for.
  std::vector<std::shared_ptr<RoutineState>> chain;
  // The chain is collected before anything is stopped, following each routine to the one it waits
  // for.
  for (auto state = handle.State().lock(); state && !state->Finished(); state = state->child) chain.push_back(state);
  for (const auto& state : chain) {
    state->stopped = true;
    if (!state->running) FinishRoutine(*state);
  }
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (const auto& state : m_routines) {
    if (state->owner != &owner || state->Finished()) continue;
    state->stopped = true;
    // A routine that stops its own owner is running at this moment; StepRoutine frees it after it
    // returns.
    if (!state->running) FinishRoutine(*state);
  }
}

std::size_t Engine::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->Finished(); }));
}

}  // namespace platform
