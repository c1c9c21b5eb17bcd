/*
 * Fills one card of the older shops from its item definition and carries a tap on it through to an
 * unlock or a purchase. SetInfo stores the definition and RefreshInfo redraws the card from it;
 * enabling the row and a change of the star count run the same redraw. A tap enters Event_Pressed,
 * which either unlocks or sets _purchaseInProgress and goes on through TryConfirmPurchase (when a
 * confirmation is due), CompletePurchase and TryRewardPurchasedItem. The last of these charges,
 * makes the object, updates the counts and saves, in that order. Dialog and service answers may
 * come later, so their callbacks hold a handle to the row and look it up again.
 */
#include "game/shop/Component_NGUI_ShopMenu_Scroll_Item.h"

#include <string>
#include <utility>

#include "app/IPurchaseLimitService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopMenuServices.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "save/records/SaveData_Shop.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

namespace Menu = shop_menu_calls;
// The background sprite sits at this depth and the labels two above it.
constexpr int kRowDepth = 40;
// A card of the shop window's grid, in the older toolkit's units (three to a line across the
// narrowest phone's 350).
constexpr int kRowWidth = 100;
constexpr int kRowHeight = 140;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

// An empty handle is skipped, and SetActive is called only on a real change, so the refresh
// methods can run as often as they like without switching objects needlessly.
void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.Get(); target && target->activeSelf() != shown) target->SetActive(shown);
}

// Reads the object's own switch, not whether its parents are active, so the answer holds even
// while the whole window is hidden. An empty handle counts as not shown.
bool Shown(const platform::Handle<platform::GameObject>& object) {
  const platform::GameObject* target = object.Get();
  return target && target->activeSelf();
}

void ShowLabel(const platform::Handle<platform::UILabel>& label, bool shown) {
  if (platform::UILabel* target = label.Get(); target && target->gameObject().activeSelf() != shown)
    target->gameObject().SetActive(shown);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* target = label.Get()) target->SetText(std::move(text));
}

// The position is relative to the given parent, and the label is 92 by 16: the card's width less
// 8, which leaves a margin of 4 on each side when centred.
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = platform::UIToolkit::AddWidget<platform::UILabel>(parent, kRowDepth + 2);
  label->gameObject().SetName(name);
  label->gameObject().transform().SetLocalPosition({x, y, 0.0f});
  label->SetDimensions(kRowWidth - 8, 16);
  return label;
}

platform::GameObject* Part(platform::GameObject& parent, const char* name, bool active = true) {
  platform::GameObject* part = platform::UIToolkit::AddChild(parent);
  part->SetName(name);
  part->SetActive(active);
  return part;
}

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("Component_NGUI_ShopMenu_Scroll_Item");
  return logger;
}

// The search goes on after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The text to find must not be empty, since an empty one
// matches at each position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Without the star hook the player counts as having no stars.
std::int32_t StarsEarned() {
  const auto& stars = ShopHooks::InUse().totalStarsEarned;
  return stars ? stars() : 0;
}

// A purchase of stone or gems is confirmed first.
bool AsksConfirmation(CurrencyID currency) {
  return currency == CurrencyID::Stone || currency == CurrencyID::Premium;
}

}  // namespace

// --- The template

