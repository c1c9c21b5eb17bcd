/*
 * Builds the gem shop dialog and its pack cards in code, fills them from the pack catalogue and
 * hands a pressed pack to billing. RegisterTemplates must have run before the dialog or its rows
 * can be created. On each opening, InitFromDefinition checks billing, then builds the rows or
 * refreshes those that exist. The menu filters and sorts the packs and gives each row the shared
 * services before its pack, because the row's state depends on them. From then on a row keeps its
 * own offer countdown and handles its own presses.
 */
#include "game/shopv2/PremiumCurrencyMenu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// The dialog's panel takes this depth, and widgets sit a few steps above it: card background at
// +1, main icon at +2, labels at +3. Overlapping pieces need different steps to keep their order.
constexpr int kDialogDepth = 50;
// Seconds, like the time left that the countdown compares against.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string Replace(std::string text, std::string_view key, std::string_view value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

using template_pieces::Bound;
using template_pieces::ToolkitChild;

// In the older toolkit's units: the packs' cards three to a line across the narrowest phone's 350.
constexpr int kCardWidth = 100;
constexpr int kCardHeight = 140;
// Cards of 100 at a pitch of 105 leave a gap of 5 across, and a pitch of 150 leaves 10 between
// lines of 140. Three cards span 2 × 105 + 100 = 310, which fits the 350 above; a wider card or
// pitch must keep to that.
constexpr float kCardPitchX = 105.0f;
constexpr float kCardPitchY = 150.0f;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 3);
  // By default a label is 92 wide, the card less 4 on either side; BuildTemplate narrows the few
  // that share a line.
  label->SetDimensions(kCardWidth - 8, 16);
  return label;
}

// An empty holder whose children are shown and hidden together through its active state.
platform::GameObject* Part(platform::GameObject& parent, const char* name, bool active = true) {
  platform::GameObject& child = ToolkitChild(parent, name, 0.0f, 0.0f);
  child.SetActive(active);
  return &child;
}

platform::UISprite* ButtonSprite(platform::GameObject& parent, const char* name, float x, float y, int width, int height,
                                 platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return sprite;
}

}  // namespace

// --- Services

const PremiumShopServices& PremiumShopServices::Of(const std::shared_ptr<const PremiumShopServices>& given) {
  // The static empty set lets callers hold a reference without a null check; with it, each
  // optional service counts as unset.
  static const PremiumShopServices none;
  return given ? *given : none;
}

bool PremiumShopServices::IsSeasonalOffer(const PremiumCurrencyPackDefinition& pack) const {
  return pack.IsSeasonalOffer();
}

std::optional<SeasonalOffer> PremiumShopServices::ActiveOffer(const PremiumCurrencyPackDefinition& pack) const {
  // No offer is found when seasonal offers are off, when the pack has no tag list or an empty one,
  // or when no lookup is installed. The order matters: Tags is an optional and must be tested
  // before it is read.
  if (!SeasonalEnabled() || !pack.Tags || pack.Tags->empty() || !seasonal.activeOffer) return std::nullopt;
  return seasonal.activeOffer(*pack.Tags);
}

