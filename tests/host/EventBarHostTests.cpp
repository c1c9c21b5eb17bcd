// The live event from the world map to its level, as the player plays it through the host's own
// start-up against the event service on this machine: the map's event button opens the live event
// dialog, its play button enters the event's level, and there the HUD's event bar counts up as the
// merges earn points.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr const char* kDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalDialog_LiveEvent(Clone)";
constexpr const char* kBarLabel = "InLevel_UI/EventProgressBar/ProgressLabel";

using host_test::EventSecretOfTheContent;

// The content's sample event, live from an hour before the start for a day.
Json HarvestEvent(const std::string& pictures) {
  Json record = host_test::SampleEventAt(kStart - 7200, kStart - 3600, kStart + 86400);
  record["CustomParameters"]["productionServerUrl"] = pictures;
  record["CustomParameters"]["sandboxServerUrl"] = pictures;
  return record;
}

// The play button's caption in English or in the edition's language.
std::string PlayTerm(bool english) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  return Json::parse(in).at("terms").at("Script/Level_Play").at(english ? "en" : "zh-CN").get<std::string>();
}

std::string OkayTerm(bool english) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  return Json::parse(in).at("terms").at("Script/Button_Okay").at(english ? "en" : "zh-CN").get<std::string>();
}

// The text of the label at the "/" path in the dump: each name of the path is looked for below the
// one before it ("" when the label is not shown).
std::string LabelText(const std::string& dump, const std::string& path) {
  std::size_t at = 0;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    from = slash + 1;
    // A line names its object after its indentation (the first line of a tree by its path).
    std::size_t found = std::string::npos;
    for (std::size_t i = dump.find(name, at); i != std::string::npos; i = dump.find(name, i + 1)) {
      const char after = i + name.size() < dump.size() ? dump[i + name.size()] : '\n';
      if ((i == 0 || dump[i - 1] == ' ' || dump[i - 1] == '\n' || dump[i - 1] == '/') && (after == ' ' || after == '/')) {
        found = i;
        break;
      }
    }
    if (found == std::string::npos) return "";
    at = found;
  }
  const std::size_t end = dump.find('\n', at);
  const std::size_t open = dump.find('"', at);
  if (open == std::string::npos || open > end) return "";
  return dump.substr(open + 1, dump.find('"', open + 1) - open - 1);
}

