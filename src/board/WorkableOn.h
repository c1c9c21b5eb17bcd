#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class IProgressMeter;

// The work dragons put into a board object, with the build bar over it while the work comes: the bar
// goes once no work has come for more than 2 frames, and shows the share done meanwhile. Work past
// the total is counted but changes nothing.
class WorkableOn : public platform::Component {
 public:
  WorkableOn() : Component(platform::Ticks::Update) {}

  static constexpr std::string_view k_workMeterTemplate = "NGUI_InWorld_ProgressMeter_Build";
  // Frames without work after which the bar goes (it goes on the one after).
  static constexpr int k_framesToKeepBar = 2;

  float WorkProgress = 0.0f;
  float TotalWorkNeededToFinish = 1.0f;

  // Sets the work needed and binds the drawn object on the same scene object.
  void Init(float workNeededToFinish);
  // A dragon's work of one frame; the bar shows while the total is not reached.
  void AddWorkProgress(float progress);
  float PercentDone() const;
  bool Done() const { return WorkProgress >= TotalWorkNeededToFinish; }
  // The bar while dragons work, or none.
  IProgressMeter* ProgressMeter() const;

 protected:
  void Update() override;

 private:
  DrawnObject* Owner() const;

  mutable platform::Handle<DrawnObject> m_owner;
  // The bar is the owner's meter (owned by the owner, which may take it down itself).
  bool m_showingBar = false;
  int m_updatesSinceLastProgress = 0;
};

}  // namespace ashvale
