#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UIWidget;
}  // namespace platform

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class PremiumCurrencyPackDefinition;

// The thanks after a gem purchase; the store shows it once it credited a plain gem pack.
class BoughtGemsPopupDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogBoughtGems";
  explicit BoughtGemsPopupDefinition(std::shared_ptr<const PremiumCurrencyPackDefinition> pack)
      : ModalDialogDefinition(kPrefabName), Defintion(std::move(pack)) {}
  std::shared_ptr<const PremiumCurrencyPackDefinition> Defintion;
};

class Component_NGUI_ModalBoughtGems final : public NGUI_ModalDialog {
 public:
  platform::Handle<platform::UILabel> BodyText;
  platform::Handle<Component_NGUI_DrawnObjectIcon> IconContainer;
  platform::Handle<platform::UIWidget> WidgetToCreateParticlesOver;

  // The body with the pack's gem count, its icon, and its particles when it has any.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Event_Hide();

 private:
  std::shared_ptr<const PremiumCurrencyPackDefinition> _premiumPackDef;
};

// The one-time showcase of the legendary items; its close runs the opener's continuation.
class ModalLegendaryShowcase final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalLegendaryShowcase";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    explicit ModalDefinition(std::function<void()> onClose) : ModalDialogDefinition(kPrefabName), OnClose(std::move(onClose)) {}
    std::function<void()> OnClose;
  };

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void OnDisable() override;
};

// The templates of the bought-gems dialog and the showcase.
void RegisterShopSmallDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