TEST(EventBarHost, TheMapsEventButtonOpensTheDialogWhosePlayButtonEntersTheLevelWhereTheBarCountsUp) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-bar");
  std::filesystem::create_directories(dir);
  EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  server.SetClock(kStart);
  server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent(server.BaseUrl() + "/pictures/")));

  // The player: the map's event button, the dialog's play button, then merges in the level.
  const std::filesystem::path script = dir / "event_bar.touch";
  std::ofstream(script) << "1.00 await WorldMapHUD/HUD_EventButton(Clone)/EventButton\n"
                        << "1.50 tap 0 WorldMapHUD/HUD_EventButton(Clone)/EventButton\n"
                        << "1.60 await " << kDialog << "/PlayButton\n"
                        << "2.10 tap 0 " << kDialog << "/PlayButton\n"
                        << "2.20 await " << kBarLabel << "\n"
                        // The stone at 1,1 dragged next to the two at 1,4 and 2,4.
                        << "4.00 press 0 1 1\n4.10 move 0 1 2\n4.20 move 0 2 3\n4.30 move 0 3 4\n"
                        << "4.40 move 0 3 4\n4.60 release 0\n"
                        // The bar's tap opens the dialog again, inside the event's level.
                        << "7.00 tap 0 InLevel_UI/EventProgressBar\n";

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 700;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.eventServer = server.BaseUrl();
  options.timeEndpoint = server.TimeUrl();
  options.utcStart = static_cast<double>(kStart);
  options.touchScript = script;
  std::string dialogDump;
  std::string levelDialogDump;
  std::vector<std::string> barLabels;
  std::string mapButtonLabel;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (mapButtonLabel.empty()) mapButtonLabel = LabelText(dump, "WorldMapHUD/HUD_EventButton(Clone)/EventButton/Label");
    if (dialogDump.empty() && dump.find("ModalDialog_LiveEvent(Clone)") != std::string::npos &&
        dump.find("PlayButton") != std::string::npos)
      dialogDump = dump;
    if (!barLabels.empty() && levelDialogDump.empty() && dump.find("ModalDialog_LiveEvent(Clone)") != std::string::npos)
      levelDialogDump = dump;
    const std::string label = LabelText(dump, kBarLabel);
    if (!label.empty() && (barLabels.empty() || barLabels.back() != label)) barLabels.push_back(label);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();
  std::filesystem::remove_all(dir);
  std::string lines;
  for (const auto& entry : log.Entries()) lines += entry.message + "\n";

  // The map's side button is the live events' one, with the event's time left.
  EXPECT_FALSE(mapButtonLabel.empty()) << lines;
  // The dialog in the edition's language: the event's title, its first tier's points, play.
  ASSERT_FALSE(dialogDump.empty()) << lines;
  const Json titles = HarvestEvent("")["Localizations"]["title"];
  const std::string title = LabelText(dialogDump, std::string(kDialog) + "/TitleLabel");
  EXPECT_TRUE(title == titles["en"].get<std::string>() || title == titles["zh-CN"].get<std::string>()) << dialogDump;
  EXPECT_EQ(LabelText(dialogDump, std::string(kDialog) + "/ProgressLabel"), "0/50") << dialogDump;
  EXPECT_EQ(LabelText(dialogDump, std::string(kDialog) + "/PlayButton/Label"), PlayTerm(title == titles["en"].get<std::string>()))
      << dialogDump;
  // In the event's level the bar starts at the first tier and counts the merge's points up.
  EXPECT_NE(lines.find("Game: loading the level Level_Event_Harvest_1"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Level Level_Event_Harvest_1: Stone_1 merged"), std::string::npos) << lines;
  ASSERT_GE(barLabels.size(), 2u) << lines;
  EXPECT_EQ(barLabels.front(), "0/50");
  for (std::size_t i = 1; i < barLabels.size(); ++i) {
    EXPECT_GT(std::stoi(barLabels[i]), std::stoi(barLabels[i - 1])) << barLabels[i];
    EXPECT_EQ(barLabels[i].substr(barLabels[i].find('/')), "/50");
  }
  // Inside the event's level the dialog's button only closes it.
  ASSERT_FALSE(levelDialogDump.empty()) << lines;
  EXPECT_EQ(LabelText(levelDialogDump, std::string(kDialog) + "/PlayButton/Label"),
            OkayTerm(title == titles["en"].get<std::string>()))
      << levelDialogDump;
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(EventBarHost, WithoutTheServersTimeTheBarsTapInTheEventLevelShowsTheOfflineDialog) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-bar-offline");
  std::filesystem::create_directories(dir);
  EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  server.SetClock(kStart);
  server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent(server.BaseUrl() + "/pictures/")));
  const std::filesystem::path script = dir / "event_bar_offline.touch";
  std::ofstream(script) << "0.50 await InLevel_UI/EventProgressBar\n"
                        << "1.00 tap 0 InLevel_UI/EventProgressBar\n";
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 500;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Event_Harvest_1";
  options.eventServer = server.BaseUrl();
  // Nothing answers there: the synced time stays dirty.
  options.timeEndpoint = "http://127.0.0.1:9/time";
  options.utcStart = static_cast<double>(kStart);
  options.touchScript = script;
  std::string noticeDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !noticeDump.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (dump.find("ModalDialogGeneric1Button(Clone)") != std::string::npos) noticeDump = dump;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();
  std::filesystem::remove_all(dir);
  std::string lines;
  for (const auto& entry : log.Entries()) lines += entry.message + "\n";
  EXPECT_NE(lines.find("UI: dialog shown ModalDialogGeneric1Button (STACK)"), std::string::npos) << lines;
  std::ifstream terms(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  const Json offline = Json::parse(terms).at("terms").at("Script/Event_Offline_Popup_Desc");
  EXPECT_TRUE(noticeDump.find(offline.at("en").get<std::string>()) != std::string::npos ||
              noticeDump.find(offline.at("zh-CN").get<std::string>()) != std::string::npos)
      << noticeDump;
  EXPECT_EQ(lines.find("UI: dialog shown ModalDialog_LiveEvent"), std::string::npos) << lines;
}

}  // namespace
