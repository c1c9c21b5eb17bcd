// The plain dialogs, the purchase and starter-pack confirmations and the offline blocker on their
// templates, shown by the popup queue and pressed as a player presses them, frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "economy/WalletTestSupport.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/dialogs/Component_NGUI_ModalConfirmStarterPackPurchase.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/Component_NGUI_ModalDialogOfflineBlocker.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/Component_VictoryPopup_UGUI.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/VictoryPopupDialogDefinition.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {
namespace {

using Calls = std::vector<std::string>;

// The server clock as the blocker asks it: only whether its time is out of sync matters.
class SyncClock final : public AbstractService, public ITimerService {
 public:
  // Returned by both isDirty and IsRemoteTimeDirty, so either way of asking gives the same answer.
  // A test clears it to bring the time into sync.
  bool dirty = true;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return dirty; }
  void AddTimer(TimerData, TimerStart) override {}
  std::optional<TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return 0.0; }
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow(); }
};

// Joins the wallet fixture to an engine with a dialog scene. Callbacks and the gem flow write to
// one list of calls, so a test can compare which of them ran and in what order.
class PlainDialogsTest : public wallet_test::WalletFixture {
 public:
  void SetUp() override {
    WalletFixture::SetUp();
    // Terms read as their own keys, so a label can be compared with the name of its term in any
    // language.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Event_Title", "Script/Event_Offline_Popup_Desc", "Script/Button_Okay"}));
    // Starts from the services the wallet already has and replaces only the gem flow, which is
    // recorded instead of opening.
    WalletServices services = Currencies::Services();
    services.showNotEnoughPremiumCurrency = [this](bool) { calls.push_back("gem flow"); };
    Wallet().SetServices(std::move(services));
    // The current hooks are kept apart from these three. With no object under the touch in either
    // UI, a press counts as a tap outside the dialog.
    UIGameHooks hooks = UIGameHooks::Of(PopupQueue::Current().gameHooks);
    hooks.mainActionJustPressed = [this] { return tapped; };
    hooks.uguiTouchedObject = [] { return nullptr; };
    hooks.nguiTouchedObject = [] { return nullptr; };
    dialogs = std::make_unique<testing_support::DialogScene>(engine, std::move(hooks));
    // The prefabs must be registered before a test opens a dialog, because a definition refers to
    // its prefab by name.
    PlainDialogTemplates::Register(engine);
    Component_VictoryPopup_UGUI::RegisterTemplate(engine);
    // 100 of each currency: costs of 40 and 60 can be paid, 400, 12,500 and 1,234,567 cannot.
    Hold(CurrencyID::Premium, 100);
    Hold(CurrencyID::Stone, 100);
  }
  void TearDown() override {
    // The dialogs go while the services and the wallet still exist. The locator comes next, since
    // the blocker test loads a clock into it that must not stay for the next test.
    dialogs.reset();
    ServiceLocator::Instance().Destroy();
    WalletFixture::TearDown();
  }

  // Sixty frames make a second, so 12 frames are 0.2 s and 30 are half a second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Shown and faded in.
  template <class T>
  T* Open(std::shared_ptr<ModalDialogDefinition> definition) {
    // Gives null when no dialog of type T is on screen after the 12 frames, which one test uses to
    // check that a dialog closed at once.
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    Frames(12);
    return testing_support::ShownDialog<T>();
  }
  // A tap on nothing, outside every dialog.
  void TapOutside() {
    // The hook reads this flag live. It is up for exactly one frame, or the next frame would count
    // as another press.
    tapped = true;
    Frames(1);
    tapped = false;
  }
  // The name is copied into the callback, so the callback may run long after this call. It still
  // writes to the fixture's list, which must outlive it.
  std::function<void()> Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }

  // Before the engine: the dialogs it destroys last may still run callbacks that record here.
  Calls calls;
  bool tapped = false;
  // Declared before the scene and so destroyed after it, since the scene is built on this engine.
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
};