// Opens an info popup for a bonus object or monster; other bonus types have no object to describe
// and open nothing. An empty id, an unknown one or a null definition also ends here quietly.
void ShowGemPackBonusItemInfo(const BundleItem& item) {
  if (item.Type != BundleItemType::IN_GAME_ITEM && item.Type != BundleItemType::MONSTER) return;
  std::shared_ptr<MatchObjectDefinition> definition;
  if (item.BundleItemID.empty() || !MatchObjectDefinition::Definitions.TryGetValue(item.BundleItemID, definition) ||
      !definition)
    return;
  std::string body;
  // The level, where there is one, takes the first line, and the power or the description follows
  // below it.
  if (definition->HasVisibleLevel())
    body = Replace(ScriptLocalization::Get("Script/ObjectLevelLabel_WithNumber"), "{0}",
                   std::to_string(definition->VisibleLevel)) +
           "\n";
  if (item.Type == BundleItemType::MONSTER)
    body += ScriptLocalization::Get("Script/DragonPower") + ": " + std::to_string(definition->DragonPower);
  else
    body += definition->DescriptionShort_Base();
  // Stacked, so the popup opens over the gem shop instead of waiting for it to close.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         definition->Name(), body, ScriptLocalization::Get("Script/Button_Okay"), true, definition,
                         true, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

// --- A pack row

bool Component_NGUI_PremiumMenuScrollItem::IsSeasonalOffer() const {
  // A row without a pack is not seasonal, so callers may ask before SetInfo has run.
  return m_packDefinition && Services().IsSeasonalOffer(*m_packDefinition);
}

// Null means no pack, which differs from a pack whose optional tag list is unset. The pointer
// leads into the row's pack and is valid only while the row keeps that pack.
const std::optional<std::vector<std::string>>* Component_NGUI_PremiumMenuScrollItem::Tags() const {
  return m_packDefinition ? &m_packDefinition->Tags : nullptr;
}

// Fills the card from the pack. The services must be set first, as the sold-out state and the
// offer timer read them. A null pack is stored and leaves the card's widgets as they are.
void Component_NGUI_PremiumMenuScrollItem::SetInfo(std::shared_ptr<const PremiumCurrencyPackDefinition> pack) {
  m_packDefinition = std::move(pack);
  if (!m_packDefinition) return;
  const PremiumCurrencyPackDefinition& definition = *m_packDefinition;
  UIUtils::SafeSetText(m_cost, definition.LocalizedCost);
  UIUtils::SafeSetText(m_productName, definition.LocalizedProductName);
  if (StateSwitch* state = SeasonalOfferGemsStateSwitch.Get()) state->SetState(IsSeasonalOffer() ? "Seasonal" : "Default");
  const std::string gems = TextFormat::Format("{0:n0}", {definition.NumberOfGems});
  const bool subscription = definition.IsSubscription();
  // The two amount labels occupy the same place on the card, so exactly one of them is active.
  UIUtils::SafeSetActive(m_premiumCurrencyAmount_small, subscription);
  UIUtils::SafeSetActive(m_premiumCurrencyAmount, !subscription);
  if (subscription) {
    // For 30 days and 100 gems the label reads 30, the localised word for days, then "x 100".
    UIUtils::SafeSetText(m_premiumCurrencyAmount_small, std::to_string(definition.SubscriptionDays) + " " +
                                                            ScriptLocalization::Get("Script/Days") + " x " + gems);
  } else {
    UIUtils::SafeSetText(m_premiumCurrencyAmount, "+" + gems);
    // Filled for ordinary packs as well; the label lies in the "Seasonal" holder, so the state
    // switch decides whether it is seen.
    UIUtils::SafeSetText(SeasonalOfferGemLabel, "+" + gems);
  }
  SetSoldOutAndSpecialStateIfApplicable();
  SetValueStamp();
  UpdateSeasonalOfferTimer();
  // An icon that is already drawn is kept, so filling the card again does not draw it twice.
  if (Component_NGUI_DrawnObjectIcon* icon = m_mainIcon.Get(); icon && !icon->HasDrawnObject())
    if (const auto& prefab = definition.IconPrefab()) icon->DrawObject(*prefab, false);
  if (definition.BundleItems.empty()) {
    UIUtils::SafeSetActive(BonusContainer, false);
    return;
  }
  UIUtils::SafeSetActive(BonusContainer, true);
  std::size_t slot = 0;
  for (const BundleItem& item : definition.BundleItems) {
    // The card has room for k_bundleSlots bonuses; further ones are not drawn.
    if (slot >= k_bundleSlots) break;
    if (!MatchObjectDefinition::Definitions.ContainsKey(item.BundleItemID)) continue;
    // A single item shows no count, while five of them show " x5".
    UIUtils::SafeSetText(names[slot], item.Amount > 1 ? " x" + std::to_string(item.Amount) : std::string());
    if (Component_NGUI_DrawnObjectIcon* icon = drawnObjectIcons[slot].Get()) {
      icon->DrawObject(item.BundleItemID, false, RenderQueueModifierID::BACK);
      // BuildTemplate leaves the bonus slots inactive, so the slot around the icon has to be
      // switched on here to appear.
      if (platform::Transform* parent = icon->gameObject().transform().parent()) parent->gameObject().SetActive(true);
    }
    ++slot;
  }
  // Slots without an item lose any count text from an earlier fill.
  for (; slot < k_bundleSlots; ++slot) UIUtils::SafeSetText(names[slot], "");
}

void Component_NGUI_PremiumMenuScrollItem::SetSoldOutAndSpecialStateIfApplicable() {
  if (!m_packDefinition) return;
  const PremiumCurrencyPackDefinition& pack = *m_packDefinition;
  const PremiumShopServices& services = Services();
  // Two cases count as sold out: a one-time pack that was bought before, and a subscription while
  // the daily pass is running.
  const bool soldOut =
      (pack.LimitToOne && ShopSaveManager::HardCoinEverPurchased(pack)) || (pack.IsSubscription() && services.PassRunning());
  // Sold out wins over the promotional text, so the two are not shown together.
  const bool sizzle = !soldOut && !pack.SizzleTextLocKey.empty();
  if (sizzle) UIUtils::SafeSetText(m_sizzleLabel, ScriptLocalization::Get(pack.SizzleTextLocKey));
  UIUtils::SafeSetActive(m_sizzleLabelObj, sizzle);
  const bool special = pack.LimitToOne || pack.IsSubscription();
  UIUtils::SafeSetActive(m_starEmblem, special);
  if (platform::UISprite* tint = m_buttonTint.Get()) {
    // The seasonal tint takes precedence: a seasonal pack that is also one-time gets the seasonal
    // colour, not the purple. A pack that is neither keeps the sprite's colour.
    if (IsSeasonalOffer())
      tint->SetColor(k_colorSeasonalOfferTint);
    else if (special)
      tint->SetColor(k_colorDarkPurple);
  }
  UIUtils::SafeSetActive(m_soldOut, soldOut);
  // A disabled button keeps a sold-out card from starting a purchase.
  if (soldOut)
    if (platform::UIButton* button = m_button.Get()) button->SetIsEnabled(false);
}

void Component_NGUI_PremiumMenuScrollItem::SetValueStamp() {
  if (!m_packDefinition) return;
  const bool stamp = m_packDefinition->HasValueStamp();
  UIUtils::SafeSetActive(m_valueStamp, stamp);
  // The text is looked up and filled only when the stamp is visible.
  if (stamp)
    UIUtils::SafeSetText(m_valueLabel,
                         Replace(ScriptLocalization::Get("Script/ValueMultiple"), "{0}", m_packDefinition->ValueStampText));
}

// Writes the time left of a seasonal pack. SetInfo calls it for the first value and Update repeats
// it; for other packs it does nothing.
void Component_NGUI_PremiumMenuScrollItem::UpdateSeasonalOfferTimer() {
  if (!m_packDefinition || !IsSeasonalOffer()) return;
  platform::UILabel* label = SeasonalOfferTimerLabel.Get();
  if (!label) return;
  const PremiumShopServices& services = Services();
  const std::optional<SeasonalOffer> offer = services.ActiveOffer(*m_packDefinition);
  // An offer without a time source counts as 0 seconds and a missing offer as -1. The clamp below
  // turns both into 0, so the label shows no negative time.
  const std::int64_t secondsLeft =
      offer && services.seasonal.secondsLeft ? services.seasonal.secondsLeft(*offer) : (offer ? 0 : -1);
  const std::int64_t shown = std::max<std::int64_t>(0, secondsLeft);
  // From one hour up to just under a day the time has two sections, otherwise one: 5400 seconds
  // uses two, while 90000 and 1800 use one.
  const int sections = shown < kDay && shown >= kHour ? 2 : 1;
  label->SetText(TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Time_Left_Label"),
                                    {Timer::GetDisplayString(static_cast<double>(shown), LeadingZeros::No, sections,
                                                             ZeroValues::Keep)}));
  // The last hour is marked in red, so 3599 seconds is red and 3600 is not.
  if (shown < kHour) label->SetColor(k_colorRed);
}

