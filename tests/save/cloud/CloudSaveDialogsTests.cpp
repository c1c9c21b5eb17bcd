// The remote-save dialogs in front of a real first link (the loopback server and store): the
// save-found dialog's texts, the two retrieval confirmations and each way out of them, the brand-new
// game that takes the remote save without asking, the upload choice with its confirmation, and the
// connected message whose gem gift is credited once, saved with its mark before its dialog closes.
// The generic one- and two-button dialogs are the game's; here their definitions' callbacks stand
// for their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "support/AnalyticsRecorder.h"
#include "CloudMismatchFixture.h"
#include "backend/cloud/CloudSaveDialogs.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "save/facade/QVSaveLoad.h"
#include "support/DialogScene.h"
#include "support/OwnPopupQueue.h"
#include "support/PreferenceStoreDouble.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/shell/UILoadingScreen.h"

namespace ashvale {
namespace {

using namespace cloud_link_test;  // NOLINT(google-build-using-namespace)

// Preferences that keep their flags.
class FlagPreferences final : public testing_support::PreferenceStoreDouble {
 public:
  // The flush argument is left unnamed because nothing is written anywhere: a flag can be read
  // back as soon as it is set, and a second call with the same key replaces the value.
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { flags[std::string(key)] = value; }
  bool GetBool(std::string_view key, bool fallback) const override {
    const auto found = flags.find(std::string(key));
    // A key that was never set gives the caller's fallback, so a stored false and a missing flag
    // can read the same here; HasKey tells them apart.
    return found == flags.end() ? fallback : found->second;
  }
  bool HasKey(std::string_view key) const override { return flags.contains(std::string(key)); }
  std::map<std::string, bool> flags;
};

// Adds what the dialogs need on top of the two-installation link: a scene to show them in,
// preference flags and a wallet. Tests press buttons on shown dialogs, or call a queued
// definition's callbacks, then check the analytics, the local rows and the store's writes.
class CloudDialogsTest : public CloudMismatchTest {
 protected:
  // The scene takes the engine inside the base class's save, which is already built when this
  // member is. A test that assigns its own beforeSecondDevice replaces this one, so it has to
  // repeat both steps below.
  CloudDialogsTest() : scene(save.engine) {
    // The first installation's link collects its own gift; this device starts with its own flags.
    beforeSecondDevice = [this] {
      secondDevice.emplace();
      // The manager asks for preferences through a lambda that reads this pointer on each call. It
      // is null during the first installation's run, and the start that follows this callback sees
      // the flag store.
      preferences = &store;
    };
    // From here on the test's own wallet, empty.
    ownWallet = std::make_unique<wallet_test::OwnWallet>();
  }

  // The link, with the dialogs' templates on the engine; runs until the save-found dialog is up.
  Modal_CloudSaveFound* LinkAndShow() {
    // Registered before the link so that the save-found dialog has its template when it comes up.
    // The lambda returns the manager by name at call time, because the linking helper creates one,
    // drops it and creates another.
    CloudSaveDialogs::RegisterTemplates(save.engine, [this] { return manager; });
    // A fatal assertion inside this helper ends the helper but not the caller. The dialog is then
    // missing, Up gives null, and the test stops at its own ASSERT_NE.
    LinkWithARemoteSaveThere();
    return Up<Modal_CloudSaveFound>();
  }
  // Runs frames until a dialog of type T is shown and returns it, or null after 10 seconds of
  // engine time, about 100 frames of 0.1. The result has to be checked before use.
  template <class T>
  T* Up() {
    T* shown = nullptr;
    RunUntil([&] { return (shown = testing_support::ShownDialog<T>()) != nullptr; }, 10.0);
    return shown;
  }
  // The queued definition of that kind, first in the queue.
  template <class D>
  std::shared_ptr<D> Queued() {
    // Looks at the queue as it stands and runs no frames, so it finds definitions that a callback
    // has just queued, whether or not a dialog is on screen for them.
    for (const auto& definition : PopupManager::Queue())
      if (auto found = std::dynamic_pointer_cast<D>(definition)) return found;
    return nullptr;
  }
  // The types come in the order they were recorded and repeats are kept, so comparing the whole
  // list also catches a doubled, missing or misplaced event. Funnel events of other screens, or
  // without a screen, are left out.
  std::vector<std::string> FoundEvents() {
    std::vector<std::string> types;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "fb_cloud_funnel" && event.data.contains("screen") &&
          (event.data.at("screen") == "cloud_save_found" || event.data.at("screen") == "cloud_upload_choice"))
        types.push_back(event.data.at("type"));
    return types;
  }
  bool LoadedRemote() {
    // The rows are compared once the wait has succeeded. LocalRows drops CloudState, and
    // RemoteFiles drops the metadata, the initialization record and empty "{}" values, so both
    // sides hold just game files. The reload count must be exactly 1: a second reload while the
    // link is still busy makes the wait time out.
    return RunUntil([this] { return reloads == 1 && Linked(); }, 60.0) && LocalRows() == RemoteFiles();
  }

