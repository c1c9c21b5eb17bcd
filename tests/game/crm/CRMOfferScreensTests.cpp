// The personalised offer's screens over a scripted offer service: the dialog of both generations
// (price, discount, one-time text, items, countdown, expiry, the one-time close, every Buy case),
// the HUD button's look and countdown, and the offer menu with one and with two offers, whose
// expired row is rebuilt within a second.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/AVCRMOffer.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/CurrencyID.h"
#include "core/EventDispatcher.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "game/crm/Component_NGUI_CRMOfferMenu.h"
#include "game/crm/Component_NGUI_CRMOfferMenu_Item.h"
#include "game/crm/Modal_CRMOffer.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIToolkit.h"
#include "save/facade/QVSaveLoad.h"
#include "support/AnalyticsRecorder.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnPopupQueue.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Offer = ICRMOfferManagementService::Offer;

// An offer service whose active offers and pending purchase the test sets; it records what the
// screens ask of it, and opens the dialog through the popup queue as the game's service does.
class ScriptedOffers final : public AbstractService, public ICRMOfferManagementService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RegisterScheduledOffer(const std::string&, const std::string&) override {}
  void RequestOfferAssignment(const std::string&, const CRMAttributeMap&) override {}
  void RequestOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite, UseOfferState) override {}
  void RequestGameWideOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite, UseOfferState) override {}
  void RequestOfferFromOfferSet(const std::string&) override {}
  // Records the id before touching the list, so an expiry for an id that matches no active offer
  // still shows up in `expired`.
  void ExpireOffer(const std::string& id) override {
    expired.push_back(id);
    std::erase_if(active, [&](const Offer& offer) { return offer->Id == id; });
  }
  void MakeNewOffer(Offer) override {}
  // Hands out a copy of the list, so a caller may expire offers while walking the result; the
  // entries still point to the same offers.
  std::vector<Offer> GetOffers() override { return active; }
  std::int32_t GetOffersCount() override { return static_cast<std::int32_t>(active.size()); }
  void LoadOffers() override {}
  // Gives null once the id has left `active`. A test can therefore make an offer vanish under an
  // open dialog just by clearing that list.
  Offer GetOfferWithID(const std::string& id) override {
    for (const Offer& offer : active)
      if (offer->Id == id) return offer;
    return nullptr;
  }
  // Counts the request and never runs the callback, so no picture arrives and nothing in these
  // tests may depend on one.
  void GetOfferImage(const Offer&, ImageCallback) override { ++pictureRequests; }
  // The call is counted even when the offer is null, so tests can see that a screen asked for a
  // next offer although none was there. The result says whether there was one to show.
  bool ShowOffer(const Offer& offer) override {
    ++showOfferCalls;
    if (offer) ShowPopup(offer, OfferPopupShow::FirstTime, OfferPopupFrom::Game);
    return offer != nullptr;
  }
  // Each showing leaves one line made of id, first or again, and shop or game. A repeat showing of
  // "only" from the shop reads "only again shop". The offer must not be null here, which is why
  // ShowOffer checks first.
  void ShowPopup(const Offer& offer, OfferPopupShow show, OfferPopupFrom from) override {
    popups.push_back(offer->Id + (show == OfferPopupShow::FirstTime ? " first" : " again") +
                     (from == OfferPopupFrom::Shop ? " shop" : " game"));
    PopupManager::Show(std::make_shared<ModalCRMOfferBundleDefinition>(offer, show == OfferPopupShow::FirstTime,
                                                                       from == OfferPopupFrom::Shop),
                       PopupAdditionMode::STACK);
  }
  void ShowButton(const Offer&) override {}
  // The counter tells "never set" apart from "set to the same offer", which a look at `pending`
  // alone could not.
  void SetPendingPurchaseOffer(Offer offer) override {
    pending = offer;
    ++pendingSets;
  }
  Offer GetPendingPurchaseOffer() override { return pending; }
  Offer GetLastPendingPurchaseOffer() override { return nullptr; }
  void OnOfferPurchased(const std::string& id) override { purchased.push_back(id); }
  std::int32_t GetShowCount(const std::string&) override { return 1; }

  // The fields from here on are public because the tests both script the service through them and
  // read back what the screens did.
  std::vector<Offer> active;
  Offer pending;
  int pendingSets = 0;
  int showOfferCalls = 0;
  int pictureRequests = 0;
  std::vector<std::string> expired;
  std::vector<std::string> purchased;
  std::vector<std::string> popups;
};

