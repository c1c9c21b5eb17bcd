#include "platform/engine/Object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::int64_t> s_nextInstanceId{1};
}

Object::Object(std::string name)
    : m_name(std::move(name)), m_instanceId(s_nextInstanceId.fetch_add(1)), m_life(std::make_shared<ObjectLife>()) {
  m_life->target = this;
}

Object::~Object() { m_life->target = nullptr; }

}  // namespace platform
