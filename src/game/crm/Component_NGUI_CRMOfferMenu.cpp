/*
 * Builds the offer menu under the HUD and runs it: opening fills a grid with a row per active
 * offer, while a single offer skips the list and goes straight to its popup. The active list is
 * read anew from the management service at opening, on a tap and on each periodic check, so the
 * rows are only a view of it. Dispatcher events drive a row's countdown and expiry, and a routine
 * rebuilds the rows once an offer has left the list. Build has to run before the menu can open,
 * since the static menu state is resolved through the holder it creates.
 */
#include "game/crm/Component_NGUI_CRMOfferMenu.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "core/Timer.h"
#include "game/Game.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/UberShop.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {
namespace {

using Action = EventDispatcher::EventDispatchAction;
// Handed to the shop when HideMenu reopens it.
constexpr const char* kBreadcrumb = "crm_offer_menu";
// SetInfo also scales the icon by 2, so it covers 64 by 64 inside the 84 high row.
constexpr int kIconSize = 32;

// Looked up on each use instead of being cached; null while no such service is registered, which
// callers have to check.
ICRMOfferManagementService* Service() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ICRMOfferManagementService>() ? &locator.GetService<ICRMOfferManagementService>() : nullptr;
}

// Compares by id, not by pointer, so an offer object that was replaced by another with the same id
// still counts as listed. Null entries are skipped.
bool Listed(const std::vector<ICRMOfferManagementService::Offer>& offers, const std::string& offerId) {
  return std::any_of(offers.begin(), offers.end(), [&](const auto& offer) { return offer && offer->Id == offerId; });
}

// The offer may be opened from the menu: still active and not the one being bought.
bool CanOpen(ICRMOfferManagementService& service, const AVCRMOffer& offer) {
  // Rows are refreshed only about once a second, so the list is asked again here instead of
  // relying on the row still being there.
  if (!Listed(service.GetOffers(), offer.Id)) return false;
  const ICRMOfferManagementService::Offer pending = service.GetPendingPurchaseOffer();
  return !pending || pending->Id != offer.Id;
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. A missing entry,
// or one that is not exactly a std::string, therefore yields an empty id.
std::string OfferIdOf(const EventDispatcher::Payload& payload) {
  const auto it = payload.find(ICRMOfferManagementService::EVENT_KEY__OFFER_ID);
  const auto* id = it == payload.end() ? nullptr : std::any_cast<std::string>(&it->second);
  return id ? *id : std::string();
}

// True only outside the world. TriggerMenu asks twice: first to remember where the player came
// from, then to decide whether the shop has to be closed.
bool ShopOverCamp() { return !Game::InWorld() && UberShop::IsVisible(); }

// Labels use depth 73, above the backdrop (70), the row frame (71) and the icon (72). Their height
// of 24 matches the spacing of the row's three text lines at y 22, -2 and -26.
platform::UILabel* RowLabel(platform::GameObject& parent, const char* name, float x, float y, int width) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(73);
  label->SetDimensions(width, 24);
  return label;
}

}  // namespace

// ---- The holder ----

CRMOfferMenu* CRMOfferMenu::Build(platform::GameObject& hud) {
  // The holder stays active while only the root below it is hidden, and FindMenu reaches the root
  // through the holder.
  platform::GameObject* holder = platform::UIToolkit::AddChild(hud);
  holder->SetName("CRMOfferMenu");
  auto* menu = holder->AddComponent<CRMOfferMenu>();
  platform::GameObject& root = template_pieces::ToolkitChild(*holder, "CRMOffer_Menu", 0.0f, 0.0f);
  // Hidden before its closers are added: they wake with the menu's first showing.
  root.SetActive(false);
  auto* backdrop = root.AddComponent<platform::UISprite>();
  backdrop->SetDepth(70);
  backdrop->SetDimensions(320, 420);
  // FindMenu needs the transition, and Awake looks up both closers on this same object, so all of
  // them belong on the root and not on a child.
  root.AddComponent<Component_NGUI_UITransition>();
  root.AddComponent<Component_NGUI_CloseWithExternalTap>();
  root.AddComponent<CloseWithBackButton>();
  root.AddComponent<Component_NGUI_CRMOfferMenu>();
  platform::GameObject& grid = template_pieces::ToolkitChild(root, "Grid", 0.0f, 150.0f);
  auto* layout = grid.AddComponent<platform::UIGrid>();
  layout->arrangement = platform::UIGrid::Arrangement::Vertical;
  layout->cellWidth = 300.0f;
  // Rows are 84 high, which leaves a gap of 6 between neighbours.
  layout->cellHeight = 90.0f;
  menu->CRMOffer_Menu = &root;
  return menu;
}

