/*
 * Runs the tabbed shop window and its dialogs in a live engine and reads the outcome back from
 * three places: object paths in the UI dump, the popup queue, and the recorded analytics and UI
 * events. The build menu's static counters are the input of the tab tests; they reach the window
 * only through the shop's open and refresh calls, so a test sets them first. Tab clicks call the
 * window's handler directly, with no pointer involved. The dialog tests at the end queue a
 * definition, step one frame to bring it up, close it and step two seconds of frames. Because much
 * of this state is static, the fixture sets it up afresh for each test and detaches its callbacks
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "game/hud/ShopSmallDialogs.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// A prefix for the tab paths. It is a plain pointer, so each use wraps it in std::string before a
// literal such as "Tab_Build/LockedContainer" can be appended.
constexpr const char* kTabs = "HUD/UberShop/UberShopWindow/AspectDefault/TabButtons/";

// Member order counts here: the slots for hooks and shop state are declared before the engine and
// so outlive it, while the dialog scene, built over the engine, is declared after it.
class UberShopWindowTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  // A failed ASSERT in here skips the test body but still runs TearDown, which therefore has to
  // cope with a scene and a wallet that were never made.
  void SetUp() override {
    platform::LocalizationRuntime::MarkInitialized();
    // Each term reads as its own key, so the tests can compare a dialog's header with the key and
    // do not depend on any wording.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_PurchaseFail_NoPurchaseMode_Title", "Script/Dialog_PurchaseFail_NoPurchaseMode_Body",
         "Script/Dialog_Purchase_Fail_Title", "Script/Dialog_Purchase_Fail_Body", "Script/Button_Okay"}));
    // The index is static and TearDown leaves it alone; this line is what keeps one test's last
    // tab from carrying over into the next.
    Component_NGUI_UberShop::currentTabIndex = 0;
    Component_NGUI_BuildMenu::IsBuildShopActive = false;
    Component_NGUI_BuildMenu::BuildShopCount = 0;
    Component_NGUI_BuildMenu::BuildShopUnlockCount = 0;
    WalletServices wallet;
    // The flag is read at each call, so a test can bar or allow purchases halfway through without
    // building a new wallet.
    wallet.canMakePurchase = [this] { return purchasesAllowed; };
    ownWallet.emplace(std::move(wallet));
    // Screen and button are joined into one string, so a click on the build tab is recorded as
    // "UberShop/Build".
    UiAnalytics::SetSender([this](const std::string& screen, const std::string& button) {
      uiEvents.push_back(screen + "/" + button);
    });
    AnalyticsRecorder::Clear();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    platform::GameObject* hud = engine.CreateGameObject("HUD");
    hud->AddComponent<platform::UIRoot>();
    Component_NGUI_UberShop::Build(engine, *hud, GameRootLink{});
    // One frame runs on the freshly built HUD before the test body touches it.
    engine.Advance(1.0 / 60.0);
  }
  // The dialog scene goes first, while the engine, the wallet and the UI event sender are still
  // there. The sender captures this fixture, so it must be removed before the fixture's members
  // are destroyed.
  void TearDown() override {
    dialogs.reset();
    UiAnalytics::SetSender(nullptr);
    ownWallet.reset();
    AnalyticsRecorder::Clear();
    Component_NGUI_BuildMenu::IsBuildShopActive = false;
    Component_NGUI_BuildMenu::BuildShopCount = 0;
    Component_NGUI_BuildMenu::BuildShopUnlockCount = 0;
  }

  // A misspelt path also counts as not shown, so an EXPECT_FALSE means more when the same path is
  // expected to show elsewhere, as Tab_Build/LockedContainer is in the first test.
  bool Shows(const std::string& path) { return platform::UIDump::FindObject(engine, path) != nullptr; }
  // A missing object, an object without a label and an empty label all give "", so only a
  // comparison with a non-empty text proves that the label exists.
  std::string Text(const std::string& path) {
    platform::GameObject* object = platform::UIDump::FindObject(engine, path);
    const platform::UILabel* label = object ? object->GetComponent<platform::UILabel>() : nullptr;
    return label ? label->text() : "";
  }
  std::vector<std::string> QueuedPrefabs() const {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  // The timed shop's services (none) and what it keeps (nothing yet), the test's.
  testing_support::OwnSlot<TimedShopMenuServices> timedMenuServices;
  testing_support::OwnSlot<Component_NGUI_TimedShopMenu::State> timedMenuState;
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  // Optional because the wallet's services are put together in SetUp, and so that TearDown can end
  // the wallet before the other members go.
  std::optional<testing_support::OwnSlot<Currencies>> ownWallet;
  bool purchasesAllowed = true;
  std::vector<std::string> uiEvents;
};

TEST_F(UberShopWindowTest, TheTabsAndTheHudButtonShowTheMenusCountsAndAnUnavailableTabKeepsItsPip) {
  Component_NGUI_BuildMenu::IsBuildShopActive = true;
  Component_NGUI_BuildMenu::BuildShopCount = 3;
  Component_NGUI_BuildMenu::BuildShopUnlockCount = 1;
  UberShop::OpenShop("shop_hud");
  UberShop::RefreshShop();  // as the menus do after they recount
  engine.Advance(1.0 / 60.0);
  // No timed slots outside the camp: the Vavu tab is locked and the window opens on the build tab.
  EXPECT_TRUE(Shows(std::string(kTabs) + "Tab_Vavu/LockedContainer"));
  EXPECT_FALSE(Shows(std::string(kTabs) + "Tab_Build/LockedContainer"));
  EXPECT_TRUE(Shows(std::string(kTabs) + "Tab_Build/SelectedSprite"));
  EXPECT_EQ(Text(std::string(kTabs) + "Tab_Build/Button_Pip/Button_PipCount"), "3");
  EXPECT_TRUE(Shows(std::string(kTabs) + "Tab_Premium/Icon")) << "the gem tab is always there";
  EXPECT_FALSE(Shows(std::string(kTabs) + "Tab_Boutique"));
  // The pip is BuildShopCount alone: with 3 items and 1 unlock it reads 3, not 4.
  EXPECT_EQ(Text("HUD/UberShopContainer/HUD_Button_UberShop/Button_Pip/Button_PipCount"), "3");
  EXPECT_TRUE(Shows("HUD/UberShopContainer/HUD_Button_UberShop/NewItemSash"));
  EXPECT_TRUE(Shows("HUD/UberShopContainer/HUD_Button_UberShop/Icon_Old")) << "the tabbed shop is off";

  // The build menu has nothing left: its tab locks with the pip it had; the HUD button's pip goes.
  Component_NGUI_BuildMenu::IsBuildShopActive = false;
  Component_NGUI_BuildMenu::BuildShopCount = 0;
  Component_NGUI_BuildMenu::BuildShopUnlockCount = 0;
  // From here the tab and the HUD button differ. The count is now 0, yet the locked tab's pip
  // still reads the earlier "3", while the HUD button loses its pip object altogether.
  UberShop::RefreshShop();
  EXPECT_TRUE(Shows(std::string(kTabs) + "Tab_Build/LockedContainer"));
  EXPECT_EQ(Text(std::string(kTabs) + "Tab_Build/Button_Pip/Button_PipCount"), "3");
  EXPECT_FALSE(Shows("HUD/UberShopContainer/HUD_Button_UberShop/Button_Pip"));
  EXPECT_FALSE(Shows("HUD/UberShopContainer/HUD_Button_UberShop/NewItemSash"));
}

TEST_F(UberShopWindowTest, TheGemTabOpensNoGemShopWhilePurchasesAreBarredOrTheStoreIsNotReady) {
  Component_NGUI_BuildMenu::IsBuildShopActive = true;
  UberShop::OpenShop("shop_hud");
  Component_NGUI_UberShop* window = Component_NGUI_UberShop::Instance();
  ASSERT_NE(window, nullptr);
  window->OnTabClicked(3);  // the build tab becomes the current one
  ASSERT_EQ(Component_NGUI_UberShop::currentTabIndex, 3);

  purchasesAllowed = false;
  // Index 4 is the gem tab. The purchase bar is met before the store is asked: one generic notice
  // is queued and no store event follows.
  window->OnTabClicked(4);
  EXPECT_EQ(QueuedPrefabs(), std::vector<std::string>{ModalGeneric1ButtonDefinition::kPrefabName});
  const auto* notice = dynamic_cast<const ModalGeneric1ButtonDefinition*>(PopupManager::Queue().front().get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->HeaderText, "Script/Dialog_PurchaseFail_NoPurchaseMode_Title");
  EXPECT_EQ(Component_NGUI_UberShop::currentTabIndex, 3) << "the gem tab never becomes the current one";
  // Other events may have been recorded, so only the last one is checked, and an empty record
  // passes too.
  EXPECT_TRUE(AnalyticsRecorder::Events().empty() ||
              AnalyticsRecorder::Events().back().name != "store_funnel");

  // The old scene goes first: its queue leaves use, and the new one keeps the hooks of the one before.
  dialogs.reset();
  // Assigning without the reset above would construct the new scene before destroying the old one,
  // leaving two alive at once.
  dialogs = std::make_unique<testing_support::DialogScene>(engine);
  purchasesAllowed = true;
  window->OnTabClicked(4);
  // The store is not ready: its failure event and dialog; the gem shop does not open.
  EXPECT_FALSE(PopupManager::IsInQueue(std::string_view(UberShop::k_premiumShopDialog)));
  // The count is 1 and not 2 because the first notice left with the old scene. The assertion is
  // fatal since the next line reads the front of the queue.
  ASSERT_EQ(PopupManager::QueuedCount(), 1u);
  const auto* failed = dynamic_cast<const ModalGeneric1ButtonDefinition*>(PopupManager::Queue().front().get());
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->HeaderText, "Script/Dialog_Purchase_Fail_Title");
  const auto events = AnalyticsRecorder::Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "store_funnel");
  EXPECT_EQ(events.back().data.at("type"), "fail");
  EXPECT_EQ(events.back().data.at("details"), "not_ready_store");
  EXPECT_TRUE(window->IsActiveInScene()) << "the window stays open";
  EXPECT_EQ(Component_NGUI_UberShop::currentTabIndex, 3);
  // Three clicks give three events: a refused gem tab click is reported like any other, and
  // opening the shop adds none of its own.
  EXPECT_EQ(uiEvents, (std::vector<std::string>{"UberShop/Build", "UberShop/Premium", "UberShop/Premium"}));
}

TEST_F(UberShopWindowTest, ClickingTheCurrentOrAnUnavailableTabSendsOnlyTheUiEvent) {
  Component_NGUI_BuildMenu::IsBuildShopActive = true;
  UberShop::OpenShop("shop_hud");
  Component_NGUI_UberShop* window = Component_NGUI_UberShop::Instance();
  ASSERT_NE(window, nullptr);
  // Makes the build tab current whichever tab the window opened on, so the next click on 3 is
  // certain to be a repeat.
  window->OnTabClicked(3);
  const std::string before = platform::UIDump::Text(engine);
  uiEvents.clear();
  window->OnTabClicked(3);  // the current tab
  window->OnTabClicked(0);  // the locked Vavu tab
  EXPECT_EQ(uiEvents, (std::vector<std::string>{"UberShop/Build", "UberShop/Vavu"}));
  // No frame has run since the snapshot, so animation cannot account for a difference; equal dumps
  // mean the two clicks changed nothing the dump shows.
  EXPECT_EQ(platform::UIDump::Text(engine), before);
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  EXPECT_EQ(Component_NGUI_UberShop::currentTabIndex, 3);
  // The back button closes the window (from the window's second frame).
  engine.Advance(1.0 / 60.0);
  dialogs->PressBack();
  engine.Advance(1.0 / 60.0);
  EXPECT_FALSE(UberShop::IsVisible());
}

TEST_F(UberShopWindowTest, TheLegendaryShowcasesCloseRunsTheContinuationOnce) {
  int continued = 0;
  // The lambda is the continuation under test; the counter tells "not run", "run once" and "run
  // twice" apart.
  PopupManager::Show(std::make_shared<ModalLegendaryShowcase::ModalDefinition>([&continued] { ++continued; }),
                     PopupAdditionMode::STACK);
  engine.Advance(1.0 / 60.0);
  auto* showcase = testing_support::ShownDialog<ModalLegendaryShowcase>();
  ASSERT_NE(showcase, nullptr);
  EXPECT_EQ(continued, 0);
  showcase->Hide();
  // 120 frames of 1/60 s are two seconds, time for the close to finish and for a second run of the
  // continuation to show up in the count.
  for (int i = 0; i < 120; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
}


// The store's thanks after a gem purchase: the pack's gem count in the body and its particles
// when it names any; the close sends its UI event and hides the dialog.
TEST_F(UberShopWindowTest, TheBoughtGemsDialogThanksWithThePacksCountAndParticles) {
  // The body needs a real text here, since a term reading as its key has no {0} for the count: 500
  // gems must come out as "Thanks: 500 gems!".
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages": ["en"], "terms": {"Script/Dialog_BoughtGems_Body": {"en": "Thanks: {0} gems!"}}})", "test"));
  // Makes "GemBurst" a name the engine can create an object from; the first case's pack refers to
  // it.
  engine.RegisterTemplate("GemBurst", [](platform::GameObject& go) { go.AddComponent<platform::ParticleSystem>(); });
  const struct {
    const char* particles;
    bool burst;
  } cases[] = {{"GemBurst", true}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.burst ? "with particles" : "without particles");
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->NumberOfGems = 500;
    // The null row leaves the pack's field at its default, which is the case of a pack that names
    // no particles.
    if (c.particles) pack->ParticlesOnGotGemsDialog = c.particles;
    PopupManager::Show(std::make_shared<BoughtGemsPopupDefinition>(pack), PopupAdditionMode::STACK);
    engine.Advance(1.0 / 60.0);
    auto* dialog = testing_support::ShownDialog<Component_NGUI_ModalBoughtGems>();
    ASSERT_NE(dialog, nullptr);
    const std::string dump = platform::UIDump::Text(engine);
    EXPECT_EQ(dialog->BodyText.Get()->text(), "Thanks: 500 gems!");
    // The particles are found as a child of the widget they play over, so having any child must
    // match the case's flag. The dump is printed only on a mismatch.
    EXPECT_EQ(dialog->WidgetToCreateParticlesOver.Get()->gameObject().transform().childCount() > 0, c.burst) << dump;
    // Drops whatever was sent while the dialog came up, so the comparison below sees the close
    // alone.
    uiEvents.clear();
    dialog->Event_Hide();
    // The frames also clear the way for the next case, which expects its own dialog to be the one
    // shown.
    for (int i = 0; i < 120; ++i) engine.Advance(1.0 / 60.0);
    EXPECT_EQ(uiEvents, std::vector<std::string>{"BoughtGems/Hide"});
    EXPECT_EQ(testing_support::ShownDialog<Component_NGUI_ModalBoughtGems>(), nullptr);
    EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  }
}

}  // namespace
}  // namespace ashvale
