/*
 * Builds the event offer dialogs from code and fills them with the offer manager's current offers.
 * The templates create the widgets and wire the buttons, and InitFromDefinition later adds a
 * reward view or an offer item for each entry. While a dialog is enabled, a routine refreshes its
 * time left and hides it once the event is no longer live. Both buy buttons end in StartPurchase,
 * which checks that purchases are possible and that the offer has a pack before it calls the
 * store. The shown offer is copied into the dialog or item, so the purchase concerns what the
 * player saw.
 */
#include "features/liveevents/ui/EventOfferDialogs.h"

#include <string>

#include "core/TextFormat.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/ui/Modal_FinalEventMissionReward.h"
#include "game/GameUIHooks.h"
#include "game/hud/HudText.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using template_pieces::ToolkitChild;

// Base depth of the widgets: backgrounds are at 60, button sprites at 61, most labels at 62, and
// badges and price labels at 63, so text stays above the sprite it lies on.
constexpr int kDepth = 60;
// Views built for each of the two reward rows of an offer item; SetItem gives no view to a fourth
// reward in a row.
constexpr int kRewardViews = 3;

QVEventOfferManager::Pack PackOf(const QVEventOffer& offer) {
  // Null when the offer has no key, so callers must check the pack before they use it.
  return offer.Key ? PremiumCurrencyPackDefinition::GetTimedEventOffer(*offer.Key) : nullptr;
}

std::string PriceText(const QVEventOffer& offer) {
  const QVEventOfferManager::Pack pack = PackOf(offer);
  // An offer without a pack shows the placeholder text, so the label is not left blank.
  return pack ? pack->LocalizedCost : std::string(PremiumCurrencyPackDefinition::k_unknownText);
}

std::string DiscountText(const QVEventOffer& offer) {
  return TextFormat::Format(HudText("Script/Discount_Off"),
                            {offer.DiscountLabel.value_or(QVEventOfferManager::kDefaultDiscountLabel)});
}

// Purchases possible: the store's purchase of the offer's pack; otherwise the no-purchase notice.
bool StartPurchase(const QVEventOffer& offer) {
  // This check comes before the pack lookup, so a player who cannot buy gets the notice even when
  // the offer has no pack.
  if (!GameUIHooks::CanMakePurchase()) {
    PopupManager::Show(ModalDialogDefinition::Presets::NoPurchaseModeNotice(), PopupAdditionMode::STACK);
    return false;
  }
  const QVEventOfferManager::Pack pack = PackOf(offer);
  if (!pack) {
    platform::EngineLog::LogError("[TimedEventOffer] The offer " + offer.Key.value_or("") + " names no gem pack");
    return false;
  }
  return Billing::TryMakePurchase(pack);
}

// The offers are laid out in the older toolkit's units: a dialog keeps inside 330 x 620 around the
// screen's centre, and the several-offers dialog stacks its offers.
constexpr int kOfferWidth = 300;
// Two offers of 270 take 540 units, which leaves room for the time left and the close button in
// the 620-unit dialog.
constexpr float kOfferPitch = 270.0f;
// Three rewards of 90 take 270 units and so fit the offer's width of 300.
constexpr float kRewardPitch = 90.0f;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int depth = kDepth + 2,
                         int width = 84) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(width, 18);
  return label;
}

platform::GameObject& Marker(platform::GameObject& parent, const char* name) {
  platform::GameObject& child = ToolkitChild(parent, name, 0.0f, 0.0f);
  child.AddComponent<platform::UISprite>()->SetDepth(kDepth + 3);
  // A badge starts hidden, so a reward view that has not been filled shows none.
  child.SetActive(false);
  return child;
}