// A store whose readiness the test sets; it records the packs it was asked to sell.
class RecordingStore final : public Billing {
 public:
  // Readiness is just one of two billing states, and a test may flip it at any time, as the Buy
  // cases do before each tap.
  void SetReady(bool ready) { SetState(ready ? BillingStateID::Ready : BillingStateID::Initializing); }
  void InitializeInstance() override {}
  // Only notes the pack's id, or "none" for a null pack. No answer ever comes back, so a started
  // purchase stays pending for the rest of the test.
  void StartPurchase(const Pack& pack) override { started.push_back(pack ? pack->UnityID : "none"); }
  void UpdateState(float) override {}
  bool ConfirmPendingPurchase(const Pack&, SaveSet*) override { return false; }
  void RestorePurchases(std::function<void(bool)>) override {}
  std::vector<std::string> started;
};

// The default item, 40 of "Coins" with type 1, is the one the Buy cases look for in the wallet,
// where it is expected as 40 Emblems.
Offer MakeOffer(const std::string& id, const std::string& currency, std::vector<OfferItem> items = {{"Coins", 1, 40}}) {
  auto offer = std::make_shared<AVCRMOffer>();
  offer->Id = id;
  offer->Name = id + " name";
  offer->Description = id + " description";
  // The bundle id has to match a pack registered in SetUp for a store purchase to find it. That
  // holds for the ids "gem", "money" and "other"; offers with other ids are only looked at, closed
  // or expired.
  offer->BundleId = "crm_offer_" + id;
  offer->Currency = currency;
  // Both prices are filled in for every offer, so a screen that picks the wrong one shows it: "25"
  // belongs to the gem currency and "6 CNY" to a store currency.
  offer->Price = 25;
  offer->LocalizedPrice = "6 CNY";
  offer->OfferedItems = std::move(items);
  offer->IsShowed = true;
  return offer;
}

// Counts the "crm_offer" events of one step. An empty offer id matches any offer, also events that
// carry no id at all. Every `contains` stands before its `at`, because `at` throws on a missing
// key.
int Events(const std::string& step, const std::string& offerId) {
  int count = 0;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    count += event.name == "crm_offer" && event.data.contains("step") && event.data.at("step") == step &&
             (offerId.empty() || (event.data.contains("offer_id") && event.data.at("offer_id") == offerId));
  return count;
}

// Whether the dialog is on screen; a closed dialog may be destroyed.
template <class Dialog>
bool Showing(const platform::Handle<Dialog>& dialog) {
  // The handle is resolved before the dialog is asked, so one whose dialog is gone counts as not
  // showing instead of being dereferenced.
  return dialog.Get() && dialog.Get()->IsShowing();
}

// Raises an offer event the way the screens hear it. The seconds matter for the update event
// alone; an expiry goes out without a timer entry.
void Dispatch(const std::string& type, const std::string& offerId, double seconds = 0.0) {
  // The values travel as std::any, which is read back by exact type: the id goes in as a
  // std::string and the time as a double, not as a literal or an int.
  EventDispatcher::Payload payload{{ICRMOfferManagementService::EVENT_KEY__OFFER_ID, std::any(offerId)}};
  if (type == ICRMOfferManagementService::EVENT__OFFER_UPDATE)
    payload[ICRMOfferManagementService::EVENT_KEY__TIMER] = std::any(seconds);
  EventDispatcher::DispatchEvent(type, payload);
}

