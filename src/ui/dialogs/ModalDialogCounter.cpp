/*
 * Counts open dialogs by membership in a set of counters instead of by a number. Enabling inserts
 * the counter, disabling or destroying erases it from the set it joined, and the static queries
 * read the set PopupManager hands out. Both links to a set are weak, so a counter does not keep
 * one alive.
 */
#include "ui/dialogs/ModalDialogCounter.h"

#include "ui/dialogs/PopupManager.h"

namespace ashvale {

ModalDialogCounter* ModalDialogCounter::EnsureOn(platform::GameObject& object,
                                                 const std::shared_ptr<OpenDialogSet>& openDialogs) {
  ModalDialogCounter* found = nullptr;
  object.ForEachComponent<ModalDialogCounter>([&found](ModalDialogCounter& counter) {
    if (!found && !counter.IsDestroyPending()) found = &counter;
  });
  if (!found) return object.AddComponent<ModalDialogCounter>(openDialogs);
  // Without a set, an existing counter stays where it counts.
  if (openDialogs) found->CountIn(openDialogs);
  return found;
}

bool ModalDialogCounter::AreAnyPopupsShowing() { return !PopupManager::OpenDialogs()->empty(); }

std::size_t ModalDialogCounter::Count() { return PopupManager::OpenDialogs()->size(); }

void ModalDialogCounter::Clear() { PopupManager::OpenDialogs()->clear(); }

void ModalDialogCounter::CountIn(const std::shared_ptr<OpenDialogSet>& openDialogs) {
  m_given = openDialogs;
  // While disabled only m_given changes, and the next OnEnable joins it.
  if (!m_enabledNow || m_joined.lock() == openDialogs) return;
  Leave();
  // Leave has just cleared the flag; left false, a later CountIn would return early and not move
  // the counter.
  m_enabledNow = true;
  Join();
}

void ModalDialogCounter::OnEnable() {
  m_enabledNow = true;
  Join();
}

void ModalDialogCounter::Join() {
  std::shared_ptr<OpenDialogSet> set = m_given.lock();
  if (!set) set = PopupManager::OpenDialogs();
  set->insert(this);
  m_joined = set;
}

void ModalDialogCounter::Leave() {
  m_enabledNow = false;
  if (const std::shared_ptr<OpenDialogSet> set = m_joined.lock()) set->erase(this);
  m_joined.reset();
}

}  // namespace ashvale
