#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"

namespace platform {

class Camera;

// A component kind the engine keeps a list of, so that searches for it walk its components instead
// of every object: the class names itself `ListedKind` and overrides Component::ListedKindSlot with
// ListedKindSlotOf<itself>(). A class derived from a listed kind is in its base's list; a search for
// the derived class itself scans the objects.
template <class T>
concept ListedKind = requires { typename T::ListedKind; } && std::is_same_v<typename T::ListedKind, T>;

// The fixed phases of one frame, in order.
enum class FramePhase : std::uint8_t {
  Idle,
  MainThreadQueue,
  SceneLoad,
  Start,
  Update,
  Routines,
  LateUpdate,
  Destruction,
};

struct EngineOptions {
  std::filesystem::path dataDir;     // persistent data folder (preferences live here); empty: none stored
  std::filesystem::path contentDir;  // built-in resources
  std::optional<double> utcStart;    // device UTC at start-up (Unix seconds); default the system clock
  std::int64_t utcOffsetSeconds = 0;
};

// The engine stand-in: owns the clock, the scene objects and their components, the scenes, the
// routines, the main-thread queue, preferences, resources and application info, and steps frames.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running program (the one constructed last and still alive).
  static Engine* Current();
  // Changes whenever a component may have become findable (attached to an active object, or its
  // object activated) and differs between engines, so a failed search stays valid while it holds.
  std::uint64_t FindableStamp() const { return m_findableStamp; }
  // Changes whenever what a tap on the UI hits may have changed (an object activated, reparented,
  // reordered or destroyed; a component attached, enabled or removed; a UI object placed, sized or
  // gated anew) and differs between engines: the UI's hit list is rebuilt only when it moved.
  std::uint64_t UIChangeStamp() const { return m_uiChangeStamp; }
  void NoteUIChange() { ++m_uiChangeStamp; }
  // The UI change stamp less the changes no canvas layout reads (a move of a transform with no rect
  // transform on it or below it, Transform::MarkLayoutNeutral): canvases are laid out again when it
  // moved, the hit list when the full stamp did.
  std::uint64_t LayoutChangeStamp() const { return m_uiChangeStamp - m_layoutNeutralChanges; }
  void NoteLayoutNeutralUIChange() {
    ++m_uiChangeStamp;
    ++m_layoutNeutralChanges;
  }
  static Engine& Get();

  Clock& clock() { return m_clock; }
  const Clock& clock() const { return m_clock; }
  Preferences& preferences() { return *m_preferences; }
  // The secrets of sign-ins (session tokens, the ids an account signs in with): a store of their own
  // in the data folder that only the user can read ("credentials.json", mode 0600).
  Preferences& credentials() { return *m_credentials; }
  static constexpr const char* kCredentialsFileName = "credentials.json";
  Resources& resources() { return m_resources; }
  ApplicationInfo& application() { return m_application; }
  // The project's layer names.
  LayerNames& layers() { return m_layers; }
  const LayerNames& layers() const { return m_layers; }
  // Touch input; each frame takes the next scripted step when it begins.
  Input& input() { return m_input; }
  // Late-bound sprite atlases.
  SpriteAtlasManager& spriteAtlases() { return m_spriteAtlases; }
  // The program's object of the type kept with this engine, one per type: made (default-constructed)
  // at the first ask and destroyed with the engine, after its objects. The game installs on it what
  // the components of this engine share (where its icons make their board objects).
  template <class T>
  T& Extension() {
    std::shared_ptr<void>& held = m_extensions[std::type_index(typeid(T))];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }

  // Steps one frame with the given real duration, through every phase.
  void Advance(double realDelta);
  // Called at the start of every frame, once its clock has moved and before any of its phases runs,
  // with the device clock's reading (the host keeps the data folder's game clock with it).
  void SetFrameClockListener(std::function<void(double utcNowSeconds)> listener) {
    m_frameClockListener = std::move(listener);
  }
  void RunFrames(int count, double realDelta);
  FramePhase currentPhase() const { return m_phase; }