// Holds a fresh engine, wallet, offer service and store for each test. The service locator, the
// billing instance, the pack registries and the logger level are shared between tests, so SetUp
// fills them and TearDown must undo each one.
class CRMOfferScreensTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last, after the engine and the dialogs.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    platform::LocalizationRuntime::MarkInitialized();
    // These are the words the expected texts are built from: 3661 seconds can read "1h 1m 1s" only
    // with these three unit terms, and the one-time line comes from the last term.
    ASSERT_TRUE(TermTable::LoadFromJson(
        R"({"languages": ["en"], "terms": {"Script/Time_Abbreviation_Hours": {"en": "h"},)"
        R"("Script/Time_Abbreviation_Minutes": {"en": "m"}, "Script/Time_Abbreviation_Seconds": {"en": "s"},)"
        R"("Script/CRM_Offer_One_Time": {"en": "One time only!"}}})",
        "test terms"));
    AnalyticsRecorder::Clear();
    CRMOfferDialogs::RegisterTemplates(engine);
    Component_NGUI_CRMShopMenuScrollItem::RegisterTemplate(engine);
    NGUI_GenericPopupDialog::RegisterTemplate(engine, ModalGeneric1ButtonDefinition::kPrefabName);
    // The logger is reached by type and not owned by the test, so its level would carry over to
    // later tests if TearDown did not put it back.
    Logger::Factory::Create<Modal_CRMOffer>().SetLevel(LogLevel::Info);
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    service = std::make_shared<ScriptedOffers>();
    ServiceBatch batch;
    batch.Add<ICRMOfferManagementService>(service);
    ServiceLocator::Instance().LoadServices(batch);
    auto owned = std::make_unique<RecordingStore>();
    // The plain pointer is taken before ownership moves to Billing. It is valid only until
    // TearDown replaces the instance.
    store = owned.get();
    Billing::SetInstance(std::move(owned));
    store->SetReady(true);
    for (const char* id : {"crm_offer_gem", "crm_offer_money", "crm_offer_other"}) {
      auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
      pack->SaveID = pack->UnityID = id;
      // The list and the map are separate registries, so each pack goes into both, and both are
      // cleared afterwards.
      PremiumCurrencyPackDefinition::Definitions().push_back(pack);
      PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
    }
    // The caps lie far above the 100 gems and 40 emblems used here, so no expected balance is cut
    // off by a cap.
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 9999);
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 9999);
    Gems(100);
  }
  // The services and the store go first and the dialog scene last. The static pack registries
  // would otherwise hand this test's packs to the next one.
  void TearDown() override {
    Logger::Factory::Create<Modal_CRMOffer>().SetLevel(Logger::DefaultLogLevel);
    ServiceLocator::Instance().Destroy();
    Billing::SetInstance(nullptr);
    PremiumCurrencyPackDefinition::Definitions().clear();
    PremiumCurrencyPackDefinition::DefinitionMap().Clear();
    dialogs.reset();
  }
  // Writes to whichever wallet is current, which during a test is the fixture's own slot, so
  // balances do not reach other tests.
  static void Gems(int amount) { Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, amount); }
  static int GemsLeft() { return static_cast<int>(Currencies::Current().CurrencyAmounts[CurrencyID::Premium]); }
  // With the default step ten frames make one second, which the tests use as the time for a dialog
  // to finish closing.
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }

  // The offer made active and its dialog opened as the service first shows it.
  template <class Dialog = Modal_CRMOffer>
  Dialog* Open(const Offer& offer) {
    // The offer is added, not swapped in, so a test that opens several dialogs in turn keeps the
    // earlier offers active unless it clears the list itself.
    service->active.push_back(offer);
    if constexpr (std::is_same_v<Dialog, Modal_CRMOffer>) {
      service->ShowPopup(offer, OfferPopupShow::FirstTime, OfferPopupFrom::Game);
    } else {
      // The other generation is chosen by replacing the prefab name in the same definition. This
      // path goes around the service, so it leaves no line in `popups`.
      auto definition = std::make_shared<ModalCRMOfferBundleDefinition>(offer, true, false);
      definition->PrefabName = CRMOfferDialogs::kTemplate_UGUI;
      PopupManager::Show(definition, PopupAdditionMode::STACK);
    }
    // Null when the dialog on screen after settling is not of the wanted type, hence the null
    // assertion after each call whose result is used.
    return testing_support::SettledDialog<Dialog>();
  }
  Modal_CRMOffer* Shown() {
    Frames(3);
    return dynamic_cast<Modal_CRMOffer*>(PopupManager::CurrentDialog());
  }

  // The test's own wallet, outliving the engine's dialogs.
  testing_support::OwnSlot<Currencies> ownWallet;
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  std::shared_ptr<ScriptedOffers> service;
  // Not owned: Billing holds the store.
  RecordingStore* store = nullptr;
};

