/*
 * Shows one personalised offer, sells it for gems or real money, and registers the dialog's
 * templates for two user-interface toolkits. Fill takes the offer from the dialog definition, sets
 * the widgets, starts listening for timer and expiry events and reports the showing. The buy and
 * close buttons work on activeCRMOffer until Hide clears it, drops the rows and listeners and
 * tells the service that no offer is shown. The shared logic is a class template; the two concrete
 * dialogs supply just the picture handling and the item rows.
 */
#include "game/crm/Modal_CRMOffer.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "core/CurrencyID.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "game/crm/CRMOfferManager.h"
#include "game/crm/Component_NGUI_CRMOfferMenu_Item.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Action = EventDispatcher::EventDispatchAction;

// Gives null while no offer service is registered, so callers test the result before using it.
ICRMOfferManagementService* Service() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ICRMOfferManagementService>() ? &locator.GetService<ICRMOfferManagementService>() : nullptr;
}

Logger& DialogLogger() {
  static Logger& logger = Logger::Factory::Create<Modal_CRMOffer>();
  return logger;
}

// Matches by id rather than by pointer, because the dialog's offer object need not be the one in
// the service's list. Null entries are passed over.
bool IsActive(ICRMOfferManagementService& service, const std::string& offerId) {
  const auto offers = service.GetOffers();
  return std::any_of(offers.begin(), offers.end(), [&](const auto& offer) { return offer && offer->Id == offerId; });
}

// The pointer form of any_cast yields null instead of throwing when the value has another type. A
// missing key and a wrong type therefore both end as an empty string.
std::string OfferIdOf(const EventDispatcher::Payload& payload) {
  const auto it = payload.find(ICRMOfferManagementService::EVENT_KEY__OFFER_ID);
  const auto* id = it == payload.end() ? nullptr : std::any_cast<std::string>(&it->second);
  return id ? *id : std::string();
}

// A handle without a live widget is skipped, so a template may leave out a label without the
// callers having to know.
template <class Label>
void SetText(const platform::Handle<Label>& label, std::string text) {
  if (Label* widget = label.Get()) widget->SetText(std::move(text));
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// Re-enabling a grid lays its rows out again.
void Relayout(platform::GameObject& grid) {
  if (auto* layout = grid.GetComponent<platform::UIGrid>()) layout->Reposition();
}

}  // namespace

// Worked through: 0.29f is stored as about 0.28999999, which gives 28.999999; adding 0.0001 passes
// 29 and the floor is 29, shown as "-29%". 0.255 gives 25.5001 and stays at 25. For fractions
// below one, float rounding shifts the percentage by a few millionths at most, far less than the
// margin.
template <class Base, class Label, class Picture>
std::string CRMOfferDialog<Base, Label, Picture>::SavingsText(float savings) {
  // A whole percent stored as a fraction (0.29) reads a hair below itself in binary; the margin
  // keeps it whole without rounding 0.255 up.
  const double percent = std::floor(static_cast<double>(savings) * 100.0 + 1e-4);
  return "-" + std::to_string(static_cast<long long>(percent)) + "%";
}

