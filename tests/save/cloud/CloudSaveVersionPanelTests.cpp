// The panel that compares the two saves when the remote one was made by another app version: the
// save-found dialog's texts with the content's terms, both versions, its fade, and its two ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "backend/cloud/CloudSaveDialogs.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

// Drives the version panel by hand: a bare object gets the panel and nine labels, a test calls
// Show with a made-up mismatch, runs frames until the fade ends, then hides the panel or presses a
// button. The outcome is read from the label texts, the fade's state, the popup queue and the
// recorded analytics events. Terms, language and dialog scene are set up before the panel exists,
// since its texts depend on them. The terms, the language, the queue and the recorder are reached
// through static calls, so they are state shared beyond one fixture.
class VersionPanelTest : public ::testing::Test {
 protected:
  // Declared ahead of the engine, so it is in place before the constructor loads any terms and is
  // destroyed last.
  testing_support::OwnTerms ownTerms;

  VersionPanelTest() {
    engine.application().version = "2.4.1";
    // A device in Simplified Chinese: the texts checked are Chinese.
    engine.application().systemLanguage = "ChineseSimplified";
    // A fatal assertion cannot be used in a constructor, so a failed load is recorded as a failure
    // and the setup goes on.
    EXPECT_TRUE(TermTable::LoadFromJson(
        testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"),
        "content terms"));
    LanguageManager::SelectStartupLanguage(engine);
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    CloudSaveDialogs::RegisterTemplates(engine, [] { return std::shared_ptr<QVCloudSaveManager>(); });
    // Events recorded earlier, by other tests or by the setup above, would otherwise be counted by
    // FoundEvents.
    AnalyticsRecorder::Clear();

    platform::GameObject* root = engine.CreateGameObject("CloudSaveVersionIncompatible");
    root->AddComponent<platform::UIPanel>();
    panel = root->AddComponent<Modal_CloudSaveVersionIncompatible>();
    const auto label = [root, this](const char* name) {
      return engine.CreateGameObject(name, &root->transform())->AddComponent<platform::UILabel>();
    };
    panel->m_label_dateTime = label("Label_DateTime");
    panel->m_label_starProgress_cloud = label("Label_Stars_Cloud");
    panel->m_label_starProgress_local = label("Label_Stars_Local");
    panel->m_label_dragonPowerProgress_cloud = label("Label_DragonPower_Cloud");
    panel->m_label_dragonPowerProgress_local = label("Label_DragonPower_Local");
    panel->m_label_save_cloudHeader = label("Label_CloudHeader");
    panel->m_label_save_localHeader = label("Label_LocalHeader");
    panel->m_label_remoteAppVersion = label("Label_RemoteVersion");
    panel->m_label_localAppVersion = label("Label_LocalVersion");
  }
  ~VersionPanelTest() override {
    // The scene was built on the engine, so it goes while the engine is still whole.
    scene.reset();
  }

  // Each call builds an equal value, so a test can compare what the panel passed on with a second
  // call. The remote save leads in both numbers, 30 stars to 12 and 95 power to 40, which fits the
  // most-progress note expected in the cloud header. The local metadata gets no app version: the
  // 2.4.1 expected in the local label is the application's.
  static QVCloudSaveMismatch Mismatch() {
    QVCloudSaveMismatch mismatch;
    mismatch.localMetadata.stars = 12;
    mismatch.localMetadata.dragonPower = 40;
    mismatch.remoteMetadata.stars = 30;
    mismatch.remoteMetadata.dragonPower = 95;
    mismatch.remoteMetadata.appVersion = "3.0.0";
    mismatch.remoteMetadata.dateUnixSeconds = 1767225600 + 9 * 3600 + 5 * 60;  // 2026-01-01 09:05 UTC
    mismatch.remoteData = {{"_playerData", R"({"0":7})"}};
    return mismatch;
  }
  // Ten of these frames make a third of a second, which the tests take as enough for a fade to
  // finish either way.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 30.0);
  }
  // Looked up afresh on each call and null when absent; the fixture adds no such component itself,
  // so the first test asserts it before use.
  Component_NGUI_UITransition* Fade() { return panel->gameObject().GetComponent<Component_NGUI_UITransition>(); }
  // Returns the types in recorded order. The contains check comes first because at throws on an
  // event that has no screen.
  std::vector<std::string> FoundEvents() {
    std::vector<std::string> types;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "fb_cloud_funnel" && event.data.contains("screen") && event.data.at("screen") == "cloud_save_found")
        types.push_back(event.data.at("type"));
    return types;
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  // Not owned: the component sits on an object the engine created.
  Modal_CloudSaveVersionIncompatible* panel = nullptr;
};