// The multiplication matters as much as the rounding. 0.29f is slightly below 0.29; times 100 in
// float it gives 29, but in double about 28.9999992, which would be cut to 28. 0.255f gives 25 and
// 0.999f gives 99, so a discount is not overstated.
TEST(CRMOfferDialogText, TheDiscountIsTheWholePercentRoundedDown) {
  const struct {
    float savings;
    const char* text;
  } cases[] = {{0.0f, "-0%"}, {0.255f, "-25%"}, {0.29f, "-29%"}, {0.6f, "-60%"}, {0.999f, "-99%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savings);
    EXPECT_EQ(Modal_CRMOffer::SavingsText(c.savings), c.text);
    EXPECT_EQ(Modal_CRMOffer_UGUI::SavingsText(c.savings), c.text);
  }
}

TEST_F(CRMOfferScreensTest, BothGenerationsShowTheGemOrStorePriceTheDiscountAndOneRowPerItem) {
  // One item has a count of 1 and the other of 3, so the same dialog covers both the hidden and
  // the shown quantity.
  const Offer gem = MakeOffer("gem", "gem", {{"Stone_1", 0, 1}, {"Chest_Red_1", 0, 3}});
  gem->Savings = 0.255f;
  Modal_CRMOffer* older = Open(gem);
  ASSERT_NE(older, nullptr);
  // The gem currency shows the number from Price together with the gem icon. The localized store
  // price is set on this offer too and must not appear.
  EXPECT_EQ(older->buyLabel.Get()->text(), "25");
  EXPECT_TRUE(older->gemIcon.Get()->activeSelf());
  EXPECT_EQ(older->savingsLabel.Get()->text(), "-25%");
  EXPECT_TRUE(older->savingsContainer.Get()->activeSelf());
  EXPECT_EQ(older->packNameLabel.Get()->text(), gem->GetLocalizedName());
  EXPECT_EQ(older->remainingTimeLabel.Get()->text(), "") << "the countdown fills it";
  ASSERT_EQ(older->offeredItemObjects.size(), 2u);
  const auto* single = older->offeredItemObjects[0].Get()->GetComponent<Component_NGUI_CRMOfferMenu_Item>();
  const auto* triple = older->offeredItemObjects[1].Get()->GetComponent<Component_NGUI_CRMOfferMenu_Item>();
  EXPECT_EQ(single->m_itemDesc.Get()->text(), "Stone_1") << "no definition: the id";
  EXPECT_FALSE(single->quantityParent.Get()->activeSelf()) << "one is not counted";
  EXPECT_EQ(triple->m_itemQuantity.Get()->text(), "x3");
  EXPECT_TRUE(triple->quantityParent.Get()->activeSelf());
  EXPECT_EQ(Events("first_popup", "gem"), 1);
  // The first dialog is closed and given a second to go before the other generation opens, so the
  // settled dialog found next is the new one.
  older->Hide();
  Frames(10);

  const Offer money = MakeOffer("money", "CNY");
  money->IsOneTime = true;
  auto* modern = Open<Modal_CRMOffer_UGUI>(money);
  ASSERT_NE(modern, nullptr);
  EXPECT_EQ(modern->buyLabel.Get()->text(), "6 CNY");
  EXPECT_FALSE(modern->gemIcon.Get()->activeSelf());
  EXPECT_FALSE(modern->savingsContainer.Get()->activeSelf()) << "no savings, no discount";
  EXPECT_EQ(modern->remainingTimeLabel.Get()->text(), "One time only!");
  ASSERT_EQ(modern->offeredItemObjects.size(), 1u);
  // The rows are checked by component type, since each generation must build its items from its
  // own kind of row.
  EXPECT_NE(modern->offeredItemObjects[0].Get()->GetComponent<Component_UGUI_CRMOfferMenu_Item>(), nullptr);
  // The offer being shown is static state per dialog class. If the two classes shared it, closing
  // or expiring one would affect the other.
  EXPECT_TRUE(Modal_CRMOffer_UGUI::IsShowingOffer());
  EXPECT_FALSE(Modal_CRMOffer::IsShowingOffer()) << "each generation keeps its own offer";
}

TEST_F(CRMOfferScreensTest, TheCountdownShowsThreeUnitsForTheShownOfferAndItsExpiryClosesTheDialog) {
  const Offer shown = MakeOffer("shown", "gem");
  Modal_CRMOffer* dialog = Open(shown);
  ASSERT_NE(dialog, nullptr);
  // 3661 seconds are 3600 + 60 + 1, so each of the three units shows a 1 and a missing or swapped
  // unit would be noticed.
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "shown", 3661.0);
  EXPECT_EQ(dialog->remainingTimeLabel.Get()->text(), "1h 1m 1s");
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "other", 60.0);
  EXPECT_EQ(dialog->remainingTimeLabel.Get()->text(), "1h 1m 1s") << "another offer's countdown";

  // The event reaches every listener, so the dialog itself has to compare the id with its own
  // offer before it closes.
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, "other");
  Frames(3);
  EXPECT_TRUE(dialog->IsShowing()) << "another offer's expiry leaves it open";
  // The handle is taken while the dialog is certainly alive. After the expiry the raw pointer may
  // dangle, so only the handle is used from there on.
  const platform::Handle<Modal_CRMOffer> shownDialog(dialog);
  EXPECT_EQ(service->showOfferCalls, 0);

  // The next offer not yet shown follows the closing, once.
  const Offer next = MakeOffer("next", "gem");
  next->IsShowed = false;
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, "shown");
  EXPECT_EQ(service->showOfferCalls, 1);
  // The static offer must be gone as soon as the expiry is handled, without waiting for a frame.
  EXPECT_EQ(Modal_CRMOffer::ActiveCRMOffer(), nullptr);
  if (Modal_CRMOffer* still = shownDialog.Get()) still->Hide();
  EXPECT_EQ(service->showOfferCalls, 1) << "the clean-up runs once per showing";
  // A listener left behind would be called for a dialog that no longer exists at the next
  // countdown tick.
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(ICRMOfferManagementService::EVENT__OFFER_UPDATE), 0u);
}