  // Declared in this class, so it is built after the base's engine and destroyed before it.
  testing_support::DialogScene scene;
  // The second installation's queue: its dialogs start on an empty one.
  std::optional<testing_support::OwnPopupQueue> secondDevice;
  // Hides the base fixture's member of the same name, the loopback storage module. In these tests
  // the plain name means the preference flags; the server side is reached through Writes() and
  // Remote().
  FlagPreferences store;
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
};

TEST_F(CloudDialogsTest, TheSaveFoundDialogShowsBothSavesAndTwoConfirmationsLoadTheRemoteOne) {
  Modal_CloudSaveFound* found = LinkAndShow();
  // The message carries the details of the last deactivate event, which tell why a link ended
  // before its dialog came up.
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  // The remote save was made with the same totals, so neither header says it has the most progress.
  EXPECT_EQ(found->m_label_save_cloudHeader.Get()->text(), "Script/CloudSave");
  EXPECT_EQ(found->m_label_save_localHeader.Get()->text(), "Script/CurrentGame");
  EXPECT_TRUE(found->m_cloudSaveArea_normal.Get()->activeSelf());
  EXPECT_FALSE(found->m_cloudSaveArea_incompatible.Get()->activeSelf());

  found->Event_ButtonPress_RetrieveCloudSave();
  auto first = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->HeaderText, "Script/RetrieveCloudSave_Header");
  // A pressed button is played as its own callback followed by the close callback. The close after
  // a confirmation must not count as a way out, which the event list at the end checks: it holds
  // no cancel event.
  first->ConfirmCallback();
  if (first->CloseCallback) first->CloseCallback();
  auto second = Queued<ModalDialog2ButtonDefinition_UGUI>();
  // Queued returns the first match, so the inequality proves that the first confirmation is no
  // longer the one found and a new one has taken its place.
  ASSERT_TRUE(second && second != first);
  EXPECT_EQ(second->HeaderText, "Script/RetrieveCloudSave_Confirmed_Header");
  second->ConfirmCallback();
  if (second->CloseCallback) second->CloseCallback();
  ASSERT_TRUE(LoadedRemote()) << FunnelDetails("deactivate");
  EXPECT_EQ(FoundEvents(), (std::vector<std::string>{"save_found", "retrieve_save", "retrieve_save_confirm",
                                                     "retrieve_save_confirm2", "retrieve_success"}));
}