// One reward view: the object's icon, its level, name and badges.
Modal_FinalEventMissionReward_Item* RewardView(platform::GameObject& parent, const std::string& name, float x, float y) {
  // The view comes back without content, and the caller has to call SetItem on it. The single
  // offer does so at once, the offer item when its own SetItem runs.
  platform::GameObject& slot = ToolkitChild(parent, name.c_str(), x, y);
  auto* item = slot.AddComponent<Modal_FinalEventMissionReward_Item>();
  item->DrawnObjectIcon =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(slot, "Icon", 0.0f, 12.0f), 44.0f, kDepth + 2);
  item->SpriteIcon = ToolkitChild(slot, "SpriteIcon", 0.0f, 12.0f).AddComponent<platform::UISprite>();
  item->SpriteIcon.Get()->SetDimensions(36, 36);
  platform::GameObject& level = ToolkitChild(slot, "LevelContainer", 0.0f, -18.0f);
  item->Level = Label(level, "Level", 0.0f, 0.0f);
  // The container is hidden, not the label, so whatever shows the level has to activate the
  // container.
  level.SetActive(false);
  item->LevelContainer = &level;
  item->ItemName = Label(slot, "ItemName", 0.0f, -32.0f);
  item->ItemAmount = Label(slot, "ItemAmount", 24.0f, 34.0f, kDepth + 2, 40);
  item->UniqueBadge = &Marker(slot, "UniqueBadge");
  item->DoubleBadge = &Marker(slot, "DoubleBadge");
  item->CampBadge = &Marker(slot, "CampBadge");
  item->EventLevelBadge = &Marker(slot, "EventLevelBadge");
  return item;
}

platform::UIButton* Button(platform::GameObject& parent, const char* name, float x, float y, int width = 140,
                           int height = 44) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  return child.AddComponent<platform::UIButton>();
}

// The offer item of the several-offers dialog.
Component_EventOffer_Item* OfferItem(platform::GameObject& parent, int index) {
  const std::string name = "Offer_" + std::to_string(index);
  // The position is left at zero because the dialog's grid places the item when it is
  // repositioned.
  platform::GameObject& root = ToolkitChild(parent, name.c_str(), 0.0f, 0.0f);
  auto* item = root.AddComponent<Component_EventOffer_Item>();
  item->PackLabel = Label(root, "PackLabel", -30.0f, 105.0f, kDepth + 2, 200);
  item->PriceLabel = Label(root, "PriceLabel", 0.0f, -95.0f, kDepth + 3, 120);
  item->DiscountLabel = Label(root, "DiscountLabel", 110.0f, 105.0f, kDepth + 2, 70);
  for (int i = 0; i < kRewardViews; ++i) {
    // Centres the row on the item: with three views the middle index is 1, so x becomes -90, 0 and
    // 90.
    const float x = kRewardPitch * (static_cast<float>(i) - (kRewardViews - 1) * 0.5f);
    // Each pass adds one view to both rows, event-level rewards at 50 and camp rewards at -30, so
    // both lists have the same length.
    item->EventRewards.emplace_back(RewardView(root, "EventReward_" + std::to_string(i), x, 50.0f));
    item->CampRewards.emplace_back(RewardView(root, "CampReward_" + std::to_string(i), x, -30.0f));
  }
  platform::UIButton* buy = Button(root, "BuyButton", 0.0f, -95.0f);
  buy->onClick().AddListener(template_pieces::Bound<&Component_EventOffer_Item::Purchase>(item));
  item->BuyButton = buy;
  return item;
}

