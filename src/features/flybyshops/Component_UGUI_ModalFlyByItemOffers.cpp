#include "features/flybyshops/Component_UGUI_ModalFlyByItemOffers.h"

#include <utility>

#include "assets/audio/NamedSound.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_Purchase.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

}  // namespace

// --- Slot

void PurchasableMatchObjectView::Init(std::shared_ptr<const MatchObjectDefinition> definition, std::int32_t cost, bool purchased,
                                      std::int32_t index) {
  _matchObjectDefinition = std::move(definition);
  _cost = cost;
  _purchased = purchased;
  _index = index;
  Render();
}

void PurchasableMatchObjectView::Render() {
  if (StateSwitch* state = ButtonStateSwitch.Get()) state->SetState(_purchased ? "SoldOut" : _cost > 0 ? "ForSale" : "Free");
  SetText(ButtonLabel, std::to_string(_cost));
  if (!_matchObjectDefinition) return;
  SetText(ItemName, _matchObjectDefinition->Name());
  SetText(ItemDetails, _matchObjectDefinition->ChainName());
}

void PurchasableMatchObjectView::OnPurchased() {
  _purchased = true;
  Render();
}

void PurchaseBubbleView::Render(std::size_t items) { SetText(CountLabel, std::to_string(items)); }

// --- Dialog

Component_UGUI_ModalFlyByItemOffers::~Component_UGUI_ModalFlyByItemOffers() { Unsubscribe(); }

FlyByShopItemsOffer* Component_UGUI_ModalFlyByItemOffers::Offer() const {
  const auto* definition = dynamic_cast<const ModalDefinition*>(Definition().get());
  return definition ? definition->ItemsOffer : nullptr;
}

void Component_UGUI_ModalFlyByItemOffers::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* own = dynamic_cast<const ModalDefinition*>(definition.get());
  FlyByShopItemsOffer* offer = Offer();
  if (!own || !offer) return;
  offer->SendFunnelEvent("click");
  Render();
  NamedSound::Play("SFX_UI_DialogClosed");
  Unsubscribe();
  m_events = own->SystemEvents;
  if (m_events) {
    m_events->Subscribe(SystemEventType::OnFlyByShopItemPurchased,
                        Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnItemPurchased>(this));
    m_events->Subscribe(SystemEventType::OnFlyByShopAllItemsPurchased,
                        Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased>(this));
  }
}

void Component_UGUI_ModalFlyByItemOffers::Unsubscribe() {
  if (!m_events) return;
  m_events->Unsubscribe(SystemEventType::OnFlyByShopItemPurchased,
                        Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnItemPurchased>(this));
  m_events->Unsubscribe(SystemEventType::OnFlyByShopAllItemsPurchased,
                        Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased>(this));
  m_events = nullptr;
}

void Component_UGUI_ModalFlyByItemOffers::Render() {
  FlyByShopItemsOffer* offer = Offer();
  if (!offer) return;
  for (std::size_t i = 0; i < ItemViews.size(); ++i) {
    PurchasableMatchObjectView* view = ItemViews[i].Get();
    if (!view) continue;
    const bool shown = i < offer->Offers.size();
    view->gameObject().SetActive(shown);
    if (!shown) continue;
    const FlyByShopItemsOffer_Item& item = offer->Offers[i];
    view->Init(item.OfferItem, item.IsFree ? 0 : offer->Price(i), item.Purchased, static_cast<std::int32_t>(i));
  }
  if (PurchaseBubbleView* bubble = BubbleView.Get(); bubble && offer->SaveData() && offer->SaveData()->PurchaseBubble)
    bubble->Render(offer->SaveData()->PurchaseBubble->Items().size());
}

void Component_UGUI_ModalFlyByItemOffers::OnPurchaseClicked(std::int32_t index) {
  if (FlyByShopItemsOffer* offer = Offer()) offer->Purchase(index);
}