// One way of leaving the two confirmations. The name labels the case in failure output,
// confirmFirst moves on to the second dialog before leaving, and event is the analytics type that
// must be recorded once.
struct WayOut {
  const char* name;
  bool confirmFirst;
  bool byClosing;  // the dialog closed another way than its red button
  const char* event;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// WayOut. Without it a failing case would be printed as raw bytes.
void PrintTo(const WayOut& c, std::ostream* os) {
  *os << c.name;
}

class CloudWayOutTest : public CloudDialogsTest, public ::testing::WithParamInterface<WayOut> {};

// Both dialogs crossed with both ways out. For example {true, false} confirms the first dialog and
// then declines the second, and expects retrieve_save_cancel2.
INSTANTIATE_TEST_SUITE_P(Confirmations, CloudWayOutTest,
                         ::testing::Values(WayOut{"red of the first", false, false, "retrieve_save_cancel"},
                                           WayOut{"first closed", false, true, "retrieve_save_cancel"},
                                           WayOut{"red of the second", true, false, "retrieve_save_cancel2"},
                                           WayOut{"second closed", true, true, "retrieve_save_cancel2"}));

TEST_P(CloudWayOutTest, EveryWayOutOfAConfirmationKeepsTheLocalGameOnce) {
  const WayOut c = GetParam();
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_RetrieveCloudSave();
  auto confirmation = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(confirmation);
  if (c.confirmFirst) {
    confirmation->ConfirmCallback();
    if (confirmation->CloseCallback) confirmation->CloseCallback();
    // The same variable now holds the second confirmation, so the steps below leave whichever
    // dialog the case is about.
    confirmation = Queued<ModalDialog2ButtonDefinition_UGUI>();
    ASSERT_TRUE(confirmation);
  }
  if (c.byClosing) {
    // Closing without a button runs the close callback alone, so the cancel has to be reported
    // from there as well as from the decline callback.
    confirmation->CloseCallback();
  } else {
    confirmation->DeclineCallback();
    confirmation->CloseCallback();  // a button closes it too: counted once
  }
  ASSERT_TRUE(RunUntil([this] { return !manager->IsBusy(); }, 30.0));
  // Five more frames after the manager is idle, so that a late second cancel or a late reload
  // would still be caught by the checks below.
  RunFor(0.5);
  const std::vector<std::string> events = FoundEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), std::string(c.event)), 1) << ::testing::PrintToString(events);
  // rfind with position 0 is a starts-with test: the details must begin with keep_local, and more
  // text may follow.
  EXPECT_EQ(FunnelDetails("deactivate").rfind("keep_local", 0), 0u) << FunnelDetails("deactivate");
  EXPECT_EQ(LocalRows(), localBefore);
  EXPECT_EQ(reloads, 0);
}

TEST_F(CloudDialogsTest, ARetrievalThatEndsWithoutTheSaveTakesItsLoadScreenAway) {
  // Built before the link, since the checks below read the loading screen through its Instance().
  UILoadingScreen::Build(save.engine);
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_RetrieveCloudSave();
  auto first = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(first);
  first->ConfirmCallback();
  auto second = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(second && second != first);
  second->ConfirmCallback();
  // Exactly one frame: the clock advances by 0.1 per frame, and the small tolerance in RunFor
  // keeps rounding from adding a second one. The screen has to be up by then, while the retrieval
  // is still under way.
  RunFor(0.1);
  ASSERT_NE(UILoadingScreen::Instance(), nullptr);
  EXPECT_TRUE(UILoadingScreen::Instance()->IsShowing()) << "the install's load screen";
  // The player signs out while the choice is on its way.
  manager->Deactivate("logout");
  // The ownership call under way ends first (its answer comes when the server gives it).
  EXPECT_TRUE(RunUntil([] { return !UILoadingScreen::Instance()->IsShowing(); }, 60.0)) << FunnelDetails("deactivate");
  // The sign-out came before the remote save was installed, so the local files must be the ones
  // stored before this device's start.
  EXPECT_EQ(LocalRows(), localBefore);
}

TEST_F(CloudDialogsTest, ABrandNewLocalGameTakesTheRemoteSaveWithoutAsking) {
  // Set before the link because the manager reads the totals and the level count through lambdas.
  // Both installations therefore report zeros in this test.
  totals = SaveTotals{0, 0, 0};
  levelsWon = 0;
  // The helper is called directly instead of LinkAndShow, which would wait for a dialog that may
  // already have hidden itself.
  CloudSaveDialogs::RegisterTemplates(save.engine, [this] { return manager; });
  LinkWithARemoteSaveThere();
  // The dialog hides itself as it opens and the remote save loads.
  RunFor(0.1);
  ASSERT_TRUE(RunUntil([this] { return reloads == 1; }, 60.0)) << FunnelDetails("deactivate");
  ASSERT_TRUE(LoadedRemote());
  EXPECT_EQ(Queued<ModalDialog2ButtonDefinition_UGUI>(), nullptr) << "no confirmation asked";
  // There is no retrieve_save event, as no button was pressed, yet both confirm events are still
  // recorded on the automatic path.
  EXPECT_EQ(FoundEvents(), (std::vector<std::string>{"save_found", "retrieve_save_confirm", "retrieve_save_confirm2",
                                                     "retrieve_success"}));
}