TEST_F(VersionPanelTest, ShowsBothSavesAsTheSaveFoundDialogDoesWithBothVersionsAndFades) {
  // 7200 seconds ahead of UTC turns the mismatch's 09:05 into the 11:05 expected in the label.
  engine.clock().SetUtcOffsetSeconds(2 * 3600);
  panel->Show(Mismatch());
  EXPECT_EQ(panel->m_label_dateTime.Get()->text(), "保存于 01/01/2026 11:05") << "the device's local time";
  EXPECT_EQ(panel->m_label_starProgress_cloud.Get()->text(), "30 颗星");
  EXPECT_EQ(panel->m_label_starProgress_local.Get()->text(), "12 颗星");
  EXPECT_EQ(panel->m_label_dragonPowerProgress_cloud.Get()->text(), "95 龙之力");
  EXPECT_EQ(panel->m_label_dragonPowerProgress_local.Get()->text(), "40 龙之力");
  EXPECT_EQ(panel->m_label_save_cloudHeader.Get()->text(), "云存档 （进度最多）");
  EXPECT_EQ(panel->m_label_save_localHeader.Get()->text(), "当前游戏");
  EXPECT_EQ(panel->m_label_remoteAppVersion.Get()->text(), "3.0.0");
  EXPECT_EQ(panel->m_label_localAppVersion.Get()->text(), "2.4.1");
  ASSERT_NE(Fade(), nullptr);
  Frames(10);
  EXPECT_EQ(Fade()->State(), UIStateTransitionID::FullyVisible);
  EXPECT_TRUE(panel->gameObject().activeSelf());

  // Hide and the close button end in the same hidden state; they differ in that Hide leaves the
  // mismatch in place while closing drops it.
  panel->Hide();
  Frames(10);
  EXPECT_EQ(Fade()->State(), UIStateTransitionID::FullyHidden);
  EXPECT_TRUE(panel->MismatchData().has_value()) << "hiding keeps the mismatch";
  EXPECT_TRUE(FoundEvents().empty());
}

TEST_F(VersionPanelTest, CloseFadesOutAndForgetsTheMismatch) {
  panel->Show(Mismatch());
  Frames(10);
  panel->Event_ButtonPress_CloseX();
  Frames(10);
  EXPECT_EQ(Fade()->State(), UIStateTransitionID::FullyHidden);
  EXPECT_FALSE(panel->MismatchData().has_value());
  EXPECT_TRUE(PopupManager::Queue().empty()) << "closing opens nothing";
  EXPECT_TRUE(FoundEvents().empty());
}

TEST_F(VersionPanelTest, KeepingTheLocalGameOpensTheUploadChoiceWithTheMismatch) {
  panel->Show(Mismatch());
  Frames(10);
  panel->Event_ButtonPress_KeepLocalSave();
  std::shared_ptr<CloudSaveMismatchPopupDefinition> choice;
  // The queue is read before another frame runs, while the definition still waits in it. If none
  // has the right type, choice stays null and the assertion below stops the test before it is
  // dereferenced.
  for (const auto& definition : PopupManager::Queue())
    if (auto found = std::dynamic_pointer_cast<CloudSaveMismatchPopupDefinition>(definition)) choice = found;
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->DialogType, CloudSaveMismatchPopupDefinition::Type::LOCAL_CHOICE);
  EXPECT_EQ(choice->PrefabName, CloudSaveMismatchPopupDefinition::kLocalChoiceTemplate);
  // The definition is marked compatible even though the versions differ, 3.0.0 against 2.4.1.
  EXPECT_TRUE(choice->IsCompatible);
  EXPECT_FALSE(choice->CloseWithExternalTap);
  ASSERT_TRUE(choice->Mismatch.has_value());
  EXPECT_EQ(choice->Mismatch->remoteMetadata.appVersion, "3.0.0");
  EXPECT_EQ(choice->Mismatch->remoteData, Mismatch().remoteData);
  EXPECT_FALSE(panel->MismatchData().has_value()) << "the panel forgets it";
  EXPECT_EQ(FoundEvents(), std::vector<std::string>{"keep_current"});
  Frames(10);
  EXPECT_NE(testing_support::ShownDialog<Modal_CloudSaveUploadChoice>(), nullptr) << "the choice comes up";
}

}  // namespace
}  // namespace ashvale