  // Scene objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  void RegisterTemplate(std::string name, std::function<void(GameObject&)> build);
  bool HasTemplate(std::string_view name) const;
  // A new object built by the named template; none (with an error line) for an unknown name.
  GameObject* InstantiateTemplate(std::string_view name, Transform* parent = nullptr);
  // Deferred to the end of the frame; the object stays readable until then.
  void Destroy(Object* object);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(std::string_view name) const;  // an active object by name
  std::vector<GameObject*> RootObjects() const;
  template <class T>
  T* FindObjectOfType(IncludeInactive inactive = IncludeInactive::No) const {
    if constexpr (ListedKind<T>) {
      for (Component* c : KindList(ListedKindSlotOf<T>()))
        if (inactive == IncludeInactive::Yes || c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
      return nullptr;
    }
    for (const auto& [id, go] : m_objects) {
      if (inactive == IncludeInactive::No && !go->activeInHierarchy()) continue;
      if (T* found = go->template GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(IncludeInactive inactive = IncludeInactive::No) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&out](T& c) { out.push_back(&c); }, inactive);
    return out;
  }
  // Calls visit(T&) for each component FindObjectsOfType would list, in its order, without making
  // a list: a cache refilled per frame keeps its own room.
  template <class T, class Visit>
  void ForEachObjectOfType(Visit&& visit, IncludeInactive inactive = IncludeInactive::No) const {
    if constexpr (ListedKind<T>) {
      // By place and slot: a visit that makes or tears down components of the kind moves the list.
      const auto slot = static_cast<std::size_t>(ListedKindSlotOf<T>());
      for (std::size_t i = 0; slot < m_kinds.size() && i < m_kinds[slot].size(); ++i) {
        Component* c = m_kinds[slot][i];
        if (inactive == IncludeInactive::Yes || c->gameObject().activeInHierarchy()) visit(*static_cast<T*>(c));
      }
      return;
    }
    for (const auto& [id, go] : m_objects) {
      if (inactive == IncludeInactive::No && !go->activeInHierarchy()) continue;
      go->template ForEachComponent<T>(visit);
    }
  }
  std::size_t ObjectCount() const { return m_objects.size(); }
  // The registered components of a listed kind (active or not), in the order a search of the
  // objects meets them: by object in creation order, then by place on the object.
  const std::vector<Component*>& KindList(int slot) const {
    static const std::vector<Component*> kNone;
    return slot >= 0 && static_cast<std::size_t>(slot) < m_kinds.size() ? m_kinds[static_cast<std::size_t>(slot)] : kNone;
  }

  // Scenes: named builders; a load replaces the current scene in the next scene-load phase.
  void RegisterScene(std::string name, std::function<void(Engine&)> builder);
  bool HasScene(std::string_view name) const;
  void LoadScene(std::string name);
  // Builds the named scene in the next scene-load phase (after a pending replacing load) beside what
  // is there: nothing is destroyed, the active scene's name stays, and no loaded notification fires.
  void LoadSceneAdditive(std::string name);
  const std::string& activeSceneName() const { return m_activeScene; }
  bool IsSceneLoadPending() const { return m_pendingScene.has_value(); }
  int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(int id);
  // Work run in every frame right after the Update pass (before routines and the late pass), in the
  // order added: one pass over what many components would otherwise each do in their own Update.
  int AddAfterUpdatePass(std::function<void()> pass);
  void RemoveAfterUpdatePass(int id);

  // Application notifications, delivered to every active component in creation order.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  void Quit();
  bool IsQuitRequested() const { return m_quitRequested; }

  // Thread hand-over: actions run on the main thread in the first phase of the next frame.
  void PostToMainThread(std::function<void()> action);
  // Whether actions wait for the next frame's hand-over phase.
  bool HasQueuedMainThreadActions() const;
  bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }

