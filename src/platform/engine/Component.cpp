/*
 * Links a component to its object and engine, passing routine and UI notices on to the engine.
 * SetEnabled turns a changed flag into activation or OnDisable.
 */
#include "platform/engine/Component.h"

#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

int detail::NextListedKindSlot() {
  static std::atomic<int> s_next{0};
  // The atomic step gives each caller a different number, even across threads.
  return s_next.fetch_add(1);
}

Component::Component(Ticks ticks) : m_ticks(ticks) {}

const std::string& Component::Name() const {
  // Static, so the returned reference stays valid.
  static const std::string kUnattached;
  return m_gameObject ? m_gameObject->Name() : kUnattached;
}

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

void Component::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  NoteUIChange();
  // Refreshed before the callbacks below, so they already see the new CanTick. On an inactive
  // object the change ends here.
  if (m_gameObject) engine().RefreshCanTick(*this);
  if (!m_gameObject || !m_gameObject->activeInHierarchy()) return;
  if (value) {
    engine().ActivateComponent(*this);
  } else if (m_enabledCalled) {
    // Cleared before the call, so code run by OnDisable already finds it marked as done.
    m_enabledCalled = false;
    engine().CallSafely(*this, &Component::OnDisable, "OnDisable");
  }
}

void Component::NoteUIChange() const {
  // Setters may run before the component has an engine.
  if (m_engine) m_engine->NoteUIChange();
}

bool Component::isActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

// Component::ChangeTicks is defined with the engine's tick bookkeeping (Engine.cpp).

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { engine().StopRoutine(handle); }
void Component::StopAllRoutines() { engine().StopRoutinesOf(*this); }

}  // namespace platform