// Runs each frame but refreshes at most once a second. The next tick is counted from now and not
// from the missed one, so a long pause is followed by one refresh instead of a burst.
void Component_NGUI_PremiumMenuScrollItem::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextTick) return;
  m_nextTick = now + 1.0;
  UpdateSeasonalOfferTimer();
}

// The pack may be null here as far as the item lookup goes; details carries the reason of a
// failure and is empty for a plain click.
void Component_NGUI_PremiumMenuScrollItem::Funnel(const std::string& type, const std::string& details) const {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", type, AnalyticsView(AnalyticsItems::Of(m_packDefinition.get())),
                                             Services().FunnelScreen(), std::nullopt, details);
}

// Billing must be ready and idle before the press counts as a click. Each refusal is reported as
// "fail" with its own reason, so the two causes can be told apart in the analytics.
void Component_NGUI_PremiumMenuScrollItem::Event_Pressed() {
  if (!m_packDefinition) return;
  if (!Billing::Ready()) {
    Funnel("fail", "not_ready_item");
    return;
  }
  if (Billing::TransactionInProgress()) {
    Funnel("fail", "transaction_inprogress");
    return;
  }
  Funnel("itemClicked", {});
  // An ordinary pack goes straight to billing, whose immediate result is not used here. A
  // subscription is not bought at this point: it goes to the confirmation service, and without one
  // the press ends here.
  if (!m_packDefinition->IsSubscription()) {
    (void)Billing::TryMakePurchase(m_packDefinition);
    return;
  }
  if (const auto& confirm = Services().confirmSubscription) confirm(m_packDefinition);
}

