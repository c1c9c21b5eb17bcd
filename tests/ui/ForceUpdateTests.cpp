/*
 * Checks the forced-update path from settings to screen, and the stored last-played version. The
 * first tests feed version texts to ForceUpdateCheck and compare the flags it returns. The dialog
 * tests pass such flags to Modal_ForceUpdate, then advance the engine frame by frame, because a
 * queued dialog appears only in a later frame and gets its texts one frame after that. The last
 * test loads a recording preference store into the service locator and follows a version text
 * through AppVersionHelper into it and back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AVConsts.h"
#include "app/AppVersionHelper.h"
#include "app/AshvaleAppConfig.h"
#include "app/ForceUpdateType.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "app/SettingsFile.h"
#include "core/AbstractService.h"
#include "core/QVError.h"
#include "core/TermTable.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TermsForTests.h"
#include "ui/Modal_ForceUpdate.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Settings = AshvaleAppConfig::GameSettingsExperiment;

// One row of the flag table. The name becomes part of the generated test's name, so it must be
// unique and made of letters, digits and underscores.
struct FlagCase {
  const char* name;
  bool forceUpdate;
  const char* version;
  const char* blockingVersion;
  ForceUpdateType expected;
};

class ShouldShowForceUpdateTest : public testing::TestWithParam<FlagCase> {};

TEST_P(ShouldShowForceUpdateTest, FollowsTheFlagTable) {
  const FlagCase& c = GetParam();
  Settings settings;
  settings.ForceUpdate = c.forceUpdate;
  settings.Version = c.version;
  settings.BlockingForceUpdateVersion = c.blockingVersion;
  LogCapture log;
  EXPECT_EQ(ForceUpdateCheck::ShouldShowForceUpdate(settings, "2.5.0"), c.expected);
  // Holds for every row, the one with empty version texts included: an empty text is a valid
  // setting and not a malformed version.
  EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    RunningVersion250, ShouldShowForceUpdateTest,
    testing::Values(FlagCase{"OffWithBothAbove", false, "3.0.0", "3.0.0", ForceUpdateType::NONE},
                    FlagCase{"UpdateAboveOnly", true, "2.6", "2.5.0", ForceUpdateType::Show},
                    FlagCase{"BothAbove", true, "2.5.1", "2.5.0.1", ForceUpdateType::Show | ForceUpdateType::Blocking},
                    FlagCase{"BlockingAboveOnly", true, "2.5.0", "9.0.0", ForceUpdateType::Blocking},
                    FlagCase{"Defaults", true, "0.0.0", "0.0.0", ForceUpdateType::NONE},
                    FlagCase{"EqualIsNotAbove", true, "2.5.0", "2.5.0", ForceUpdateType::NONE},
                    // A missing part counts below 0, so 2.5 is older than 2.5.0.
                    FlagCase{"ShorterIsOlder", true, "2.5", "2.5", ForceUpdateType::NONE},
                    FlagCase{"EmptyStandsForTheRunningVersion", true, "", "", ForceUpdateType::NONE},
                    FlagCase{"ComparedPartByPartNotAsText", true, "2.10.0", "2.4.9", ForceUpdateType::Show}),
    [](const testing::TestParamInfo<FlagCase>& param) { return std::string(param.param.name); });

// A malformed text costs only its own flag: "v3-beta" gives no Show, while 9.0.0 is still compared
// with 2.5.0 and gives Blocking.
TEST(ForceUpdateCheckTest, AVersionTextThatIsNotAVersionIsReportedAndSetsNoFlag) {
  Settings settings;
  settings.ForceUpdate = true;
  settings.Version = "v3-beta";
  settings.BlockingForceUpdateVersion = "9.0.0";
  LogCapture log;
  ForceUpdateType type = ForceUpdateType::NONE;
  EXPECT_NO_THROW(type = ForceUpdateCheck::ShouldShowForceUpdate(settings, "2.5.0"));
  EXPECT_EQ(type, ForceUpdateType::Blocking);
  EXPECT_TRUE(log.Contains("Not a version number: \"v3-beta\""));

  // A running version that does not read leaves both flags off.
  settings.Version = "9.0.0";
  // Both settings read as 9.0.0 here, so the missing flags can only come from the running version.
  EXPECT_EQ(ForceUpdateCheck::ShouldShowForceUpdate(settings, "dev build"), ForceUpdateType::NONE);
}

// The dialog through the popup queue, with the content's terms and build settings.
class ForceUpdateDialogTest : public testing::Test {
 protected:
  // A member, so it is in place before SetUp and goes after TearDown; the ready mark and the
  // language set below therefore land in the test's own objects and not in the process's.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    // The list of opened addresses is shared by the process, so it is emptied before and after
    // each test.
    platform::Application::ClearOpenedUrls();
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    m_engine = std::make_unique<platform::Engine>(options);
    // Comes before any dialog is queued, since showing one needs its template on this engine.
    Modal_ForceUpdate::RegisterTemplate(*m_engine);
    m_dialogs = std::make_unique<testing_support::DialogScene>(*m_engine);
    // The texts are compared in English; without that language the test stops here and not at a
    // confusing text mismatch.
    ASSERT_TRUE(TermTable::SetLanguage("en"));
  }
  void TearDown() override {
    // The scene was built on the engine, so it has to go before it.
    m_dialogs.reset();
    m_engine.reset();
    platform::Application::ClearOpenedUrls();
  }

  // Looks the dialog up anew at each call and gives null when none is open, so tests call it again
  // after a frame or a replacement.
  static Modal_ForceUpdate* OpenDialog() { return testing_support::ShownDialog<Modal_ForceUpdate>(); }

  std::unique_ptr<platform::Engine> m_engine;
  std::unique_ptr<testing_support::DialogScene> m_dialogs;
};

// Follows one dialog frame by frame: queued, shown in the first frame, its texts filled in the
// second, and gone after the back button and one more frame.
TEST_F(ForceUpdateDialogTest, ShowOpensADismissableDialogThatTheBackButtonCloses) {
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::Show);
  EXPECT_EQ(OpenDialog(), nullptr) << "nothing shows before the next frame";
  m_engine->Advance(1.0 / 60.0);
  Modal_ForceUpdate* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->definition()->IsBlocking);
  EXPECT_TRUE(dialog->widgets().ExitButtonContainer->activeSelf());
  m_engine->Advance(1.0 / 60.0);  // started: the texts are set
  EXPECT_EQ(dialog->widgets().Title->text(), "New version available");
  EXPECT_EQ(dialog->widgets().ButtonLabel->text(), "Update now");
  EXPECT_FALSE(dialog->widgets().Description->text().empty());

  m_dialogs->PressBack();
  m_engine->Advance(1.0 / 60.0);
  EXPECT_EQ(OpenDialog(), nullptr);
  // The counter has to fall as well as the dialog vanish, or other code would believe a popup is
  // still open.
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
}

// Adding the Blocking flag changes three things together: the definition is blocking, the back
// button is refused and the exit control is hidden. All three are checked because any one left
// open would let the player past the dialog.
TEST_F(ForceUpdateDialogTest, ShowWithBlockingHasNoCloseControlAndStaysOnTheBackButton) {
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::Show | ForceUpdateType::Blocking);
  m_engine->Advance(1.0 / 60.0);
  Modal_ForceUpdate* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->definition()->IsBlocking);
  EXPECT_FALSE(dialog->definition()->CloseWithBackButton);
  EXPECT_FALSE(dialog->widgets().ExitButtonContainer->activeSelf());
  m_dialogs->PressBack();
  m_engine->Advance(1.0 / 60.0);
  // Compares with the pointer from before the press, so a dialog that closed and was opened again
  // as a new object would not pass as having stayed.
  EXPECT_EQ(OpenDialog(), dialog);
}

TEST_F(ForceUpdateDialogTest, NoShowFlagShowsNothingAndBlockingAloneWarns) {
  LogCapture log;
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::NONE);
  // Counted before the next call, so it covers the NONE case alone.
  EXPECT_EQ(log.Count("Force update"), 0);
  // Blocking only strengthens a Show. By itself, as the flag table's BlockingAboveOnly row
  // produces it, it opens nothing and leaves one warning in the log.
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::Blocking);
  m_engine->Advance(1.0 / 60.0);
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
  EXPECT_EQ(log.Messages(platform::LogType::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("blocking version is above the running version"));
}

TEST_F(ForceUpdateDialogTest, ReplacesAnOpenDialogAndIgnoresADefinitionOfAnotherType) {
  // Puts the same component on a template of another name, so it can be opened with a plain
  // ModalDialogDefinition.
  m_engine->RegisterTemplate(
      "Other", [](platform::GameObject& root) { root.AddComponent<Modal_ForceUpdate>(Modal_ForceUpdate::Widgets{}); });
  PopupManager::Show(std::make_shared<ModalDialogDefinition>("Other"), PopupAdditionMode::ENQUEUE);
  m_engine->Advance(1.0 / 60.0);
  Modal_ForceUpdate* plain = OpenDialog();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->definition(), nullptr);  // not a force-update definition: ignored

  // The open dialog goes within this call, but its successor needs a frame, so for a moment none
  // is shown.
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::Show);
  EXPECT_EQ(OpenDialog(), nullptr) << "replaced at once";
  m_engine->Advance(1.0 / 60.0);
  ASSERT_NE(OpenDialog(), nullptr);
  EXPECT_NE(OpenDialog(), plain);
  EXPECT_NE(OpenDialog()->definition(), nullptr);
  // The definition on screen still counts as queued, so 1 is the new dialog alone; 2 would mean
  // that "Other" is still waiting behind it.
  EXPECT_EQ(PopupManager::QueuedCount(), 1u) << "the replaced definition is gone";
}

TEST_F(ForceUpdateDialogTest, GotoStoreOpensTheStorePageAndKeepsTheDialogOpen) {
  // The store link comes from the configuration, so it is loaded before GotoStore needs it.
  AVConsts::LoadConfiguration(
      SettingsFile::Parse(R"({"links":{"googlePlayLink":"market://details?id=com.ashvale.game"}})", "test").Value());
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateType::Show | ForceUpdateType::Blocking);
  m_engine->Advance(1.0 / 60.0);
  ASSERT_NE(OpenDialog(), nullptr);
  LogCapture log;
  OpenDialog()->GotoStore();
  EXPECT_TRUE(log.Contains("Opening app store page."));
  EXPECT_EQ(platform::Application::OpenedUrls(), (std::vector<std::string>{"market://details?id=com.ashvale.game"}));
  // A frame passes before the last check because a close might only take effect then. The dialog
  // must survive: a player who comes back from the store without updating still has to meet it.
  m_engine->Advance(1.0 / 60.0);
  EXPECT_NE(OpenDialog(), nullptr);
}

// The preference store, recording how each write was flushed.
class RecordingPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  bool GetBool(std::string_view, bool d) const override { return d; }
  int GetInt(std::string_view, int d) const override { return d; }
  std::string GetString(std::string_view key, std::string_view d) const override {
    // The map's key is std::string, and its find does not take a view, so the key is copied for
    // the lookup.
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(d) : it->second;
  }
  // Bool and int writes are dropped and their getters answer the default; only texts are stored.
  void SetBool(std::string_view, bool, PreferenceFlush) override {}
  void SetInt(std::string_view, int, PreferenceFlush) override {}
  void SetString(std::string_view key, std::string_view v, PreferenceFlush flush) override {
    texts[std::string(key)] = std::string(v);
    // Keeps the latest text write's mode only, and stays empty until there has been one.
    lastFlush = flush;
  }
  bool HasKey(std::string_view key) const override { return texts.count(std::string(key)) > 0; }
  void DeleteAll() override { texts.clear(); }

  std::map<std::string, std::string> texts;
  std::optional<PreferenceFlush> lastFlush;
};

TEST(AppVersionHelperTest, AFreshInstallHasNoLastPlayedVersionAndAWriteGoesThroughAtOnce) {
  auto preferences = std::make_shared<RecordingPreferences>();
  ServiceBatch batch;
  // Registered under the interface, which is how the code under test asks for it; the test keeps
  // its own pointer to look inside.
  batch.Add<IPersistencyService>(preferences);
  ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));

  // The store has no such key yet, and that must read as no value and not as an empty version.
  EXPECT_EQ(AppVersionHelper::LastPlayedVersion(), std::nullopt);
  AppVersionHelper::SetLastPlayedVersion("2.5.0");
  EXPECT_EQ(AppVersionHelper::LastPlayedVersion(), "2.5.0");
  EXPECT_EQ(preferences->texts.at("LAST_PLAYED_VERSION"), "2.5.0");
  // The write asks to be flushed at once and not with some later save.
  EXPECT_EQ(preferences->lastFlush, PreferenceFlush::Now);
  // A stored empty text is a stored version, not an absent one.
  AppVersionHelper::SetLastPlayedVersion("");
  EXPECT_EQ(AppVersionHelper::LastPlayedVersion(), "");

  // The locator is shared by the process, so the recording store is unloaded before other tests
  // run.
  ServiceLocator::Instance().Destroy();
}

}  // namespace
}  // namespace ashvale
