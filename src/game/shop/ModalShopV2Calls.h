#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Object.h"

namespace ashvale {

class Component_UGUI_CanvasSafeArea;
class Component_UGUI_ModalShopV2;
class ShopV2Manager;

// What a tab of the tabbed shop asks of the shop's dialog. The tab sits below the dialog (the dialog
// builds and switches its tabs), so it reaches the dialog and its hooks through these calls, each of
// which forwards to the dialog's own. Defined beside Component_UGUI_ModalShopV2.
namespace modal_shop_v2_calls {

// A checked handle to the dialog.
platform::Handle<Component_UGUI_ModalShopV2> HandleTo(Component_UGUI_ModalShopV2& dialog);
// The hooks' manager (none when unset or when it answers none).
ShopV2Manager* Manager();
// The hooks' boutique seconds until it closes (0 when unset) and the timed shop's seconds until its
// refresh (none when unset or not known).
std::int64_t BoutiqueSecondsUntilExpires();
std::optional<std::int64_t> TimedShopSecondsUntilRefresh();
Component_UGUI_CanvasSafeArea* SafeArea(const Component_UGUI_ModalShopV2& dialog);
// The dialog's definition asks for the cannot-afford banner; the banner is dismissed for good.
bool ShowsCannotAffordRedirect(const Component_UGUI_ModalShopV2& dialog);
void ClearCannotAffordRedirect(Component_UGUI_ModalShopV2& dialog);

}  // namespace modal_shop_v2_calls
}  // namespace ashvale