// While the event is live the time left, each second; otherwise the dialog hides.
platform::Routine TimeLeftRoutine(NGUI_ModalDialog& dialog, platform::Handle<platform::UILabel> timeLeft) {
  // The loop has no end of its own and keeps a reference to the dialog, so OnDisable must stop it
  // before the dialog goes away.
  for (;;) {
    // The event is fetched again on each pass, so an event that ends or is replaced is noticed
    // within about a second.
    const auto& event = QVEventManager::GetCurrentEvent();
    if (event && event->GetEventState() == QVEventDefinition::EventState::Live) {
      if (platform::UILabel* label = timeLeft.Get())
        label->SetText(QVEventDefinition::FormatTimeSpanWithUnits(event->GetTimeUntilEventEnds()));
    } else if (dialog.IsShowing()) {
      // The IsShowing check keeps Hide from being called again on later passes, since the loop
      // goes on after hiding.
      dialog.Hide();
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

}  // namespace

// --- Offer item

void Component_EventOffer_Item::SetItem(const QVEventOffer& offer, int index) {
  // Kept for Purchase, which does nothing until an offer has been set.
  _offer = offer;
  std::size_t eventView = 0;
  std::size_t campView = 0;
  // The two rows are counted separately, and a reward flagged for both places gets a view in each.
  // For example, one reward for both and one for the camp use one event view and two camp views.
  for (const QVEventRewardItem& item : offer.Items.value_or(std::vector<QVEventRewardItem>{})) {
    // The counter moves on before the view is checked, so a view that is gone still uses up its
    // place and the following rewards keep theirs.
    if (item.isInEventLevel && eventView < EventRewards.size())
      if (Modal_FinalEventMissionReward_Item* view = EventRewards[eventView++].Get()) view->SetItem(item);
    if (item.isInCamp && campView < CampRewards.size())
      if (Modal_FinalEventMissionReward_Item* view = CampRewards[campView++].Get()) view->SetItem(item);
  }
  // The views left without a reward show nothing.
  for (std::size_t i = eventView; i < EventRewards.size(); ++i)
    if (auto* view = EventRewards[i].Get()) view->gameObject().SetActive(false);
  for (std::size_t i = campView; i < CampRewards.size(); ++i)
    if (auto* view = CampRewards[i].Get()) view->gameObject().SetActive(false);
  // The index counts from zero and the label from one, so the first offer reads as pack 1.
  if (platform::UILabel* label = PackLabel.Get())
    label->SetText(TextFormat::Format(HudText("Script/Event_Offer_Pack_Index"), {index + 1}));
  if (platform::UILabel* label = PriceLabel.Get()) label->SetText(PriceText(offer));
  if (platform::UILabel* label = DiscountLabel.Get()) label->SetText(DiscountText(offer));
  const auto& event = QVEventManager::GetCurrentEvent();
  // Without an event or a key nothing can be looked up as bought, and the button stays enabled.
  const bool bought = event && offer.Key && QVEventOfferManager::IsBought(*event, *offer.Key);
  if (platform::UIButton* button = BuyButton.Get()) button->SetIsEnabled(!bought);
}

void Component_EventOffer_Item::Purchase() {
  if (!_offer) return;
  // StartPurchase makes the same check, but here it has to come first: returning now leaves the
  // button enabled when the player has only been shown the notice.
  if (!GameUIHooks::CanMakePurchase()) {
    PopupManager::Show(ModalDialogDefinition::Presets::NoPurchaseModeNotice(), PopupAdditionMode::STACK);
    return;
  }
  (void)StartPurchase(*_offer);
  // Disabled at once so that a second tap does not start the same purchase again; in this class
  // only SetItem enables it again.
  if (platform::UIButton* button = BuyButton.Get()) button->SetIsEnabled(false);
}

// --- Single offer

void Component_NGUI_ModalSingleEventOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto& offers = QVEventOfferManager::GetOffers();
  // With no offers the dialog keeps its template look, and the offer is not marked as shown.
  if (!offers || offers->empty()) return;
  QVEventOfferManager::SetCurrentOfferShown(true);
  // This dialog uses the first offer and ignores others. It is copied so that Purchase does not
  // depend on the manager's list staying the same.
  _offer = offers->front();
  if (platform::UIGrid* grid = RewardContainer.Get()) {
    // The running number gives the views distinct names, Reward_0, Reward_1 and so on.
    int index = 0;
    for (const QVEventRewardItem& item : _offer->Items.value_or(std::vector<QVEventRewardItem>{}))
      RewardView(grid->gameObject(), "Reward_" + std::to_string(index++), 0.0f, 0.0f)->SetItem(item);
    // The views were all created at zero, so the grid has to be laid out after the last one is
    // added or they would lie on top of each other.
    grid->Reposition();
  }
  if (platform::UILabel* label = PriceLabel.Get()) label->SetText(PriceText(*_offer));
  if (platform::UILabel* label = DiscountLabel.Get()) label->SetText(DiscountText(*_offer));
}

void Component_NGUI_ModalSingleEventOffer::Purchase() {
  // Hidden before the purchase starts, so a no-purchase notice does not come up over an open
  // offer. The offer is a member and can still be read after hiding.
  Hide();
  if (_offer) (void)StartPurchase(*_offer);
}

// The handle is kept because OnDisable needs it to stop this routine; without that, enabling the
// dialog again would leave two of them running.
void Component_NGUI_ModalSingleEventOffer::OnEnable() { _timer = StartRoutine(TimeLeftRoutine(*this, TimeLeft)); }

void Component_NGUI_ModalSingleEventOffer::OnDisable() { StopRoutine(_timer); }

// --- Several offers

void Component_NGUI_ModalDoubleEventOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto& offers = QVEventOfferManager::GetOffers();
  if (!offers || offers->empty()) return;
  QVEventOfferManager::SetCurrentOfferShown(true);
  platform::UIGrid* grid = OfferContainer.Get();
  if (!grid) return;
  // The position in the list serves twice, as the item's object name and as the pack number it
  // displays.
  for (std::size_t i = 0; i < offers->size(); ++i)
    OfferItem(grid->gameObject(), static_cast<int>(i))->SetItem((*offers)[i], static_cast<int>(i));
  grid->Reposition();
}