// May run again on a dialog that has been shown before, so it first undoes what an earlier showing
// left: the hidden grid, the shop flag and the old rows. The order matters at the end, where
// listeners are added once the offer and its widgets are in place.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::Fill(const std::shared_ptr<ModalDialogDefinition>& definition) {
  SetActive(offerGrid, true);
  isOnShop = false;
  DestroyRows();
  const auto* own = dynamic_cast<const ModalCRMOfferBundleDefinition*>(definition.get());
  // A definition of another type counts as having no offer. Past the check below, a set
  // activeCRMOffer also proves that own is not null, which the analytics call at the end relies
  // on.
  activeCRMOffer = own ? own->crmOffer() : nullptr;
  // Arms the cleanup in Hide for this showing. It is set ahead of the early return, so a dialog
  // opened without an offer still cleans up when hidden.
  m_cleanedUp = false;
  if (!activeCRMOffer) {
    platform::EngineLog::LogWarning("[Modal_CRMOffer] Tried to show the offer dialog without an offer");
    return;
  }
  const AVCRMOffer& offer = *activeCRMOffer;
  SetText(packNameLabel, offer.GetLocalizedName());
  // Gem offers show their plain number; the others show the price text that comes with the offer.
  SetText(buyLabel, offer.IsGemPurchase() ? std::to_string(offer.Price) : offer.LocalizedPrice);
  SetText(savingsLabel, SavingsText(offer.Savings));
  // With no savings the label text would read "-0%", so its container is hidden.
  SetActive(savingsContainer, offer.Savings > 0.0f);
  SetText(descriptionLabel, offer.GetLocalizedDescription());
  // A timed offer starts with an empty label, which OnCRMOfferUpdated fills when the next timer
  // event arrives.
  SetText(remainingTimeLabel, offer.IsOneTime ? ScriptLocalization::Get(kOneTimeTerm) : std::string());
  SetActive(gemIcon, offer.IsGemPurchase());
  // The previous picture is removed before a new one is requested, since the answer may come late
  // or without a texture.
  ClearPicture();
  ICRMOfferManagementService* service = Service();
  if (offer.HasImage()) {
    // Each picture request gets its own token, and the callback holds a weak reference to it.
    // Replacing the token here or resetting it in Hide expires that reference, so a picture asked
    // for by an earlier request is dropped instead of appearing over the current offer.
    m_pictureToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = m_pictureToken;
    // The handle covers the other case, where the dialog object itself is gone by the time the
    // picture arrives.
    platform::Handle<CRMOfferDialog> self(this);
    if (service)
      service->GetOfferImage(std::const_pointer_cast<AVCRMOffer>(activeCRMOffer),
                             [self, token](std::shared_ptr<platform::Texture2D> texture) {
                               CRMOfferDialog* dialog = self.Get();
                               if (dialog && !token.expired() && texture) dialog->ShowPicture(std::move(texture));
                             });
  } else if (platform::GameObject* grid = offerGrid.Get()) {
    // An offer without an image lists its items instead. A row that could not be made is left out,
    // and the created ones are remembered for DestroyRows.
    for (const OfferItem& item : offer.OfferedItems)
      if (platform::GameObject* row = AddItemRow(*grid, item.ItemId, item.Amount)) offeredItemObjects.emplace_back(row);
    // One layout pass after the last row, rather than one per row.
    Relayout(*grid);
  }
  AddListeners();
  QVAnalyticsHelper::SendCRMOfferEvent(own->isFirstTime ? "first_popup" : "popup_shown", activeCRMOffer.get());
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::AddListeners() {
  // Filling the dialog twice without a Hide between must not register the handlers twice, or each
  // event would be handled twice.
  if (m_listening) return;
  m_listening = true;
  (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                          Action::Bind<&CRMOfferDialog::OnCRMOfferUpdated>(this));
  (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                          Action::Bind<&CRMOfferDialog::OnCRMOfferEnded>(this));
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::RemoveListeners() {
  if (!m_listening) return;
  m_listening = false;
  // The same Bind expressions as in AddListeners, so that the dispatcher can match them. A handler
  // changed in one method has to change in the other.
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                       Action::Bind<&CRMOfferDialog::OnCRMOfferUpdated>(this));
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                       Action::Bind<&CRMOfferDialog::OnCRMOfferEnded>(this));
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::DestroyRows() {
  // Rows go in the reverse of their creation order. A row destroyed elsewhere has an empty handle
  // and is skipped.
  for (auto it = offeredItemObjects.rbegin(); it != offeredItemObjects.rend(); ++it)
    if (platform::GameObject* row = it->Get()) platform::UIToolkit::Destroy(row);
  offeredItemObjects.clear();
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OnCRMOfferUpdated(const std::string&, const EventDispatcher::Payload& payload) {
  // Events arrive for other offers too, so the id is compared first. A one-time offer keeps the
  // fixed text that Fill gave it.
  if (!activeCRMOffer || OfferIdOf(payload) != activeCRMOffer->Id || activeCRMOffer->IsOneTime) return;
  ICRMOfferManagementService* service = Service();
  // A late timer event for an offer that has left the service's list must not bring its countdown
  // back.
  if (!service || !IsActive(*service, activeCRMOffer->Id)) return;
  const auto timer = payload.find(ICRMOfferManagementService::EVENT_KEY__TIMER);
  // A payload without a timer, or with one that is not a double, leaves the last shown time
  // standing.
  const auto* seconds = timer == payload.end() ? nullptr : std::any_cast<double>(&timer->second);
  if (seconds) SetText(remainingTimeLabel, Timer::GetDisplayString(*seconds, LeadingZeros::No, 3, ZeroValues::Keep));
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OnCRMOfferEnded(const std::string&, const EventDispatcher::Payload& payload) {
  // When the shown offer ends, the dialog closes by itself; the end of another offer leaves it
  // open.
  if (activeCRMOffer && OfferIdOf(payload) == activeCRMOffer->Id) Hide();
}

// Checks whether buying is possible, then branches on the currency. A gem purchase is settled
// before this method returns, while a money purchase is just started here and finishes elsewhere.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OnClickBuyButton() {
  ICRMOfferManagementService* service = Service();
  // The dialog can outlast its offer, so the list is asked again at the moment of the click.
  if (!activeCRMOffer || !service || !IsActive(*service, activeCRMOffer->Id)) return;
  // Held here: the purchase clears the class-wide offer when it hides the dialog.
  const std::shared_ptr<const AVCRMOffer> offer = activeCRMOffer;
  if (!this->GameHooks().CanMakePurchase()) {
    Hide();
    PopupManager::Show(ModalDialogDefinition::Presets::NoPurchaseModeNotice(), PopupAdditionMode::STACK);
    return;
  }
  QVAnalyticsHelper::SendCRMOfferEvent("click", offer.get());
  if (offer->IsGemPurchase()) {
    // Checked before anything is granted. The dialog stays open behind the currency notice, so the
    // player can return to the same offer.
    if (!Currencies::CanAfford(CurrencyID::Premium, offer->Price)) {
      QVAnalyticsHelper::SendCRMOfferEvent("fail", offer.get());
      Currencies::ShowNotEnoughPremiumCurrency(false);
      isOnShop = true;
      return;
    }
    BuyWithGems(*offer);
  } else if (!BuyWithMoney(*offer)) {
    // No purchase was started, so the dialog stays up and the player can try again.
    return;
  }
  // Takes waiting offer dialogs out of the queue before this one closes, so that closing it does
  // not bring up the next.
  PopupManager::RemoveFromQueue(ModalCRMOfferBundleDefinition::kTemplate);
  Hide();
}

// The steps run in a fixed order: hold the record's saves, grant, charge, mark the offer purchased
// and expired, release the record, then write one combined set. Saving any part earlier would
// break the all-or-nothing write described below.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::BuyWithGems(const AVCRMOffer& offer) {
  ICRMOfferManagementService* service = Service();
  // Null for any other implementation of the service. The hold is then skipped, and the set
  // carries the grant and the wallet without an offer record.
  auto* local = dynamic_cast<MockCRMOfferManagementService*>(service);
  // The grant, the charge and the offer's purchase and expiry are written in one save set: a kill
  // before it is written leaves the gems, the board and the offer as they were; after, all three
  // are saved.
  CRMOfferManager::GrantSaveHold grantSave;
  if (local) local->HoldRecordSaves();
  // The grant comes before the charge, so an offer that gives nothing costs nothing.
  const bool granted = CRMOfferManager::Instance().OnPurchaseCRMOffer(offer);
  bool charged = false;
  if (granted) {
    charged = Currencies::Charge(CurrencyID::Premium, offer.Price).charged;
    if (!charged) DialogLogger().Error("Offer '{0}' was granted but its {1} gems could not be charged", offer.Id, offer.Price);
    QVAnalyticsHelper::SendCRMOfferEvent("success", &offer);
    QVAnalyticsHelper::SendCRMOfferEconSpendEvent(offer.Id, offer.Price);
    if (service) {
      // Record saves caused by these two calls are kept back by the hold, and the last one kept
      // already contains both changes.
      service->OnOfferPurchased(offer.Id);
      service->ExpireOffer(offer.Id);
    }
  } else {
    DialogLogger().Error("Offer '{0}' granted nothing; no gems were charged", offer.Id);
  }
  // Released even when the grant failed; otherwise the hold would stay on and later record saves
  // would not be written.
  std::shared_ptr<SaveData_MockCRMOfferManagement> record = local ? local->ReleaseHeldRecord() : nullptr;
  std::optional<SaveSet> set = grantSave.Take();
  // Stopping here falls after the changes in memory and before the write, the case in which the
  // saved state must still be the old one.
  TestKillPoint::Reach(CRMOfferDialogs::k_gemPurchaseGrantedKillPoint);
  // A released record is written even if nothing was granted, because the hold kept it from being
  // saved on its own. With neither a grant nor a record there is nothing to write.
  if (!QVSaveLoad::SAVE_DISABLED() && (granted || record)) {
    // The grant may have left no set of its own, so the essential objects serve as the base.
    if (!set) set = QVSaveLoad::GetEssentialSaveObjects();
    // The wallet as charged: the grant's set was taken before the charge. The set is held while its
    // entries are copied (a range over a temporary's member would outlive the temporary).
    const SaveSet wallet = QVSaveLoad::GetEssentialSaveObjects();
    for (const auto& [fileId, essential] : wallet.Entries()) set->Add(fileId, essential);
    if (record) set->Add(SaveData_MockCRMOfferManagement::ID, std::move(record));
    // The save's result is not awaited, so a failed write does not come back to this method or to
    // the buy button.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(*set), true));
  }
  TestKillPoint::Reach(CRMOfferDialogs::k_gemPurchaseSavedKillPoint);
}