void Component_NGUI_ShopMenu_Scroll_Item::BuildTemplate(platform::GameObject& root) {
  // The row component sits on the root, while the sprite, collider and button sit on its child
  // "BuyButton". The row is added first because the click listener below is bound to it.
  auto* row = root.AddComponent<Component_NGUI_ShopMenu_Scroll_Item>();
  auto* background = platform::UIToolkit::AddWidget<platform::UISprite>(root, kRowDepth);
  background->gameObject().SetName("BuyButton");
  background->SetSpriteName("ShopMenu_Row");
  background->SetDimensions(kRowWidth, kRowHeight);
  platform::GameObject& button = background->gameObject();
  platform::UIToolkit::AddWidgetCollider(button);
  auto* uiButton = button.AddComponent<platform::UIButton>();
  uiButton->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_ShopMenu_Scroll_Item::Event_Pressed>(row));
  row->m_button = uiButton;
  row->m_buttonScaler = Part(button, "ButtonScaler");
  // The active flags given here are the look of an unlocked, ordinary item. Show and
  // UpdateLockedState compare against them on the first refresh, so they must agree with
  // m_iconSilhouette starting as false.
  row->m_lockScaler = Part(button, "LockScaler", false);
  row->m_drawnShopItemIcon = Part(button, "ItemIcon");
  row->m_rays = Part(button, "Rays", false);
  row->m_itemName = Label(button, "ItemName", 0.0f, 52.0f);
  row->m_itemLevel = Label(button, "ItemLevel", 0.0f, 36.0f);
  row->m_itemDesc = Label(button, "ItemDesc", 0.0f, -22.0f);
  // The quantity and the price hang under this container, so a locked item hides them with one
  // switch, whatever their own flags say.
  platform::GameObject* unlocked = Part(button, "UnlockedItems");
  row->m_container_unlockedItems = unlocked;
  row->QuantityLeftLabel = Label(*unlocked, "QuantityLeft", 0.0f, -38.0f);
  row->m_drawnCurrencyIcon = Part(*unlocked, "CurrencyIcon");
  row->m_cost = Label(*unlocked, "Cost", 10.0f, -56.0f);
  platform::GameObject* locked = Part(button, "LockedItems", false);
  row->m_container_lockedItems = locked;
  row->m_unlockStarCount = Label(*locked, "UnlockStarCount", 0.0f, -40.0f);
  row->m_unlockText = Label(*locked, "UnlockText", 0.0f, -56.0f);
  row->obj_tapToUnlock = Part(button, "TapToUnlock", false);
  row->SoldOutContainer = Part(button, "SoldOut", false);
  platform::GameObject* seasonal = Part(button, "SeasonalOffer", false);
  row->SeasonalOfferContainer = seasonal;
  // The badge is a child of the seasonal container: it appears only when both are active, which is
  // how an offer without a discount shows no badge.
  platform::GameObject* badge = Part(*seasonal, "SeasonalOfferBadge", false);
  row->SeasonalOfferBadgeContainer = badge;
  row->SeasonalOfferDiscountLabel = Label(*badge, "SeasonalOfferDiscount", 36.0f, 62.0f);
}

// --- Filling the row

void Component_NGUI_ShopMenu_Scroll_Item::SetInfo(std::shared_ptr<const ShopMenu_ItemDefinition> definition,
                                                  ShopButtonID filter, EnumEconSpendType spendType) {
  // The definition must be in place before RefreshInfo, which returns at once without one. The
  // filter and spend type are only kept here: the first names the store in analytics, the second
  // goes with the charge.
  m_itemDefinition = std::move(definition);
  m_currentShopFilter = filter;
  m_econSpendType = spendType;
  RefreshInfo();
}

// Also runs as the star event's handler and from OnEnable, which can come before the row has a
// definition; it then leaves the row as it is.
void Component_NGUI_ShopMenu_Scroll_Item::RefreshInfo() {
  if (!m_itemDefinition) return;
  const ShopMenu_ItemDefinition& item = *m_itemDefinition;
  // False means redraw only; true would count a purchase.
  RefreshLimitUI(false);
  if (const MatchObjectDefinition* object = item.ObjectDef.get()) {
    SetText(m_itemName, object->Name());
    if (platform::UILabel* name = m_itemName.Get(); name && object->Rarity) {
      name->SetColor(object->Rarity->TextColor);
      name->SetEffectColor(object->Rarity->TextShadowColor);
    }
    SetText(m_itemLevel, object->HasVisibleLevel()
                             ? ScriptLocalization::Get("Script/ObjectLevelLabel") + " " + object->GetVisibleLevelText()
                             : std::string());
    SetText(m_itemDesc, object->DescriptionShort_Base());
  } else {
    // An unknown object is only logged: the icon, lock state and price below are still filled, and
    // later texts use the prefab name instead of the object's name.
    Log().Error("The shop item " + item.SaveID + " offers no known object " + item.PrefabName());
  }
  if (platform::GameObject* icon = m_drawnShopItemIcon.Get())
    icon->transform().SetLocalScale({item.IconScaleFactor, item.IconScaleFactor, 1.0f});
  RenderSeasonalOffer();
  // With 12 stars earned and 20 needed the label reads "12/20".
  SetText(m_unlockStarCount, std::to_string(StarsEarned()) + "/" + std::to_string(item.StarsToUnlock));
  if (item.ReadyToUnlock()) SetText(m_unlockText, ScriptLocalization::Get("Script/TapToUnlock"));
  // UpdateInfo switches the locked container, and DrawIcons then sets the silhouette from it, so
  // this order matters. UpdateLockedState redraws the silhouette only on a change, while DrawIcons
  // does so each time.
  UpdateInfo();
  DrawIcons();
}