TEST_F(CRMOfferScreensTest, AOneTimeOfferNeedsTwoTapsToCloseClosingExpiresItAndCancellingKeepsIt) {
  const Offer once = MakeOffer("once", "gem");
  once->IsOneTime = true;
  Modal_CRMOffer* dialog = Open(once);
  ASSERT_NE(dialog, nullptr);
  // The update carries the right id, so only the offer's one-time flag keeps the label from
  // turning into a time.
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "once", 100.0);
  EXPECT_EQ(dialog->remainingTimeLabel.Get()->text(), "One time only!") << "a one-time offer has no countdown";

  // The first tap does not close anything: it swaps the item grid for the confirmation panel, and
  // cancelling swaps them back. The two are never visible together.
  dialog->OnClickCloseButton();
  EXPECT_TRUE(dialog->modal.Get()->activeSelf());
  EXPECT_FALSE(dialog->offerGrid.Get()->activeSelf());
  dialog->OneTimeClosePopup_OnCancelButton();
  EXPECT_FALSE(dialog->modal.Get()->activeSelf());
  EXPECT_TRUE(dialog->offerGrid.Get()->activeSelf());
  Frames(3);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_TRUE(service->expired.empty()) << "cancelling keeps it";

  const platform::Handle<Modal_CRMOffer> onceDialog(dialog);
  dialog->OnClickCloseButton();
  dialog->OneTimeClosePopup_OnCloseButton();
  // Comparing the whole list also proves that the offer was expired exactly once, and before any
  // frame has run.
  EXPECT_EQ(service->expired, std::vector<std::string>{"once"});
  Frames(10);
  EXPECT_FALSE(Showing(onceDialog));

  // A timed offer closes at the first tap and stays.
  Modal_CRMOffer* timed = Open(MakeOffer("timed", "gem"));
  ASSERT_NE(timed, nullptr);
  const platform::Handle<Modal_CRMOffer> timedDialog(timed);
  timed->OnClickCloseButton();
  EXPECT_FALSE(timed->modal.Get()->activeSelf());
  Frames(10);
  EXPECT_FALSE(Showing(timedDialog));
  // The list still holds only the one-time offer, so closing a timed offer added no expiry.
  EXPECT_EQ(service->expired, std::vector<std::string>{"once"});
}

