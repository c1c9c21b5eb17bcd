/*
 * Shows the pack of an in-app purchase offer in a dialog and passes the player's choice back to
 * the offer. The offer is not kept in a field: Offer() finds it through the dialog's definition at
 * each use, and the pack is found through the offer, so the methods check for null before using
 * either. RegisterTemplate supplies the builder that makes the widgets and wires the buttons,
 * InitFromDefinition fills them through Render, and OnDestroy releases the icons. The state names
 * used in Render must match those set in the template.
 */
#include "features/flybyshops/Component_UGUI_ModalFlyByIAPOffer.h"

#include <exception>
#include <utility>

#include "app/BundleData.h"
#include "assets/audio/NamedSound.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/flybyshops/FlyByShopIAPOffer.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

// The static reference is set on the first call, so all dialogs share one logger.
Logger& DialogLog() {
  static Logger& logger = Logger::Factory::Create("Component_UGUI_ModalFlyByIAPOffer");
  return logger;
}

// An empty handle is skipped, so a dialog without one of the labels still fills in the rest.
void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

// A label with no text is hidden.
void SetShownText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  platform::TextLabel* widget = label.Get();
  if (!widget) return;
  widget->gameObject().SetActive(!text.empty());
  widget->SetText(std::move(text));
}

void SetActive(platform::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// The localised term as a format of the arguments; the bare term text when it does not format.
std::string FormatTerm(const char* term, std::initializer_list<FormatArg> args) {
  const std::string format = ScriptLocalization::Get(term);
  // A translation with a bad placeholder must not stop the dialog from opening, so the error is
  // logged and the unformatted text is shown.
  try {
    return TextFormat::Format(format, args);
  } catch (const std::exception& error) {
    DialogLog().Warn("the term {0} does not format: {1}", std::string(term), std::string(error.what()));
    return format;
  }
}

// The search goes on after the inserted text, so a replacement may contain the pattern: "5x" with
// "x" to "x\n" changes once and ends. The pattern must not be empty, since an empty one matches at
// every position and the loop would never finish.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

Component_UGUI_ModalFlyByIAPOffer::~Component_UGUI_ModalFlyByIAPOffer() = default;

// The cast gives null when there is no definition or it is of another dialog's type. The returned
// pointer does not own the offer.
FlyByShopIAPOffer* Component_UGUI_ModalFlyByIAPOffer::Offer() const {
  const auto* definition = dynamic_cast<const ModalDefinition*>(Definition().get());
  return definition ? definition->Offer : nullptr;
}

// Returned as a shared pointer, so the pack stays alive for as long as the caller works with it.
std::shared_ptr<PremiumCurrencyPackDefinition> Component_UGUI_ModalFlyByIAPOffer::_packDefinition() const {
  FlyByShopIAPOffer* offer = Offer();
  return offer ? offer->PremiumCurrencyPackDefinition : nullptr;
}

void Component_UGUI_ModalFlyByIAPOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Runs before Offer(), which depends on the dialog's definition.
  UGUI_ModalDialog::InitFromDefinition(definition);
  FlyByShopIAPOffer* offer = Offer();
  // Without an offer the dialog is left unfilled, and neither the "click" event nor the sound
  // follows.
  if (!offer) return;
  offer->SendFunnelEvent("click");
  Render();
  NamedSound::Play("SFX_UI_DialogClosed");
}