// Needs a definition; RefreshInfo has checked for one before calling.
void Component_NGUI_ShopMenu_Scroll_Item::DrawIcons() {
  // Headless, an icon is its holder named after what it draws.
  if (platform::GameObject* icon = m_drawnShopItemIcon.Get())
    icon->SetName("ItemIcon " + m_itemDefinition->PrefabName());
  if (platform::GameObject* icon = m_drawnCurrencyIcon.Get())
    icon->SetName("CurrencyIcon " + Currencies::GetIconPrefab(m_itemDefinition->CurrencyType));
  UpdateLockedGraphics();
}

void Component_NGUI_ShopMenu_Scroll_Item::UpdateInfo() {
  if (!m_itemDefinition) return;
  const ShopMenu_ItemDefinition& item = *m_itemDefinition;
  UpdateLockedState();
  UpdateCost();
  SetText(m_cost, TextFormat::Format("{0:n0}", CurrentCost));
  const bool ready = item.ReadyToUnlock();
  // A gem price counts as payable even when the wallet is short, so the button stays enabled and
  // the tap can lead to the not-enough-gems message. With 30 in the wallet and a price of 80, an
  // unlocked gem item can be tapped but a coin item cannot.
  const bool payable =
      Currencies::CanAfford(item.CurrencyType, CurrentCost) || item.CurrencyType == CurrencyID::Premium;
  // A ready item is enabled whatever its price, because that tap unlocks it and charges nothing.
  const bool enabled = (payable && item.Unlocked()) || ready;
  if (platform::UIButton* button = m_button.Get(); button && button->isEnabled() != enabled)
    button->SetIsEnabled(enabled);
  // The colour follows the button's state rather than the wallet, so an unlocked gem item keeps
  // the normal price colour even when the player has too few gems.
  if (platform::UILabel* cost = m_cost.Get())
    cost->SetColor(enabled ? Currencies::Color_CurrencyText : Currencies::Color_CurrencyTextUnaffordable);
  Show(m_lockScaler, ready);
  Show(obj_tapToUnlock, ready);
  if (platform::BoxCollider* collider = _buttonCollider.Get()) collider->SetEnabled(true);
}

void Component_NGUI_ShopMenu_Scroll_Item::UpdateLockedState() {
  if (!m_itemDefinition) return;
  const bool unlocked = m_itemDefinition->Unlocked();
  // Must be read before the two Show calls below, which overwrite the state it reports.
  const bool wasLocked = Shown(m_container_lockedItems);
  Show(m_container_lockedItems, !unlocked);
  Show(m_container_unlockedItems, unlocked);
  // Both sides mean "locked", before and now. An item just unlocked compares true with false and
  // gets its graphics redrawn; one that stays locked compares true with true and is left alone.
  if (wasLocked != !unlocked) UpdateLockedGraphics();
  const MatchObjectDefinition* object = m_itemDefinition->ObjectDef.get();
  // Compares the rarity's numeric value: 3 and above get rays once unlocked, 2 and below do not,
  // nor does an item without an object or rarity.
  const bool rare = object && object->Rarity && static_cast<std::int32_t>(object->Rarity->Rareness) > 2;
  Show(m_rays, unlocked && rare);
}

// Takes the state from the container, not from the definition, so it must run after the containers
// have been switched.
void Component_NGUI_ShopMenu_Scroll_Item::UpdateLockedGraphics() {
  const bool locked = Shown(m_container_lockedItems);
  m_iconSilhouette = locked;
  Show(m_buttonScaler, !locked);
}

// The price label, the wallet checks, the confirmation and the charge all read this stored price,
// so it has to be refreshed before a purchase starts.
void Component_NGUI_ShopMenu_Scroll_Item::UpdateCost() {
  CurrentCost = m_itemDefinition ? m_itemDefinition->GetCurrentCost() : 0;
}