// Returns true once the purchase has been handed to billing, which says nothing about its outcome:
// the result of TryMakePurchase is dropped. Each false return comes before the pending offer is
// set, so it leaves no pending state behind.
template <class Base, class Label, class Picture>
bool CRMOfferDialog<Base, Label, Picture>::BuyWithMoney(const AVCRMOffer& offer) {
  ICRMOfferManagementService* service = Service();
  if (!service || !Billing::Ready()) return false;
  // The service has one place for a pending offer. Starting a second purchase would overwrite it
  // and lose track of the first.
  if (const ICRMOfferManagementService::Offer pending = service->GetPendingPurchaseOffer()) {
    DialogLogger().Info("There is already pending purchase for offers {0}", pending->Id);
    return false;
  }
  const PremiumCurrencyPackDefinition::Pack pack = PremiumCurrencyPackDefinition::GetCRMOffer(offer.BundleId);
  if (!pack) {
    DialogLogger().Error("Offer '{0}' has no store pack '{1}'; nothing was bought", offer.Id, offer.BundleId);
    return false;
  }
  // A copy of its own, because Hide clears the dialog's offer while the purchase may still be
  // running.
  const auto pendingOffer = std::make_shared<AVCRMOffer>(offer);
  QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent("set", "Modal_CRMOffer", pendingOffer.get());
  // Set before billing is called, so that whatever the purchase sets off already finds the offer
  // it belongs to.
  service->SetPendingPurchaseOffer(pendingOffer);
  (void)Billing::TryMakePurchase(pack);
  return true;
}