  // Routine scheduling, used by components.
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component& owner);
  std::size_t RunningRoutineCount() const;

  // What Component::SetTicks does, built into the caller: for code that changes the per-frame work
  // of many components in a row (a match search's claims and releases, once per partner).
  [[gnu::always_inline]] static void SetTicksOf(Component& component, Ticks ticks) {
    if (ticks != component.m_ticks) ChangeTicksOf(component, ticks);
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Camera;

  void RegisterComponent(Component& component);
  void UnregisterComponent(Component& component);
  void QueueStart(Component& component);
  // Component::ChangeTicks (see there).
  [[gnu::always_inline]] static inline void ChangeTicksOf(Component& component, Ticks ticks);
  // A change the component being ticked makes in its own tick: the lists change at once.
  void UpdateTicks(Component& component);
  void ApplyTicks(Component& component);
  void ApplyPendingTicks();
  void RefreshCanTick(Component& component);
  static void SetCanTick(Component& component, bool canTick);
  void RefreshCanTickOfSubtree(GameObject& object);
  void CallSafely(Component& component, void (Component::*callback)(), const char* what);
  // Logs the exception being handled, thrown by `what` of the component; called from a handler.
  [[gnu::cold]] [[gnu::noinline]] void ReportCallbackFailure(Component& component, const char* what);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);

  void RunMainThreadQueue();
  void RunSceneLoad();
  void RunReplacingSceneLoad();
  void RunStarts();
  void RunTickPhase(Ticks which);
  struct TickList;
  template <Ticks which>
  void RunTickPass(TickList& list);
  void RunRoutines();
  void RunDestruction();
  void MarkDestroyed(Object& object, GameObject* asObject, Component* asComponent);
  void DestroyGameObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);

  std::shared_ptr<RoutineState> StartRoutineState(Component& owner, Routine::Handle handle);
  void StepRoutine(const std::shared_ptr<RoutineState>& state);
  bool RoutineReady(const RoutineState& state) const;
  void FinishRoutine(RoutineState& state);

  EngineOptions m_options;
  Clock m_clock;
  std::function<void(double)> m_frameClockListener;
  std::unique_ptr<Preferences> m_preferences;
  std::unique_ptr<Preferences> m_credentials;
  Resources m_resources;
  ApplicationInfo m_application;
  LayerNames m_layers;
  Input m_input;
  SpriteAtlasManager m_spriteAtlases;
  FramePhase m_phase = FramePhase::Idle;
  std::thread::id m_mainThread;
  Engine* m_previous = nullptr;
  // Before the objects, so that it outlives their teardown.
  std::map<std::type_index, std::shared_ptr<void>> m_extensions;

  // By listed kind slot (see KindList); before the objects, so it outlives their teardown.
  std::vector<std::vector<Component*>> m_kinds;
  void ListKind(Component& component);
  void UnlistKind(Component& component);
  std::map<std::int64_t, std::unique_ptr<GameObject>> m_objects;  // every object, in creation order
  // Every camera that has woken, in the order a search of the objects meets them (Camera::Main).
  std::vector<Camera*> m_cameras;
  std::map<std::string, std::function<void(GameObject&)>, std::less<>> m_templates;

  std::uint64_t m_nextSequence = 1;
  std::uint64_t m_findableStamp = 0;
  std::uint64_t m_uiChangeStamp = 0;
  std::uint64_t m_layoutNeutralChanges = 0;
  // Components with per-frame work, one list per phase, in creation order, with a dense "can tick"
  // byte per entry (started, enabled, active and not being destroyed) kept current as those change,
  // so a pass walks one contiguous array. Woken components wait in a queue that joins the list once
  // per phase; removed entries leave holes that close at the next merge or at the end of the frame.
  // Each registered component holds a ticket, and `where` maps tickets to their places in the list
  // or the queue: a merge or a compaction moves entries without writing to the components.
  struct TickList {
    static constexpr std::uint32_t kQueued = 0x8000'0000u;  // `where` names a place in the queue
    explicit TickList(int listSlot) : slot(listSlot) {}
    int slot = 0;
    std::vector<Component*> items;
    std::vector<std::uint32_t> tickets;
    std::vector<std::uint8_t> canTick;
    std::vector<std::uint32_t> where;  // by ticket: a place in `items`, kQueued | a place in `queued`, or none
    // Woken since the last merge, with what the merge needs of them; cancelled entries are null.
    struct Queued {
      Component* component;
      std::uint32_t ticket;
      std::uint8_t canTick;
    };
    std::vector<Queued> queued;
    std::size_t cancelled = 0;  // null entries of `queued`
    // Merge buffers, kept for their capacity.
    std::vector<Component*> scratchItems;
    std::vector<std::uint32_t> scratchTickets;
    std::vector<std::uint8_t> scratchCanTick;
    std::size_t holes = 0;
    bool Listed(const Component& c) const;
    void Add(Component& c);
    void Queue(Component& c);
    void Remove(Component& c);
    void SetCanTick(const Component& c);
    // Woken entries join the list in creation order, the order each ticket's component has in
    // `sequenceOf`.
    void Merge(const std::vector<std::uint64_t>& sequenceOf);
    void Compact();
  };
  TickList m_updateList{0};
  // Components whose change of per-frame work waits to be applied, each once (see UpdateTicks: those
  // of a tick phase at its end, the others when the next pass begins); one destroyed leaves a null.
  std::vector<Component*> m_pendingTickUpdates;
  std::vector<Component*> m_pendingTickScratch;
  // The component whose callback a tick pass is running: a change of its own per-frame work applies
  // at once (its entry is behind the pass, and removing it only leaves a hole).
  Component* m_ticking = nullptr;
  bool m_inTickPass = false;  // a tick pass's loop runs: the lists' arrays stay where they are
  TickList m_lateUpdateList{1};
  // Tickets of components whose teardown has begun, for the next registered components.
  std::vector<std::uint32_t> m_freeTickets;
  std::uint32_t m_nextTicket = 0;
  // Each ticket's component's creation order across the engine, the order the lists keep: the one
  // record of it, held here rather than in the component so that a small component fits one line.
  std::vector<std::uint64_t> m_sequences;
  std::vector<Handle<Component>> m_pendingStart;
  std::vector<Handle<Object>> m_destroyQueue;
  // The room of the last drained start and destroy queues (and main-thread queue, below), kept for
  // the next drain.
  std::vector<Handle<Component>> m_pendingStartKept;
  std::vector<Handle<Object>> m_destroyQueueKept;

  std::vector<std::shared_ptr<RoutineState>> m_routines;  // in start order

  std::map<std::string, std::function<void(Engine&)>, std::less<>> m_scenes;
  std::optional<std::string> m_pendingScene;
  std::vector<std::string> m_pendingAdditiveScenes;
  std::string m_activeScene;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> m_sceneLoadedListeners;
  int m_nextListenerId = 1;
  std::vector<std::pair<int, std::function<void()>>> m_afterUpdatePasses;  // a removed one keeps its place, id 0
  bool m_runningAfterUpdatePasses = false;
  void RunAfterUpdatePasses();

  mutable std::mutex m_queueMutex;
  std::vector<std::function<void()>> m_mainThreadQueue;
  std::vector<std::function<void()>> m_mainThreadKept;  // touched on the main thread only
  bool m_quitRequested = false;

  // A component's pending slot (Component::m_tickUpdateIndex) holds its place among the changes
  // waiting, the per-frame work the lists held when the change was noted (so that a change that
  // gives it back is known from the component alone, without the lists' tables), and whether the
  // change was made in a tick phase and waits for the phase's end. A place never reaches the flag
  // bits.
  static constexpr std::uint32_t kHeldPastPhase = 0x8000'0000u;
  static constexpr int kListedShift = 29;
  static constexpr std::uint32_t kListedBits = 0x6000'0000u;
  static constexpr std::uint32_t kPlaceBits = 0x1fff'ffffu;
  static_assert(static_cast<std::uint32_t>(Ticks::Both) << kListedShift == kListedBits);
  static constexpr std::uint32_t ListedBits(Ticks listed) { return static_cast<std::uint32_t>(listed) << kListedShift; }
};

