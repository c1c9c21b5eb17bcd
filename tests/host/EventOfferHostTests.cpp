// The live event's offer as the player meets it in the event's level, through the host's own
// start-up against the event service on this machine: the sample event's offer on a gem pack of the
// shop puts the offer button on the HUD beside the mission bar, both refreshed each second; the
// button's tap opens the offer dialog, whose buy button pays for the offer's pack through the
// partner.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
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
constexpr const char* kOfferButton = "InLevel_UI/HUD_EventOfferButton(Clone)/EventOffer/OfferButton";
constexpr const char* kMissionBar = "InLevel_UI/HUD_EventMissionProgressBar(Clone)/MissionBar/ProgressBar";
constexpr const char* kDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalEventOffer(Clone)";

using host_test::EventSecretOfTheContent;

// The content's sample event, live for half an hour more: the time left shows its seconds.
Json HarvestEvent(const std::string& pictures) {
  Json record = host_test::SampleEventAt(kStart - 7200, kStart - 3600, kStart + 1800);
  record["CustomParameters"]["productionServerUrl"] = pictures;
  record["CustomParameters"]["sandboxServerUrl"] = pictures;
  return record;
}

// The dump's line of the object at the "/" path (each name looked for below the one before), "" when
// it is not shown.
std::string LineOf(const std::string& dump, const std::string& path) {
  std::size_t at = 0;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    from = slash + 1;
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
  return dump.substr(at, dump.find('\n', at) - at);
}

std::string Quoted(const std::string& line) {
  const std::size_t open = line.find('"');
  if (open == std::string::npos) return "";
  return line.substr(open + 1, line.find('"', open + 1) - open - 1);
}

TEST(EventOfferHost, TheSampleEventsOfferShowsItsButtonBesideTheMissionBarAndItsTapOpensTheOffer) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-offer");
  std::filesystem::create_directories(dir);
  EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  server.SetClock(kStart);
  server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent(server.BaseUrl() + "/pictures/")));

  // The player waits for the offer button, taps it, then taps the dialog's buy button.
  const std::filesystem::path script = dir / "event_offer.touch";
  std::ofstream(script) << "0.50 await " << kOfferButton << "\n"
                        << "4.00 tap 0 " << kOfferButton << "\n"
                        << "4.10 await " << kDialog << "/BuyButton\n"
                        << "5.00 tap 0 " << kDialog << "/BuyButton\n";

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 900;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Event_Harvest_1";
  options.eventServer = server.BaseUrl();
  options.timeEndpoint = server.TimeUrl();
  options.utcStart = static_cast<double>(kStart);
  options.touchScript = script;
  std::vector<std::string> offerTimes;
  std::vector<std::string> missionLabels;
  std::string dialogDump;
  std::string firstDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    const std::string time = Quoted(LineOf(dump, std::string(kOfferButton) + "/TimeLabel"));
    if (!time.empty() && (offerTimes.empty() || offerTimes.back() != time)) offerTimes.push_back(time);
    const std::string mission = Quoted(LineOf(dump, std::string(kMissionBar) + "/Label"));
    if (!mission.empty() && missionLabels.empty()) missionLabels.push_back(mission);
    if (firstDump.empty() && !time.empty()) firstDump = dump;
    if (dialogDump.empty() && !LineOf(dump, std::string(kDialog) + "/BuyButton").empty()) dialogDump = dump;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();
  std::filesystem::remove_all(dir);
  std::string lines;
  for (const auto& entry : log.Entries()) lines += entry.message + "\n";

  EXPECT_NE(lines.find("[TimedEventOffer] Loaded new timed event offer for event: Event_Harvest"), std::string::npos)
      << lines;
  // The button's time left counts down once a second; the mission bar shows the level's goals.
  // About 40 seconds of play with the button: its time changes every second.
  ASSERT_GE(offerTimes.size(), 20u) << lines;
  ASSERT_FALSE(missionLabels.empty()) << firstDump;
  EXPECT_NE(missionLabels.front().find('/'), std::string::npos) << missionLabels.front();
  // The dialog: the pack's price and the offer's own discount.
  ASSERT_FALSE(dialogDump.empty()) << lines;
  EXPECT_NE(LineOf(dialogDump, std::string(kDialog) + "/DiscountLabel").find("50%"), std::string::npos) << dialogDump;
  EXPECT_NE(LineOf(dialogDump, std::string(kDialog) + "/RewardContainer/Reward_0"), "") << dialogDump;
  EXPECT_NE(lines.find("UI: dialog shown ModalEventOffer (STACK)"), std::string::npos) << lines;
  // The buy button pays for the offer's pack through the partner.
  EXPECT_NE(lines.find(" fen for "), std::string::npos) << lines;
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The side button away from the event's level: in the camp it shows the event's timer; in an away
// level without the server's time it shows the offline text.
struct SideButtonCase {
  const char* name;
  const char* level;
  bool serverTime;
};

void PrintTo(const SideButtonCase& c, std::ostream* out) { *out << c.name; }

class EventSideButtonHost : public ::testing::TestWithParam<SideButtonCase> {};

TEST_P(EventSideButtonHost, ShowsTheTimerOrTheOfflineText) {
  const SideButtonCase& c = GetParam();
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-side-button");
  std::filesystem::create_directories(dir);
  EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  server.SetClock(kStart);
  server.QueueAnswer(EventServiceModule::ScriptedAnswer::WithData(HarvestEvent(server.BaseUrl() + "/pictures/")));
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 1200;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = c.level;
  options.eventServer = server.BaseUrl();
  // Without the server's time nothing answers there and the synced time stays dirty.
  options.timeEndpoint = c.serverTime ? server.TimeUrl() : "http://127.0.0.1:9/time";
  options.utcStart = static_cast<double>(kStart);
  constexpr const char* kButton = "InLevel_UI/HUD_EventButton(Clone)/EventButton";
  std::string label;
  std::string buttonDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    const std::string shown = Quoted(LineOf(dump, std::string(kButton) + "/Label"));
    if (!shown.empty()) {
      label = shown;
      buttonDump = dump;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  server.Stop();
  std::filesystem::remove_all(dir);
  std::string lines;
  for (const auto& entry : log.Entries()) lines += entry.message + "\n";
  ASSERT_FALSE(label.empty()) << lines;
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  const Json terms = Json::parse(in).at("terms");
  const Json offline = terms.at("Script/Event_Camp_Side_Button_Offline");
  const bool isOffline = label == offline.at("en").get<std::string>() || label == offline.at("zh-CN").get<std::string>();
  EXPECT_EQ(isOffline, !c.serverTime) << label;
  if (c.serverTime) {
    // The timer: the event's remaining half hour, and the live event's green timer background.
    EXPECT_NE(label.find("29"), std::string::npos) << label;
    EXPECT_NE(LineOf(buttonDump, std::string(kButton) + "/TimerBackground").find("timer_BG_green"), std::string::npos)
        << buttonDump;
  } else {
    EXPECT_NE(LineOf(buttonDump, std::string(kButton) + "/TimerBackground").find("LiveEventToolTip"), std::string::npos)
        << buttonDump;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, EventSideButtonHost,
                         ::testing::Values(SideButtonCase{"CampWithTheTimer", "Level_Home", true},
                                           SideButtonCase{"AwayLevelOffline", "Level_Grasslands_2", false}),
                         [](const ::testing::TestParamInfo<SideButtonCase>& info) { return std::string(info.param.name); });

}  // namespace
