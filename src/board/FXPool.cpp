/*
 * Hands out effect instances by template name and takes them back when they end. Both request
 * forms look the name up in one shared map, then reuse an idle instance, make another from the
 * stored prefab, or create the pool with its first instance. CompleteRequest then places and
 * activates whatever was found. Deactivating an instance leads back to Return, which queues it
 * under the name it was assigned, so an instance must be assigned and its pool stored before it
 * can come back.
 */
#include "board/FXPool.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.FXPool");
  return logger;
}

void DestroyObject(platform::GameObject& object) {
  object.engine().Destroy(&object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Idle queue

void FXPool::IdleQueue::Push(platform::Handle<FXPoolObject> item) {
  // The buffer is circular, so a full one is unrolled while growing. With 4 slots and m_head 1,
  // slots 1, 2, 3, 0 move to 0, 1, 2, 3 of an 8-slot buffer, and the new item lands in slot (0 +
  // 4) % 8 = 4.
  if (m_count == m_items.size()) {
    // Grow: the queue's order is kept, starting at the front of the new buffer.
    std::vector<platform::Handle<FXPoolObject>> grown(m_items.size() * 2);
    for (std::size_t i = 0; i < m_count; ++i) grown[i] = std::move(m_items[(m_head + i) % m_items.size()]);
    m_items = std::move(grown);
    m_head = 0;
  }
  m_items[(m_head + m_count) % m_items.size()] = std::move(item);
  ++m_count;
}

// Takes the oldest item, or gives an empty handle when nothing waits. The head wraps: in a 4-slot
// buffer it goes from 3 to 0.
platform::Handle<FXPoolObject> FXPool::IdleQueue::Pop() {
  if (m_count == 0) return {};
  platform::Handle<FXPoolObject> item = std::move(m_items[m_head]);
  m_items[m_head].Reset();
  m_head = (m_head + 1) % m_items.size();
  --m_count;
  return item;
}

// Resets the slots but keeps the buffer at its grown size.
void FXPool::IdleQueue::Clear() {
  for (auto& item : m_items) item.Reset();
  m_head = 0;
  m_count = 0;
}

// ---------------------------------------------------------------------------------------------
// Requests

std::map<std::string, FXPool::FXPoolContainer, std::less<>>& FXPool::Pools() {
  // Built on first use and shared by all requests. Map nodes do not move, so a container reference
  // stays valid while other pools are added. The transparent comparison lets a string_view be
  // looked up without building a string.
  static std::map<std::string, FXPoolContainer, std::less<>> pools;
  return pools;
}

FXPoolObject* FXPool::Request(std::string_view templateName, const platform::Vector3& position) {
  return RequestOfKind(templateName, position, nullptr);
}

void FXPool::RequestAsync(std::string_view templateName, const platform::Vector3& position, CreatedCallback onCreated) {
  RequestAsyncOfKind(templateName, position, nullptr, std::move(onCreated));
}

FXPoolObject* FXPool::RequestOfKind(std::string_view templateName, const platform::Vector3& position,
                                    KindCheck isKind) {
  FXPoolObject* instance = nullptr;
  auto& pools = Pools();
  if (auto it = pools.find(templateName); it != pools.end()) {
    instance = GetOrCreate(templateName, it->second, isKind);
  } else {
    // A null prefab is passed on as it is; CreatePool logs it and gives no instance, and no pool
    // is stored, so the next request fetches the template again.
    instance = CreatePool(templateName, PrefabDB::GetAsset<Prefab>(templateName), isKind);
  }
  CompleteRequest(instance, position);
  return instance;
}

void FXPool::RequestAsyncOfKind(std::string_view templateName, const platform::Vector3& position, KindCheck isKind,
                                CreatedCallback onCreated) {
  auto& pools = Pools();
  if (auto it = pools.find(templateName); it != pools.end()) {
    FXPoolObject* instance = GetOrCreate(templateName, it->second, isKind);
    CompleteRequest(instance, position);
    // Runs inside the call, so a caller must have its own state ready before asking.
    if (onCreated) onCreated(instance);
    return;
  }
  // The callback may run after the caller's characters are gone, so it captures an owned copy of
  // the name instead of the view.
  const std::string name(templateName);
  PrefabDB::GetPrefabAsync(name, [name, position, isKind, onCreated = std::move(onCreated)](
                                     std::shared_ptr<const Prefab> prefab) {
    // Another request may have made the pool meanwhile.
    FXPoolObject* instance = nullptr;
    auto& current = Pools();
    if (auto it = current.find(name); it != current.end()) {
      instance = GetOrCreate(name, it->second, isKind);
    } else {
      instance = CreatePool(name, std::move(prefab), isKind);
    }
    CompleteRequest(instance, position);
    if (onCreated) onCreated(instance);
  });
}

// Instantiates before storing anything, so a failed template leaves no entry in the map. The
// callers have already found that the name has no pool.
FXPoolObject* FXPool::CreatePool(std::string_view templateName, std::shared_ptr<const Prefab> prefab,
                                 KindCheck isKind) {
  platform::GameObject* first = prefab ? prefab->Instantiate() : nullptr;
  FXPoolObject* instance = first ? first->GetComponent<FXPoolObject>() : nullptr;
  if (!instance) {
    // A template that is missing, or that carries no pooled effect, makes no pool.
    if (first) DestroyObject(*first);
    Log().Error("Tried to create FXPool but prefab is null: {0}", templateName);
    return nullptr;
  }
  auto [it, added] = Pools().emplace(std::string(templateName), FXPoolContainer{});
  FXPoolContainer& container = it->second;
  // The container must hold its prefab before the instance can be deactivated below: Return
  // refuses a container without one, and the instance would not be queued.
  container.prefab = std::move(prefab);
  ++container.instancesMade;
  instance->AssignToPool(it->first, &FXPool::Return);
  if (isKind && !isKind(*instance)) {
    // Of another kind than asked for: it waits in the pool for a request of its own kind.
    instance->gameObject().SetActive(false);
    return nullptr;
  }
  return instance;
}

// Tries at most one idle entry per call. If its object is gone or about to be destroyed, the entry
// is dropped and a new instance is made; further stale entries wait for later requests.
FXPoolObject* FXPool::GetOrCreate(std::string_view templateName, FXPoolContainer& container, KindCheck isKind) {
  if (!container.prefab) {
    Log().Error("Tried to use an invalid FXPoolContainer");
    return nullptr;
  }
  if (!container.pooledInstances.empty()) {
    const platform::Handle<FXPoolObject> entry = container.pooledInstances.Pop();
    if (FXPoolObject* live = entry.Get(); live && !live->gameObject().IsDestroyPending()) {
      if (!isKind || isKind(*live)) return live;
      // An entry of another kind than asked for leaves the pool.
      DestroyObject(live->gameObject());
      return nullptr;
    }
    Log().Warn("FXPoolObject was destroyed while in the pool?!");
  }
  return MakeInstance(templateName, container, isKind);
}

FXPoolObject* FXPool::MakeInstance(std::string_view templateName, FXPoolContainer& container, KindCheck isKind) {
  platform::GameObject* made = container.prefab->Instantiate();
  FXPoolObject* instance = made ? made->GetComponent<FXPoolObject>() : nullptr;
  if (!instance) {
    if (made) DestroyObject(*made);
    Log().Error("Tried to use an invalid FXPoolContainer");
    return nullptr;
  }
  // Counted before the kind check, so an instance that is destroyed for being of another kind
  // still adds to instancesMade.
  ++container.instancesMade;
  instance->AssignToPool(templateName, &FXPool::Return);
  if (isKind && !isKind(*instance)) {
    DestroyObject(*made);
    return nullptr;
  }
  return instance;
}

// Detaches first, so that the position is not set relative to an old parent, and activates last,
// so that OnEnable finds the instance already in place. Init has to come after this, because
// OnEnable clears the initialised flag.
void FXPool::CompleteRequest(FXPoolObject* instance, const platform::Vector3& position) {
  if (!instance) return;
  platform::Transform& transform = instance->transform();
  transform.SetParent(nullptr);
  transform.SetPosition(position);
  // Activation starts the instance's new life (FXPoolObject::OnEnable).
  instance->gameObject().SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Returns and disposal

void FXPool::Return(FXPoolObject* instance) {
  if (!instance) {
    Log().Error("Tried to return a null FXPoolObject to the pool!");
    return;
  }
  if (!instance->IsAssignedToPool()) {
    Log().Error("Tried to return an unassigned FXPoolObject to the pool: {0}", instance->gameObject().Name());
    DestroyObject(instance->gameObject());
    return;
  }
  auto& pools = Pools();
  const auto it = pools.find(instance->PrefabName());
  // This is how an instance that was active during Destroy ends: its pool is gone, so it is
  // destroyed here. If a pool of the same name has been made since, it joins that one instead.
  if (it == pools.end()) {
    Log().Error("Tried to return FXPoolObject to '{0}' but no pool was found!", instance->PrefabName());
    DestroyObject(instance->gameObject());
    return;
  }
  if (!it->second.prefab) {
    Log().Error("Tried to use an invalid FXPoolContainer");
    return;
  }
  // The instance goes to the back of the queue, so the one idle longest is reused first.
  it->second.pooledInstances.Push(platform::Handle<FXPoolObject>(instance));
}

void FXPool::Destroy() {
  auto& pools = Pools();
  for (auto& [name, container] : pools) {
    container.pooledInstances.ForEach([](const platform::Handle<FXPoolObject>& entry) {
      // A handle may outlive its object, so only entries that still resolve are destroyed.
      if (FXPoolObject* live = entry.Get()) DestroyObject(live->gameObject());
    });
    container.pooledInstances.Clear();
    container.prefab.reset();
  }
  pools.clear();
}

bool FXPool::HasPool(std::string_view templateName) {
  return Pools().find(templateName) != Pools().end();
}

// A running total that does not drop when instances are destroyed; it starts again from 0 once
// Destroy has removed the pool.
std::size_t FXPool::InstancesMade(std::string_view templateName) {
  const auto it = Pools().find(templateName);
  return it == Pools().end() ? 0 : it->second.instancesMade;
}

// Counts queued handles, including those whose object has been destroyed while waiting.
std::size_t FXPool::IdleCount(std::string_view templateName) {
  const auto it = Pools().find(templateName);
  return it == Pools().end() ? 0 : it->second.pooledInstances.size();
}

}  // namespace ashvale