void Component_NGUI_PremiumMenuScrollItem::PressBonus(std::size_t index) {
  if (!m_packDefinition || index >= m_packDefinition->BundleItems.size()) return;
  ShowInfoForBonusItem(m_packDefinition->BundleItems[index]);
}

// Builds one card and stores a handle to each piece on the row component, which SetInfo later
// fills. The pieces hang below the "Button" object, so their positions are relative to the card's
// centre. The texts stay empty until a pack is set.
void Component_NGUI_PremiumMenuScrollItem::BuildTemplate(platform::GameObject& root) {
  auto* row = root.AddComponent<Component_NGUI_PremiumMenuScrollItem>();
  platform::UISprite* background = ButtonSprite(root, "Button", 0.0f, 0.0f, kCardWidth, kCardHeight,
                                                Bound<&Component_NGUI_PremiumMenuScrollItem::Event_Pressed>(row));
  platform::GameObject& button = background->gameObject();
  row->m_button = button.GetComponent<platform::UIButton>();
  row->m_buttonTint = background;
  row->m_mainIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(button, "MainIcon", 0.0f, 18.0f), 50.0f,
                                                                 kDialogDepth + 2);
  row->m_productName = Label(button, "ProductName", 0.0f, 56.0f);
  row->m_premiumCurrencyAmount = Label(button, "PremiumCurrencyAmount", 0.0f, -16.0f);
  row->m_premiumCurrencyAmount_small = Label(button, "PremiumCurrencyAmount_Small", 0.0f, -16.0f);
  row->m_cost = Label(button, "Cost", 0.0f, -56.0f);
  // Sizzle, emblem, sold-out and value stamp start hidden; the two state methods called by SetInfo
  // decide which appear.
  platform::GameObject* sizzle = Part(button, "Sizzle", false);
  row->m_sizzleLabelObj = sizzle;
  row->m_sizzleLabel = Label(*sizzle, "SizzleLabel", 0.0f, 42.0f);
  row->m_starEmblem = Part(button, "StarEmblem", false);
  row->m_soldOut = Part(button, "SoldOut", false);
  platform::GameObject* stamp = Part(button, "ValueStamp", false);
  row->m_valueStamp = stamp;
  row->m_valueLabel = Label(*stamp, "ValueLabel", 30.0f, 56.0f);
  // Narrowed from the default 92, since the stamp sits at x 30 near the card's right edge.
  row->m_valueLabel.Get()->SetWidth(40);
  platform::GameObject* bonus = Part(button, "BonusContainer");
  row->BonusContainer = bonus;
  const char* slotNames[k_bundleSlots] = {"Bonus_1", "Bonus_2", "Bonus_3"};
  for (std::size_t i = 0; i < k_bundleSlots; ++i) {
    // The three slots are centred on the card at x -32, 0 and 32, which leaves 4 between sprites
    // 28 wide.
    const float x = -32.0f + 32.0f * static_cast<float>(i);
    platform::GameObject& slot = ToolkitChild(*bonus, slotNames[i], x, -36.0f);
    slot.SetActive(false);
    auto* sprite = slot.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDialogDepth + 2);
    sprite->SetDimensions(28, 28);
    platform::UIToolkit::AddWidgetCollider(slot);
    // The click event passes no argument, so each slot needs a handler of its own to tell which
    // bonus was pressed. A fourth slot would need another handler, a name and a line here.
    platform::SerialEvent<>::Listener listener;
    if (i == 0) listener = Bound<&Component_NGUI_PremiumMenuScrollItem::Event_BonusItem_1_Pressed>(row);
    if (i == 1) listener = Bound<&Component_NGUI_PremiumMenuScrollItem::Event_BonusItem_2_Pressed>(row);
    if (i == 2) listener = Bound<&Component_NGUI_PremiumMenuScrollItem::Event_BonusItem_3_Pressed>(row);
    slot.AddComponent<platform::UIButton>()->onClick().AddListener(listener);
    row->drawnObjectIcons[i] =
        Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(slot, "Icon", 0.0f, 0.0f), 26.0f, kDialogDepth + 1);
    row->names[i] = Label(slot, "Count", 10.0f, -12.0f);
    row->names[i].Get()->SetWidth(24);
  }
  platform::GameObject* seasonal = Part(button, "SeasonalOfferGemsStateSwitch");
  auto* state = seasonal->AddComponent<StateSwitch>();
  // These names must match the strings SetInfo gives to SetState. Both holders start hidden until
  // it picks one.
  for (const char* name : {"Default", "Seasonal"}) {
    platform::GameObject* holder = Part(*seasonal, name, false);
    state->States.push_back(StateSwitch::StateContainer{name, {holder}});
  }
  row->SeasonalOfferGemsStateSwitch = state;
  // Depends on the loop above having created the holder under this exact name, because the result
  // of Find is used without a check. Labels placed in it appear and vanish with the seasonal
  // state.
  platform::GameObject& seasonalHolder = seasonal->transform().Find("Seasonal")->gameObject();
  row->SeasonalOfferGemLabel = Label(seasonalHolder, "SeasonalOfferGemLabel", 0.0f, -16.0f);
  row->SeasonalOfferTimerLabel = Label(seasonalHolder, "SeasonalOfferTimerLabel", 0.0f, 64.0f);
}