// ---- Rows ----

std::string Component_NGUI_CRMShopMenuScrollItem::IconSpriteName(const AVCRMOffer& offer) {
  // Derived from the button's background so that a row and the button agree on the kind of offer.
  // A background that matches none of the three gets the general icon.
  const std::string background = Component_NGUI_CRMOfferButton::BackgroundSpriteName(offer);
  if (background == Component_NGUI_CRMOfferButton::k_premiumLandSprite) return "New_Premium_Land_icon";
  if (background == Component_NGUI_CRMOfferButton::k_campEntrySprite) return "camp_entry_offer_icon";
  if (background == Component_NGUI_CRMOfferButton::k_babyPackSprite) return "babypack_offer_icon";
  return "NewCrmOffer_icon";
}

// Repeated calls do nothing once the template name is known to the engine. The builder fills the
// row's handles, which SetInfo later uses.
void Component_NGUI_CRMShopMenuScrollItem::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplate)) return;
  engine.RegisterTemplate(kTemplate, [](platform::GameObject& root) {
    using template_pieces::ToolkitChild;
    auto* row = root.AddComponent<Component_NGUI_CRMShopMenuScrollItem>();
    platform::GameObject& button = ToolkitChild(root, "Button", 0.0f, 0.0f);
    auto* frame = button.AddComponent<platform::UISprite>();
    frame->SetDepth(71);
    frame->SetDimensions(300, 84);
    platform::UIToolkit::AddWidgetCollider(button);
    button.AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_NGUI_CRMShopMenuScrollItem::Event_Pressed>(row));
    row->m_button = &button;
    auto* icon = ToolkitChild(root, "Icon", -110.0f, 0.0f).AddComponent<platform::UISprite>();
    icon->SetDepth(72);
    row->m_icon = icon;
    row->m_productName = RowLabel(root, "ProductName", 10.0f, 22.0f, 180);
    row->m_remainingTime = RowLabel(root, "RemainingTime", 10.0f, -2.0f, 180);
    row->m_cost = RowLabel(root, "Cost", 10.0f, -26.0f, 120);
    platform::GameObject& gem = ToolkitChild(root, "GemIcon", -60.0f, -26.0f);
    auto* gemSprite = gem.AddComponent<platform::UISprite>();
    gemSprite->SetDepth(73);
    gemSprite->SetSpriteName("gem_icon");
    row->gemIcon = &gem;
    // The label sits in its own parent object because SetInfo hides the whole discount badge by
    // switching off the label's parent.
    platform::GameObject& discount = ToolkitChild(root, "Discount", 120.0f, 26.0f);
    row->m_discount = RowLabel(discount, "DiscountLabel", 0.0f, 0.0f, 60);
  });
}