// Reads everything afresh from the pack. If the offer or the pack is missing it returns before
// touching a widget, so they keep what they showed.
void Component_UGUI_ModalFlyByIAPOffer::Render() {
  FlyByShopIAPOffer* offer = Offer();
  const std::shared_ptr<PremiumCurrencyPackDefinition> pack = _packDefinition();
  if (!offer || !pack) return;
  const bool subscription = pack->IsSubscription();
  SetText(Name, pack->LocalizedProductName);
  // A subscription words its payout through a localised term, while a pack of 500 gems simply
  // shows "+500".
  SetText(GemAmountLabel, subscription ? FormatTerm("Dialogs/ShopV2_SubscriptionPayout_Label", {pack->NumberOfGems})
                                       : "+" + std::to_string(pack->NumberOfGems));
  SetText(PriceLabel, pack->LocalizedCost);
  // Subscription is tested first, so a subscription that is also limited to one is shown as a
  // subscription.
  if (StateSwitch* state = SubscriptionStateSwitch.Get())
    state->SetState(subscription ? "subscription" : pack->LimitToOne ? "oneTime" : "");
  // Each description label gets the same text, the number of days and the localised word for days.
  // For other packs the labels are not touched and stay hidden as the template made them.
  if (subscription) {
    const std::string days = std::to_string(pack->SubscriptionDays) + " " + ScriptLocalization::Get("Script/Days");
    for (const auto& label : Description) SetShownText(label, days);
  }
  // How many are left: only packs sold once say it.
  if (StateSwitch* soldOut = SoldOutSwitch.Get()) {
    soldOut->gameObject().SetActive(pack->LimitToOne);
    if (pack->LimitToOne) {
      // A purchase at any time in the past counts as sold out; for a subscription, so does a daily
      // pass that is still running.
      const bool gone = ShopSaveManager::HardCoinEverPurchased(*pack) || (subscription && offer->DailyPassRunning());
      soldOut->SetState(gone ? "soldout" : "remaining");
      // The count is always 1, because this branch is only for packs limited to one.
      SetText(ItemCount, FormatTerm("Script/Smart_Timed_Shop_Quantity_Left", {1}));
    }
  }
  SetActive(PremiumRaysVfx.Get(), false);
  SetActive(ValueMultiplierBadgeContainer.Get(), pack->HasValueStamp());
  // A line break goes in after each "x" of the stamp, so whatever the term puts after the value
  // starts on a new line.
  if (pack->HasValueStamp())
    SetText(ValueMultiplierBadgeLabel, FormatTerm("Script/ValueMultiple", {ReplaceAll(pack->ValueStampText, "x", "x\n")}));
  // The slots are fixed and the pack's items fill them from the first. With two items, slots 0 and
  // 1 are shown and the others hidden; items beyond the last slot do not appear.
  for (std::size_t i = 0; i < BonusObjects.size(); ++i) {
    const BonusObject& slot = BonusObjects[i];
    const bool shown = i < pack->BundleItems.size();
    if (platform::TextLabel* quantity = slot.Quantity.Get()) {
      // A single item carries no number; an amount of 3 reads "x3". Testing shown first keeps the
      // index within BundleItems.
      const bool counted = shown && pack->BundleItems[i].Amount != 1;
      quantity->gameObject().SetActive(counted);
      if (counted) quantity->SetText("x" + std::to_string(pack->BundleItems[i].Amount));
    }
    Component_UGUI_DrawnObjectIcon* icon = slot.Icon.Get();
    // Skips only the icon work, as the quantity label has been dealt with already.
    if (!icon) continue;
    icon->gameObject().SetActive(shown);
    if (shown) {
      icon->CreateLayeredObject(pack->BundleItems[i].BundleItemID, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    } else {
      // Drops an icon that an earlier Render may have left in a slot that is now unused.
      icon->Unload();
    }
  }
  // A pack without an icon prefab leaves the large view as it is.
  if (Component_UGUI_DrawnObjectIcon* world = WorldIconView.Get(); world && pack->IconPrefab())
    world->CreateLayeredObject(*pack->IconPrefab(), Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                               Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// The offer is told first and the dialog then closes without waiting for a result. Hide sends its
// "close" event here too, so that event alone does not mean the player declined.
void Component_UGUI_ModalFlyByIAPOffer::OnPurchaseClicked() {
  if (FlyByShopIAPOffer* offer = Offer()) offer->Purchase();
  Hide();
}

void Component_UGUI_ModalFlyByIAPOffer::OnBonusItemClicked(std::size_t slot) {
  const std::shared_ptr<PremiumCurrencyPackDefinition> pack = _packDefinition();
  // Render hides the slots without an item, so a click on one is unexpected and logged. A missing
  // pack ends here as well.
  if (!pack || slot >= pack->BundleItems.size()) {
    DialogLog().Error("no bonus item in slot {0}", static_cast<std::int64_t>(slot));
    return;
  }
  ShowInfoForBonusItem(pack->BundleItems[slot]);
}

// Opens a popup for in-game items and monsters; other kinds, and items without a definition,
// return without a message.
void Component_UGUI_ModalFlyByIAPOffer::ShowInfoForBonusItem(const BundleItem& item) {
  if (item.Type != BundleItemType::IN_GAME_ITEM && item.Type != BundleItemType::MONSTER) return;
  std::shared_ptr<MatchObjectDefinition> definition;
  if (!MatchObjectDefinition::Definitions.TryGetValue(item.BundleItemID, definition) || !definition) return;
  std::string body;
  // The placeholder is filled by plain replacement, so a translation that lacks "{0}" still shows
  // its text, without the level.
  if (definition->HasVisibleLevel())
    body = ReplaceAll(ScriptLocalization::Get("Script/ObjectLevelLabel_WithNumber"), "{0}",
                      std::to_string(definition->VisibleLevel)) +
           "\n";
  // A monster shows its power in place of the short description.
  if (item.Type == BundleItemType::MONSTER) {
    body += ScriptLocalization::Get("Script/DragonPower") + ": " + std::to_string(definition->DragonPower);
  } else {
    body += definition->DescriptionShort_Base();
  }
  PopupManager::Show(ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(
                         definition->Name(), body, ScriptLocalization::Get("Script/Button_Okay"), true, definition, true,
                         nullptr, nullptr, true),
                     PopupAdditionMode::STACK);
}

void Component_UGUI_ModalFlyByIAPOffer::Hide() {
  // Sent before the base class hides the dialog, while the offer can still be reached through the
  // definition.
  if (FlyByShopIAPOffer* offer = Offer()) offer->SendFunnelEvent("close");
  UGUI_ModalDialog::Hide();
}

// Works on whatever is present: empty icon handles are skipped, so it can run on a dialog that was
// never filled.
void Component_UGUI_ModalFlyByIAPOffer::UnloadIcons() {
  for (const BonusObject& slot : BonusObjects)
    if (Component_UGUI_DrawnObjectIcon* icon = slot.Icon.Get()) icon->Unload();
  if (Component_UGUI_DrawnObjectIcon* world = WorldIconView.Get()) world->Unload();
}

void Component_UGUI_ModalFlyByIAPOffer::OnDestroy() {
  // The icons are released before the base class does its own teardown.
  UnloadIcons();
  UGUI_ModalDialog::OnDestroy();
}

void Component_UGUI_ModalFlyByIAPOffer::RegisterTemplate(platform::Engine& engine) {
  // Makes repeated calls harmless, as the template is registered once per engine.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalFlyByIAPOffer>();
    dialog->Name = EngineChild(root, "Name", 0.0f, 430.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->PremiumRaysVfx = &EngineChild(root, "PremiumRaysVfx", 0.0f, 220.0f, 400.0f, 400.0f);
    dialog->WorldIconView =
        EngineChild(root, "WorldIconView", 0.0f, 220.0f, 260.0f, 260.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->GemAmountLabel = EngineChild(root, "GemAmountLabel", 0.0f, 60.0f, 500.0f, 60.0f).AddComponent<platform::TextLabel>();
    // The labels are stacked 40 units apart, at 10, -30, -70 and so on, and start hidden because
    // only a subscription uses them.
    for (std::size_t i = 0; i < dialog->Description.size(); ++i) {
      const std::string name = "Description" + std::to_string(i);
      dialog->Description[i] =
          EngineChild(root, name.c_str(), 0.0f, 10.0f - 40.0f * static_cast<float>(i), 500.0f, 40.0f).AddComponent<platform::TextLabel>();
      dialog->Description[i].Get()->gameObject().SetActive(false);
    }
    platform::GameObject& badge = EngineChild(root, "ValueMultiplierBadgeContainer", 280.0f, 330.0f, 160.0f, 160.0f);
    dialog->ValueMultiplierBadgeContainer = &badge;
    dialog->ValueMultiplierBadgeLabel =
        EngineChild(badge, "ValueMultiplierBadgeLabel", 0.0f, 0.0f, 150.0f, 120.0f).AddComponent<platform::TextLabel>();
    // Hidden until Render finds a pack with a value stamp.
    badge.SetActive(false);
    platform::GameObject& bonus = EngineChild(root, "BonusObjects", 0.0f, -120.0f, 700.0f, 140.0f);
    for (std::size_t i = 0; i < dialog->BonusObjects.size(); ++i) {
      const std::string name = "BonusObject" + std::to_string(i);
      // Slots are 140 apart and 120 wide, which leaves gaps of 20: slot 0 is at -280, slot 1 at
      // -140 and slot 2 at 0.
      platform::GameObject& slot = EngineChild(bonus, name.c_str(), -280.0f + 140.0f * static_cast<float>(i), 0.0f, 120.0f, 120.0f);
      // The icon is the slot: an unused slot is hidden whole.
      slot.AddComponent<platform::Image>();
      // The index is captured by value because the loop variable is gone by the time of a click.
      // The dialog pointer can be kept, as the dialog sits on the root above this button.
      slot.AddComponent<platform::Button>()->onClick().AddListener([dialog, i] { dialog->OnBonusItemClicked(i); });
      dialog->BonusObjects[i].Icon = slot.AddComponent<Component_UGUI_DrawnObjectIcon>();
      dialog->BonusObjects[i].Quantity =
          EngineChild(slot, "Quantity", 40.0f, -40.0f, 60.0f, 40.0f).AddComponent<platform::TextLabel>();
    }
    // The kind of sale: a subscription or a pack sold once (neither state: a plain pack).
    auto* kind = EngineChild(root, "SubscriptionStateSwitch", 0.0f, -230.0f, 500.0f, 50.0f).AddComponent<StateSwitch>();
    // The two arrays go by the same index: kinds gives the state name that Render asks for,
    // kindTexts the term shown in that state.
    const char* kinds[] = {"subscription", "oneTime"};
    const char* kindTexts[] = {"Script/Subscription", "Script/OneTimeOffer"};
    for (std::size_t s = 0; s < 2; ++s) {
      platform::GameObject& holder = EngineChild(kind->gameObject(), kinds[s], 0.0f, 0.0f, 500.0f, 50.0f);
      EngineChild(holder, "KindLabel", 0.0f, 0.0f, 480.0f, 50.0f).AddComponent<platform::TextLabel>()->SetText(
          ScriptLocalization::Get(kindTexts[s]));
      // Ties the state name to the holder object, so the label belongs to that state through its
      // parent.
      kind->States[s] = StateSwitch::StateContainer{kinds[s], {platform::Handle<platform::GameObject>(&holder)}};
    }
    dialog->SubscriptionStateSwitch = kind;
    auto* soldOut = EngineChild(root, "SoldOutSwitch", 0.0f, -290.0f, 500.0f, 50.0f).AddComponent<StateSwitch>();
    platform::GameObject& gone = EngineChild(soldOut->gameObject(), "soldout", 0.0f, 0.0f, 500.0f, 50.0f);
    EngineChild(gone, "SoldOutLabel", 0.0f, 0.0f, 480.0f, 50.0f).AddComponent<platform::TextLabel>()->SetText(
        ScriptLocalization::Get("Script/SoldOut"));
    platform::GameObject& remaining = EngineChild(soldOut->gameObject(), "remaining", 0.0f, 0.0f, 500.0f, 50.0f);
    // Placed under the "remaining" holder, so the count belongs to that state and not to
    // "soldout".
    dialog->ItemCount = EngineChild(remaining, "ItemCount", 0.0f, 0.0f, 480.0f, 50.0f).AddComponent<platform::TextLabel>();
    soldOut->States[0] = StateSwitch::StateContainer{"soldout", {platform::Handle<platform::GameObject>(&gone)}};
    soldOut->States[1] = StateSwitch::StateContainer{"remaining", {platform::Handle<platform::GameObject>(&remaining)}};
    dialog->SoldOutSwitch = soldOut;
    // Starts hidden; Render turns it on for packs limited to one.
    soldOut->gameObject().SetActive(false);
    platform::GameObject& buy = EngineChild(root, "BuyButton", 0.0f, -390.0f, 300.0f, 100.0f);
    buy.AddComponent<platform::Image>();
    buy.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Component_UGUI_ModalFlyByIAPOffer::OnPurchaseClicked>(dialog));
    // Sits on the buy button, so the pack's localised cost serves as the button's caption.
    dialog->PriceLabel = EngineChild(buy, "PriceLabel", 0.0f, 0.0f, 260.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& close = EngineChild(root, "CloseBox", 360.0f, 460.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    close.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
  });
}

}  // namespace ashvale
