#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "economy/shop/ShopV2Types.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The tabbed shop dialog as the popup queue knows it: its definition, built by the shop manager when
// it opens the shop.
class Component_UGUI_ModalShopV2 {
 public:
  class ModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* k_prefabName = "ModalShopV2";

    ModalDefinition(ShopV2_Context context, ShopV2_Tab_Behavior overrideTab, bool fromCannotAfford,
                    std::optional<std::string> analyticsBreadcrumb, std::function<void()> closeCallback)
        : ModalDialogDefinition(k_prefabName),
          Context(context),
          OverrideTab(overrideTab),
          ShowCannotAffordRedirect(fromCannotAfford),
          AnalyticsBreadcrumb(std::move(analyticsBreadcrumb)) {
      EnableGameRendering = false;
      ObscureScreen = false;
      CloseWithBackButton = false;
      CloseCallback = std::move(closeCallback);
    }

    ShopV2_Context Context;
    ShopV2_Tab_Behavior OverrideTab;
    bool ShowCannotAffordRedirect;
    std::optional<std::string> AnalyticsBreadcrumb;
  };
};

}  // namespace ashvale
