#pragma once

#include <memory>

#include "support/OwnSlot.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/hooks/UIGameHooks.h"

namespace testing_support {

// An empty popup queue of the test's own, in use while it lives, for a step of a scenario that
// starts without the dialogs of the steps before: it hands its dialogs the game hooks of the queue
// in use before (the scene's or the game root's), and that queue is in use again after it. Made
// again (a std::optional emplaced anew) for each step that needs a clean queue.
class OwnPopupQueue {
 public:
  OwnPopupQueue() : m_hooks(ashvale::PopupQueue::Current().gameHooks) { m_queue->gameHooks = m_hooks; }
  OwnPopupQueue(const OwnPopupQueue&) = delete;
  OwnPopupQueue& operator=(const OwnPopupQueue&) = delete;

  ashvale::PopupQueue& operator*() { return *m_queue; }
  ashvale::PopupQueue* operator->() { return &*m_queue; }

 private:
  std::shared_ptr<const ashvale::UIGameHooks> m_hooks;
  OwnSlot<ashvale::PopupQueue> m_queue;
};

}  // namespace testing_support
