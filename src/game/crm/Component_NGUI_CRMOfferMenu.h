#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AVCRMOffer.h"
#include "core/EventDispatcher.h"
#include "core/Singleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
class UIGrid;
}  // namespace platform

namespace ashvale {

class Component_NGUI_UITransition;

// The HUD's holder of the offer menu's root object.
class CRMOfferMenu final : public Singleton<CRMOfferMenu> {
 public:
  CRMOfferMenu() : Singleton(platform::Ticks::None) {}
  platform::Handle<platform::GameObject> CRMOffer_Menu;

  // The menu under the HUD object: the holder, the hidden root with its fade, its closers, its menu
  // component and the grid of rows.
  static CRMOfferMenu* Build(platform::GameObject& hud);
};

// One row of the offer menu: the offer's icon, name, price, discount and countdown; a tap opens
// the offer's dialog unless it expired, left the active list or is being bought.
class Component_NGUI_CRMShopMenuScrollItem final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "NGUI_CRM_Shop_Menu_Scroll_Item";
  static constexpr const char* kExpired = "Expired";

  Component_NGUI_CRMShopMenuScrollItem() : Component(platform::Ticks::None) {}

  // The icon of an offer's row, chosen as the button's background is.
  static std::string IconSpriteName(const AVCRMOffer& offer);
  static void RegisterTemplate(platform::Engine& engine);

  void SetInfo(std::shared_ptr<AVCRMOffer> offer);
  void Event_Pressed();
  const std::shared_ptr<AVCRMOffer>& Offer() const { return m_offer; }
  bool IsExpired() const { return isExpired; }

  platform::Handle<platform::GameObject> m_button;
  platform::Handle<platform::UISprite> m_icon;
  platform::Handle<platform::UILabel> m_productName;
  platform::Handle<platform::UILabel> m_cost;
  platform::Handle<platform::UILabel> m_remainingTime;
  platform::Handle<platform::UILabel> m_discount;
  platform::Handle<platform::GameObject> gemIcon;

 protected:
  void OnDestroy() override;

 private:
  void OnOfferUpdated(const std::string& eventType, const EventDispatcher::Payload& payload);
  void OnOfferEnded(const std::string& eventType, const EventDispatcher::Payload& payload);
  void RemoveListeners();

  std::shared_ptr<AVCRMOffer> m_offer;
  bool isExpired = false;
  bool m_listening = false;
};

// The slide-in list of the active offers, one row each; with a single offer it opens that offer's
// dialog at once. Class-wide state per twin (Tag); every second a row whose offer left the active
// list has the rows rebuilt.
template <class Tag>
class CRMOfferMenuBase : public platform::Component {
 public:
  static void TriggerMenu(bool isRevealedFromShop);
  static void HideMenu();
  static void HideMenuViaCloseButton() { HideMenu(); }
  static void ShowOnlyOffer();

  static const std::vector<platform::Handle<Component_NGUI_CRMShopMenuScrollItem>>& MenuItems() { return NGUI_MenuItems; }
  static bool IsRevealedViaShop() { return isRevealedViaShop; }

 protected:
  CRMOfferMenuBase() : Component(platform::Ticks::None) {}
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static bool FindMenu();
  static void DestroyRows();
  // The rows of the active offers: false when a single offer (no rows) leaves the menu to its
  // dialog or none hid it.
  static bool AddRows();
  platform::Routine CheckActiveOffers();

  static inline std::vector<platform::Handle<Component_NGUI_CRMShopMenuScrollItem>> NGUI_MenuItems;
  static inline platform::Handle<platform::GameObject> s_menu;
  static inline platform::Handle<Component_NGUI_UITransition> s_menuTransitionScript;
  static inline platform::Handle<platform::GameObject> s_grid;
  static inline bool isRevealedViaShop = false;
  platform::RoutineHandle m_check;
};

struct CRMOfferMenuOlder {};
struct CRMOfferMenuEngineUI {};

class Component_NGUI_CRMOfferMenu final : public CRMOfferMenuBase<CRMOfferMenuOlder> {};
class Component_UGUI_CRMOfferMenu final : public CRMOfferMenuBase<CRMOfferMenuEngineUI> {};

}  // namespace ashvale