// Can be called again on the same row: the texts are replaced and the expired mark is cleared, but
// the listeners are added only once. With a null offer it returns early, leaving the widgets as
// they were, and the row then ignores taps and events.
void Component_NGUI_CRMShopMenuScrollItem::SetInfo(std::shared_ptr<AVCRMOffer> offer) {
  m_offer = std::move(offer);
  isExpired = false;
  if (!m_offer) return;
  const AVCRMOffer& shown = *m_offer;
  if (platform::UILabel* cost = m_cost.Get()) cost->SetText(shown.IsGemPurchase() ? std::to_string(shown.Price) : shown.LocalizedPrice);
  if (platform::UILabel* name = m_productName.Get()) name->SetText(shown.GetLocalizedName());
  // Blank until the first update event for this offer brings the remaining seconds.
  if (platform::UILabel* time = m_remainingTime.Get()) time->SetText(std::string());
  if (platform::UILabel* discount = m_discount.Get()) {
    if (platform::Transform* parent = discount->gameObject().transform().parent())
      parent->gameObject().SetActive(shown.Savings > 0.0f);
    // The small addition makes up for float rounding before the floor. Savings of 0.7f is stored
    // as about 0.69999999, which gives 69.999999; flooring that would show 69, while adding 0.0001
    // first gives 70.
    const double percent = std::floor(static_cast<double>(shown.Savings) * 100.0 + 1e-4);
    discount->SetText("-" + std::to_string(static_cast<long long>(percent)) + "%");
  }
  if (platform::GameObject* gem = gemIcon.Get()) gem->SetActive(shown.IsGemPurchase());
  if (platform::UISprite* icon = m_icon.Get()) {
    icon->SetSpriteName(IconSpriteName(shown));
    // Sprites carry no pixel size here: the icon keeps its own size, doubled.
    icon->SetDimensions(kIconSize, kIconSize);
    icon->gameObject().transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  }
  // The flag keeps a second SetInfo from registering the row twice. The handlers compare ids with
  // the current m_offer, so they need no new registration when the offer changes.
  if (!m_listening) {
    m_listening = true;
    (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                            Action::Bind<&Component_NGUI_CRMShopMenuScrollItem::OnOfferUpdated>(this));
    (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                            Action::Bind<&Component_NGUI_CRMShopMenuScrollItem::OnOfferEnded>(this));
  }
}

void Component_NGUI_CRMShopMenuScrollItem::Event_Pressed() {
  ICRMOfferManagementService* service = Service();
  if (isExpired || !m_offer || !service || !CanOpen(*service, *m_offer)) return;
  QVAnalyticsHelper::SendCRMOfferEvent("item_click", m_offer.get());
  // HideMenu destroys the rows, this one included. The local copy keeps the offer alive for
  // ShowPopup, and no member may be touched after the hide. The popup comes last because hiding
  // may reopen the shop.
  const std::shared_ptr<AVCRMOffer> offer = m_offer;
  Component_NGUI_CRMOfferMenu::HideMenu();
  service->ShowPopup(offer, OfferPopupShow::Again, OfferPopupFrom::Shop);
}

// Update events reach every listening row, so each picks out its own by id. The timer value has to
// be a double; with another type the label keeps its text.
void Component_NGUI_CRMShopMenuScrollItem::OnOfferUpdated(const std::string&, const EventDispatcher::Payload& payload) {
  if (!m_offer || OfferIdOf(payload) != m_offer->Id) return;
  const auto timer = payload.find(ICRMOfferManagementService::EVENT_KEY__TIMER);
  const auto* seconds = timer == payload.end() ? nullptr : std::any_cast<double>(&timer->second);
  if (!seconds) return;
  if (platform::UILabel* label = m_remainingTime.Get())
    label->SetText(Timer::GetDisplayString(*seconds, LeadingZeros::No, 3, ZeroValues::Keep));
}

// The row stays in the grid, marked and no longer tappable, until the periodic check finds its
// offer gone from the list.
void Component_NGUI_CRMShopMenuScrollItem::OnOfferEnded(const std::string&, const EventDispatcher::Payload& payload) {
  if (!m_offer || OfferIdOf(payload) != m_offer->Id) return;
  if (platform::UILabel* label = m_remainingTime.Get()) label->SetText(kExpired);
  isExpired = true;
}