// --- The gem shop

bool Component_NGUI_PremiumCurrencyMenu::IsItemVisible(const PremiumCurrencyPackDefinition& pack) const {
  // Decides whether a pack gets a row at all. Left out are a one-time pack already bought, a pack
  // that is not a currency pack, a subscription while the pass runs, and a seasonal pack without
  // an active offer. Since this runs while rows are built, rows that exist already are handled by
  // UpdateMenuItemState.
  const PremiumShopServices& services = Services();
  if (pack.LimitToOne && ShopSaveManager::HardCoinEverPurchased(pack)) return false;
  if (!pack.IsCurrencyPack) return false;
  if (pack.IsSubscription() && services.PassRunning()) return false;
  if (services.IsSeasonalOffer(pack) && !services.ActiveOffer(pack)) return false;
  return true;
}

// Negative puts pack1 first. The only criterion is seasonal before ordinary; with seasonal offers
// off all packs compare equal, and the stable sort then leaves the catalogue's order.
int Component_NGUI_PremiumCurrencyMenu::Comparer_SortNonPayer(const PremiumCurrencyPackDefinition& pack1,
                                                             const PremiumCurrencyPackDefinition& pack2) const {
  const PremiumShopServices& services = Services();
  if (!services.SeasonalEnabled()) return 0;
  const bool seasonal1 = services.IsSeasonalOffer(pack1);
  const bool seasonal2 = services.IsSeasonalOffer(pack2);
  if (seasonal1 == seasonal2) return 0;
  return seasonal1 ? -1 : 1;
}

// Compares in turn by seasonal offer, subscription, price from high to low, and one-time packs
// last among equal prices. A pack at 9.99 comes before one at 4.99; of two at 4.99 the repeatable
// one comes first.
int Component_NGUI_PremiumCurrencyMenu::Comparer_SortHighToLow(const PremiumCurrencyPackDefinition& pack1,
                                                              const PremiumCurrencyPackDefinition& pack2) const {
  if (const int seasonal = Comparer_SortNonPayer(pack1, pack2); seasonal != 0) return seasonal;
  if (pack1.IsSubscription() != pack2.IsSubscription()) return pack1.IsSubscription() ? -1 : 1;
  constexpr float kTolerance = 1e-4f;
  // Prices are floating-point, so a tiny difference such as 0.00005 counts as the same price and
  // the one-time flag decides.
  if (std::fabs(pack1.Cost - pack2.Cost) <= kTolerance) {
    if (pack1.LimitToOne == pack2.LimitToOne) return 0;
    return pack1.LimitToOne ? 1 : -1;
  }
  return pack1.Cost > pack2.Cost ? -1 : 1;
}