TEST_F(CloudDialogsTest, UploadingTheLocalGameGivesTheGemsOnceWithTheGiftAndOverwritesWhenItsDialogCloses) {
  // The player file the gift's set carries (its gems are the test's own wallet's).
  beforeSecondDevice = [this] {
    // This replaces the callback set in the fixture's constructor, so the queue and the
    // preferences are set up again before the accessor is added.
    secondDevice.emplace();
    preferences = &store;
    // The accessor's number matches the {"0":99} row this device stores, so saving the player file
    // with the gift leaves its content as the later check on the remote value expects.
    QVSaveLoad::SetSaveAccessor(QVSaveLoad::kPlayerDataFile,
                                [] { return facade_test::FacadeFixture::Number("_playerData", 99); });
  };
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_KeepLocalSave();
  Modal_CloudSaveUploadChoice* choice = Up<Modal_CloudSaveUploadChoice>();
  ASSERT_NE(choice, nullptr);
  choice->Event_ButtonPress_Upload();
  auto confirmation = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(confirmation->HeaderText, "上传进度");
  EXPECT_EQ(confirmation->ConfirmButtonLabel, "上传");
  // Both baselines are taken before the confirmation, so whatever its callbacks do shows up as a
  // difference from them.
  const std::size_t writes = Writes().size();
  const auto gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
  confirmation->ConfirmCallback();
  confirmation->CloseCallback();

  // The connected message, then the gift; nothing overwrites the remote save before the gift closes.
  std::shared_ptr<ModalGeneric1ButtonDefinition> gift;
  // The gift is picked by its header, because the connected message or another one-button dialog
  // may be in the same queue.
  for (const auto& definition : PopupManager::Queue())
    if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition);
        one && one->HeaderText == "Script/CloudSave_FirstTimeGems_Received_Header")
      gift = one;
  ASSERT_TRUE(gift) << "the gift dialog";
  // Ten frames with the gift still open: an overwrite that did not wait for the close would have
  // had time to reach the store and raise the write count.
  RunFor(1.0);
  // The gems come with the gift and are saved with its collected mark, locally only.
  EXPECT_TRUE(QVCloudSaveBonus::CollectedFirstTimeGemBonus(store));
  EXPECT_TRUE(store.flags.at(QVCloudSaveBonus::kCollectedPreference)) << "the preference follows the saved set";
  EXPECT_EQ(Writes().size(), writes);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), gems + 25);
  const Rows saved = LocalRows();
  ASSERT_TRUE(saved.contains("CloudSaveGift"));
  // The row holds the collected mark and the amount together, and its 25 is the same number the
  // wallet gained above.
  EXPECT_EQ(saved.at("CloudSaveGift"), R"({"0":true,"1":25})");
  gift->CloseCallback();
  // The second close stands for a dialog closed twice. It must neither credit the gems again nor,
  // by the event list below, add another upload.
  gift->CloseCallback();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), gems + 25) << "credited once";
  // The wait needs at least three new writes, the last with the metadata alone. If 5 writes were
  // there before, it takes 8 or more: the clearing one, the files and the metadata.
  ASSERT_TRUE(WaitForOverride(writes)) << FunnelDetails("deactivate");
  // Remote() reads the server again; the member named remote still holds the first installation's
  // records.
  EXPECT_EQ(Remote().at("_playerData").Value, R"({"0":99})");
  const std::vector<std::string> events = FoundEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"save_found", "keep_current", "upload_save", "upload_save_confirm",
                                              "upload_success"}))
      << ::testing::PrintToString(events);
}

TEST_F(CloudDialogsTest, WithTheGiftCollectedBeforeTheOverwriteStartsAtOnce) {
  beforeSecondDevice = [this] {
    secondDevice.emplace();
    preferences = &store;
    // The mark is set before this device starts, so the manager and the dialogs find the gift
    // already collected from their first look.
    QVCloudSaveBonus::SetCollectedFirstTimeGemBonus(store, true);
  };
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_KeepLocalSave();
  Modal_CloudSaveUploadChoice* choice = Up<Modal_CloudSaveUploadChoice>();
  ASSERT_NE(choice, nullptr);
  choice->Event_ButtonPress_Upload();
  auto confirmation = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(confirmation);
  const std::size_t writes = Writes().size();
  const auto gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
  // The close callback is left out on purpose of the case: with no gift dialog to wait for, the
  // confirmation alone has to start the overwrite.
  confirmation->ConfirmCallback();
  ASSERT_TRUE(WaitForOverride(writes)) << FunnelDetails("deactivate") << " writes " << Writes().size() << " of " << writes
                                       << " active " << manager->IsActive() << " busy " << manager->IsBusy()
                                       << ::testing::PrintToString(FoundEvents());
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), gems);
}

