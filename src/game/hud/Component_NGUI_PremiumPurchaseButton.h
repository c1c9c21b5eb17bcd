#pragma once

#include "core/Singleton.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class UIButton;
}  // namespace platform

namespace ashvale {

// The HUD's gem button: opens the gem shop of the place (Arcadia's gem tab, the dragon house's
// purchase tab, the tabbed shop's gem tab, else the older gem shop), or the no-purchase-mode notice
// while purchases are barred, when its lock icon shows.
class Component_NGUI_PremiumPurchaseButton final : public Singleton<Component_NGUI_PremiumPurchaseButton> {
 public:
  platform::Handle<platform::GameObject> m_purchaseLockIcon;
  platform::Handle<platform::UIButton> m_button;

  Component_NGUI_PremiumPurchaseButton() : Singleton(platform::Ticks::None) {}

  // The lock icon shows exactly while purchases are barred.
  void UpdateStatusForCurrentNoPurchaseMode();
  void Event_Tapped();
  void Event_RefillEnergyTapped();

  // The one-button notice that purchases are barred, stacked.
  static void ShowNoPurchaseModeDialog();
  // What a tap on a HUD gem button does, in either UI: the analytics, then the notice while
  // purchases are barred, else the gem shop of the place.
  static void OpenGemShopOfPlace();

 protected:
  void OnEnable() override { UpdateStatusForCurrentNoPurchaseMode(); }
};

}  // namespace ashvale
