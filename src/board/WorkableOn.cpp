/*
 * Counts work and keeps the owner's progress bar in step with it. AddWorkProgress raises the
 * count, zeroes the idle counter and attaches the bar; Update ages that counter, detaches the bar
 * and refreshes its value.
 */
#include "board/WorkableOn.h"

#include <cmath>

#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void WorkableOn::Init(float workNeededToFinish) {
  TotalWorkNeededToFinish = workNeededToFinish;
  m_owner = platform::Handle<DrawnObject>(gameObject().GetComponent<DrawnObject>());
}

DrawnObject* WorkableOn::Owner() const {
  if (m_owner.Get() == nullptr) m_owner = platform::Handle<DrawnObject>(gameObject().GetComponent<DrawnObject>());
  return m_owner.Get();
}

IProgressMeter* WorkableOn::ProgressMeter() const {
  const DrawnObject* owner = m_showingBar ? Owner() : nullptr;
  return owner != nullptr ? owner->GetProgressBar() : nullptr;
}

float WorkableOn::PercentDone() const {
  // Not capped: 15 of 10 gives 1.5. A total of 0 counts as finished and avoids the division.
  return TotalWorkNeededToFinish > 0.0f ? WorkProgress / TotalWorkNeededToFinish : 1.0f;
}

void WorkableOn::AddWorkProgress(float progress) {
  WorkProgress += progress;
  if (Done()) return;
  m_updatesSinceLastProgress = 0;
  if (ProgressMeter() == nullptr) {
    DrawnObject* owner = Owner();
    m_showingBar = owner != nullptr && owner->AttachProgressBar(k_workMeterTemplate, false, 0.0f) != nullptr;
  }
}

void WorkableOn::Update() {
  ++m_updatesSinceLastProgress;
  // Work zeroes the counter, so updates 1 and 2 keep the bar and update 3 detaches it.
  if (ProgressMeter() != nullptr && m_updatesSinceLastProgress > k_framesToKeepBar) {
    m_showingBar = false;
    if (DrawnObject* owner = Owner()) owner->DetachProgressBar();
  }
  IProgressMeter* meter = ProgressMeter();
  if (meter != nullptr && std::fabs(meter->Value() - PercentDone()) > 1e-5f) meter->SetValue(PercentDone());
}

}  // namespace ashvale
