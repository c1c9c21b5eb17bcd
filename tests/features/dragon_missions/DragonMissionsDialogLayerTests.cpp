// The popup queue's dialogs over the dragon-missions screens: the prep dialog opened under its own
// root by the popup factory, the UI shell's roots, the real one-button templates of both toolkits and
// the event system's taps. What a point on the screen hits is what lies on top there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionPrep.h"
#include "features/dragon_missions/ui/DragonMissionPrepModel.h"
#include "features/dragon_missions/ui/DragonMissionPrepServices.h"
#include "features/dragon_missions/ui/DragonMissionsBoosterViews.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "game/PopupFactory.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/UberShop.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::dragon_missions_test {
namespace {

using Prep = Component_UGUI_ModalDragonMissions_MissionPrep;

// Scene path from the root object down to the prep dialog, as UIDump::FindObject takes it. The
// booster slot and back button paths repeat it in full, so an object renamed along the way has to
// be changed in all three; otherwise the lookups give null and the ASSERTs end the test.
constexpr const char* kPrepPath = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep";
// A point in the middle of the prep, where a notice is expected to cover it. Together with the
// back button in the corner it tells a prep that is merely covered from one that has given way
// altogether.
constexpr const char* kBoosterSlot =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/BoosterSlots/BoosterSlot0";
// Clear of the notices, in the screen's top left corner.
constexpr const char* kBack = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/BT_Back";

// Builds the whole path a tap takes: the missions manager, the screen hooks, the term table, the
// dialog scene, an EventSystem and the dialog templates. Tests open the prep through PopupFactory,
// raise a notice through PopupManager or the wallet, then ask the raycast what is on top. Members
// are destroyed in reverse order of declaration, so the entry services, whose lambda reads
// manager, go first and the engine outlives the manager and the scene.
class DragonMissionsDialogLayerTest : public DragonMissionsFixture {
 protected:
  // Declared first, so of this class's members it is set up first and torn down last, after the
  // engine and its objects.
  testing_support::OwnTerms ownTerms;

  DragonMissionsDialogLayerTest() {
    // Reads the static flag at each call instead of its value now, so the answer follows the prep
    // as it opens and closes.
    services.prepScreenVisible = [] { return Prep::IsVisible; };
    manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    // The booster test ends by expecting a count of 0 for Booster_01, which means something only
    // if the inventory starts empty.
    manager->SaveData()->BoosterInventory.Clear();

    DragonMissionsEntryServices entry;
    entry.manager = [this] { return manager.get(); };
    // The term comes back as its own text, copied into a string because the view does not own its
    // characters.
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.showTip = [](GameTipTypeID) {};
    *ownEntryServices = std::move(entry);
    DragonMissionsUIServices hooks;
    hooks.anyTutorialShowing = [] { return false; };
    hooks.openHub = [](const std::string&, std::function<void()>) {};
    // Does nothing here: the prep under test is opened by PopupFactory in OpenPrep, not by this
    // hook.
    hooks.openPrep = [](const std::string&, std::function<void()>) {};
    hooks.playSound = [](SoundClipId) {};
    hooks.playSoundBundle = [](SoundBundleId) {};
    hooks.sendUIEvent = [](const std::string&) {};
    // The game's own notices; every member is set, as other tests install their own.
    DragonMissionPrepServices prep;
    // Both purchase checks answer yes, so adding a booster gets as far as the gem balance, the
    // case the second test needs.
    prep.canMakePurchase = [] { return true; };
    prep.storeReady = [] { return true; };
    prep.showPurchaseDisabled = [] { PopupFactory::ShowGenericPurchaseDisabled(false, PopupAdditionMode::ENQUEUE); };
    prep.showStoreNotReady = [](const std::string&) {};
    // Only leaves an entry in opened. The shop dialog that the second test waits for comes from
    // the wallet's notice, not from here.
    prep.openGemShop = [this] { opened.push_back("gemshop"); };
    prep.showNotEnoughGems = [](bool openShopAfter) { Currencies::ShowNotEnoughPremiumCurrency(openShopAfter); };
    // Neither callback is ever run, so a purchase that reached this confirmation would stay
    // unfinished and charge nothing through it.
    prep.confirmPurchase = [](const std::string&, const std::string&, std::int32_t,
                              std::shared_ptr<const MatchObjectDefinition>, std::function<void()>,
                              std::function<void()>) {};
    prep.jiggleSeconds = [] { return 7.0f; };
    // The prep hooks must be in place before Make takes the whole set; after these two moves
    // neither local should be read again.
    hooks.prep = std::move(prep);
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));
    // The saved state is static and outlives a dialog, so it is cleared here and again in the
    // destructor to keep one test's choice out of the next.
    DragonMissionPrepModel::ClearSavedState();
    // The wallet's own flows (the fixture's wallet has the services' defaults): the notice, then the
    // premium shop dialog.