void Component_NGUI_PremiumCurrencyMenu::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base dialog is set up first, before the billing check can end this method early.
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The flag keeps the handlers from being installed again each time the dialog is reopened. They
  // hold a handle to the menu, so a late call after its destruction does nothing.
  if (!m_closeActionsAdded) {
    const platform::Handle<Component_NGUI_PremiumCurrencyMenu> self(this);
    auto onClose = [self] {
      if (Component_NGUI_PremiumCurrencyMenu* menu = self.Get()) menu->OnCloseWithExternalTap();
    };
    if (auto* tap = gameObject().GetComponent<Component_NGUI_CloseWithExternalTap>()) tap->Event_ToCallWhenHideIsActivated = onClose;
    if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) back->HideCallback = onClose;
    m_closeActionsAdded = true;
  }
  if (!Billing::Ready()) {
    Billing::HandleFailBillingNotReady(PopupAdditionMode::ENQUEUE, Services().FunnelScreen());
    // Hiding is left to the next Update, so the dialog is not hidden while it is still being
    // initialised. No rows are built and no opening sound or event is sent in this case.
    m_hideNextFrame = true;
    return;
  }
  const bool payer = Services().Payer();
  if (!NGUI_MenuItems.empty()) {
    // The rows were laid out for a non-payer and the player has paid since, so they are rebuilt in
    // the payer order. Otherwise the order still holds and refreshing the rows is enough.
    if (payer && !payerOrdered) {
      DestroyAllMenuItems();
      AddAllMenuItems();
    } else {
      UpdateMenuItemState();
    }
  } else {
    AddAllMenuItems();
  }
  AudioManager::Play(SoundClipId::SFX_OpenSpecialMenu);
  // During a level the other shop is closed when this one opens; on the world map it is left
  // alone.
  if (!Services().OnWorldMap() && UberShop::IsVisible()) UberShop::CloseShop();
  UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Visible");
}

void Component_NGUI_PremiumCurrencyMenu::Update() {
  // A one-time request: the flag is cleared before Hide, so one failed opening hides the dialog
  // once.
  if (!m_hideNextFrame) return;
  m_hideNextFrame = false;
  Hide();
}

// Sorts the whole catalogue for this kind of player, then adds a row for each visible pack. It
// appends to the list, so callers make sure that the list is empty first.
void Component_NGUI_PremiumCurrencyMenu::AddAllMenuItems() {
  std::vector<std::shared_ptr<PremiumCurrencyPackDefinition>> packs = PremiumCurrencyPackDefinition::Definitions();
  // Null entries must go before the sort, because the comparers and the loop below dereference
  // each pack.
  std::erase(packs, nullptr);
  const bool payer = Services().Payer();
  // The sort keeps no order among equals; a stable one shows the catalogue's order there.
  std::stable_sort(packs.begin(), packs.end(), [this, payer](const auto& a, const auto& b) {
    // The comparers return a sign, while the sort wants a "comes before" answer; an equal result
    // of 0 must give false.
    return (payer ? Comparer_SortHighToLow(*a, *b) : Comparer_SortNonPayer(*a, *b)) < 0;
  });
  // Remembers which order the rows are in, so the next opening can tell whether the player's
  // status has changed since.
  if (payer) payerOrdered = true;
  platform::GameObject* grid = Grid.Get();
  if (!grid) return;
  for (const auto& pack : packs) {
    if (!IsItemVisible(*pack)) continue;
    platform::GameObject* child = platform::UIToolkit::AddChild(*grid, k_rowTemplate);
    auto* row = child ? child->GetComponent<Component_NGUI_PremiumMenuScrollItem>() : nullptr;
    if (!row) continue;
    child->SetName("Pack_" + pack->UnityID);
    // The services go in before SetInfo, which reads them for the sold-out state and the offer
    // timer.
    row->SetServices(m_services);
    row->SetInfo(pack);
    NGUI_MenuItems.emplace_back(row);
  }
  // The grid is laid out once, after all rows exist, rather than after each added row.
  if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
}