void Component_NGUI_ModalDoubleEventOffer::OnEnable() { _timer = StartRoutine(TimeLeftRoutine(*this, TimeLeft)); }

void Component_NGUI_ModalDoubleEventOffer::OnDisable() { StopRoutine(_timer); }

void Component_NGUI_ModalStickyRewards::Awake() { platform::EngineLog::LogError("Competition events are deprecated!"); }

// --- Templates

void RegisterEventOfferDialogTemplates(platform::Engine& engine) {
  // The builder sets up widgets, handles and listeners; prices and rewards are filled in later by
  // InitFromDefinition, which depends on the handles stored here.
  engine.RegisterTemplate(Component_NGUI_ModalSingleEventOffer::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* background = root.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    background->SetDimensions(330, 460);
    auto* dialog = root.AddComponent<Component_NGUI_ModalSingleEventOffer>();
    dialog->TimeLeft = Label(root, "TimeLeft", 0.0f, 200.0f, kDepth + 2, 200);
    // The grid starts one pitch left of the centre, so its three columns fall at -90, 0 and 90 and
    // a fourth reward begins a second row.
    auto* grid = ToolkitChild(root, "RewardContainer", -kRewardPitch, 50.0f).AddComponent<platform::UIGrid>();
    grid->cellWidth = kRewardPitch;
    grid->cellHeight = 80.0f;
    grid->maxPerLine = 3;
    dialog->RewardContainer = grid;
    dialog->DiscountLabel = Label(root, "DiscountLabel", -110.0f, 200.0f, kDepth + 2, 70);
    platform::UIButton* buy = Button(root, "BuyButton", 0.0f, -150.0f);
    buy->onClick().AddListener(template_pieces::Bound<&Component_NGUI_ModalSingleEventOffer::Purchase>(dialog));
    // The price is a child of the buy button, so it moves and hides with it, and its depth keeps
    // it above the button's sprite.
    dialog->PriceLabel = Label(buy->gameObject(), "PriceLabel", 0.0f, 0.0f, kDepth + 3, 120);
    // The cast gives the binding the base-class pointer that goes with NGUI_ModalDialog::Hide.
    Button(root, "CloseButton", 135.0f, 200.0f, 40, 40)
        ->onClick()
        .AddListener(template_pieces::Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)));
  });
  engine.RegisterTemplate(Component_NGUI_ModalDoubleEventOffer::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* background = root.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    background->SetDimensions(330, 620);
    auto* dialog = root.AddComponent<Component_NGUI_ModalDoubleEventOffer>();
    dialog->TimeLeft = Label(root, "TimeLeft", 0.0f, 285.0f, kDepth + 2, 200);
    // The offers one above the other.
    auto* grid = ToolkitChild(root, "OfferContainer", 0.0f, kOfferPitch * 0.5f - 5.0f).AddComponent<platform::UIGrid>();
    // The grid's origin is 270 / 2 - 5 = 130, so two offers are centred at 130 and -140. They
    // reach from 265 down to -275, inside the background's half height of 310.
    grid->arrangement = platform::UIGrid::Arrangement::Vertical;
    grid->cellWidth = static_cast<float>(kOfferWidth);
    grid->cellHeight = kOfferPitch;
    dialog->OfferContainer = grid;
    Button(root, "CloseButton", 135.0f, 285.0f, 40, 40)
        ->onClick()
        .AddListener(template_pieces::Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)));
  });
}

}  // namespace ashvale
