#pragma once

#include <optional>
#include <string>

#include "features/dens/DensViewPanel.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The den chest's explanation popup of the dens UI: how a chest is earned, with the eligibility
// threshold, and the time left in the event while one is known and the device is online.
class Modal_DenChestInfo final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-DenChestHowTo";

  // The first text for the eligibility threshold; without thresholds the threshold is left out.
  static std::string InfoText(const std::string& format, std::int32_t eligibilityThreshold);
  static void RegisterTemplate(platform::Engine& engine);

  Modal_DenChestInfo() { SetTicks(platform::Ticks::Update); }

  platform::Handle<platform::GameObject> _timerParent;
  platform::Handle<platform::TextLabel> _timerText, _infoText1;

  void Show() override;
  void Event_Button_Close() { Close(); }
  void Update() override;

 private:
  void Setup();
  std::optional<double> _timer;
};

}  // namespace ashvale