// With justPurchased set this also adds one to the saved count, so it must be called that way
// exactly once per purchase and before the save.
void Component_NGUI_ShopMenu_Scroll_Item::RefreshLimitUI(bool justPurchased) {
  if (!m_itemDefinition || !m_itemDefinition->HasLimit()) {
    ShowLabel(QuantityLeftLabel, false);
    Show(SoldOutContainer, false);
    return;
  }
  SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(m_itemDefinition.get());
  const std::int32_t limit = m_itemDefinition->Limit;
  // The count is saved with the purchase's charge and object, in its save set.
  if (record && justPurchased) record->m_totalPurchased += 1;
  const std::int32_t total = record ? record->m_totalPurchased : 0;
  // With a limit of 3 and 2 bought, the label shows 1 left; the next purchase makes the total 3,
  // which is no longer below the limit, and the sold-out look replaces the label. Without a record
  // the total counts as 0.
  if (total < limit) {
    Show(SoldOutContainer, false);
    ShowLabel(QuantityLeftLabel, true);
    SetText(QuantityLeftLabel,
            TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), limit - total));
  } else {
    Show(SoldOutContainer, true);
    ShowLabel(QuantityLeftLabel, false);
    // Event_Pressed ignores taps once this is set.
    IsSoldOut = true;
  }
}

void Component_NGUI_ShopMenu_Scroll_Item::RenderSeasonalOffer() {
  const bool seasonal = IsSeasonalOffer();
  Show(SeasonalOfferContainer, seasonal);
  if (!seasonal) return;
  const ShopV2Services::Seasonal& offers = Menu::Services().candidates.seasonal;
  const auto& tags = m_itemDefinition->Tags;
  // The definition can be seasonal while no offer is running for its tags, or the hook or the tags
  // can be absent. The discount is then 0 and the badge stays hidden.
  const std::optional<SeasonalOffer> offer =
      offers.activeOffer && tags ? offers.activeOffer(*tags) : std::optional<SeasonalOffer>();
  const std::int32_t discount = offer ? offer->DiscountPercent : 0;
  Show(SeasonalOfferBadgeContainer, discount > 0);
  SetText(SeasonalOfferDiscountLabel,
          TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Discount_Badge_Label"), discount));
  // The button component shares its object with the background sprite, so this tints the whole
  // card.
  if (platform::UIButton* button = m_button.Get())
    if (auto* sprite = button->gameObject().GetComponent<platform::UISprite>())
      sprite->SetColor(k_colorSeasonalOfferTint);
}

void Component_NGUI_ShopMenu_Scroll_Item::Tick() {
  if (!m_itemDefinition || !IsSeasonalOffer()) return;
  const ShopV2Services::Seasonal& offers = Menu::Services().candidates.seasonal;
  const auto& tags = m_itemDefinition->Tags;
  const std::optional<SeasonalOffer> offer =
      offers.activeOffer && tags ? offers.activeOffer(*tags) : std::optional<SeasonalOffer>();
  // With no running offer the label keeps whatever it last showed.
  if (!offer) return;
  const std::int64_t seconds = offers.secondsLeft ? offers.secondsLeft(*offer) : 0;
  const std::int64_t days = seconds / kSecondsPerDay;
  // 93,784 seconds give 1 day and 26 % 24 = 2 hours: one section, in yellow. 7,384 seconds give 0
  // days and 2 hours: two sections, still yellow. 1,500 seconds give neither, so one section in
  // red.
  const std::int64_t hours = (seconds / kSecondsPerHour) % 24;
  const int sections = days == 0 && hours != 0 ? 2 : 1;
  // The countdown takes over the level label. A RefreshInfo in between writes the level text back
  // until the next tick.
  SetText(m_itemLevel, TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Time_Left_Label"),
                                          Timer::GetDisplayString(static_cast<double>(seconds), LeadingZeros::No,
                                                                  sections, ZeroValues::Keep)));
  if (platform::UILabel* label = m_itemLevel.Get())
    label->SetColor(days != 0 || hours != 0 ? k_colorYellow : k_colorRed);
}

void Component_NGUI_ShopMenu_Scroll_Item::OnEnable() {
  RefreshInfo();
  // The pointer doubles as the mark that the handler is added, so enabling twice does not add it
  // twice. The list must outlive the subscription, because OnDisable removes the handler through
  // this pointer.
  if (const auto& stars = Menu::Services().homeStarsChanged; stars && !m_starsSubscription) {
    m_starsSubscription = stars();
    if (m_starsSubscription)
      m_starsSubscription->Add(
          EventHandlerList<>::Handler::Bind<&Component_NGUI_ShopMenu_Scroll_Item::RefreshInfo>(this));
  }
  if (!m_tickRunning) {
    m_tickRunning = true;
    // Zero makes the first Update tick at once, so the countdown does not wait a second to appear.
    m_nextTick = 0.0f;
  }
}