// What one Buy tap did, case by case.
TEST_F(CRMOfferScreensTest, BuyGrantsAndChargesOrStartsOnePurchaseOrStopsAsEachCaseSays) {
  // Gone and OtherPending are applied after the dialog is open, while Barred and StoreNotReady
  // hold before it opens. Gems changes nothing itself; it marks the rows whose starting balance is
  // the point.
  enum class Setup { None, Gone, Barred, Gems, StoreNotReady, OtherPending };
  const struct Case {
    const char* name;
    const char* currency;
    Setup setup;
    // The starting balance, set against the fixed price of 25: 24 is one short and leaves the gems
    // untouched, while 25 is just enough and ends at 0.
    int gems;
    bool closes;
    int gemsLeft;
    bool granted;
    int purchases;
    // Defaulted so that only the row that goes through the save system has to name it.
    bool saving = false;
  } cases[] = {
      {"the offer is gone", "gem", Setup::Gone, 100, false, 100, false, 0},
      {"purchases are barred", "gem", Setup::Barred, 100, true, 100, false, 0},
      {"not enough gems", "gem", Setup::Gems, 24, false, 24, false, 0},
      {"exactly enough gems", "gem", Setup::Gems, 25, true, 0, true, 0},
      // The grant, the charge and the offer record handed to the save system as one set.
      {"exactly enough gems, saving on", "gem", Setup::Gems, 25, true, 0, true, 0, true},
      {"the store is not ready", "CNY", Setup::StoreNotReady, 100, false, 100, false, 0},
      {"another purchase is pending", "CNY", Setup::OtherPending, 100, false, 100, false, 0},
      {"a money offer", "CNY", Setup::None, 100, true, 100, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is a negative one, so a row with saving on has to clear it. It is static and is set
    // again after the loop.
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = !c.saving;
    // Each case opens its dialog on an empty queue of its own.
    testing_support::OwnPopupQueue caseQueue;
    PopupManager::EnsureInstance();
    // All rows share one service and one store, so everything they recorded is wiped first.
    // Otherwise a row would count the purchases of the row before it.
    service->active.clear();
    service->pending = nullptr;
    service->pendingSets = 0;
    service->purchased.clear();
    service->expired.clear();
    store->started.clear();
    store->SetReady(c.setup != Setup::StoreNotReady);
    AnalyticsRecorder::Clear();
    Gems(c.gems);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, 0);
    bool barred = c.setup == Setup::Barred;
    // The hooks are copied before the purchase check is replaced, so the scene's own shared set
    // stays as it was and can be put back at the end of the row.
    auto hooks = std::make_shared<UIGameHooks>(*dialogs->GameHooks());
    hooks->canMakePurchase = [&barred] { return !barred; };
    PopupQueue::Current().gameHooks = hooks;
    // The id follows the currency so that the bundle id becomes "crm_offer_gem" or
    // "crm_offer_money", both of which are registered packs.
    const Offer offer = MakeOffer(c.currency == std::string("gem") ? "gem" : "money", c.currency);
    Modal_CRMOffer* dialog = Open(offer);
    ASSERT_NE(dialog, nullptr);
    // The list is emptied only now, so the offer disappears while its dialog is already open and
    // the tap has to notice it.
    if (c.setup == Setup::Gone) service->active.clear();
    if (c.setup == Setup::OtherPending) service->pending = MakeOffer("other", "CNY");
    // Capturing starts after the dialog has opened, so the log holds what the tap caused.
    testing_support::LogCapture log;
    const platform::Handle<Modal_CRMOffer> shown(dialog);
    dialog->OnClickBuyButton();
    // True only for the row with 24 gems. The row with 25 uses the same setup but is granted, so
    // the setup alone does not tell them apart.
    const bool short_ = c.setup == Setup::Gems && !c.granted;
    // Short of gems the gem shop's flow stacks over the dialog, which comes back after it.
    if (short_) EXPECT_TRUE(Modal_CRMOffer::IsOnShop()) << "sent to the gem shop";
    Frames(10);
    if (!short_) EXPECT_EQ(!Showing(shown), c.closes);
    EXPECT_EQ(GemsLeft(), c.gemsLeft);
    // The emblems were set to 0 above, so 40 means the item was granted once; a double grant would
    // read 80.
    EXPECT_EQ(Currencies::Current().CurrencyAmounts[CurrencyID::Emblems], c.granted ? 40 : 0);
    EXPECT_EQ(store->started.size(), static_cast<std::size_t>(c.purchases));
    EXPECT_EQ(service->purchased.size(), c.granted ? 1u : 0u);
    // A vanished offer and a barred purchase stop before the click is reported. The later
    // refusals, such as too few gems or a store that is not ready, still report it.
    EXPECT_EQ(Events("click", ""), c.setup == Setup::Gone || barred ? 0 : 1);
    if (c.granted) {
      // A granted offer is also expired, so it cannot be bought a second time.
      EXPECT_EQ(service->expired, std::vector<std::string>{"gem"});
      EXPECT_EQ(Events("success", "gem"), 1);
    }
    if (short_) {
      EXPECT_EQ(Events("fail", "gem"), 1);
      EXPECT_EQ(service->active.size(), 1u) << "the offer stays";
    }
    if (barred) EXPECT_EQ(testing_support::SettledDialogName(), ModalGeneric1ButtonDefinition::kPrefabName);
    if (c.purchases) {
      EXPECT_EQ(store->started, std::vector<std::string>{"crm_offer_money"});
      // The assertion must precede the next line, which dereferences the pending offer.
      ASSERT_NE(service->pending, nullptr);
      EXPECT_EQ(service->pending->Id, "money");
      EXPECT_EQ(service->pendingSets, 1);
      EXPECT_TRUE(service->expired.empty()) << "the store's answer grants it later";
    }
    if (c.setup == Setup::OtherPending) {
      EXPECT_TRUE(log.Contains("There is already pending purchase for offers other"));
      // The pending offer was put there by the test directly, so a count of 0 proves the tap did
      // not overwrite the other purchase.
      EXPECT_EQ(service->pendingSets, 0);
    }
    // The replaced hook refers to this row's local `barred`, so it has to leave the queue before
    // the row ends.
    PopupQueue::Current().gameHooks = dialogs->GameHooks();
  }
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
}

