// The language a player sees through the host's own start-up: the device's system language comes
// from the host's locale (LC_ALL, LC_MESSAGES, LANG) or --language, the language set-up of the load
// chooses the saved language, which this edition stores at every start, and the settings dialog,
// opened from the map's HUD, shows the edition's texts. The dialog's picture draws every text of the dump with glyphs of
// its font (none as a missing-glyph box) and lays the objects on top of each other as the UI's
// raycast does.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DefaultRun.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "host/snapshot/ScreenSnapshot.h"
#include "host/snapshot/TextFont.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::host::ScreenSnapshot;
using ashvale::host::SnapshotItem;
using ashvale::host::TextFont;

// The text of a term in a language of the shipped term tables.
std::string TermText(const std::string& term, const std::string& code) {
  const nlohmann::json terms = nlohmann::json::parse(
      testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"));
  return terms.at("terms").at(term).at(code).get<std::string>();
}

// The locale variables set for a scope, and restored after it (none: unset).
class ScopedLocale {
 public:
  ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~ScopedLocale() {
    for (const auto& [name, value] : m_before) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  void Set(const char* name, const char* value) {
    const char* before = std::getenv(name);
    m_before[name] = before ? std::optional<std::string>(before) : std::nullopt;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  std::map<std::string, std::optional<std::string>> m_before;
};

// Where the picture lays objects the raycast finds over each other otherwise than the raycast:
// at the centre of every object drawn, the hits (topmost first) must be drawn last first.
std::vector<std::string> OrderUnlikeTheRaycast(platform::Engine& engine, const std::vector<SnapshotItem>& items) {
  std::map<const platform::GameObject*, std::size_t> drawnAt;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].ownBox) drawnAt[items[i].object] = i;
  const float height = platform::UISpace::ScreenArea(engine).height;
  std::vector<std::string> unlike;
  std::vector<platform::RaycastResult> hits;
  for (const SnapshotItem& item : items) {
    if (!item.ownBox) continue;
    const platform::Vector2 point{static_cast<float>(item.x) + static_cast<float>(item.width) / 2.0f,
                                  height - (static_cast<float>(item.y) + static_cast<float>(item.height) / 2.0f)};
    platform::EventSystem::RaycastAll(engine, point, hits);
    std::optional<std::size_t> above;
    std::string aboveName;
    for (const platform::RaycastResult& hit : hits) {
      const platform::GameObject* object = hit.gameObject.Get();
      const auto at = object ? drawnAt.find(object) : drawnAt.end();
      if (at == drawnAt.end()) continue;
      if (above && at->second > *above)
        unlike.push_back(object->Name() + " is drawn over " + aboveName + ", which the raycast finds above it");
      above = at->second;
      aboveName = object->Name();
    }
  }
  return unlike;
}

// What the settings dialog showed once its fade-in was over.
struct SettingsSeen {
  std::string dump;
  std::vector<std::string> texts;  // every non-empty text of the dump
  std::vector<std::string> notDrawn;
  std::vector<std::string> orderUnlikeTheRaycast;
};

constexpr const char* kSeasonIntroClose = "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton";

class PlayerLanguageHost : public ::testing::Test {
 protected:
  PlayerLanguageHost() : m_services(m_dir) {}
  ~PlayerLanguageHost() override {
    m_services.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // A new player's run on the world map whose touch script opens the settings dialog.
  SettingsSeen OpenSettings(const std::string& language) {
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
    options.language = language;
    // The season's intro that greets a new player's map is closed, then the HUD's settings button
    // opens the settings.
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
      const std::vector<SnapshotItem> items = ScreenSnapshot::UIItems(*engine);
      platform::UIDump::Walk(*engine, [&](const platform::UIDumpEntry& entry) {
        if (!entry.text || entry.text->empty()) return;
        seen.texts.push_back(*entry.text);
        bool drawn = false;
        for (const SnapshotItem& item : items)
          drawn = drawn || (item.object == &entry.visit.object && item.text == entry.text && item.width > 0);
        if (!drawn) seen.notDrawn.push_back(entry.name + " \"" + *entry.text + "\"");
      });
      seen.orderUnlikeTheRaycast = OrderUnlikeTheRaycast(*engine, items);
      (void)ScreenSnapshot::Draw(*engine);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(seen.dump.empty()) << "the settings dialog was shown";
    return seen;
  }

  // Every character of the texts has a glyph of the pictures' font.
  static void ExpectEveryCharacterHasAGlyph(const std::vector<std::string>& texts) {
    ASSERT_TRUE(TextFont::Pictures().HasFace()) << "no font file of " << TextFont::kFontFiles[0] << " or the others";
    for (const std::string& text : texts)
      EXPECT_EQ(TextFont::Pictures().Missing(text), std::vector<char32_t>{}) << text;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-player-language");
  host_test::DefaultRunServices m_services;
  testing_support::LogCapture log;
};

// The first scene stores "Chinese (PRC)" as the saved language at every start and terms are looked
// up in it whatever the device's language: the set-up chooses the saved language, and the device's
// language is what the start-up report gives as the system's. Every text is drawn with glyphs.
TEST_F(PlayerLanguageHost, WithTheCLocaleTheSettingsShowTheEditionsTextsEveryOneDrawnWithItsGlyphs) {
  const ScopedLocale locale(nullptr, nullptr, "C.UTF-8");
  const SettingsSeen seen = OpenSettings("");

  EXPECT_TRUE(log.Contains("Host: system language English (locale \"C.UTF-8\")"));
  EXPECT_EQ(log.Count("LanguageManager: chose_saved: language Chinese (PRC) (zh-CN), terms looked up in zh-CN"), 1);
  EXPECT_NE(seen.dump.find("Label UILabel \"" + TermText("Script/OnCaps", "zh-CN") + "\""), std::string::npos)
      << "the switches\n"
      << seen.dump;
  EXPECT_EQ(seen.notDrawn, std::vector<std::string>{});
  EXPECT_EQ(seen.orderUnlikeTheRaycast, std::vector<std::string>{});
  ExpectEveryCharacterHasAGlyph(seen.texts);
}

TEST_F(PlayerLanguageHost, WithTheLanguageOptionTheDeviceReportsThatLanguageAndEveryTextIsDrawnWithItsGlyphs) {
  const ScopedLocale locale(nullptr, nullptr, "C.UTF-8");
  const SettingsSeen seen = OpenSettings("ChineseSimplified");

  EXPECT_TRUE(log.Contains("Host: system language ChineseSimplified (--language)"));
  EXPECT_EQ(log.Count("LanguageManager: chose_saved: language Chinese (PRC) (zh-CN), terms looked up in zh-CN"), 1);
  EXPECT_NE(seen.dump.find("Label UILabel \"" + TermText("Script/OnCaps", "zh-CN") + "\""), std::string::npos)
      << "the switches\n"
      << seen.dump;
  EXPECT_NE(seen.dump.find("Label UILabel \"中文\""), std::string::npos) << "the language button\n" << seen.dump;
  EXPECT_EQ(seen.notDrawn, std::vector<std::string>{});
  EXPECT_EQ(seen.orderUnlikeTheRaycast, std::vector<std::string>{});
  ExpectEveryCharacterHasAGlyph(seen.texts);
}

// The program itself, started as scripts/run starts it with the locale variables of the case: the
// system language it reports, the start-up language report's system language, and the saved
// language the set-up chooses whatever the device's.
TEST(PlayerLanguageProgram, TheLocaleVariablesInPosixOrderOrTheLanguageOptionChooseTheLanguage) {
  struct Case {
    const char* environment;
    const char* arguments;
    const char* system;
    const char* chosen;
  };
  const Case cases[] = {
      {"LANG=C.UTF-8", "", "Host: system language English (locale \"C.UTF-8\")",
       "\"system_lang\":\"English\""},
      {"LANG=C.UTF-8", " --language ChineseSimplified", "Host: system language ChineseSimplified (--language)",
       "\"system_lang\":\"Chinese (Simplified)\""},
      {"LC_MESSAGES=zh_CN.UTF-8 LANG=C.UTF-8", "", "Host: system language ChineseSimplified (locale \"zh_CN.UTF-8\")",
       "\"system_lang\":\"Chinese (Simplified)\""},
      {"LC_ALL=de_AT.UTF-8 LC_MESSAGES=zh_CN.UTF-8 LANG=C.UTF-8", "",
       "Host: system language German (locale \"de_AT.UTF-8\")", "\"system_lang\":\"German\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + c.arguments);
    const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-player-language-program");
    host_test::DefaultRunServices services(dir);
    ASSERT_EQ(services.Problem(), "");
    host_test::StoreTermsAccepted(dir);
    const std::filesystem::path logFile = dir / "run.log";
    const std::string command = std::string("env -u LC_ALL -u LC_MESSAGES -u LANG ") + c.environment + " '" +
                                ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR + "' --frames 100 --dt 0.1" +
                                services.Arguments() + c.arguments + " --data-dir '" + dir.string() + "' > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(services.Stop());
    const std::string output = testing_support::ReadFileText(logFile);
    EXPECT_NE(output.find(c.system), std::string::npos) << output.substr(0, 4000);
    EXPECT_NE(output.find(c.chosen), std::string::npos) << output.substr(0, 4000);
    EXPECT_NE(output.find("LanguageManager: chose_saved: language Chinese (PRC) (zh-CN), terms looked up in zh-CN"),
              std::string::npos)
        << output.substr(0, 4000);
    std::filesystem::remove_all(dir);
  }
}

TEST(PlayerLanguageProgram, ALanguageOptionTheEngineDoesNotNameIsRefused) {
  const std::string command =
      std::string("'") + ASHVALE_EXECUTABLE + "' --language Klingon --frames 1 --data-dir /nonexistent 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  const int status = ::pclose(pipe);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("expected a system language name, e.g. English or ChineseSimplified"), std::string::npos)
      << output;
}

}  // namespace