void Component_NGUI_ShopMenu_Scroll_Item::OnDisable() {
  m_tickRunning = false;
  // The handler is bound afresh from the same method and row as in OnEnable; the two must stay the
  // same for the removal to find it.
  if (m_starsSubscription)
    m_starsSubscription->Remove(
        EventHandlerList<>::Handler::Bind<&Component_NGUI_ShopMenu_Scroll_Item::RefreshInfo>(this));
  m_starsSubscription = nullptr;
}

void Component_NGUI_ShopMenu_Scroll_Item::Update() {
  if (!m_tickRunning) return;
  const auto now = static_cast<float>(engine().clock().realtimeSinceStartup());
  if (now < m_nextTick) return;
  // Counts from now, not from the time that was due, so a stall is not made up for: due at 11.3
  // but reached at 16.0, it ticks once and is next due at 17.0.
  m_nextTick = now + k_tickSeconds;
  Tick();
}

// --- Reading

bool Component_NGUI_ShopMenu_Scroll_Item::IsSeasonalOffer() const {
  return m_itemDefinition && m_itemDefinition->IsSeasonalOffer();
}

std::string Component_NGUI_ShopMenu_Scroll_Item::GetAnalyticsStoreType() const {
  // The filter comes from SetInfo. A row given only SetDefinition keeps NONE and reports
  // "unknown", unless the field is set directly.
  switch (m_currentShopFilter) {
    case ShopButtonID::ChestShop:
      return "shop";
    case ShopButtonID::EggShop:
      return "egg_shop";
    case ShopButtonID::BoutiqueShop:
      return "boutique_shop";
    default:
      return "unknown";
  }
}

void Component_NGUI_ShopMenu_Scroll_Item::Funnel(const std::string& type) const {
  const ShopMenuServices& services = Menu::Services();
  if (!services.sendStoreFunnelEvent || !m_itemDefinition) return;
  // Without the world map hook the event is reported as "in_game".
  const bool worldMap = services.onWorldMap && services.onWorldMap();
  services.sendStoreFunnelEvent(GetAnalyticsStoreType(), type, m_itemDefinition->ObjectDef.get(),
                                worldMap ? "map" : "in_game");
}

void Component_NGUI_ShopMenu_Scroll_Item::FailNotEnoughGems() {
  Currencies::ShowNotEnoughPremiumCurrency(true);
  Funnel("fail");
}

// --- The tap and the purchase

void Component_NGUI_ShopMenu_Scroll_Item::Event_Pressed() {
  if (!m_itemDefinition) return;
  const ShopMenu_ItemDefinition& item = *m_itemDefinition;
  // The progress mark keeps a second tap from starting another purchase while a dialog or the
  // limit service is still to answer. The unlock branch below relies on Locked() being false for
  // an item that is ready to unlock.
  if (item.Locked() || IsSoldOut || _purchaseInProgress) return;
  const ShopMenuServices& services = Menu::Services();
  if (item.ReadyToUnlock()) {
    if (services.playUnlockEffects)
      if (platform::UILabel* name = m_itemName.Get()) services.playUnlockEffects(name->gameObject());
    // The unlock is recorded before the row and the pips are refreshed, so that both are worked
    // out from the new state. This tap ends here; buying takes another one.
    ShopSaveManager::NewUnlockActivated(item.SaveID);
    UpdateInfo();
    Currencies::UpdateShopPips();
    return;
  }
  const CurrencyID currency = item.CurrencyType;
  // An absent hook allows the purchase. A refusal returns before the funnel event, so it is not
  // reported as a click.
  if (currency == CurrencyID::Premium && services.canMakePurchase && !services.canMakePurchase()) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Title"),
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  Funnel("itemClicked");
  // The price may have changed since the row was last drawn, so it is read again before the wallet
  // check.
  UpdateCost();
  if (!Currencies::CanAfford(currency, CurrentCost)) {
    if (currency == CurrencyID::Premium) FailNotEnoughGems();
    return;
  }
  // Set even for a purchase without confirmation, because CompletePurchase does nothing unless it
  // finds this mark.
  _purchaseInProgress = true;
  if (!AsksConfirmation(currency)) {
    CompletePurchase();
    return;
  }
  const std::optional<std::string> category =
      item.ObjectDef && services.restrictedCategory ? services.restrictedCategory(*item.ObjectDef) : std::nullopt;
  IPurchaseLimitService* limits = services.purchaseLimits ? services.purchaseLimits() : nullptr;
  if (!category || !limits) {
    // A limit of 0 leaves the daily-limit line out of the confirmation.
    TryConfirmPurchase(0, 0);
    return;
  }
  if (limits->IsBusy()) {
    // The press is dropped; the next one asks again.
    _purchaseInProgress = false;
    return;
  }
  const std::string key = *category;
  limits->GetPurchaseCount(services.playerId ? services.playerId() : std::string(), key,
                           [self = platform::Handle<Component_NGUI_ShopMenu_Scroll_Item>(this), key](
                               int count, int limit, const std::string&) {
                             Component_NGUI_ShopMenu_Scroll_Item* row = self.Get();
                             // The answer may arrive after the row is gone or after its purchase
                             // was called off; no dialog is opened then.
                             if (!row || !row->_purchaseInProgress) return;
                             const auto& categoryLimit = Menu::Services().categoryLimit;
                             // A limit below 1 from the service is replaced by the category's own:
                             // count 3 with limit 0 and a category limit of 5 is shown as 3/5. The
                             // numbers are only for display; a used-up limit is refused later, by
                             // the status that IncPurchaseCount returns.
                             if (limit < 1) limit = categoryLimit ? categoryLimit(key) : 0;
                             row->TryConfirmPurchase(count, limit);
                           });
}

