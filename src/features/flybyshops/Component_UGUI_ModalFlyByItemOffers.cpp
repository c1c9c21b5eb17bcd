/*
 * Runs the dialog that sells the travelling merchant's objects and builds its widget template in
 * code. Opening it stores the event source, fills the slots from the offer and subscribes to the
 * two purchase events. A buy tap only asks the offer to purchase; the slot changes when the
 * purchase event comes back with its index. Closing by the button or after the last purchase goes
 * through the same Hide, which drops the subscriptions before the base closes the dialog and then
 * releases the rewards. Slot index, view index and offer index are the same number throughout.
 */
#include "features/flybyshops/Component_UGUI_ModalFlyByItemOffers.h"

#include <utility>

#include "assets/audio/NamedSound.h"
#include "app/BundleData.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByIAPOffer.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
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

}  // namespace

// --- Dialog

Component_UGUI_ModalFlyByItemOffers::~Component_UGUI_ModalFlyByItemOffers() { Unsubscribe(); }

// Answers null when there is no definition or it belongs to another dialog type, so callers test
// the result before using it.
FlyByShopItemsOffer* Component_UGUI_ModalFlyByItemOffers::Offer() const {
  const auto* definition = dynamic_cast<const ModalDefinition*>(Definition().get());
  return definition ? definition->ItemsOffer : nullptr;
}

void Component_UGUI_ModalFlyByItemOffers::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base runs first because Offer() reads the definition back through Definition().
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* own = dynamic_cast<const ModalDefinition*>(definition.get());
  FlyByShopItemsOffer* offer = Offer();
  if (!own || !offer) return;
  // Must come before m_events is replaced: Unsubscribe reaches the bus through the old source, and
  // that is where the old listeners sit. It also keeps a second initialisation from registering
  // the listeners twice.
  Unsubscribe();
  m_events = own->SystemEvents;
  if (PurchaseBubbleView* bubble = BubbleView.Get(); bubble && offer->SaveData())
    bubble->Init(offer->SaveData()->PurchaseBubble);
  offer->SendFunnelEvent("click");
  Render();
  NamedSound::Play("SFX_UI_DialogClosed");
  // With no source, or a source that answers null, the dialog still opens but m_subscribed stays
  // false, so there is nothing to undo later.
  if (Events* bus = m_events ? m_events() : nullptr) {
    bus->Subscribe(SystemEventType::OnFlyByShopItemPurchased,
                   Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnItemPurchased>(this));
    bus->Subscribe(SystemEventType::OnFlyByShopAllItemsPurchased,
                   Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased>(this));
    m_subscribed = true;
  }
}

// May be called repeatedly, and is: from InitFromDefinition, Hide and the destructor. The views
// are released before the flag is tested because their subscriptions do not depend on
// m_subscribed.
void Component_UGUI_ModalFlyByItemOffers::Unsubscribe() {
  for (const auto& slot : ItemViews)
    if (PurchasableMatchObjectView* view = slot.Get()) view->Unsubscribe();
  if (!m_subscribed) return;
  // Cleared even if the bus turns out to be gone, so a later call does not ask the source again.
  m_subscribed = false;
  if (Events* bus = m_events ? m_events() : nullptr) {
    // The listeners are bound again from the same method and object as in InitFromDefinition; a
    // change to one pair has to be made in the other.
    bus->Unsubscribe(SystemEventType::OnFlyByShopItemPurchased,
                     Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnItemPurchased>(this));
    bus->Unsubscribe(SystemEventType::OnFlyByShopAllItemsPurchased,
                     Events::SystemEventListener::Bind<&Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased>(this));
  }
}