TEST_F(CloudDialogsTest, WhileThePlayerFileCannotBeSavedNoGiftIsGivenOrMarkedAndTheOverwriteStartsAtOnce) {
  // No player file to save the gems in (the fixture installs none).
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_KeepLocalSave();
  Modal_CloudSaveUploadChoice* choice = Up<Modal_CloudSaveUploadChoice>();
  ASSERT_NE(choice, nullptr);
  choice->Event_ButtonPress_Upload();
  auto confirmation = Queued<ModalDialog2ButtonDefinition_UGUI>();
  ASSERT_TRUE(confirmation);
  const std::size_t writes = Writes().size();
  const auto gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
  confirmation->ConfirmCallback();
  // The queue is searched before any frame runs, so a gift queued by the confirm callback would
  // still be there to be found.
  for (const auto& definition : PopupManager::Queue())
    if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition))
      EXPECT_NE(one->HeaderText, "Script/CloudSave_FirstTimeGems_Received_Header") << "no gift dialog";
  ASSERT_TRUE(WaitForOverride(writes)) << FunnelDetails("deactivate");
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), gems);
  EXPECT_FALSE(QVCloudSaveBonus::CollectedFirstTimeGemBonus(store)) << "the gift stays for a later connection";
  // Neither half of the gift may be left behind: no flag in the preferences, no row in the save
  // and no change in the wallet.
  EXPECT_FALSE(LocalRows().contains("CloudSaveGift"));
}

TEST_F(CloudDialogsTest, DoNotUploadKeepsTheLocalGameAndDisconnects) {
  Modal_CloudSaveFound* found = LinkAndShow();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  found->Event_ButtonPress_KeepLocalSave();
  Modal_CloudSaveUploadChoice* choice = Up<Modal_CloudSaveUploadChoice>();
  ASSERT_NE(choice, nullptr);
  // This button asks for no confirmation, so the link is expected to end without a further dialog.
  choice->Event_ButtonPress_KeepLocal();
  ASSERT_TRUE(RunUntil([this] { return !manager->IsBusy(); }, 30.0));
  EXPECT_EQ(FunnelDetails("deactivate").rfind("keep_local", 0), 0u) << FunnelDetails("deactivate");
  EXPECT_EQ(LocalRows(), localBefore);
  // writesBefore was counted just before this device's start, so equality means its whole link
  // wrote nothing to the store.
  EXPECT_EQ(Writes().size(), writesBefore);
}

TEST_F(CloudDialogsTest, TheSettingsDialogOffersOnlyTheConnectWhichStartsTheChinaSignIn) {
  CloudSaveDialogs::RegisterTemplates(save.engine, [this] { return manager; });
  // The player id is filled in before the start so that the later check for an empty id shows that
  // Connect cleared it.
  login.playerId = "player-settings";
  // A plain start with no other installation before it: beforeSecondDevice does not run, so
  // preferences stay null and the dialog goes to the base fixture's queue.
  Launch();
  auto definition = ModalDialogDefinition::Create(Modal_CloudSaveSettings::kTemplate);
  definition->SetExternalTapClose(false);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  Modal_CloudSaveSettings* settings = Up<Modal_CloudSaveSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Label_SubHeader.Get()->text(), "Dialogs/Cloud_Settings_SubHeader_FB_NotConnected_iOS");
  EXPECT_TRUE(settings->Container_NotConnected_CloudSave.Get()->activeSelf());
  for (const auto* hidden : {&settings->Container_Connected_CloudSave, &settings->Container_NotConnected_Android,
                             &settings->Container_Connected_Facebook, &settings->Container_FirstTimeGemBonus})
    EXPECT_FALSE(hidden->Get()->activeSelf());
  EXPECT_EQ(FunnelDetails("open"), "<none>");
  settings->Event_ButtonPress_Connect();
  EXPECT_EQ(FunnelDetails("apple_connect"), "<none>");
  // The login double calls its success callback at once and does not fill the id in again, so a
  // cleared id stays empty for this check.
  EXPECT_TRUE(login.playerId.empty()) << "the China sign-in starts from a cleared user";
  RunFor(0.5);
  EXPECT_EQ(testing_support::ShownDialog<Modal_CloudSaveSettings>(), nullptr) << "it closes";
}

}  // namespace
}  // namespace ashvale