    platform::LocalizationRuntime::MarkInitialized();
    // Each of these terms reads as its own key, so a test can search the screen dump for the key
    // itself, as the gem test does for the notice's title.
    EXPECT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_NotEnoughGems_Title", "Script/Dialog_NotEnoughGems_Body", "Script/Button_Hail",
         "Script/Dialog_CannotSpendGemsChild_Title", "Script/Dialog_CannotSpendGemsChild_Body", "Script/Button_Okay"}));
    scene = std::make_unique<testing_support::DialogScene>(engine);
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    PlainDialogTemplates::Register(engine);
    // A generic popup is registered under the premium shop's name. The second test checks only
    // that name, so it needs none of the shop's contents.
    NGUI_GenericPopupDialog::RegisterTemplate(engine, Currencies::k_premiumShopDialog);
    // Comes after screenServices has been made, since the template is given those services.
    Prep::RegisterTemplate(engine, screenServices);
  }
  // The popups are closed while the scene still exists, and the scene goes before the engine it
  // was built on.
  ~DragonMissionsDialogLayerTest() override {
    PopupManager::CloseAll();
    scene.reset();
    DragonMissionPrepModel::ClearSavedState();
  }

  // Steps of a sixtieth of a second, so Frames(60) is one second of engine time.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Goes through the popup factory and allows five frames for the dialog to appear before looking
  // it up by path. The result is null if the object or its Prep component is missing. Each run of
  // the close callback adds one to closed.
  Prep* OpenPrep(const std::string& missionId) {
    PopupFactory::ShowDragonMissionsPrep(missionId, [this] { ++closed; });
    Frames(5);
    platform::GameObject* object = platform::UIDump::FindObject(engine, kPrepPath);
    return object ? object->GetComponent<Prep>() : nullptr;
  }
  // The dialog the queue shows, once it is on screen and has faded in.
  IModalDialog* Settled() {
    // Waits at most 30 frames, half a second, for a dialog to come up.
    for (int i = 0; i < 30 && !testing_support::ShownDialog(); ++i) Frames(1);
    // A dialog that is fading in gets a further second, and so does one still on its way out. The
    // name is then read afresh, so null means that nothing is left on screen, which is how the
    // first test knows its notice closed.
    if (testing_support::ShownDialog()) Frames(60);
    return testing_support::ShownDialog();
  }
  // Empty when the object has no screen rectangle. A rectangle at x 100 with width 200 gives a
  // centre x of 200.
  static std::optional<platform::Vector2> CentreOf(platform::GameObject& object) {
    const auto rect = platform::UIDump::ScreenRectOf(object);
    if (!rect) return std::nullopt;
    return platform::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2};
  }
  // What lies on top at the object's centre: the first thing a touch there hits.
  platform::GameObject* TopAt(platform::GameObject& object) {
    const auto centre = CentreOf(object);
    if (!centre) return nullptr;
    std::vector<platform::RaycastResult> hits;
    // The hits come topmost first, so the front one is what a touch would reach; null stands for
    // no centre or nothing hit.
    platform::EventSystem::RaycastAll(engine, *centre, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  }
  // Climbs from the hit through its parents, the hit itself included, because a raycast may strike
  // a child such as a button's label. A null hit is inside nothing.
  static bool IsInside(const platform::GameObject* hit, const platform::GameObject& object) {
    for (const platform::Transform* at = hit ? &hit->transform() : nullptr; at; at = at->parent())
      if (&at->gameObject() == &object) return true;
    return false;
  }
  // A finger down on the object's centre in one frame, up in the next, then a few frames.
  void Tap(platform::GameObject& object) {
    const auto centre = CentreOf(object);
    // An ASSERT in a helper leaves only the helper: the test is marked failed but carries on
    // without the tap.
    ASSERT_TRUE(centre.has_value());
    engine.input().PressAt(0, *centre);
    Frames(1);
    engine.input().Release(0);
    Frames(3);
  }
  // The error lines but those of the fixture's mission rewards, whose object has no picture here.
  std::vector<std::string> UnexpectedErrors() const {
    std::vector<std::string> errors = log.Errors();
    // Filters a local copy, so the captured log keeps its lines.
    std::erase_if(errors, [](const std::string& line) { return line.find("Found invalid reward prefab") != std::string::npos; });
    return errors;
  }
  static platform::GameObject* ButtonOf(IModalDialog& dialog) {
    // The interface is not itself a component, so this casts across to the component behind it.
    // Both one-button templates are searched by the same child name, which lets one helper serve
    // either toolkit.
    auto* component = dynamic_cast<platform::Component*>(&dialog);
    platform::Transform* button = component ? component->transform().Find(PlainDialogTemplates::kConfirmButton) : nullptr;
    return button ? &button->gameObject() : nullptr;
  }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  platform::Engine engine;
  DragonMissionsUI screenServices;
  std::unique_ptr<testing_support::DialogScene> scene;
  std::unique_ptr<DragonMissionsManager> manager;
  std::vector<std::string> opened;
  // How often the prep's close callback ran; both tests expect 0, since a notice must not close
  // the dialog beneath it.
  int closed = 0;
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

TEST_F(DragonMissionsDialogLayerTest, ANoticeOfEitherToolkitLiesOverThePrepDialogAndTakesTheTap) {
  struct Case {
    const char* name;
    std::shared_ptr<ModalDialogDefinition> definition;
    bool prepDrawnBehind;  // the engine-UI notice draws over the prep; the toolkit one has it give way
  };
  const Case cases[] = {
      {"the older toolkit's one-button notice", ModalGeneric1ButtonDefinition::Presets::Simple1Button("Title", "Body"),
       false},
      {"the engine UI's one-button notice", ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI("Title", "Body"),
       true},
  };
  // Opened once, before the loop, so the second notice also meets a prep that has already been
  // through the first.
  Prep* prep = OpenPrep("Mission_01");
  ASSERT_NE(prep, nullptr) << platform::UIDump::Text(engine);
  platform::GameObject* boosterSlot = platform::UIDump::FindObject(engine, kBoosterSlot);
  platform::GameObject* back = platform::UIDump::FindObject(engine, kBack);
  ASSERT_NE(boosterSlot, nullptr);
  ASSERT_NE(back, nullptr);
  // The starting point for the later checks: without it, a slot that never took taps would pass as
  // covered by the notice.
  ASSERT_TRUE(IsInside(TopAt(*boosterSlot), prep->gameObject())) << "the prep takes its own taps";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the button closes it: a tap that missed it would leave it open.
    int confirmed = 0;
    // The callback refers to a counter that lives for one pass of the loop, so the notice has to
    // be closed before the pass ends, as the checks after the tap require.
    c.definition->SetExternalTapClose(false).SetCallbacks([&confirmed] { ++confirmed; }, nullptr);
    PopupManager::Show(c.definition, PopupAdditionMode::STACK);
    IModalDialog* notice = Settled();
    ASSERT_NE(notice, nullptr);
    platform::GameObject* button = ButtonOf(*notice);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsInside(TopAt(*button), *button)) << "the notice's button lies on top\n"
                                                   << platform::UIDump::Text(engine);
    EXPECT_FALSE(IsInside(TopAt(*boosterSlot), prep->gameObject())) << "the notice covers the prep's middle";
    // With the engine-UI notice the prep's corner can still be hit; with the older toolkit's
    // notice the prep gives way, so even its uncovered corner must not answer.
    EXPECT_EQ(IsInside(TopAt(*back), prep->gameObject()), c.prepDrawnBehind) << "the prep's corner";
    const std::string dump = platform::UIDump::Text(engine);
    // Looks for "ConfirmButton Image+Button alpha=1.00" in the engine-UI case and "ConfirmButton
    // UISprite+UIButton+BoxCollider alpha=1.00" in the other. The component names prove which
    // toolkit drew the button, the alpha that its fade has ended.
    EXPECT_NE(dump.find("ConfirmButton " + std::string(c.prepDrawnBehind ? "Image+Button" : "UISprite+UIButton+BoxCollider") +
                        " alpha=1.00"),
              std::string::npos)
        << "the notice is drawn\n" << dump;
    // Reads as a double negative: the line for a fully faded root that blocks no raycasts must be
    // absent when the prep stays drawn behind, and present when it gives way.
    EXPECT_EQ(dump.find("  UGUI_DragonMissions CanvasGroup alpha=0.00 blocks-raycasts=no") == std::string::npos,
              c.prepDrawnBehind)
        << dump;
    Tap(*button);
    EXPECT_EQ(confirmed, 1) << "the tap reached the notice";
    EXPECT_EQ(Settled(), nullptr) << "the notice closed";
    EXPECT_TRUE(IsInside(TopAt(*boosterSlot), prep->gameObject())) << "the prep is back on top of its screen";
    // In both cases no CanvasGroup may be reported on the prep's root any more, so the fade has
    // been undone completely and not just in part.
    EXPECT_EQ(platform::UIDump::Text(engine).find("UGUI_DragonMissions CanvasGroup"), std::string::npos);
  }
  EXPECT_EQ(closed, 0) << "the prep stayed open";
  EXPECT_TRUE(Prep::IsVisible);
  EXPECT_TRUE(UnexpectedErrors().empty()) << ::testing::PrintToString(UnexpectedErrors());
}

