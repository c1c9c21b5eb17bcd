#pragma once

// An event manager of the test's own: while it lives the manager's calls reach it (as they reach a
// game context's), made with the services given and gone with the test, so no event, record, seam
// or fetch of another test is seen; the manager reached before comes back after it.

#include <utility>

#include "core/ContextSlot.h"
#include "features/liveevents/QVEventManager.h"

namespace ashvale::liveevents_test {

class OwnEventManager {
 public:
  explicit OwnEventManager(QVEventManager::Services services = {})
      : m_manager(std::move(services)), m_before(ContextSlot<QVEventManager>::Use(&m_manager)) {}
  ~OwnEventManager() { ContextSlot<QVEventManager>::Use(m_before); }
  OwnEventManager(const OwnEventManager&) = delete;
  OwnEventManager& operator=(const OwnEventManager&) = delete;

  QVEventManager& Manager() { return m_manager; }

 private:
  QVEventManager m_manager;
  QVEventManager* m_before;
};

}  // namespace ashvale::liveevents_test
