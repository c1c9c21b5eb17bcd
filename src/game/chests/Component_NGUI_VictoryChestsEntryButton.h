#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The HUD button of the chest room: a sprite per slot for its state at a glance, the timer of the
// chest unlocking, "new" for a locked chest waiting and "ready" for a chest to collect; a press
// opens the room (not during the end-of-level menu). One button lives on the HUD.
class Component_NGUI_VictoryChestsEntryButton final : public platform::Component {
 public:
  static constexpr float k_TimerSliderPrefillValue = 0.01f;
  static constexpr const char* kTemplateName = "HUD_VictoryChestsEntryButton";

  struct Widgets {
    // One sprite per slot, in slot order.
    std::array<platform::Handle<platform::GameObject>, 3> m_victoryChestsReady, m_victoryChestsIdleLocked,
        m_victoryChests_Unlocking;
    platform::Handle<platform::ProgressBar> slider;
    platform::Handle<platform::TextLabel> labelTimer, labelNew, labelReady;
  };

  explicit Component_NGUI_VictoryChestsEntryButton(Widgets widgets);

  // Registers the button's template.
  static void RegisterTemplate(platform::Engine& engine);

  void UpdateStatus();
  // Where won chests fly to: the HUD button's transform; none without one.
  static platform::Transform* GetChestTransform();
  // Shows the button, active unless shown in a level's end menu; hidden when the feature is off, or
  // in an away level unless asked for there.
  static void ShowChestHUD(bool shouldShowInLevel);
  void Event_Pressed();

  static bool IsButtonActive() { return isButtonActive; }
  static Component_NGUI_VictoryChestsEntryButton* Button();
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Subscribe();
  void Unsubscribe();

  Widgets m_widgets;
  bool wasJustUnlocking = false;
  bool m_subscribed = false;

  static inline platform::Handle<platform::GameObject> s_buttonObject;
  static inline bool isButtonActive = true;
};

}  // namespace ashvale