void Component_UGUI_ModalFlyByItemOffers::Render() {
  FlyByShopItemsOffer* offer = Offer();
  if (!offer) return;
  for (std::size_t i = 0; i < ItemViews.size(); ++i) {
    PurchasableMatchObjectView* view = ItemViews[i].Get();
    if (!view) continue;
    // With two offers, views 0 and 1 are shown and view 2 is hidden. SetActive is called both
    // ways, so a view hidden by an earlier render returns when its offer does. Offers past the
    // last view are not drawn.
    const bool shown = i < offer->Offers.size();
    view->gameObject().SetActive(shown);
    if (!shown) continue;
    const FlyByShopItemsOffer_Item& item = offer->Offers[i];
    // A free item is given price 0 without asking the offer for one. The index passed near the end
    // comes back in both callbacks and is the position in offer->Offers. The callbacks hold this
    // dialog's raw pointer, so they must not be called after it is destroyed.
    view->Init(
        item.OfferItem, item.IsFree ? 0 : offer->Price(i), CurrencyID::Premium, item.Purchased,
        [this](std::int32_t index, const std::shared_ptr<const MatchObjectDefinition>&) { OnPurchaseClicked(index); },
        [this](std::int32_t index, const std::shared_ptr<const MatchObjectDefinition>& shown) { OnInfoClicked(index, shown); },
        static_cast<std::int32_t>(i), m_events);
  }
}

void Component_UGUI_ModalFlyByItemOffers::OnInfoClicked(std::int32_t, const std::shared_ptr<const MatchObjectDefinition>& definition) {
  if (!definition) return;
  Component_UGUI_ModalFlyByIAPOffer::ShowInfoForBonusItem(BundleItem{definition->PrefabName, BundleItemType::IN_GAME_ITEM, 1});
}

void Component_UGUI_ModalFlyByItemOffers::OnPurchaseClicked(std::int32_t index) {
  // The result is not used here: the view and the sound wait for OnItemPurchased.
  if (FlyByShopItemsOffer* offer = Offer()) offer->Purchase(index);
}

void Component_UGUI_ModalFlyByItemOffers::OnItemPurchased(Events::SystemEvent event) {
  // Data that is not an index of a shown slot is ignored.
  const std::int32_t* index = event.Data.As<std::int32_t>();
  FlyByShopItemsOffer* offer = Offer();
  // Both lengths are tested because the offer list and the view array can differ in size. With two
  // offers, index 2 has a view but no offer and is dropped. The sign is tested before the casts to
  // an unsigned type.
  if (!index || *index < 0 || !offer || static_cast<std::size_t>(*index) >= offer->Offers.size() ||
      static_cast<std::size_t>(*index) >= ItemViews.size())
    return;
  if (PurchasableMatchObjectView* view = ItemViews[static_cast<std::size_t>(*index)].Get()) view->OnPurchased();
  NamedSound::Play("SFX_BuyFromShop");
}

// Goes through Hide rather than the base, so the close step is sent and the rewards are released
// just as when the player closes the dialog.
void Component_UGUI_ModalFlyByItemOffers::OnAllItemsPurchased(Events::SystemEvent) { Hide(); }

void Component_UGUI_ModalFlyByItemOffers::Hide() {
  // Fetched once and kept for the whole method, because the last step needs it after the base has
  // closed the dialog.
  FlyByShopItemsOffer* offer = Offer();
  if (offer) offer->SendFunnelEvent("close");
  Unsubscribe();
  UGUI_ModalDialog::Hide();
  // What was bought arrives in one orb when the dialog closes.
  if (offer) offer->BubbleRewards();
}

