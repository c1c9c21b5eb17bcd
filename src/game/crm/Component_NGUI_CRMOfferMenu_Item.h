#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_UGUI_DrawnObjectIcon;
class DrawnObject;

// The name of the object registered under an item id, or the id itself when none is.
std::string CRMOfferItemName(const std::string& itemId);

// One row of an offer dialog's item grid, older toolkit: the object's icon, its name and "x" with
// the count, which shows only above one.
class Component_NGUI_CRMOfferMenu_Item final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "NGUI_CRM_Offer_Menu_Item";

  Component_NGUI_CRMOfferMenu_Item() : Component(platform::Ticks::None) {}

  void SetInfo(const std::string& itemId, std::int32_t count);
  // The row's template, with this component.
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<Component_NGUI_DrawnObjectIcon> itemIcon;
  platform::Handle<platform::GameObject> quantityParent;
  platform::Handle<platform::UILabel> m_itemDesc;
  platform::Handle<platform::UILabel> m_itemQuantity;
  platform::Handle<DrawnObject> m_itemDrawnObject;
};

// The same row for the engine-UI dialog: placed from the same template, which it equips with its
// own widgets.
class Component_UGUI_CRMOfferMenu_Item final : public platform::Component {
 public:
  Component_UGUI_CRMOfferMenu_Item() : Component(platform::Ticks::None) {}

  void SetInfo(const std::string& itemId, std::int32_t count);
  // The row's engine-UI widgets on an instance of the template.
  static Component_UGUI_CRMOfferMenu_Item* Equip(platform::GameObject& row);

  platform::Handle<Component_UGUI_DrawnObjectIcon> itemIcon;
  platform::Handle<platform::TextLabel> m_itemDescLabel;
  platform::Handle<platform::TextLabel> m_itemQuantityLabel;
  platform::Handle<platform::GameObject> m_itemQuantityContainer;
};

}  // namespace ashvale