TEST_F(CRMOfferScreensTest, ASuccessfulBuyDropsEveryQueuedOfferDialogAndOneNextOfferFollows) {
  Modal_CRMOffer* dialog = Open(MakeOffer("gem", "gem"));
  ASSERT_NE(dialog, nullptr);
  // A second showing of the same offer waits behind it.
  PopupManager::Show(std::make_shared<ModalCRMOfferBundleDefinition>(service->active.front(), false, false),
                     PopupAdditionMode::ENQUEUE);
  const platform::Handle<Modal_CRMOffer> bought(dialog);
  dialog->OnClickBuyButton();
  // Checked before any frame runs: the waiting dialog has to be dropped during the tap itself, or
  // it would open as soon as the first one closes.
  EXPECT_FALSE(PopupManager::IsInQueue(ModalCRMOfferBundleDefinition::kTemplate)) << "no stale dialog follows";
  Frames(20);
  EXPECT_FALSE(Showing(bought));
  EXPECT_EQ(testing_support::SettledDialog<Modal_CRMOffer>(), nullptr);
  // The bought offer was the only active one, and the service counts the request even when there
  // is no offer to show.
  EXPECT_EQ(service->showOfferCalls, 1) << "the next offer is asked for once";
}

// The rows fix the order of the checks. A land bundle wins although its only item is gems; an
// empty list counts as all gems, even for a baby dragon bundle; gems mixed with a dragon in an
// ordinary bundle give the plain look.
TEST(CRMOfferButtonLook, TheBackgroundFollowsLandThenGemsThenBabyDragonsThenThePlainLook) {
  const OfferItem gem{"Gems", static_cast<std::int32_t>(OfferItemType::GEM), 100};
  const OfferItem dragon{"Dragon_Crimson_0", static_cast<std::int32_t>(OfferItemType::MONSTER), 1};
  const struct {
    const char* bundle;
    std::vector<OfferItem> items;
    const char* button;
    const char* icon;
  } cases[] = {
      {"crm_premium_land_offer_1_one", {gem}, "New_Land_Offer_Button", "New_Premium_Land_icon"},
      {"crm_offer_1", {gem, gem}, "camp_entry_offer_button", "camp_entry_offer_icon"},
      {"crm_offer_1", {}, "camp_entry_offer_button", "camp_entry_offer_icon"},
      {"baby_dragons_1", {dragon}, "babypack_offer_button", "babypack_offer_icon"},
      {"baby_dragons_1", {}, "camp_entry_offer_button", "camp_entry_offer_icon"},
      {"crm_offer_1", {gem, dragon}, "New_Offer_Button", "NewCrmOffer_icon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bundle) + " with " + std::to_string(c.items.size()) + " items");
    // Both functions only read the offer they are given, so a local one will do and no engine or
    // service is needed.
    AVCRMOffer offer;
    offer.BundleId = c.bundle;
    offer.OfferedItems = c.items;
    EXPECT_EQ(Component_NGUI_CRMOfferButton::BackgroundSpriteName(offer), c.button);
    EXPECT_EQ(Component_NGUI_CRMShopMenuScrollItem::IconSpriteName(offer), c.icon);
  }
}

TEST_F(CRMOfferScreensTest, TheButtonCountsDownInTwoUnitsHidesOnItsExpiryAndItsTapOpensTheOnlyOffer) {
  platform::GameObject* hud = engine.CreateGameObject("Hud");
  platform::GameObject* object = platform::UIToolkit::AddChild(*hud);
  Component_NGUI_CRMOfferButton* button = Component_NGUI_CRMOfferButton::Build(*object);
  CRMOfferMenu::Build(*hud);
  // The button reaches the menu through this static function, so the test connects the two and
  // disconnects them again further down.
  Component_NGUI_CRMOfferButton::SetTriggerMenu([](bool fromShop) { Component_NGUI_CRMOfferMenu::TriggerMenu(fromShop); });
  Frames(1);
  EXPECT_FALSE(object->activeSelf()) << "hidden until an offer shows it";
  const Offer only = MakeOffer("only", "gem");
  service->active.push_back(only);
  button->Show(*only);
  EXPECT_TRUE(object->activeSelf());
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "only", 3661.0);
  // The button has room for two units and rounds the last one up: after one hour 61 seconds
  // remain, shown as 2m, where the dialog shows 1h 1m 1s for the same time.
  EXPECT_EQ(button->m_remainingTime.Get()->text(), "1h 2m");
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "only", 125.0);
  // Below an hour the two units are minutes and seconds, and 125 = 2 * 60 + 5 needs no rounding.
  EXPECT_EQ(button->m_remainingTime.Get()->text(), "2m 5s");

  button->Event_Pressed();
  EXPECT_EQ(service->popups, std::vector<std::string>{"only again shop"}) << "one offer: its dialog at once";
  EXPECT_EQ(Events("item_click", "only"), 1);
  EXPECT_EQ(Events("store_open", ""), 1);
  Frames(3);
  EXPECT_NE(testing_support::SettledDialog<Modal_CRMOffer>(), nullptr);

  Dispatch(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, "other");
  EXPECT_TRUE(object->activeSelf());
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, "only");
  EXPECT_FALSE(object->activeSelf());
  Component_NGUI_CRMOfferButton::SetTriggerMenu(nullptr);

  // A HUD builds its button on a hidden object: the first offer wakes it, and it stays shown.
  platform::GameObject* hidden = platform::UIToolkit::AddChild(*hud);
  hidden->SetActive(false);
  Component_NGUI_CRMOfferButton* late = Component_NGUI_CRMOfferButton::Build(*hidden);
  // The button built last becomes the instance, although the earlier one still exists.
  EXPECT_EQ(Component_NGUI_CRMOfferButton::Instance(), late);
  late->Show(*only);
  // The first button was hidden after its first frame. Here Show comes before any frame, so these
  // frames prove that the start-up does not hide the button again.
  Frames(2);
  EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(CRMOfferScreensTest, TheMenuListsTwoOffersInOrderAndRebuildsWithinASecondAfterOneExpires) {
  platform::GameObject* hud = engine.CreateGameObject("Hud");
  CRMOfferMenu* holder = CRMOfferMenu::Build(*hud);
  Frames(1);
  service->active = {MakeOffer("first", "gem"), MakeOffer("second", "CNY")};
  // Set before the menu opens, because the rows are expected to show it as soon as they are built.
  service->active[1]->Savings = 0.5f;
  Component_NGUI_CRMOfferMenu::TriggerMenu(false);
  Frames(2);
  EXPECT_TRUE(holder->CRMOffer_Menu.Get()->activeSelf());
  // A reference to the menu's own list, not a copy, so it changes with every rebuild. The two row
  // pointers taken from it below must not be used after that.
  const auto& rows = Component_NGUI_CRMOfferMenu::MenuItems();
  ASSERT_EQ(rows.size(), 2u);
  const Component_NGUI_CRMShopMenuScrollItem* first = rows[0].Get();
  const Component_NGUI_CRMShopMenuScrollItem* second = rows[1].Get();
  EXPECT_EQ(first->Offer()->Id, "first");
  EXPECT_EQ(first->m_cost.Get()->text(), "25");
  // The label sits inside a container that carries the whole discount badge, so visibility is
  // checked on the parent and not on the label.
  EXPECT_FALSE(first->m_discount.Get()->gameObject().transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(second->m_cost.Get()->text(), "6 CNY");
  EXPECT_EQ(second->m_discount.Get()->text(), "-50%");
  EXPECT_FALSE(second->gemIcon.Get()->activeSelf());
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_UPDATE, "second", 3661.0);
  EXPECT_EQ(second->m_remainingTime.Get()->text(), "1h 1m 1s");

  // The first expires: its row says so and takes no tap until the menu is rebuilt.
  Dispatch(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, "first");
  service->ExpireOffer("first");
  EXPECT_EQ(first->m_remainingTime.Get()->text(), "Expired");
  rows[0].Get()->Event_Pressed();
  EXPECT_TRUE(service->popups.empty());
  // Eleven frames of 0.1 make 1.1 seconds, just past the one-second rebuild, so the exact end of
  // the second does not matter.
  Frames(11);
  ASSERT_TRUE(Component_NGUI_CRMOfferMenu::MenuItems().empty()) << "one offer left: the rows are rebuilt without one";
  EXPECT_TRUE(holder->CRMOffer_Menu.Get()->activeSelf()) << "the rebuild leaves the menu open";

  // A row tapped with both offers active opens its dialog from the shop and closes the menu.
  service->active = {MakeOffer("first", "gem"), MakeOffer("second", "CNY")};
  Component_NGUI_CRMOfferMenu::TriggerMenu(false);
  // No frame runs between opening and tapping, so the rows have to exist as soon as TriggerMenu
  // returns.
  Component_NGUI_CRMOfferMenu::MenuItems()[1].Get()->Event_Pressed();
  EXPECT_EQ(service->popups, std::vector<std::string>{"second again shop"});
  EXPECT_TRUE(Component_NGUI_CRMOfferMenu::MenuItems().empty());
}

}  // namespace
}  // namespace ashvale
