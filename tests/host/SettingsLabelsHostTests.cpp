// The settings dialog as a new player opens it from the map's HUD, with every service running:
// each button shows its text and each switch its setting's name beside its on/off text, read from
// the UI dump. The edition looks terms up in "Chinese (PRC)" whatever the device's language, so the
// texts expected are the term table's for that language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DefaultRun.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

constexpr const char* kDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalSettings-China(Clone)";
constexpr const char* kSeasonIntroClose = "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton";

std::string TermText(const std::string& term, const std::string& code) {
  const nlohmann::json terms = nlohmann::json::parse(
      testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"));
  const nlohmann::json& texts = terms.at("terms").at(term);
  return texts.contains(code) ? texts.at(code).get<std::string>() : texts.at("en").get<std::string>();
}

struct LabelSeen {
  std::string path;  // under the dialog
  bool shown = false;
  std::string text;
};

struct SettingsSeen {
  std::string dump;
  std::vector<LabelSeen> labels;
  std::vector<std::string> emptyLabels;  // every label of the dialog the dump shows with no text
};

struct ExpectedLabel {
  const char* path;  // under the dialog
  const char* term;
};

// Every fixed label of the dialog a new player sees, and the term it shows.
const ExpectedLabel kLabels[] = {
    {"DoneButton/Label", "Script/Button_Done"},
    {"m_ContentPanel/SoundRow/SoundToggle/Name", "Script/Settings_Sound"},
    {"m_ContentPanel/SoundRow/MusicToggle/Name", "Script/Settings_Music"},
    {"m_ContentPanel/DataRow/DataToggle/Name", "Script/Label_Metrics"},
    {"m_ContentPanel/DataRow/ChildModeToggle/Name", "Script/Settings_ActivatePurchases"},
    {"m_ContentPanel/TutorialRow/TutorialToggle/Name", "Script/Settings_Tutorial"},
    {"m_ContentPanel/TutorialRow/TapConfirmToggle/Name", "Script/Settings_TapConfirm"},
    {"m_ContentPanel/CampMergeRow/CampMergeOverlapToggle/Name", "Script/Settings_CampMergeOverlap"},
    {"m_ContentPanel/CampMergeRow/CampAllowChainReactionsToggle/Name", "Script/Settings_CampChainReactions"},
    {"m_ContentPanel/PreferMerge5Row/PreferMerge5Toggle/Name", "Script/Settings_PreferMerge5"},
    {"m_ContentPanel/BatteryRow/BatteryButton/Name", "Script/Settings_Closed"},
    {"m_ContentPanel/ResetTutorialRow/ResetTutorialButton/Label", "Script/Button_ResetTutorial"},
    {"m_ContentPanel/ResetTutorialRow/RedeemCodeButton/Label", "Script/CRMRedeem_CodeHeader"},
    {"m_ContentPanel/ContactUsRow/ContactUsButton/Label", "Script/Settings_ContactUs"},
    {"m_ContentPanel/ContactUsRow/EmailDeveloperButton/Label", "Script/Button_EmailDev"},
    {"m_ContentPanel/HintsRow/OpenHintsButton/Label", "Script/Settings_Hints"},
    {"m_ContentPanel/PrivacyPolicyRow/PrivacyPolicyButton/Label", "Script/Settings_PrivacyPolicy"},
    {"m_ContentPanel/PrivacyPolicyRow/PrivacySettingsButton/Label", "Script/Settings_PrivacySettings"},
    {"m_ContentPanel/TermsRow/TermsButton/Label", "Script/Settings_Terms"},
};

class SettingsLabelsHost : public ::testing::Test {
 protected:
  SettingsLabelsHost() : m_services(m_dir) {}
  ~SettingsLabelsHost() override {
    m_services.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // A new player's run on the world map: the season's intro that greets the map is closed, then
  // the HUD's settings button opens the settings, looked at once their fade-in is over.
  SettingsSeen OpenSettings() {
    SettingsSeen seen;
    if (!m_services.Problem().empty()) {
      ADD_FAILURE() << m_services.Problem();
      return seen;
    }
    ashvale::host::HostOptions options;
    m_services.PointAt(options);
    options.dt = 1.0 / 60.0;
    options.frames = 1200;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.language = "English";
    options.touchScript = m_dir / "settings.touch";
    std::filesystem::create_directories(m_dir);
    std::ofstream(options.touchScript) << "0.00 await " << kSeasonIntroClose << "\n0.50 tap 0 " << kSeasonIntroClose
                                       << "\n1.50 tap 0 WorldMapHUD/SettingsButton\n4.00 wait\n";
    int dialogFrames = 0;
    options.beforeFrame = [&](int) {
      platform::Engine* engine = platform::Engine::Current();
      const auto& definition = ashvale::PopupManager::CurrentDefinition();
      if (!engine || !definition || definition->PrefabName != "ModalSettings-China" || ++dialogFrames != 20) return;
      seen.dump = platform::UIDump::Text(*engine);
      for (const ExpectedLabel& expected : kLabels) {
        LabelSeen label;
        label.path = expected.path;
        platform::GameObject* object =
            platform::UIDump::FindObject(*engine, std::string(kDialog) + "/" + expected.path);
        const platform::UILabel* widget = object ? object->GetComponent<platform::UILabel>() : nullptr;
        label.shown = widget != nullptr;
        if (widget) label.text = widget->text();
        seen.labels.push_back(label);
      }
      const platform::GameObject* dialog = platform::UIDump::FindObject(*engine, kDialog);
      platform::UIDump::Walk(*engine, [&](const platform::UIDumpEntry& entry) {
        if (!entry.visit.object.GetComponent<platform::UILabel>()) return;
        if (entry.name == "AbTestVariantLabel" || entry.name == "AbTestKeyLabel") return;  // empty by design
        bool inDialog = false;
        for (const platform::Transform* at = &entry.visit.object.transform(); at && !inDialog; at = at->parent())
          inDialog = &at->gameObject() == dialog;
        if (inDialog && (!entry.text || entry.text->empty())) seen.emptyLabels.push_back(entry.name);
      });
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(seen.dump.empty()) << "the settings dialog was shown";
    return seen;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-settings-labels");
  host_test::DefaultRunServices m_services;
  testing_support::LogCapture log;
};

TEST_F(SettingsLabelsHost, EveryButtonShowsItsTextAndEverySwitchItsSettingsName) {
  const SettingsSeen seen = OpenSettings();
  ASSERT_FALSE(seen.dump.empty());
  EXPECT_EQ(log.Count("LanguageManager: chose_saved: language Chinese (PRC) (zh-CN), terms looked up in zh-CN"), 1);

  ASSERT_EQ(seen.labels.size(), std::size(kLabels));
  for (std::size_t i = 0; i < seen.labels.size(); ++i) {
    const LabelSeen& label = seen.labels[i];
    SCOPED_TRACE(label.path);
    ASSERT_TRUE(label.shown) << seen.dump;
    EXPECT_EQ(label.text, TermText(kLabels[i].term, "zh-CN"));
  }
  // Beside its name, each switch keeps its on/off text.
  EXPECT_NE(seen.dump.find("Label UILabel \"" + TermText("Script/OnCaps", "zh-CN") + "\""), std::string::npos)
      << seen.dump;
  // Nothing else the dialog shows is blank: the language button names the language, the ids row
  // its lines.
  EXPECT_EQ(seen.emptyLabels, std::vector<std::string>{}) << seen.dump;
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