// Closing a one-time offer gives it up for good, so the player is asked first. Other offers close
// at once and stay in the service.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OnClickCloseButton() {
  if (activeCRMOffer && activeCRMOffer->IsOneTime) {
    OneTimeClosePopup_Show();
    return;
  }
  Hide();
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OneTimeClosePopup_Show() {
  // The grid is hidden while the question is up, and OneTimeClosePopup_Hide brings it back.
  SetActive(modal, true);
  SetActive(offerGrid, false);
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OneTimeClosePopup_Hide() {
  SetActive(modal, false);
  SetActive(offerGrid, true);
}

// The player has confirmed: the offer is expired and the dialog closed. Should expiring it already
// hide the dialog through OnCRMOfferEnded, the Hide at the end finds the cleanup done and repeats
// just the base call.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OneTimeClosePopup_OnCloseButton() {
  OneTimeClosePopup_Hide();
  if (activeCRMOffer && activeCRMOffer->IsOneTime)
    if (ICRMOfferManagementService* service = Service()) service->ExpireOffer(activeCRMOffer->Id);
  Hide();
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OneTimeClosePopup_OnCancelButton() {
  OneTimeClosePopup_Hide();
}

// Reached from the buttons, from an ended offer and after a purchase, sometimes more than once per
// showing. The base call runs each time; everything after the flag runs once until Fill arms it
// again, so the close event is reported once.
template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::Hide() {
  Base::Hide();
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  ClearPicture();
  // Expires the weak token of a picture request that is still open, so its answer is ignored.
  m_pictureToken.reset();
  activeCRMOffer = nullptr;
  QVAnalyticsHelper::SendUIEvent(kScreen, "Close");
  DestroyRows();
  RemoveListeners();
  // Comes last, when the dialog no longer has an offer, rows or listeners, so whatever this sets
  // off finds it already cleared.
  if (ICRMOfferManagementService* service = Service()) (void)service->ShowOffer(nullptr);
}

template <class Base, class Label, class Picture>
void CRMOfferDialog<Base, Label, Picture>::OnDestroy() {
  // A dialog destroyed without Hide would otherwise leave handlers bound to a dead object. After a
  // Hide this does nothing.
  RemoveListeners();
  Base::OnDestroy();
}

// The member bodies live in this source file, so other sources can link just against the two
// instantiations made here. A dialog with other widget types needs its own line.
template class CRMOfferDialog<NGUI_ModalDialog, platform::UILabel, platform::UITexture>;
template class CRMOfferDialog<UGUI_ModalDialog, platform::TextLabel, platform::RawImage>;

// ---- Older toolkit ----

void Modal_CRMOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base takes the definition first, and Fill then works on a dialog that is already set up.
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* own = dynamic_cast<const ModalCRMOfferBundleDefinition*>(definition.get());
  isFromShop = own && own->isFromShop;
  Fill(definition);
}

