#pragma once

// An event manager of the test's own: while it lives the manager's calls reach it (as they reach a
// game context's), made with the services given and gone with the test, so no event, record, seam
// or fetch of another test is seen; the manager reached before comes back after it.

#include "features/liveevents/QVEventManager.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {

class OwnEventManager : public testing_support::OwnSlot<QVEventManager> {
 public:
  using OwnSlot::OwnSlot;

  QVEventManager& Manager() { return **this; }
};

}  // namespace ashvale::liveevents_test
