#include "platform/engine/Object.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::atomic<std::int64_t> s_nextInstanceId{1};

// The life cells. Each thread that makes objects takes cells from chunks of its own and reuses the
// cells of the objects it destroys, so making an object takes no lock. Chunks live as long as the
// process (a check may be read after its object is gone); the registry keeps them reachable.
constexpr std::size_t kCellsPerChunk = 4096;

struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<std::uint32_t[]>> chunks;
  std::vector<std::unique_ptr<std::vector<std::uint32_t*>>> freeLists;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();  // never destroyed: objects may outlive static destruction
  return *registry;
}

// A thread's cells. Trivially destructible, so an object destroyed after its thread's own
// destructors ran (a static holding an engine) still hands its cell back.
struct LifeCells {
  std::vector<std::uint32_t*>* freed = nullptr;
  std::uint32_t* next = nullptr;
  std::uint32_t* end = nullptr;

  std::uint32_t* Take() {
    if (freed && !freed->empty()) {
      std::uint32_t* cell = freed->back();
      freed->pop_back();
      return cell;
    }
    if (next == end) {
      Registry& registry = TheRegistry();
      auto chunk = std::make_unique<std::uint32_t[]>(kCellsPerChunk);
      next = chunk.get();
      end = next + kCellsPerChunk;
      const std::lock_guard lock(registry.mutex);
      registry.chunks.push_back(std::move(chunk));
    }
    return next++;
  }
  void Give(std::uint32_t* cell) {
    ++*cell;  // every check made during the object's life now reads as gone
    if (!freed) {
      Registry& registry = TheRegistry();
      auto list = std::make_unique<std::vector<std::uint32_t*>>();
      freed = list.get();
      const std::lock_guard lock(registry.mutex);
      registry.freeLists.push_back(std::move(list));
    }
    freed->push_back(cell);
  }
};

thread_local constinit LifeCells t_lifeCells;

}  // namespace

Object::Object()
    : m_instanceId(s_nextInstanceId.fetch_add(1)), m_lifeCell(t_lifeCells.Take()) {}

Object::~Object() { t_lifeCells.Give(m_lifeCell); }

}  // namespace platform