void Component_NGUI_ShopMenu_Scroll_Item::TryConfirmPurchase(std::int32_t count, std::int32_t limit) {
  if (!m_itemDefinition) return;
  const ShopMenu_ItemDefinition& item = *m_itemDefinition;
  // The object's name goes into the text, or the prefab name when the object is unknown.
  std::string body = ReplaceAll(ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Body"), "{NAME}",
                                item.ObjectDef ? item.ObjectDef->Name() : item.PrefabName());
  if (limit > 0) body += TextFormat::Format(k_dailyLimitSuffix, count, limit);
  const platform::Handle<Component_NGUI_ShopMenu_Scroll_Item> self(this);
  // The first callback goes on with the purchase; the second clears the mark, without which the
  // row would ignore further taps.
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Header"), std::move(body),
                         item.CurrencyType, CurrentCost, true, item.ObjectDef, true,
                         [self] {
                           if (auto* row = self.Get()) row->CompletePurchase();
                         },
                         [self] {
                           if (auto* row = self.Get()) row->ResetPurchaseInProgressFlag();
                         },
                         nullptr),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_ShopMenu_Scroll_Item::CompletePurchase() {
  // One confirmation buys once: a second answer finds the mark cleared.
  if (!_purchaseInProgress || !m_itemDefinition) return;
  const ShopMenu_ItemDefinition& item = *m_itemDefinition;
  const ShopMenuServices& services = Menu::Services();
  // The wallet may have changed while the confirmation was open, and a day's purchase is counted
  // only when the object can be made.
  if (!Currencies::CanAfford(item.CurrencyType, CurrentCost)) {
    _purchaseInProgress = false;
    if (item.CurrencyType == CurrencyID::Premium) FailNotEnoughGems();
    return;
  }
  // Here an absent hook blocks the purchase, unlike canMakePurchase, whose absence allows it.
  if (!services.canCreatePurchasedObject || !services.canCreatePurchasedObject(item)) {
    _purchaseInProgress = false;
    Log().Error("The shop item " + item.SaveID + " cannot be placed now; nothing is bought");
    return;
  }
  const std::optional<std::string> category =
      item.ObjectDef && services.restrictedCategory ? services.restrictedCategory(*item.ObjectDef) : std::nullopt;
  IPurchaseLimitService* limits = services.purchaseLimits ? services.purchaseLimits() : nullptr;
  if (!category || !limits) {
    // Cleared before the reward step, which does not look at the mark itself, so its early returns
    // need not clear it.
    _purchaseInProgress = false;
    TryRewardPurchasedItem();
    return;
  }
  if (limits->IsBusy()) {
    _purchaseInProgress = false;
    return;
  }
  const std::string key = *category;
  // The daily count is raised before anything is charged, and the reward step runs only on an ok
  // status. The mark stays set until the answer, so taps in between are ignored.
  limits->IncPurchaseCount(services.playerId ? services.playerId() : std::string(), key,
                           [self = platform::Handle<Component_NGUI_ShopMenu_Scroll_Item>(this), key](
                               int count, int limit, const std::string& status) {
                             // Needs only the key and the numbers, so it is sent even when the row
                             // is gone. With a limit of 5 and a count of 2 it reports 3 left.
                             if (const auto& send = Menu::Services().sendPurchaseLimitEvent)
                               send(key, limit - count, status);
                             Component_NGUI_ShopMenu_Scroll_Item* row = self.Get();
                             if (!row) return;
                             row->_purchaseInProgress = false;
                             if (status == IPurchaseLimitService::k_statusOk) {
                               row->TryRewardPurchasedItem();
                             } else {
                               platform::EngineLog::LogWarning("ItemShop: the daily count of " + key + " refused " +
                                                               row->m_itemDefinition->SaveID + " (" + status + ")");
                               if (const auto& show = Menu::Services().showPurchaseLimitRefusal) show(status);
                             }
                           });
}