// The actions are bound to the raw row pointer, so they must be removed before the row goes away.
// The bindings repeat the method and object used in SetInfo in order to match them.
void Component_NGUI_CRMShopMenuScrollItem::RemoveListeners() {
  if (!m_listening) return;
  m_listening = false;
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                       Action::Bind<&Component_NGUI_CRMShopMenuScrollItem::OnOfferUpdated>(this));
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                       Action::Bind<&Component_NGUI_CRMShopMenuScrollItem::OnOfferEnded>(this));
}

void Component_NGUI_CRMShopMenuScrollItem::OnDestroy() { RemoveListeners(); }

// ---- The menu ----

template <class Tag>
void CRMOfferMenuBase<Tag>::Awake() {
  // Both closers end in HideMenu, so closing by an outside tap or the back button also clears the
  // rows and returns to the shop where needed.
  if (auto* tap = gameObject().template GetComponent<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = [] { HideMenuViaCloseButton(); };
  if (auto* back = gameObject().template GetComponent<CloseWithBackButton>())
    back->HideCallback = [] { HideMenuViaCloseButton(); };
}

template <class Tag>
void CRMOfferMenuBase<Tag>::OnDestroy() {
  // Takes back what Awake installed, so the closers no longer call into the menu once this
  // component is gone.
  if (auto* tap = gameObject().template GetComponent<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = nullptr;
  if (auto* back = gameObject().template GetComponent<CloseWithBackButton>()) back->HideCallback = nullptr;
}

// The check is tied to the component being enabled: it starts anew with each showing, and
// OnDisable stops it.
template <class Tag>
void CRMOfferMenuBase<Tag>::OnEnable() {
  m_check = this->StartRoutine(CheckActiveOffers());
}

template <class Tag>
void CRMOfferMenuBase<Tag>::OnDisable() {
  this->StopRoutine(m_check);
}

// Compares the rows with the active list once a second, the first time after one second. Only a
// departed offer triggers a rebuild; rows that are gone or hold no offer are passed over.
template <class Tag>
platform::Routine CRMOfferMenuBase<Tag>::CheckActiveOffers() {
  co_await platform::WaitForSeconds{1.0f};
  for (;;) {
    ICRMOfferManagementService* service = Service();
    if (service) {
      const auto offers = service->GetOffers();
      for (auto it = NGUI_MenuItems.rbegin(); it != NGUI_MenuItems.rend(); ++it) {
        const Component_NGUI_CRMShopMenuScrollItem* row = it->Get();
        if (!row || !row->Offer() || Listed(offers, row->Offer()->Id)) continue;
        DestroyRows();
        (void)AddRows();
        // DestroyRows cleared the vector being walked, so the iterator is invalid and the loop
        // must end here. One rebuild covers all departed offers anyway.
        break;
      }
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

// Keeps the handles from an earlier call while all three still resolve, and otherwise looks
// everything up again. False means there is no holder, root, transition or grid to work with.
template <class Tag>
bool CRMOfferMenuBase<Tag>::FindMenu() {
  if (s_menu.Get() && s_menuTransitionScript.Get() && s_grid.Get()) return true;
  CRMOfferMenu* holder = CRMOfferMenu::TryGetInstance();
  platform::GameObject* root = holder ? holder->CRMOffer_Menu.Get() : nullptr;
  if (!root) return false;
  s_menu = root;
  s_menuTransitionScript = root->GetComponent<Component_NGUI_UITransition>();
  // The root is inactive until first shown, so the search has to include inactive objects.
  platform::UIGrid* grid = root->GetComponentInChildren<platform::UIGrid>(platform::IncludeInactive::Yes);
  s_grid = grid ? &grid->gameObject() : nullptr;
  return s_menuTransitionScript.Get() && s_grid.Get();
}

// Also works with no rows or no grid. The layout is run again afterwards, so the grid doesn't keep
// positions for removed rows.
template <class Tag>
void CRMOfferMenuBase<Tag>::DestroyRows() {
  for (auto it = NGUI_MenuItems.rbegin(); it != NGUI_MenuItems.rend(); ++it)
    if (Component_NGUI_CRMShopMenuScrollItem* row = it->Get()) platform::UIToolkit::Destroy(&row->gameObject());
  NGUI_MenuItems.clear();
  if (platform::GameObject* grid = s_grid.Get()) {
    grid->SetActive(true);
    if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  }
}

template <class Tag>
bool CRMOfferMenuBase<Tag>::AddRows() {
  ICRMOfferManagementService* service = Service();
  const auto offers = service ? service->GetOffers() : std::vector<ICRMOfferManagementService::Offer>{};
  // A single offer gets no row, since TriggerMenu opens its popup instead. An empty list hides the
  // menu, which is how it closes when the last offers vanish during a check.
  if (offers.size() == 1) return false;
  if (offers.empty()) {
    HideMenu();
    return false;
  }
  platform::GameObject* grid = s_grid.Get();
  if (!grid) return false;
  for (const auto& offer : offers) {
    platform::GameObject* row = platform::UIToolkit::AddChild(*grid, Component_NGUI_CRMShopMenuScrollItem::kTemplate);
    auto* item = row ? row->GetComponent<Component_NGUI_CRMShopMenuScrollItem>() : nullptr;
    if (!item) continue;
    item->SetInfo(offer);
    NGUI_MenuItems.emplace_back(item);
  }
  if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  return true;
}

template <class Tag>
void CRMOfferMenuBase<Tag>::TriggerMenu(bool isRevealedFromShop) {
  // Has to be read before the shop is closed further down. For example, TriggerMenu(false) with
  // the shop open over the camp still records true, so closing the menu brings the shop back.
  isRevealedViaShop = isRevealedFromShop || ShopOverCamp();
  if (!FindMenu()) return;
  // Rows left from an earlier opening go first; AddRows only appends and would otherwise list
  // offers twice.
  DestroyRows();
  ICRMOfferManagementService* service = Service();
  const std::size_t count = service ? service->GetOffers().size() : 0;
  if (count == 1) {
    ShowOnlyOffer();
    return;
  }
  if (!AddRows()) return;
  if (Component_NGUI_UITransition* fade = s_menuTransitionScript.Get()) fade->Show();
  AudioManager::Play(SoundClipId::SFX_OpenSpecialMenu);
  // Closed only once the menu is really showing; the earlier returns leave the shop untouched
  // here.
  if (ShopOverCamp()) UberShop::CloseShop();
}

template <class Tag>
void CRMOfferMenuBase<Tag>::ShowOnlyOffer() {
  // Hiding comes first so that a shop reopened by it is already there when the popup is shown.
  HideMenu();
  ICRMOfferManagementService* service = Service();
  const auto offers = service ? service->GetOffers() : std::vector<ICRMOfferManagementService::Offer>{};
  // The list can only be non-empty when the service was found, so the dereference is reached only
  // with a valid pointer.
  if (offers.empty() || !offers.front() || !CanOpen(*service, *offers.front())) return;
  QVAnalyticsHelper::SendCRMOfferEvent("item_click", offers.front().get());
  service->ShowPopup(offers.front(), OfferPopupShow::Again, OfferPopupFrom::Shop);
}

template <class Tag>
void CRMOfferMenuBase<Tag>::HideMenu() {
  DestroyRows();
  // The menu may never have been shown, as when a single offer goes straight to its popup; the
  // fade is then left alone.
  if (Component_NGUI_UITransition* fade = s_menuTransitionScript.Get())
    if (fade->gameObject().activeSelf()) fade->Hide();
  // Only TriggerMenu writes this flag, so it describes the latest opening.
  if (isRevealedViaShop) UberShop::OpenShop(kBreadcrumb);
}

// The member definitions live in this source file, so both variants are instantiated here for code
// that sees only the header. Each has its own copy of the static rows, handles and shop flag.
template class CRMOfferMenuBase<CRMOfferMenuOlder>;
template class CRMOfferMenuBase<CRMOfferMenuEngineUI>;

}  // namespace ashvale