void Modal_CRMOffer::ClearPicture() {
  if (platform::UITexture* picture = offerImage.Get()) picture->SetMainTexture(nullptr);
}

void Modal_CRMOffer::ShowPicture(std::shared_ptr<platform::Texture2D> texture) {
  if (platform::UITexture* picture = offerImage.Get()) picture->SetMainTexture(std::move(texture));
}

platform::GameObject* Modal_CRMOffer::AddItemRow(platform::GameObject& grid, const std::string& itemId, std::int32_t count) {
  platform::GameObject* row = platform::UIToolkit::AddChild(grid, Component_NGUI_CRMOfferMenu_Item::kTemplate);
  auto* item = row ? row->GetComponent<Component_NGUI_CRMOfferMenu_Item>() : nullptr;
  // A row without the item component is still returned, so that Fill records it and DestroyRows
  // removes it.
  if (!item) return row;
  item->SetInfo(itemId, count);
  return row;
}

// ---- Engine UI ----

void Modal_CRMOffer_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  Fill(definition);
}

void Modal_CRMOffer_UGUI::ClearPicture() {
  // Hides the whole object instead of removing the texture. The old texture may remain set, but
  // ShowPicture replaces it before making the object visible again.
  if (platform::RawImage* picture = offerImage.Get()) picture->gameObject().SetActive(false);
}

void Modal_CRMOffer_UGUI::ShowPicture(std::shared_ptr<platform::Texture2D> texture) {
  if (platform::RawImage* picture = offerImage.Get()) {
    picture->SetTexture(std::move(texture));
    picture->gameObject().SetActive(true);
  }
}

platform::GameObject* Modal_CRMOffer_UGUI::AddItemRow(platform::GameObject& grid, const std::string& itemId,
                                                      std::int32_t count) {
  platform::Engine& engine = grid.engine();
  // Without the template there is no row; Fill takes the null and goes on to the next item.
  if (!engine.HasTemplate(Component_NGUI_CRMOfferMenu_Item::kTemplate)) return nullptr;
  platform::GameObject* row = engine.InstantiateTemplate(Component_NGUI_CRMOfferMenu_Item::kTemplate, &grid.transform());
  if (!row) return nullptr;
  // The instance comes from the older toolkit's template, so that component is switched off before
  // Equip adds the engine-UI one that is filled instead.
  if (auto* older = row->GetComponent<Component_NGUI_CRMOfferMenu_Item>()) older->SetEnabled(false);
  Component_UGUI_CRMOfferMenu_Item::Equip(*row)->SetInfo(itemId, count);
  return row;
}

// ---- Templates ----