void Component_UGUI_ModalFlyByItemOffers::OnItemPurchased(Events::SystemEvent event) {
  // Data that is not an index of a shown slot is ignored.
  const std::int32_t* index = event.Data.As<std::int32_t>();
  FlyByShopItemsOffer* offer = Offer();
  if (!index || *index < 0 || !offer || static_cast<std::size_t>(*index) >= offer->Offers.size() ||
      static_cast<std::size_t>(*index) >= ItemViews.size())
    return;
  if (PurchasableMatchObjectView* view = ItemViews[static_cast<std::size_t>(*index)].Get()) view->OnPurchased();
  if (PurchaseBubbleView* bubble = BubbleView.Get(); bubble && offer->SaveData() && offer->SaveData()->PurchaseBubble)
    bubble->Render(offer->SaveData()->PurchaseBubble->Items().size());
  NamedSound::Play("SFX_BuyFromShop");
}

void Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased(Events::SystemEvent) { Hide(); }

void Component_UGUI_ModalFlyByItemOffers::Hide() {
  FlyByShopItemsOffer* offer = Offer();
  if (offer) offer->SendFunnelEvent("close");
  Unsubscribe();
  UGUI_ModalDialog::Hide();
  // What was bought arrives in one orb when the dialog closes.
  if (offer) offer->BubbleRewards();
}

void Component_UGUI_ModalFlyByItemOffers::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1000.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalFlyByItemOffers>();
    EngineChild(root, "HeaderLabel", 0.0f, 420.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
        ScriptLocalization::Get("Dialogs/FlyByItemOffers_Header"));
    for (std::size_t i = 0; i < dialog->ItemViews.size(); ++i) {
      const std::string name = "ItemView" + std::to_string(i);
      platform::GameObject& slot = EngineChild(root, name.c_str(), -280.0f + 280.0f * static_cast<float>(i), 80.0f, 260.0f, 420.0f);
      auto* view = slot.AddComponent<PurchasableMatchObjectView>();
      view->ItemName = EngineChild(slot, "ItemName", 0.0f, 150.0f, 240.0f, 50.0f).AddComponent<platform::TextLabel>();
      view->ItemDetails = EngineChild(slot, "ItemDetails", 0.0f, 90.0f, 240.0f, 50.0f).AddComponent<platform::TextLabel>();
      platform::GameObject& buy = EngineChild(slot, "BuyButton", 0.0f, -150.0f, 220.0f, 90.0f);
      buy.AddComponent<platform::Image>();
      auto* button = buy.AddComponent<platform::Button>();
      const std::int32_t index = static_cast<std::int32_t>(i);
      button->onClick().AddListener([dialog, index] { dialog->OnPurchaseClicked(index); });
      auto* state = EngineChild(buy, "ButtonStateSwitch", 0.0f, 0.0f, 220.0f, 90.0f).AddComponent<StateSwitch>();
      state->States.resize(3);
      const char* names[] = {"ForSale", "Free", "SoldOut"};
      const char* texts[] = {"", "Script/FreeExclamation", "Script/SoldOut"};
      for (std::size_t s = 0; s < 3; ++s) {
        platform::GameObject& holder = EngineChild(state->gameObject(), names[s], 0.0f, 0.0f, 220.0f, 90.0f);
        if (s == 0) {
          view->ButtonLabel = EngineChild(holder, "ButtonLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
        } else {
          EngineChild(holder, "StateLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
              ScriptLocalization::Get(texts[s]));
        }
        state->States[s] = StateSwitch::StateContainer{names[s], {platform::Handle<platform::GameObject>(&holder)}};
      }
      view->ButtonStateSwitch = state;
      dialog->ItemViews[i] = view;
    }
    platform::GameObject& bubble = EngineChild(root, "PurchaseBubbleView", 0.0f, -330.0f, 300.0f, 120.0f);
    auto* bubbleView = bubble.AddComponent<PurchaseBubbleView>();
    bubbleView->CountLabel = EngineChild(bubble, "CountLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->BubbleView = bubbleView;
    platform::GameObject& close = EngineChild(root, "CloseBox", 400.0f, 460.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    close.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&Component_UGUI_ModalFlyByItemOffers::Hide>(dialog));
  });
}

}  // namespace ashvale
