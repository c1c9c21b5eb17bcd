#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/BundleData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"
#include "game/offers/Modal_TimedBundle.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace ashvale {

// The level HUD's element of a manually placed timed-bundle offer: it shows while the bundle service
// says its bundle can be bought, counts the bundle's time down, and opens the bundle's dialog when
// tapped. Nothing assigns it a bundle yet, so it stays hidden.
class Component_NGUI_ManualTimedOffer final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ManualTimedOffer";
  static constexpr double k_toggleCheckSeconds = 0.5;
  static constexpr double k_bundleCheckSeconds = 2.0;
  static constexpr std::int32_t k_timerExpired = 3;
  // Bundles are offered from this moment on (2018-05-30 22:00 UTC).
  static constexpr std::int64_t k_availableFromUnixSeconds = 1527717600;

  static Component_NGUI_ManualTimedOffer* Instance() { return s_instance; }

  platform::Handle<platform::UILabel> CountdownLabel;
  std::optional<BundleData> currentBundle;
  bool _bundleActive = false;

  // Restarts the two polling routines on the level HUD's handler, so they end with it.
  void Init(platform::Component& handler);
  void OnButtonClicked();
  // A timer report of the bundle: expired stops the offer; anything else shows the time left.
  void TimerListener(const std::string& timerId, double duration, double remainingSeconds, std::int32_t status);
  static bool IsReadyToShowTimedBundlePopup();
  static bool IsTimedBundleAvailable(const std::string& bundleId, const std::string& unlockLevelId);

  // The hidden element under the level HUD.
  static void Build(platform::GameObject& hud);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsPurchasable() const;
  void StopTimerForCurrentBundle();
  static platform::Routine ToggleCheck(platform::Handle<Component_NGUI_ManualTimedOffer> self);
  static platform::Routine BundleCheck(platform::Handle<Component_NGUI_ManualTimedOffer> self);

  static inline Component_NGUI_ManualTimedOffer* s_instance = nullptr;
  platform::RoutineHandle _toggleRoutine;
  platform::RoutineHandle _bundleRoutine;
};

}  // namespace ashvale