// One way of closing each dialog: the callbacks that run and their order; pressing again during the
// closing fade runs nothing more.
TEST_F(PlainDialogsTest, EachHandlerRunsItsCallbacksOnceInOrder) {
  // The definition is a function, not an object, so a new one is made when its case runs and its
  // callbacks record into the running test.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<ModalDialogDefinition>(PlainDialogsTest&)> definition;
    // Presses the button (or taps outside) on the dialog on screen.
    std::function<void(PlainDialogsTest&, IModalDialog&)> press;
    bool pressTwice;
    Calls expected;
  };
  const auto engine1 = [](PlainDialogsTest& t) {
    // This preset takes the closed callback before the confirm callback. The two-button presets
    // take confirm, decline, closed, so swapping presets means reordering the arguments.
    return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button("H", "B", "OK", true, t.Record("closed"),
                                                                     t.Record("confirm"));
  };
  const auto engine2 = [](PlainDialogsTest& t) {
    return ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button("H", "B", "Yes", "No", t.Record("confirm"),
                                                                     t.Record("decline"), t.Record("closed"), true,
                                                                     true);
  };
  const auto toolkit1 = [](PlainDialogsTest& t) {
    return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B", "OK", true, t.Record("closed"),
                                                                 t.Record("confirm"));
  };
  const auto toolkit2 = [](PlainDialogsTest& t) {
    return ModalGeneric2ButtonDefinition::Presets::Simple2Button("H", "B", "Yes", "No", t.Record("confirm"),
                                                                 t.Record("decline"), t.Record("closed"), true, true);
  };
  // Returns a function that builds the definition. Currency and cost are captured by value,
  // because that function is called after this one has returned.
  const auto purchase = [](CurrencyID currency, std::int32_t cost) {
    return [currency, cost](PlainDialogsTest& t) -> std::shared_ptr<ModalDialogDefinition> {
      // The last three arguments are the confirm, cancel and can't-afford callbacks, in that
      // order.
      return std::make_shared<ModalConfirmPurchaseDefinition>("H", "B", currency, cost, true, true, nullptr, false,
                                                              t.Record("confirm"), t.Record("cancelled"),
                                                              t.Record("can't afford"));
    };
  };
  const auto starter = [](PlainDialogsTest& t) -> std::shared_ptr<ModalDialogDefinition> {
    return std::make_shared<ModalConfirmStarterPackDefinition>("H", "B", "$4.99", true, true, nullptr, false,
                                                               t.Record("confirm"), t.Record("window closed"));
  };
  const auto blocker = [](PlainDialogsTest& t) {
    // There is no closed callback and taps outside are ignored, so confirm is the only entry this
    // dialog can record.
    auto definition = ModalDialogDefinition::Create(Component_NGUI_ModalDialogOfflineBlocker::kPrefabName);
    definition->SetExternalTapClose(false).SetCallbacks(t.Record("confirm"), nullptr);
    return definition;
  };
  // Fits a handler that needs only the dialog to the signature of press. The handlers cast to a
  // reference, so a dialog of the wrong type throws instead of being skipped.
  const auto on = [](auto handler) {
    return [handler](PlainDialogsTest&, IModalDialog& dialog) { handler(dialog); };
  };
  const auto tapOutside = [](PlainDialogsTest& t, IModalDialog&) { t.TapOutside(); };
  using E1 = Component_UGUI_ModalDialog1ButtonPlain;
  using E2 = Component_UGUI_ModalDialog2ButtonPlain;
  using T1 = Component_NGUI_ModalDialog1ButtonPlain;
  using T2 = Component_NGUI_ModalDialog2ButtonPlain;
  using P = Component_NGUI_ModalConfirmPurchase;
  using S = Component_NGUI_ModalConfirmStarterPackPurchase;
  using O = Component_NGUI_ModalDialogOfflineBlocker;
  // The order is part of what is checked and differs by family: red on the engine UI gives closed,
  // then decline, while on the toolkit it gives decline, then closed. A confirmed purchase records
  // no closing callback, but a confirmed starter pack does. With 100 gems held, 40 confirms, and
  // 400 runs the gem flow and then the can't-afford callback.
  const Case cases[] = {
      {"engine UI one-button: confirm", engine1, on([](IModalDialog& d) { dynamic_cast<E1&>(d).BT_ConfirmButtonPressed(); }),
       true, {"confirm", "closed"}},
      {"engine UI one-button: close box", engine1, on([](IModalDialog& d) { dynamic_cast<E1&>(d).BT_CloseBoxPressed(); }),
       true, {"closed"}},
      {"engine UI one-button: outside tap", engine1, tapOutside, false, {"closed"}},
      {"engine UI two-button: red", engine2, on([](IModalDialog& d) { dynamic_cast<E2&>(d).BT_RedButtonPressed(); }),
       true, {"closed", "decline"}},
      {"engine UI two-button: green", engine2,
       on([](IModalDialog& d) { dynamic_cast<E2&>(d).BT_ConfirmButtonPressed(); }), true, {"confirm", "closed"}},
      {"toolkit one-button: main", toolkit1, on([](IModalDialog& d) { dynamic_cast<T1&>(d).MainButtonPressed(); }),
       true, {"confirm", "closed"}},
      {"toolkit one-button: close box", toolkit1,
       on([](IModalDialog& d) { dynamic_cast<T1&>(d).Event_CloseBoxPressed(); }), true, {"closed"}},
      {"toolkit one-button: outside tap", toolkit1, tapOutside, false, {"closed"}},
      {"toolkit two-button: red", toolkit2, on([](IModalDialog& d) { dynamic_cast<T2&>(d).RedButtonPressed(); }), true,
       {"decline", "closed"}},
      {"toolkit two-button: green", toolkit2, on([](IModalDialog& d) { dynamic_cast<T2&>(d).MainButtonPressed(); }),
       true, {"confirm", "closed"}},
      {"purchase: confirm, affordable", purchase(CurrencyID::Premium, 40),
       on([](IModalDialog& d) { dynamic_cast<P&>(d).ConfirmButtonPressed(); }), true, {"confirm"}},
      {"purchase: confirm, too few gems", purchase(CurrencyID::Premium, 400),
       on([](IModalDialog& d) { dynamic_cast<P&>(d).ConfirmButtonPressed(); }), true, {"gem flow", "can't afford"}},
      {"purchase: close box", purchase(CurrencyID::Premium, 40),
       on([](IModalDialog& d) { dynamic_cast<P&>(d).CloseBoxPressed(); }), true, {"cancelled"}},
      {"purchase: outside tap", purchase(CurrencyID::Premium, 40), tapOutside, false, {"cancelled"}},
      {"starter pack: confirm", starter,
       on([](IModalDialog& d) { dynamic_cast<S&>(d).ConfirmButtonPressed(); }), true, {"confirm", "window closed"}},
      {"starter pack: close box", starter, on([](IModalDialog& d) { dynamic_cast<S&>(d).CloseBoxPressed(); }), true,
       {"window closed"}},
      {"offline blocker: confirm", blocker, on([](IModalDialog& d) { dynamic_cast<O&>(d).Confirm(); }), true,
       {"confirm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one list, so it is emptied before the dialog opens.
    calls.clear();
    IModalDialog* dialog = Open<IModalDialog>(c.definition(*this));
    ASSERT_NE(dialog, nullptr);
    // The handle below needs the component type, which the dialog interface does not give
    // directly.
    auto* component = dynamic_cast<platform::Component*>(dialog);
    ASSERT_NE(component, nullptr);
    // The first press may destroy the dialog. The handle then reads null and the second press is
    // left out, where the plain pointer would dangle.
    const platform::Handle<platform::Component> alive(component);
    c.press(*this, *dialog);
    // A second press inside the 0.05 s closing fade.
    if (c.pressTwice && alive.Get()) c.press(*this, *dialog);
    // A third of a second, well past the 0.05 s fade, so a callback that runs late is still
    // caught.
    Frames(20);
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    // Clears what a failed case may have left on screen, so the next case starts from an empty
    // queue.
    PopupManager::CloseAll();
    Frames(2);
  }
}

TEST_F(PlainDialogsTest, ThePurchaseConfirmationShowsTheCostAndOffersGemsEvenWhenShort) {
  struct Case {
    CurrencyID currency;
    std::int32_t cost;
    const char* label;
    bool confirmEnabled;
  };
  // All rows are measured against the 100 held. Too little stone disables the button, while too
  // few gems leave it enabled.
  const Case cases[] = {
      {CurrencyID::Premium, 1234567, "1,234,567", true},  // too few gems: the gem flow is offered
      {CurrencyID::Stone, 1234567, "1,234,567", false},
      {CurrencyID::Stone, 40, "40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* offer = Open<Component_NGUI_ModalConfirmPurchase>(std::make_shared<ModalConfirmPurchaseDefinition>(
        "Buy it?", "Really?", c.currency, c.cost, true, true, nullptr, false, nullptr, nullptr, nullptr));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->m_costLabel->text(), c.label);
    EXPECT_EQ(offer->m_header->text(), "Buy it?");
    EXPECT_EQ(offer->m_body_tall->text(), "Really?");
    // Without a focal object the tall body carries the text and the short one is switched off.
    EXPECT_TRUE(offer->m_body_tall->enabled());
    EXPECT_FALSE(offer->m_body_short->enabled());
    EXPECT_FALSE(offer->isLootBox());
    EXPECT_EQ(offer->m_confirmButton->isEnabled(), c.confirmEnabled);
    PopupManager::CloseAll();
    Frames(2);
  }
}