void Component_UGUI_ModalFlyByItemOffers::RegisterTemplate(platform::Engine& engine) {
  // Makes repeated registration harmless: the first template stays.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1000.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalFlyByItemOffers>();
    EngineChild(root, "HeaderLabel", 0.0f, 420.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
        ScriptLocalization::Get("Dialogs/FlyByItemOffers_Header"));
    for (std::size_t i = 0; i < dialog->ItemViews.size(); ++i) {
      const std::string name = "ItemView" + std::to_string(i);
      // The three slots are centred at x = -280, 0 and 280; at 260 wide they leave a gap of 20
      // between them.
      platform::GameObject& slot = EngineChild(root, name.c_str(), -280.0f + 280.0f * static_cast<float>(i), 80.0f, 260.0f, 420.0f);
      auto* view = slot.AddComponent<PurchasableMatchObjectView>();
      view->WorldIcon = EngineChild(slot, "WorldIcon", 0.0f, 50.0f, 180.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      view->ItemName = EngineChild(slot, "ItemName", 0.0f, 150.0f, 240.0f, 50.0f).AddComponent<platform::TextLabel>();
      view->ItemDetails = EngineChild(slot, "ItemDetails", 0.0f, -50.0f, 240.0f, 40.0f).AddComponent<platform::TextLabel>();
      // One state per rarity, each with its localised name.
      auto* rarity = EngineChild(slot, "RaritySwitch", 0.0f, -90.0f, 240.0f, 40.0f).AddComponent<StateSwitch>();
      // States are appended below, one for each rarity, so whatever the switch starts with has to
      // go first.
      rarity->States.clear();
      for (const auto& [id, entry] : Rarity::Rarities()) {
        // Takes what follows the first underscore: a key "Group_Rare" gives "Rare". Without an
        // underscore, find returns npos and adding 1 wraps to 0, so the whole key becomes the
        // name.
        const std::string stateName = entry->m_locKey_Name.substr(entry->m_locKey_Name.find('_') + 1);
        platform::GameObject& holder = EngineChild(rarity->gameObject(), stateName.c_str(), 0.0f, 0.0f, 240.0f, 40.0f);
        auto* label = EngineChild(holder, "RarityLabel", 0.0f, 0.0f, 240.0f, 40.0f).AddComponent<platform::TextLabel>();
        label->SetText(ScriptLocalization::Get(entry->m_locKey_Name));
        label->SetColor(entry->TextColor);
        rarity->States.emplace_back(StateSwitch::StateContainer{stateName, {platform::Handle<platform::GameObject>(&holder)}});
      }
      view->RaritySwitch = rarity;
      platform::GameObject& info = EngineChild(slot, "InfoButton", 100.0f, 180.0f, 50.0f, 50.0f);
      info.AddComponent<platform::Image>();
      info.AddComponent<platform::Button>()->onClick().AddListener(
          template_pieces::Bound<&PurchasableMatchObjectView::OnInfoButtonClicked>(view));
      platform::GameObject& buy = EngineChild(slot, "BuyButton", 0.0f, -150.0f, 220.0f, 90.0f);
      buy.AddComponent<platform::Image>();
      buy.AddComponent<platform::Button>()->onClick().AddListener(
          template_pieces::Bound<&PurchasableMatchObjectView::OnPurchaseClicked>(view));
      auto* state = EngineChild(buy, "ButtonStateSwitch", 0.0f, 0.0f, 220.0f, 90.0f).AddComponent<StateSwitch>();
      // Sized up front because the loop assigns states by index; names and texts run parallel to
      // it.
      state->States.resize(3);
      const char* names[] = {"ForSale", "Free", "SoldOut"};
      const char* texts[] = {"", "Script/FreeExclamation", "Script/SoldOut"};
      for (std::size_t s = 0; s < 3; ++s) {
        platform::GameObject& holder = EngineChild(state->gameObject(), names[s], 0.0f, 0.0f, 220.0f, 90.0f);
        // The for-sale state gets a label and a currency icon that the view fills at run time, so
        // its entry in texts is not read. The other two states carry fixed localised text.
        if (s == 0) {
          view->ButtonLabel = EngineChild(holder, "ButtonLabel", 20.0f, 0.0f, 160.0f, 60.0f).AddComponent<platform::TextLabel>();
          // The price's currency: a gem or a coin beside it.
          auto* currency = EngineChild(holder, "ButtonIconSwitch", -80.0f, 0.0f, 50.0f, 50.0f).AddComponent<StateSwitch>();
          const char* currencies[] = {"Premium", "Stone"};
          for (std::size_t c = 0; c < 2; ++c) {
            platform::GameObject& icon = EngineChild(currency->gameObject(), currencies[c], 0.0f, 0.0f, 50.0f, 50.0f);
            icon.AddComponent<platform::Image>()->SetSprite(std::string("Icon_Currency_") + currencies[c]);
            // Assigned by index without a resize, so this relies on a new StateSwitch already
            // holding at least two states. The same name serves as the state name and the end of
            // the sprite name.
            currency->States[c] = StateSwitch::StateContainer{currencies[c], {platform::Handle<platform::GameObject>(&icon)}};
          }
          view->ButtonIconSwitch = currency;
        } else {
          EngineChild(holder, "StateLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
              ScriptLocalization::Get(texts[s]));
        }
        state->States[s] = StateSwitch::StateContainer{names[s], {platform::Handle<platform::GameObject>(&holder)}};
      }
      view->ButtonStateSwitch = state;
      dialog->ItemViews[i] = view;
    }
    // The bubble: layouts of one, two and three pictures (more items show the newest three), a
    // tooltip shown on a tap.
    platform::GameObject& bubble = EngineChild(root, "PurchaseBubbleView", 0.0f, -330.0f, 300.0f, 120.0f);
    auto* bubbleView = bubble.AddComponent<PurchaseBubbleView>();
    platform::GameObject& tweenRoot = EngineChild(bubble, "BubbleTweenRoot", 0.0f, 0.0f, 300.0f, 120.0f);
    tweenRoot.AddComponent<platform::Image>();
    tweenRoot.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&PurchaseBubbleView::OnBubbledTapped>(bubbleView));
    bubbleView->BubbleTweenRoot = &tweenRoot;
    // Layouts are pushed in order of size, so the one with n pictures is at index n - 1 of
    // ItemContainers.
    for (std::size_t count = 1; count <= 3; ++count) {
      const std::string name = "ItemContainer" + std::to_string(count);
      platform::GameObject& container = EngineChild(tweenRoot, name.c_str(), 0.0f, 0.0f, 280.0f, 100.0f);
      PurchaseBubbleView::PurchaseBubbleItems layout;
      layout.Container = &container;
      for (std::size_t k = 0; k < count; ++k) {
        const std::string icon = "ItemIcon" + std::to_string(k);
        // Pictures are placed from the left at x = -90, 0 and 90.
        layout.ItemIcons.emplace_back(
            EngineChild(container, icon.c_str(), -90.0f + 90.0f * static_cast<float>(k), 0.0f, 80.0f, 80.0f).AddComponent<platform::Image>());
      }
      // Each layout starts hidden, so an empty bubble shows no pictures.
      container.SetActive(false);
      bubbleView->ItemContainers.push_back(std::move(layout));
    }
    // A child of the bubble and not of the tween root, so moving or scaling the tween root leaves
    // the tooltip alone. The whole tooltip is a button, and tapping it dismisses it.
    platform::GameObject& tooltip = EngineChild(bubble, "BubbleTooltipContainer", 0.0f, 110.0f, 400.0f, 100.0f);
    tooltip.AddComponent<platform::Image>();
    tooltip.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&PurchaseBubbleView::OnBubbleTooltipDismissed>(bubbleView));
    bubbleView->BubbleTooltipText =
        EngineChild(tooltip, "BubbleTooltipText", 0.0f, 0.0f, 380.0f, 90.0f).AddComponent<platform::TextLabel>();
    bubbleView->BubbleTooltipContainer = &tooltip;
    tooltip.SetActive(false);
    dialog->BubbleView = bubbleView;
    platform::GameObject& close = EngineChild(root, "CloseBox", 400.0f, 460.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    close.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&Component_UGUI_ModalFlyByItemOffers::Hide>(dialog));
  });
}

}  // namespace ashvale