TEST_F(DragonMissionsDialogLayerTest, ABoosterTooDearShowsTheNotEnoughGemsNoticeOverThePrepWhoseButtonLeadsToTheShop) {
  // Two gems are too few for the booster chosen below, which is what makes the wallet show its
  // notice.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 2);
  Prep* prep = OpenPrep("Mission_01");
  ASSERT_NE(prep, nullptr);
  platform::GameObject* boosterSlot = platform::UIDump::FindObject(engine, kBoosterSlot);
  ASSERT_NE(boosterSlot, nullptr);
  // Tapping the slot brings up the booster list, where the row looked up next is found.
  Tap(*boosterSlot);
  platform::GameObject* success = platform::UIDump::FindObject(
      engine, std::string(kPrepPath) + "/DetailsPaneStateSwitch/BoosterSelect/BoosterListScrollView/Content/"
                                       "BoosterRow_Success");
  ASSERT_NE(success, nullptr) << platform::UIDump::Text(engine);
  auto* row = success->GetComponent<DragonMissionsBoosterView>();
  ASSERT_NE(row, nullptr);
  // Choosing the card and adding it call the handlers directly, so only the slot and the notice's
  // button depend on what lies on top.
  row->BoosterCards[0]->BT_OnBoosterCardTapped();
  Frames(2);
  prep->BT_OnAddBoosterClicked();
  IModalDialog* notice = Settled();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(testing_support::ShownDialogName(), ModalGeneric1ButtonDefinition::kPrefabName);
  platform::GameObject* button = ButtonOf(*notice);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(IsInside(TopAt(*button), *button)) << platform::UIDump::Text(engine);
  EXPECT_NE(platform::UIDump::Text(engine).find("Script/Dialog_NotEnoughGems_Title"), std::string::npos);

  Tap(*button);
  EXPECT_EQ(testing_support::SettledDialogName(), Currencies::k_premiumShopDialog)
      << "the notice's button led on to the gem shop";
  // Takes the shop dialog away, yet the checks below expect the prep to remain, on top again and
  // with its close callback not run.
  PopupManager::CloseAll();
  Frames(2);
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 2) << "nothing was charged";
  EXPECT_TRUE(IsInside(TopAt(*boosterSlot), prep->gameObject()));
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(UnexpectedErrors().empty()) << ::testing::PrintToString(UnexpectedErrors());
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