void Component_NGUI_ShopMenu_Scroll_Item::TryRewardPurchasedItem() {
  if (!m_itemDefinition) return;
  // This share keeps item valid to the end, even if a call below gives the row another definition.
  const std::shared_ptr<const ShopMenu_ItemDefinition> definition = m_itemDefinition;
  const ShopMenu_ItemDefinition& item = *definition;
  const ShopMenuServices& services = Menu::Services();
  const CurrencyID currency = item.CurrencyType;
  // Copied because the refresh near the end recalculates CurrentCost; the charge, the tracking and
  // the log must all use the price paid.
  const std::int32_t cost = CurrentCost;
  // Checked again because the limit service may have answered much later than the check in
  // CompletePurchase.
  if (!Currencies::CanAfford(currency, cost)) {
    if (currency == CurrencyID::Premium) FailNotEnoughGems();
    return;
  }
  // A limited item's count record is made (and saved) before anything of the purchase changes.
  if (item.HasLimit()) (void)ShopSaveManager::TryGetItemPurchaseLimit(&item);
  // The charge first: a refused charge makes nothing. Neither is saved until the purchase's one save
  // set below, so an object that cannot be made gives the charge back before anything is written.
  const CurrencySource source{item.PrefabName(), -1, std::nullopt};
  const Currencies::ChargeResult charge = Currencies::Charge(currency, cost, m_econSpendType, &source, item.PrefabName());
  if (!charge.charged) {
    Log().Error("The shop could not charge " + std::to_string(cost) + " for " + item.PrefabName() + "; nothing is made");
    return;
  }
  if (!services.createPurchasedObject || !services.createPurchasedObject(item, Menu::s_mostRecentShopButton())) {
    // Gives back what the charge reports as removed, not the price, so the wallet gets exactly
    // what was taken from it.
    if (charge.removed > 0) (void)Currencies::Credit(currency, charge.removed);
    Log().Error("The shop could not make " + item.PrefabName() + "; nothing is charged");
    return;
  }
  // The three kill points mark the gaps between the steps: after the charge and the object, after
  // the counts, and after the save.
  TestKillPoint::Reach("item_shop.charged");
  if (services.trackPurchase) services.trackPurchase(item.PrefabName(), cost, currency);
  if (item.HasPermaCostIncrement() && item.PermaIncrementTag)
    PermaCostIncManager::ItemPurchasedWithIncrementTag(*item.PermaIncrementTag, item.PermaCostIncrement);
  // The one call here that counts the purchase. It follows the making of the object, so a failed
  // purchase uses up none of the limit, and it precedes the save, so the new count is included.
  if (item.HasLimit()) RefreshLimitUI(true);
  if (item.ObjectDef) PurchaseHistoryManager::IncPurchaseCount(*item.ObjectDef);
  TestKillPoint::Reach("item_shop.counted");
  // The charge, the records and the new object go to the save together.
  if (services.savePurchase) services.savePurchase();
  TestKillPoint::Reach("item_shop.saved");
  platform::EngineLog::Log("ItemShop: bought " + item.SaveID + " for " + std::to_string(cost));
  // Goes over all rows of the shop shown last, not just this one, since the smaller wallet can
  // make other items unaffordable too.
  Menu::RefreshCurrentlyShowingMenuItems();
  Menu::PurchaseDone() = true;
  // Reached only when the charge and the object both succeeded, as the earlier failures return.
  Funnel("success");
  if (services.refreshBoonPlinths) services.refreshBoonPlinths();
}

}  // namespace ashvale