// Here rather than with the rest of Component, so that a change (a match search's claim of a partner
// and its release, in a drag's update or between frames) is noted without a call where SetTicksOf is
// used.
inline void Engine::ChangeTicksOf(Component& component, Ticks ticks) {
  const Ticks before = component.m_ticks;
  component.m_ticks = ticks;
  // A component whose teardown has begun takes no new per-frame work: it is freed at its end.
  if (!component.m_gameObject || component.m_ticket == Component::kNoIndex) return;
  Engine& engine = *component.m_engine;
  const bool inPass = engine.m_phase == FramePhase::Update || engine.m_phase == FramePhase::LateUpdate;
  // The component being ticked changes the lists at once.
  if (inPass && &component == engine.m_ticking) [[unlikely]] {
    engine.UpdateTicks(component);
    return;
  }
  // A change made outside the tick phases holds from the next pass on, as if applied at once: the
  // pass applies it when it begins; one made in a tick phase waits for the phase's end. Work taken
  // and given back in between (a claim and its release) is noted once and costs the lists nothing,
  // however often it happens. Without a change waiting, the lists hold what the component had before
  // this one.
  std::uint32_t& slot = component.m_tickUpdateIndex;
  std::vector<Component*>& pending = engine.m_pendingTickUpdates;
  if (slot == Component::kNoIndex) {
    slot = static_cast<std::uint32_t>(pending.size()) | ListedBits(before) | (inPass ? kHeldPastPhase : 0u);
    pending.push_back(&component);
    return;
  }
  if (ListedBits(ticks) == (slot & kListedBits)) {
    // Given back to what the lists hold (a claim's release): nothing is left to apply. The entry
    // goes, and with it a tail of such entries, so that searches without a frame between them leave
    // no trail behind.
    pending[slot & kPlaceBits] = nullptr;
    slot = Component::kNoIndex;
    while (!pending.empty() && pending.back() == nullptr) pending.pop_back();
    return;
  }
  if (!inPass) slot &= ~kHeldPastPhase;  // changed again since: it holds from the next pass on
}

}  // namespace platform