void CRMOfferDialogs::RegisterTemplates(platform::Engine& engine) {
  // Both dialogs build their rows from this template, so it is registered along with them. Each
  // registration is guarded, so calling this again changes nothing.
  Component_NGUI_CRMOfferMenu_Item::RegisterTemplate(engine);
  using template_pieces::Bound;
  using template_pieces::ToolkitChild;
  if (!engine.HasTemplate(ModalCRMOfferBundleDefinition::kTemplate)) {
    engine.RegisterTemplate(ModalCRMOfferBundleDefinition::kTemplate, [](platform::GameObject& root) {
      using namespace toolkit_dialog;
      // The base of the drawing order: background 60, buttons and picture 61, labels 62, gem icon
      // 63. The confirmation uses 70 to 72 and so lies above all of these. A new widget has to fit
      // into this ladder.
      constexpr int kDepth = 60;
      root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
      auto* dialog = root.AddComponent<Modal_CRMOffer>();
      auto label = [](platform::GameObject& parent, const char* name, float x, float y, int width) {
        auto* widget = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
        widget->SetDepth(kDepth + 2);
        widget->SetDimensions(width, kLabelHeight);
        return widget;
      };
      auto button = [](platform::GameObject& parent, const char* name, float x, float y, int width, int height,
                       platform::SerialEvent<>::Listener onClick) -> platform::GameObject& {
        platform::GameObject& child = ToolkitChild(parent, name, x, y);
        auto* sprite = child.AddComponent<platform::UISprite>();
        sprite->SetDepth(kDepth + 1);
        sprite->SetDimensions(width, height);
        platform::UIToolkit::AddWidgetCollider(child);
        child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
        return child;
      };
      auto* background = root.AddComponent<platform::UISprite>();
      background->SetDepth(kDepth);
      background->SetDimensions(kWidth, kHeight);
      dialog->packNameLabel = label(root, "PackName", 0.0f, kHeaderY, kLabelWidth);
      dialog->remainingTimeLabel = label(root, "RemainingTime", 0.0f, kHeaderY - 30.0f, kLabelWidth);
      // The label is a child of this container, so Fill hides both by switching one object.
      platform::GameObject& savings = ToolkitChild(root, "Savings", -100.0f, kCloseBoxY);
      dialog->savingsContainer = &savings;
      dialog->savingsLabel = label(savings, "SavingsLabel", 0.0f, 0.0f, 80);
      auto* picture = ToolkitChild(root, "OfferImage", 0.0f, kPictureY).AddComponent<platform::UITexture>();
      picture->SetDepth(kDepth + 1);
      picture->SetDimensions(kLabelWidth, 120);
      dialog->offerImage = picture;
      // The grid shares its height on the dialog with the picture, since Fill uses one or the
      // other. Counting rightwards from -90 in steps of 90, three columns stand at -90, 0 and 90,
      // and a fourth item starts a new line.
      platform::GameObject& grid = ToolkitChild(root, "OfferGrid", -90.0f, kPictureY);
      auto* layout = grid.AddComponent<platform::UIGrid>();
      layout->cellWidth = 90.0f;
      layout->cellHeight = 90.0f;
      layout->maxPerLine = 3;
      dialog->offerGrid = &grid;
      dialog->descriptionLabel = label(root, "Description", 0.0f, kBodyY - 40.0f, kLabelWidth);
      platform::GameObject& buy =
          button(root, "BuyButton", 0.0f, kButtonY, kButtonWidth, kButtonHeight, Bound<&Modal_CRMOffer::OnClickBuyButton>(dialog));
      // The offset leaves room for the gem icon. With both centred on their positions, the 26 wide
      // icon spans -53 to -27 and the 80 wide label -26 to 54.
      dialog->buyLabel = label(buy, "BuyLabel", 14.0f, 0.0f, 80);
      platform::GameObject& gem = ToolkitChild(buy, "GemIcon", -40.0f, 0.0f);
      auto* gemSprite = gem.AddComponent<platform::UISprite>();
      gemSprite->SetDepth(kDepth + 3);
      gemSprite->SetSpriteName("gem_icon");
      gemSprite->SetDimensions(26, 26);
      dialog->gemIcon = &gem;
      button(root, "CloseButton", kCloseBoxX, kCloseBoxY, kCloseBoxSize, kCloseBoxSize,
             Bound<&Modal_CRMOffer::OnClickCloseButton>(dialog));
      // The one-time close confirmation over the dialog.
      platform::GameObject& overlay = ToolkitChild(root, "OneTimeClosePopup", 0.0f, 0.0f);
      auto* shade = overlay.AddComponent<platform::UISprite>();
      shade->SetDepth(kDepth + 10);
      shade->SetDimensions(kWidth, kHeight);
      // The shade covers the dialog's full size and has a collider, so taps land on it and not on
      // the buy and close buttons beneath.
      platform::UIToolkit::AddWidgetCollider(overlay);
      auto* question = ToolkitChild(overlay, "Question", 0.0f, 40.0f).AddComponent<platform::UILabel>();
      question->SetDepth(kDepth + 12);
      question->SetDimensions(kLabelWidth, kLabelHeight);
      question->SetText(ScriptLocalization::Get("Script/CRM_Offer_One_Time_Close"));
      // The list needs both tuples to have the same type, so both handlers must come from Bound as
      // the same listener type.
      for (const auto& [name, x, handler] :
           {std::tuple{"CloseButton", -kButtonApart, Bound<&Modal_CRMOffer::OneTimeClosePopup_OnCloseButton>(dialog)},
            std::tuple{"CancelButton", kButtonApart, Bound<&Modal_CRMOffer::OneTimeClosePopup_OnCancelButton>(dialog)}}) {
        platform::GameObject& choice = ToolkitChild(overlay, name, x, kButtonY);
        auto* sprite = choice.AddComponent<platform::UISprite>();
        sprite->SetDepth(kDepth + 11);
        sprite->SetDimensions(kButtonWidth, kButtonHeight);
        platform::UIToolkit::AddWidgetCollider(choice);
        choice.AddComponent<platform::UIButton>()->onClick().AddListener(handler);
      }
      // Starts hidden; OneTimeClosePopup_Show turns it on through the modal handle set next.
      overlay.SetActive(false);
      dialog->modal = &overlay;
    });
  }
  if (!engine.HasTemplate(kTemplate_UGUI)) {
    engine.RegisterTemplate(kTemplate_UGUI, [](platform::GameObject& root) {
      using template_pieces::EngineButton;
      using template_pieces::EngineChild;
      using template_pieces::EngineLabel;
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 800.0f});
      auto* dialog = root.AddComponent<Modal_CRMOffer_UGUI>();
      root.AddComponent<platform::Image>();
      dialog->packNameLabel = EngineLabel(root, "PackName", 0.0f, 340.0f);
      dialog->remainingTimeLabel = EngineLabel(root, "RemainingTime", 0.0f, 280.0f);
      platform::GameObject& savings = EngineChild(root, "Savings", -300.0f, 340.0f, 160.0f, 60.0f);
      dialog->savingsContainer = &savings;
      dialog->savingsLabel = EngineLabel(savings, "SavingsLabel", 0.0f, 0.0f);
      // Picture and grid take the same rectangle here too, as an offer fills just one of them.
      dialog->offerImage = EngineChild(root, "OfferImage", 0.0f, 80.0f, 700.0f, 320.0f).AddComponent<platform::RawImage>();
      platform::GameObject& grid = EngineChild(root, "OfferGrid", 0.0f, 80.0f, 700.0f, 320.0f);
      dialog->offerGrid = &grid;
      dialog->descriptionLabel = EngineLabel(root, "Description", 0.0f, -140.0f);
      platform::GameObject& buy =
          EngineButton(root, "BuyButton", 0.0f, -260.0f, 300.0f, 100.0f, Bound<&Modal_CRMOffer_UGUI::OnClickBuyButton>(dialog));
      dialog->buyLabel = EngineLabel(buy, "BuyLabel", 30.0f, 0.0f);
      platform::GameObject& gem = EngineChild(buy, "GemIcon", -100.0f, 0.0f, 60.0f, 60.0f);
      gem.AddComponent<platform::Image>()->SetSprite("gem_icon");
      dialog->gemIcon = &gem;
      EngineButton(root, "CloseButton", 400.0f, 360.0f, 80.0f, 80.0f, Bound<&Modal_CRMOffer_UGUI::OnClickCloseButton>(dialog));
      // As large as the root, 900 by 800, so the question covers the whole dialog.
      platform::GameObject& overlay = EngineChild(root, "OneTimeClosePopup", 0.0f, 0.0f, 900.0f, 800.0f);
      overlay.AddComponent<platform::Image>();
      EngineLabel(overlay, "Question", 0.0f, 80.0f)->SetText(ScriptLocalization::Get("Script/CRM_Offer_One_Time_Close"));
      EngineButton(overlay, "CloseButton", -160.0f, -260.0f, 260.0f, 100.0f,
                   Bound<&Modal_CRMOffer_UGUI::OneTimeClosePopup_OnCloseButton>(dialog));
      EngineButton(overlay, "CancelButton", 160.0f, -260.0f, 260.0f, 100.0f,
                   Bound<&Modal_CRMOffer_UGUI::OneTimeClosePopup_OnCancelButton>(dialog));
      overlay.SetActive(false);
      dialog->modal = &overlay;
    });
  }
}

}  // namespace ashvale
