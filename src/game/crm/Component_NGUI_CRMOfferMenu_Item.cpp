/*
 * Fills and builds one cell of an offer's item grid for two user-interface toolkits. In both,
 * SetInfo takes an item id and a count, resolves the name through the shared CRMOfferItemName and
 * hands the id to the icon widget. The older toolkit's widgets are built once in a registered
 * template, while the engine-UI ones are added to a live row by Equip, which has to run before
 * SetInfo has anything to fill.
 */
#include "game/crm/Component_NGUI_CRMOfferMenu_Item.h"

#include <memory>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {

// The second test covers an entry that is registered but holds a null pointer; it falls back to
// the id just as an unknown id does.
std::string CRMOfferItemName(const std::string& itemId) {
  std::shared_ptr<MatchObjectDefinition> definition;
  return MatchObjectDefinition::Definitions.TryGetValue(itemId, definition) && definition ? definition->Name() : itemId;
}

void Component_NGUI_CRMOfferMenu_Item::SetInfo(const std::string& itemId, std::int32_t count) {
  if (platform::UILabel* desc = m_itemDesc.Get()) desc->SetText(CRMOfferItemName(itemId));
  // A count of 3 shows "x3". For 1, 0 or a negative count the text is still written but stays
  // hidden, so a row that is filled again needs no other reset.
  const bool several = count > 1;
  if (platform::UILabel* quantity = m_itemQuantity.Get()) {
    quantity->SetText("x" + std::to_string(count));
    quantity->gameObject().SetActive(several);
  }
  if (platform::GameObject* parent = quantityParent.Get()) parent->SetActive(several);
  if (Component_NGUI_DrawnObjectIcon* icon = itemIcon.Get()) {
    m_itemDrawnObject = icon->DrawObject(itemId, false);
    icon->SetEnabled(true);
  }
}

void Component_NGUI_CRMOfferMenu_Item::RegisterTemplate(platform::Engine& engine) {
  // Repeated calls are harmless to the registry: the first builder stays in place.
  if (engine.HasTemplate(kTemplate)) return;
  engine.RegisterTemplate(kTemplate, [](platform::GameObject& root) {
    using template_pieces::ToolkitChild;
    auto* row = root.AddComponent<Component_NGUI_CRMOfferMenu_Item>();
    row->itemIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(root, "ItemIcon", 0.0f, 20.0f), 56.0f, 63);
    auto* desc = ToolkitChild(root, "ItemDesc", 0.0f, -24.0f).AddComponent<platform::UILabel>();
    desc->SetDepth(64);
    desc->SetDimensions(90, 24);
    row->m_itemDesc = desc;
    platform::GameObject& quantity = ToolkitChild(root, "Quantity", 28.0f, 0.0f);
    row->quantityParent = &quantity;
    auto* count = ToolkitChild(quantity, "ItemQuantity", 0.0f, 0.0f).AddComponent<platform::UILabel>();
    count->SetDepth(64);
    count->SetDimensions(40, 24);
    row->m_itemQuantity = count;
  });
}

void Component_UGUI_CRMOfferMenu_Item::SetInfo(const std::string& itemId, std::int32_t count) {
  if (platform::TextLabel* desc = m_itemDescLabel.Get()) desc->SetText(CRMOfferItemName(itemId));
  if (platform::TextLabel* quantity = m_itemQuantityLabel.Get()) quantity->SetText("x" + std::to_string(count));
  // Equip puts the quantity label inside this container, so switching the container hides the
  // label too.
  if (platform::GameObject* container = m_itemQuantityContainer.Get()) container->SetActive(count > 1);
  if (Component_UGUI_DrawnObjectIcon* icon = itemIcon.Get())
    icon->CreateLayeredObject(itemId, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// Each call adds a fresh component and a fresh set of child widgets, so call it once per row
// instance.
Component_UGUI_CRMOfferMenu_Item* Component_UGUI_CRMOfferMenu_Item::Equip(platform::GameObject& row) {
  using template_pieces::EngineChild;
  auto* item = row.AddComponent<Component_UGUI_CRMOfferMenu_Item>();
  item->itemIcon = EngineChild(row, "UGUI_ItemIcon", 0.0f, 40.0f, 140.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  item->m_itemDescLabel = template_pieces::EngineLabel(row, "UGUI_ItemDesc", 0.0f, -60.0f);
  platform::GameObject& container = EngineChild(row, "UGUI_Quantity", 60.0f, 0.0f, 80.0f, 50.0f);
  item->m_itemQuantityContainer = &container;
  item->m_itemQuantityLabel = template_pieces::EngineLabel(container, "UGUI_ItemQuantity", 0.0f, 0.0f);
  return item;
}

}  // namespace ashvale