// Removes the row objects and empties the list, skipping rows that are already gone. Resetting
// payerOrdered returns the menu to its unbuilt state, and AddAllMenuItems sets the flag again for
// a payer.
void Component_NGUI_PremiumCurrencyMenu::DestroyAllMenuItems() {
  for (auto it = NGUI_MenuItems.rbegin(); it != NGUI_MenuItems.rend(); ++it)
    if (Component_NGUI_PremiumMenuScrollItem* row = it->Get()) platform::UIToolkit::Destroy(&row->gameObject());
  NGUI_MenuItems.clear();
  if (platform::GameObject* grid = Grid.Get()) {
    grid->SetActive(true);
    if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  }
  payerOrdered = false;
}

void Component_NGUI_PremiumCurrencyMenu::UpdateMenuItemState() {
  for (const auto& handle : NGUI_MenuItems)
    if (Component_NGUI_PremiumMenuScrollItem* row = handle.Get()) row->UpdateAfterMenuReopened();
  const PremiumShopServices& services = Services();
  // After the refresh the list drops handles whose row is gone, rows without a pack, and seasonal
  // rows whose offer has ended.
  std::erase_if(NGUI_MenuItems, [&services](const platform::Handle<Component_NGUI_PremiumMenuScrollItem>& handle) {
    const Component_NGUI_PremiumMenuScrollItem* row = handle.Get();
    if (!row || !row->Pack()) return true;
    return row->IsSeasonalOffer() && !services.ActiveOffer(*row->Pack());
  });
}

// Reports the closing but does not hide anything. The tap and back-button components call it as
// part of their own hide, while OnCloseButton has to call Hide itself.
void Component_NGUI_PremiumCurrencyMenu::OnCloseWithExternalTap() {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "storeClose", nullptr, Services().FunnelScreen());
}

void Component_NGUI_PremiumCurrencyMenu::OnCloseButton() {
  OnCloseWithExternalTap();
  Hide();
}

void Component_NGUI_PremiumCurrencyMenu::OnDisable() { UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Hidden"); }

// Detaches the callbacks that InitFromDefinition installed on the neighbouring components.
void Component_NGUI_PremiumCurrencyMenu::OnDestroy() {
  if (auto* tap = gameObject().GetComponent<Component_NGUI_CloseWithExternalTap>()) tap->Event_ToCallWhenHideIsActivated = nullptr;
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) back->HideCallback = nullptr;
}

// May be called repeatedly, since each template is registered only if its name is free. A dialog
// template registered earlier with real services is therefore kept and not replaced by this one
// without services.
void Component_NGUI_PremiumCurrencyMenu::RegisterTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(k_rowTemplate)) engine.RegisterTemplate(k_rowTemplate, &Component_NGUI_PremiumMenuScrollItem::BuildTemplate);
  if (engine.HasTemplate(k_dialogName)) return;
  RegisterDialogTemplate(engine, nullptr);
}

void Component_NGUI_PremiumCurrencyMenu::RegisterDialogTemplate(platform::Engine& engine,
                                                                std::shared_ptr<const PremiumShopServices> services) {
  // The template keeps shared ownership of the services, and each dialog made from it gets the
  // same set, which the menu passes on to its rows. With a null set the dialog runs on the empty
  // one from PremiumShopServices::Of.
  engine.RegisterTemplate(k_dialogName, [services = std::move(services)](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Component_NGUI_PremiumCurrencyMenu>();
    dialog->m_services = services;
    // Starting one pitch left of the centre puts the three columns at x -105, 0 and 105, so a full
    // line is centred in the dialog. A change to maxPerLine needs a new starting x.
    platform::GameObject& grid = ToolkitChild(root, "Grid", -kCardPitchX, 80.0f);
    auto* layout = grid.AddComponent<platform::UIGrid>();
    layout->cellWidth = kCardPitchX;
    layout->cellHeight = kCardPitchY;
    layout->maxPerLine = 3;
    dialog->Grid = &grid;
    ButtonSprite(root, "CloseButton", toolkit_dialog::kCloseBoxX, 190.0f, toolkit_dialog::kCloseBoxSize,
                 toolkit_dialog::kCloseBoxSize, Bound<&Component_NGUI_PremiumCurrencyMenu::OnCloseButton>(dialog));
  });
}

}  // namespace ashvale