// The engine-UI purchase confirmation: the cost with grouped thousands; confirming with enough pays;
// confirming without enough gems runs the gem flow, then the can't-afford callback, never the
// confirmation; the close box cancels.
TEST_F(PlainDialogsTest, TheEngineUIPurchaseConfirmationPaysOnlyWhatTheWalletAffords) {
  // Each row opens its own dialog. The close flag picks the first press: the close box or the
  // confirm button.
  const struct {
    const char* name;
    std::int32_t cost;
    bool close;
    std::vector<std::string> calls;
  } cases[] = {
      {"affordable", 60, false, {"confirmed"}},
      {"too few gems", 12500, false, {"gem flow", "cannot afford"}},
      {"closed", 12500, true, {"cancelled"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    auto* offer = Open<Component_UGUI_ModalConfirmPurchase>(std::make_shared<Component_UGUI_ModalConfirmPurchase::ModalDefinition>(
        "Buy it?", "Really?", CurrencyID::Premium, c.cost, true, false, nullptr, false, Record("confirmed"),
        Record("cancelled"), Record("cannot afford")));
    ASSERT_NE(offer, nullptr);
    // Two rows cost 12500 and must show the grouping comma; the remaining one costs 60 and has
    // nothing to group.
    EXPECT_EQ(offer->CostText.Get()->text(), c.cost == 12500 ? "12,500" : "60");
    EXPECT_EQ(offer->HeaderText.Get()->text(), "Buy it?");
    EXPECT_TRUE(offer->BodyTallText.Get()->gameObject().activeSelf()) << "no focal object";
    EXPECT_FALSE(offer->BodyShortText.Get()->gameObject().activeSelf());
    if (c.close)
      offer->BT_CloseBoxPressed();
    else
      offer->BT_ConfirmButtonPressed();
    // No frame runs between the two presses, so the dialog is still there for this one. In the
    // closed case it also shows that confirming after a cancel runs nothing.
    offer->BT_ConfirmButtonPressed();  // a second press while it closes
    // Half a second for the dialog to close by itself. This loop has no CloseAll, so the next case
    // relies on that.
    Frames(30);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(PlainDialogsTest, AnEngineUIDialogGivenAnotherKindOfDefinitionClosesAtOnce) {
  auto definition = ModalGeneric1ButtonDefinition::Create();
  // The prefab name picks the component, so the engine-UI dialog is created and then handed a
  // toolkit definition, which it cannot use.
  definition->PrefabName = ModalDialog1ButtonDefinition_UGUI::kPrefabName;
  definition->SetTexts("H", "B").SetCallbacks(Record("confirm"), Record("closed"));
  EXPECT_EQ(Open<IModalDialog>(definition), nullptr);
  EXPECT_TRUE(calls.empty()) << "callbacks of a definition it did not take";
  // The refused definition must also leave the queue, or it would hold up the dialogs behind it.
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
}

TEST_F(PlainDialogsTest, UnderAFocalObjectTheBodyMovesBesideThePicture) {
  // Only the prefab name is set; it is what the focal view is asked for at the end of this test.
  auto focal = std::make_shared<MatchObjectDefinition>();
  focal->PrefabName = "Focal_Shrub";
  {
    SCOPED_TRACE("toolkit two-button");
    // The focal object and the flag after it are the only arguments that the next block leaves
    // out, so the differences between the two blocks come from them.
    auto* dialog = Open<Component_NGUI_ModalDialog2ButtonPlain>(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
        "H", "The body", "Yes", "No", nullptr, nullptr, nullptr, true, true, focal, true));
    ASSERT_NE(dialog, nullptr);
    // The toolkit dialog keeps both labels and moves the text: the unused one is left empty. The
    // engine-UI dialog below switches whole objects on and off instead.
    EXPECT_EQ(dialog->Body->text(), "");
    EXPECT_EQ(dialog->BodyBottom->text(), "The body");
    // Button carries the decline text and ButtonActionLabel the confirm text, which is easy to mix
    // up from the names.
    EXPECT_EQ(dialog->Button->text(), "No");
    EXPECT_EQ(dialog->ButtonActionLabel->text(), "Yes");
    EXPECT_TRUE(dialog->SpinningRays->activeSelf());
    PopupManager::CloseAll();
    Frames(2);
  }
  {
    SCOPED_TRACE("toolkit two-button without a focal object");
    auto* dialog = Open<Component_NGUI_ModalDialog2ButtonPlain>(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
        "H", "The body", "Yes", "No", nullptr, nullptr, nullptr, true, true));
    ASSERT_NE(dialog, nullptr);
    // The reverse of the block above: the text is in Body, BodyBottom is empty and the rays are
    // off.
    EXPECT_EQ(dialog->Body->text(), "The body");
    EXPECT_EQ(dialog->BodyBottom->text(), "");
    EXPECT_FALSE(dialog->SpinningRays->activeSelf());
    PopupManager::CloseAll();
    Frames(2);
  }
  {
    SCOPED_TRACE("engine UI one-button");
    // In this overload the two callbacks come after the focal object and its flag; both are null,
    // as only the layout is checked.
    auto* dialog = Open<Component_UGUI_ModalDialog1ButtonPlain>(ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(
        "H", "The body", "OK", true, focal, true, nullptr, nullptr, false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->BodyTallText->gameObject().activeSelf());
    EXPECT_TRUE(dialog->BodyShortText->gameObject().activeSelf());
    EXPECT_EQ(dialog->BodyShortText->text(), "The body");
    EXPECT_TRUE(dialog->SpinningRays->activeSelf());
    // The view is checked before it is used, so a missing one ends the test here instead of
    // crashing on the next line.
    ASSERT_NE(dialog->FocalObjectView.Get(), nullptr);
    EXPECT_TRUE(dialog->FocalObjectView->gameObject().activeSelf());
    EXPECT_EQ(dialog->FocalObjectView->CachedPrefab(), "Focal_Shrub");
    PopupManager::CloseAll();
    Frames(2);
  }
}

TEST_F(PlainDialogsTest, TheOfflineBlockerClosesItselfWithinASecondOnceTimeIsInSync) {
  auto timer = std::make_shared<SyncClock>();
  timer->dirty = true;
  ServiceBatch batch;
  // Registered under the interface and loaded before the dialog opens, so the blocker finds this
  // clock when it asks for the timer service.
  batch.Add<ITimerService>(timer);
  ServiceLocator::Instance().LoadServices(batch);
  auto definition = ModalDialogDefinition::Create(Component_NGUI_ModalDialogOfflineBlocker::kPrefabName);
  definition->SetExternalTapClose(false).SetCallbacks(Record("confirm"), nullptr);
  auto* blocker = Open<Component_NGUI_ModalDialogOfflineBlocker>(definition);
  ASSERT_NE(blocker, nullptr);
  // No live event: the title term formatted with an empty name.
  EXPECT_EQ(blocker->Title->text(), "Script/Event_Title");
  EXPECT_EQ(blocker->Description->text(), "Script/Event_Offline_Popup_Desc");
  EXPECT_EQ(blocker->ButtonLabel->text(), "Script/Button_Okay");
  // 2.5 s, longer than the one second in which it may close, so staying open here is due to the
  // clock and not to a check that has yet to run.
  Frames(150);
  EXPECT_NE(testing_support::ShownDialog<Component_NGUI_ModalDialogOfflineBlocker>(), nullptr)
      << "still out of sync";
  timer->dirty = false;
  // The blocker need not notice the change on the next frame; 66 frames allow a full second and a
  // little more.
  Frames(66);  // 1.1 s
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  // Confirm is the only callback given, so an empty list shows that closing by itself does not
  // pass through the button's path.
  EXPECT_TRUE(calls.empty()) << "closing by itself sends nobody to the map";
}

TEST_F(PlainDialogsTest, TheVictoryBannerRunsItsHiddenCallbackOnceHoweverItCloses) {
  {
    SCOPED_TRACE("its header animation ends");
    // An empty second text means no bullet points, so the panel stays off and the banner closes by
    // itself.
    auto* banner = Open<Component_VictoryPopup_UGUI>(
        std::make_shared<VictoryPopupDialogDefinition>("Victory!", "", Record("hidden")));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->title->text(), "Victory!");
    EXPECT_FALSE(banner->bulletPanel->activeSelf());
    // With the 12 frames of Open this makes 132 frames, or 2.2 s, and the banner must still be up.
    // Forty more make 172, about 2.9 s, by which time it must be gone.
    Frames(120);  // 2 s
    EXPECT_NE(testing_support::ShownDialog<Component_VictoryPopup_UGUI>(), nullptr);
    Frames(40);
    EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    // Comparing the whole list checks the count as well: a second run of the callback would add
    // another entry.
    EXPECT_EQ(calls, Calls{"hidden"});
  }
  {
    SCOPED_TRACE("bullet points stay until a tap outside");
    // The callback of the first banner is still in the list and would be counted with this one.
    calls.clear();
    auto* banner = Open<Component_VictoryPopup_UGUI>(
        std::make_shared<VictoryPopupDialogDefinition>("Victory!", "A bullet", Record("hidden")));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->bulletDescription->text(), "A bullet");
    // 212 frames with those of Open, about 3.5 s: longer than the banner without bullet points
    // lasted, so this one is not closing on its own.
    Frames(200);
    ASSERT_NE(testing_support::ShownDialog<Component_VictoryPopup_UGUI>(), nullptr);
    // The tap takes one frame and two more follow, so the banner has three frames to close and run
    // its callback.
    TapOutside();
    Frames(2);
    EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    EXPECT_EQ(calls, Calls{"hidden"});
  }
}

}  // namespace
}  // namespace ashvale
