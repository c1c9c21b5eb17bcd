#pragma once

#include <cstddef>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/OpenDialogSet.h"

namespace ashvale {

// Carried by every dialog object: while it is enabled the dialog counts as on screen. It counts in
// the open-dialog set of the popup queue that made its dialog (handed over with the dialog); one
// made without a set (a window the game opens itself) counts in the set of the popup queue in use
// at each enable. A counter leaves the set it joined, so a disable after the set was cleared, or a
// second disable, never takes the count below zero or away from another dialog. Main thread only.
class ModalDialogCounter final : public platform::Component {
 public:
  explicit ModalDialogCounter(const std::shared_ptr<OpenDialogSet>& openDialogs = nullptr)
      : platform::Component(platform::Ticks::None), m_given(openDialogs) {}

  // The counter of the object (one being destroyed does not count), made to count in that set when
  // one is given; added when there is none.
  static ModalDialogCounter* EnsureOn(platform::GameObject& object, const std::shared_ptr<OpenDialogSet>& openDialogs);

  // Whether the popup queue in use counts a dialog as on screen, and how many.
  static bool AreAnyPopupsShowing();
  static std::size_t Count();
  // Forgets every dialog the popup queue in use counts (everything is being closed at once).
  static void Clear();

  // Counts in that set from now on (at once while enabled).
  void CountIn(const std::shared_ptr<OpenDialogSet>& openDialogs);

 protected:
  void OnEnable() override;
  void OnDisable() override { Leave(); }
  void OnDestroy() override { Leave(); }

 private:
  void Join();
  void Leave();

  // The set handed over; none (or gone with its queue): the queue in use's at each enable.
  std::weak_ptr<OpenDialogSet> m_given;
  // The set this counter is in while enabled.
  std::weak_ptr<OpenDialogSet> m_joined;
  bool m_enabledNow = false;
};

}  // namespace ashvale
