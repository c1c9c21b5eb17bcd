#pragma once

#include <string>

#include "features/denchest/DenChestConfigManager.h"
#include "game/debug/DebugPanels.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// The developer tool of the den chest: whether the den chat is connected, the configuration's
// status and whether event data is held. Lives across scene loads once made.
class UIDebugDenChest final : public DebugPanelBase {
 public:
  struct Line {
    std::string text;
    platform::Color color;
  };
  static constexpr platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr platform::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  static Line ChatLine(bool connected);
  static Line StatusLine(DenChestConfigStatus status);
  // "NotNull" with a configuration and its event, "ConfigNull" with the record but no event,
  // "Null" without either.
  enum class EventData { Held, WithoutConfig, None };
  static Line EventDataLine(EventData data);

  UIDebugDenChest() : DebugPanelBase(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> _root;
  platform::Handle<platform::TextLabel> _chatText, _statusText, _eventDataText;

  bool IsButtonEnabled() const override { return true; }
  void CloseContainerPanel() override {}
  void Toggle();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static void OnConfigStatusChanged(DenChestConfigStatus status);
  static void Show(const platform::Handle<platform::TextLabel>& label, const Line& line);
  static inline platform::Handle<UIDebugDenChest> s_instance;
};

}  // namespace ashvale
