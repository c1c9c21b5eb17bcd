// Every shipped touch script (content/Scripts/*.touch) plays to its end as scripts/run plays it: the
// real program on a fresh data folder with the shipped content and every loopback service, 3600
// frames of 0.1 s (a script's own --frames or --dt replace them), the script in place of the
// auto-play, and the options its row of docs/touch-scripts.md names. A script whose needs are a prior
// state gets it from starts before it on the same folder, as a player makes it: plain starts (the
// auto-play) or other shipped scripts. Another player's part (a den to find, a cloud save to take) is
// played on a second data folder that shares the services, its services folder linked to the
// first's, as scripts/run would run it on that folder. Every start is seeded, so that a row plays the
// same game each time. A script that cannot reach its end without a test's own code, or a state the
// shipped services never give, is kept with the step it stops at and why: its row fails when it
// stops at any other step, or plays on past it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayedToItsEnd = "Host: touch script played to its end at ";
constexpr const char* kStoppedAt = "Host: touch script stopped at ";
// What the host logs of a touch no finger could make: a press or move at a cell off the screen, or
// a tap on an object there (an await that waits for its object to come on the screen says so too,
// and is no touch).
constexpr const char* kOffTheScreen = " is off the screen at ";
constexpr const char* kWaitingFor = "Host: touch script: waiting for ";

// One start of the program on a data folder as scripts/run makes it.
struct Start {
  const char* script;   // of content/Scripts; nullptr: a plain start, the auto-play
  const char* options;  // beside scripts/run's defaults
  // The data folder: empty, the row's own; else another player's folder of that name, beside it,
  // whose services are the row's.
  const char* player = "";
};

struct Row {
  const char* script;
  const char* options;
  // Starts before the script's own, in order.
  std::vector<Start> before = {};
  // Where the script stops by design: the step it holds at, as its line reads, and why.
  const char* stopsAt = nullptr;
  const char* why = nullptr;
  // Where the script still touches a point off the screen, which no finger can (the host plays it
  // all the same): its row fails once the script touches nothing off the screen, so that the note
  // goes with the fault.
  const char* offScreen = nullptr;
};

// The seed of every start whose options name none.
constexpr int kSeed = 5;

constexpr const char* kHome = "--level Level_Home";

// A new player's first camp entry, which the live event's entry dialog and the daily streak's banner
// greet, and the second, which the season's intro greets: the third opens on the camp alone.
const std::vector<Start> kSettledCamp = {{"camp_background.touch", kHome}, {"season_intro_close.touch", kHome}};

// The camp's first hatch: the second dragon, dragon power 10.
const Start kFirstHatch = {"camp_dens_unlock.touch", kHome};

// A camp start whose purchases the partner pays at once (scripts/run's default partner answers a
// second of real time later, which a fixed-step run may play past).
constexpr const char* kHomePaying = "--level Level_Home --partner content/Scripts/partner_pays.json";

// The first levels played, the auto-play's chalices spent and the player back on the world map: a
// plain start from the first grasslands level, then the HUD's exit from the level it was left in.
const std::vector<Start> kLevelsPlayed = {{nullptr, "--level Level_Grasslands_1 --seed 7"},
                                          {"level_exit_to_map.touch", "--seed 7"}};

// The live-event beacon's missions in a variant of the camp experiment (scripts/run --ab-test), on a
// camp whose player has read the tip about objects that stay put (camp_daily_quest.touch taps the
// merchant's ship) and, from the first beacon script on, is past the shipped live events (they end
// 14 days after the folder's first start): the beacon's tap then opens its missions, not the event.
constexpr const char* kHomePortal = "--level Level_Home --ab-test content/config/abtest/camp-event-portal.json";
constexpr const char* kHomePortalEventsOver =
    "--level Level_Home --ab-test content/config/abtest/camp-event-portal.json --away 15d";
constexpr const char* kHomeProgressOptions =
    "--level Level_Home --ab-test content/config/abtest/camp-progress-options.json";
constexpr const char* kHomeProgressOptionsEventsOver =
    "--level Level_Home --ab-test content/config/abtest/camp-progress-options.json --away 15d";
const std::vector<Start> kPortalCamp = {{"camp_background.touch", kHomePortal}, {"camp_daily_quest.touch", kHomePortal}};
const std::vector<Start> kPortalSeen = {{"camp_background.touch", kHomePortal},
                                        {"camp_daily_quest.touch", kHomePortal},
                                        {"camp_beacon_portal_intro.touch", kHomePortalEventsOver}};
const std::vector<Start> kPortalSkipWaiting = {{"camp_background.touch", kHomePortal},
                                               {"camp_daily_quest.touch", kHomePortal},
                                               {"camp_beacon_portal_intro.touch", kHomePortalEventsOver},
                                               {"camp_beacon_event_skip.touch", kHomePortal}};
const std::vector<Start> kProgressOptionsCamp = {{"camp_background.touch", kHomeProgressOptions},
                                                 {"camp_daily_quest.touch", kHomeProgressOptions}};

// A settled camp of a player in the shop experiment's older variant, without the tabbed shop.
constexpr const char* kHomeClassicShop = "--level Level_Home --ab-test content/config/abtest/shop-classic.json";
const std::vector<Start> kSettledCampClassicShop = {{"camp_background.touch", kHomeClassicShop},
                                                    {"season_intro_close.touch", kHomeClassicShop}};
// A member of another player's den: that player founds "Embers" on a folder of their own, and this
// one, at the camp entry that unlocks the dens, finds it, joins it and writes in its chat.
const std::vector<Start> kInAnotherPlayersDen = {{"camp_dens_create.touch", kHome, "founder"},
                                                 {"camp_dens_join_chat.touch", kHome}};

const Row kRows[] = {
    // --- on the world map
    {"worldmap_enter_first.touch", ""},
    {"worldmap_enter_camp.touch", ""},
    {"worldmap_drag.touch", ""},
    {"worldmap_settings.touch", ""},
    {"worldmap_sound_off.touch", ""},
    {"worldmap_battery.touch", ""},
    {"worldmap_data_off.touch", ""},
    {"worldmap_notifications_off.touch", ""},
    {"worldmap_background.touch", ""},
    {"worldmap_redeem_code.touch", ""},
    {"worldmap_back_exit.touch", ""},
    {"level_exit_to_map.touch", ""},
    {"settings_terms_decline.touch", "", {{"worldmap_settings.touch", ""}}},
    {"settings_terms_delete.touch", "--china-login cn-player-1"},
    {"worldmap_level_card_loot.touch", ""},
    {"worldmap_cloud_save_found.touch",
     "--china-login cn-player-2",
     {{"worldmap_settings.touch", "--level Level_Home --china-login cn-player-2", "uploader"}, {nullptr, ""}}},
    {"worldmap_close_purchases.touch", ""},
    {"worldmap_chalice_video.touch", "", kLevelsPlayed},
    {"worldmap_level_card_video.touch", "", kLevelsPlayed},
    // --- in levels
    {"challenge_buy_time.touch", "--level Level_Challenge_1"},
    {"challenge_extra_time.touch", "--level Level_Challenge_1 --dt 0.25"},
    {"grasslands_start_tip.touch", "--level Level_Grasslands_2"},
    {"grasslands_tome.touch",
     "--level Level_Grasslands_2",
     {{"grasslands_start_tip.touch", "--level Level_Grasslands_2"}}},
    {"arcadia_orbs.touch", "--level Level_Arcadia", {kFirstHatch, {"camp_arcadia_entry.touch", kHome}}},
    {"arcadia_shop.touch", "--level Level_Arcadia", {kFirstHatch, {"camp_arcadia_entry.touch", kHome}}},
    {"house_leave.touch", "--level Level_MonsterHouse_1"},
    {"house_merge.touch", "--level Level_MonsterHouse_1"},
    // --- in the camp
    {"camp_merge.touch", kHome, kSettledCamp},
    {"camp_stone_chest.touch", kHome, kSettledCamp},
    {"camp_gem_chest.touch", kHome, kSettledCamp},
    {"camp_dragon_book.touch", kHome, kSettledCamp},
    {"camp_gem_button.touch", kHome, kSettledCamp},
    {"camp_gem_button_locked.touch", kHome, kSettledCamp},
    {"camp_shop_window.touch", kHome, kSettledCamp},
    {"camp_timed_shop.touch", kHome, kSettledCamp},
    {"camp_shop_window_tabs.touch", kHome, kSettledCamp},
    {"camp_tabbed_shop.touch", kHome, kSettledCamp},
    {"camp_tabbed_shop_tour.touch", kHome, kSettledCamp},
    {"camp_tabbed_shop_vavu.touch", kHome, kSettledCamp},
    {"camp_item_shop.touch", kHome, kSettledCamp},
    {"camp_limited_chest.touch", kHome, kSettledCamp},
    {"camp_tabbed_gem_pack.touch", kHome, kSettledCamp},
    {"camp_tabbed_daily_pass.touch", kHome, kSettledCamp},
    {"camp_gem_pack_cancel.touch", "--level Level_Home --partner content/Scripts/partner_cancels.json", kSettledCamp},
    {"camp_buy_gems.touch", kHomeClassicShop, kSettledCampClassicShop},
    // The camp's jeweled egg opens to a decision egg about one time in four: seeded starts draw one.
    {"camp_decision_egg.touch", "--level Level_Home --seed 3", kSettledCamp},
    // The daily chest's plinth stands while the daily streak is off: on a device clock before the
    // streak's experiment starts (2026-12-01), each start's own.
    {"camp_daily_chest.touch",
     "--level Level_Home --utc-start 1790002000",
     {{"camp_background.touch", "--level Level_Home --utc-start 1790000000"},
      {"season_intro_close.touch", "--level Level_Home --utc-start 1790001000"}}},
    {"camp_background.touch", kHome, kSettledCamp},
    {"camp_cloud_isle.touch", kHome, kSettledCamp},
    {"camp_cloud_isle_reset.touch", kHome, kSettledCamp},
    {"camp_dragon_house.touch", kHome, kSettledCamp},
    {"camp_build_speed_up.touch", kHome, kSettledCamp},
    {"camp_discovery.touch", kHome},
    // The CRM service's gift waits for every player from the start that serves it on.
    {"camp_crm_gift.touch", "--level Level_Home --crm content/config/crm-gift.json", kSettledCamp},
    // The baby dragons offer opens at the first camp load past its dragon power, with nothing over it
    // once the first dragon mission has put the missions' tip away for good.
    {"camp_crm_starter_offer_buy.touch", kHomePaying, {{"camp_first_dragon_mission.touch", kHome}}},
    {"camp_crm_offer_buy.touch",
     kHome,
     {{"camp_first_dragon_mission.touch", kHome}, {"camp_crm_starter_offer_buy.touch", kHomePaying}}},
    // --- the live-event beacon's missions
    {"camp_beacon_mission.touch", kHome, kSettledCamp},
    {"camp_beacon_claim.touch", kHome, kSettledCamp},
    {"camp_beacon_skip.touch", kHome, kSettledCamp},
    {"camp_beacon_give.touch", kHome, kSettledCamp},
    {"camp_beacon_daily_skip.touch", kHomeProgressOptionsEventsOver, kProgressOptionsCamp},
    {"camp_beacon_daily_skip_again.touch",
     kHomeProgressOptions,
     {{"camp_background.touch", kHomeProgressOptions},
      {"camp_daily_quest.touch", kHomeProgressOptions},
      {"camp_beacon_daily_skip.touch", kHomeProgressOptionsEventsOver}}},
    {"camp_beacon_portal_intro.touch", kHomePortalEventsOver, kPortalCamp},
    {"camp_beacon_portal_open.touch", kHomePortal, kPortalSeen},
    {"camp_beacon_event_skip.touch", kHomePortal, kPortalSeen},
    {"camp_beacon_finish.touch", kHomePortal, kPortalSeen},
    {"camp_beacon_hurry_pending.touch", kHomePortal, kPortalSkipWaiting},
    // --- a new player's camp
    {"camp_first_beacon_mission.touch", kHome},
    {"camp_first_dragon_house.touch", kHome},
    {"camp_first_camp_connection.touch", kHome},
    {"camp_first_dragon_mission.touch", kHome},
    {"camp_daily_streak.touch", kHome},
    // The day after the first collect, on device clocks a day apart at noon (UTC): a first start near
    // midnight would end on the next day, and a day away from there is two calendar days.
    {"camp_daily_streak_next_day.touch", "--level Level_Home --utc-start 1798891200",
     {{"camp_daily_streak.touch", "--level Level_Home --utc-start 1798804800"}}},
    {"camp_dens_unlock.touch", kHome},
    {"camp_den_chest.touch", kHome},
    {"camp_treasure_tower_unlock.touch", kHome},
    {"camp_treasure_tower_entry.touch", kHome},
    {"camp_treasure_tower_jars.touch", kHome},
    {"camp_treasure_tower_climb.touch", "--level Level_Home --seed 3"},
    {"camp_treasure_tower_zomblin_pay.touch", "--level Level_Home --seed 20"},
    {"camp_treasure_tower_zomblin_leave.touch", "--level Level_Home --seed 20"},
    {"camp_treasure_tower_merges.touch", kHome},
    {"camp_flower_climbs_west.touch", kHome, {{"camp_treasure_tower_merges.touch", kHome}}},
    {"camp_house_bunny_mayhem.touch", "--level Level_Home --away 2h", {{"camp_first_dragon_house.touch", kHome}}},
    {"camp_dragon_shrine_dragons.touch", kHome},
    {"camp_dragon_shrine_chest.touch", kHome, {{"camp_dragon_shrine_dragons.touch", kHome}}},
    // --- the starter offer's visits after the first hatch
    {"camp_arcadia_entry.touch", kHome, {kFirstHatch}},
    {"camp_crm_starter_offer.touch", kHome, {kFirstHatch}},
    {"camp_crm_offer_money.touch", kHomePaying, {kFirstHatch, {"camp_crm_starter_offer.touch", kHome}}},
    {"camp_crm_offer_gems.touch",
     kHome,
     {kFirstHatch, {"camp_crm_starter_offer.touch", kHome}, {"camp_crm_offer_money.touch", kHomePaying}}},
    {"camp_season_beacon.touch",
     kHome,
     {kFirstHatch, {"camp_crm_starter_offer.touch", kHome}, {"camp_crm_offer_money.touch", kHomePaying}}},
    // --- the season
    {"season_intro_close.touch", kHome, {{"camp_background.touch", kHome}}},
    {"camp_daily_quest.touch", kHome, {{"camp_background.touch", kHome}}},
    {"camp_royal_pass_claim.touch", kHome, {{"camp_background.touch", kHome}}},
    {"camp_royal_pass_gold_pass.touch", kHomePaying, {{"camp_background.touch", kHome}}},
    {"camp_royal_pass_open.touch", kHome, {{"camp_background.touch", kHome}, {"camp_royal_pass_claim.touch", kHome}}},
    {"camp_season_beacon_portal.touch",
     kHome,
     {{"camp_background.touch", kHome}, {"camp_royal_pass_claim.touch", kHome}}},
    // --- the dens
    {"camp_dens.touch", kHome},
    {"camp_dens_create.touch", kHome},
    {"camp_dens_tab.touch", kHome},
    {"camp_dens_tab_member.touch", kHome, kInAnotherPlayersDen},
    {"camp_dens_chat.touch", kHome, kInAnotherPlayersDen},
    {"camp_dens_chat_read.touch",
     kHome,
     {{"camp_dens_create.touch", kHome}, {"camp_dens_join_chat.touch", kHome, "joiner"}}},
    {"camp_dens_events.touch", kHome, {{"camp_dens_create.touch", kHome}}},
    {"camp_dens_join.touch", kHome, {{"camp_dens_create.touch", kHome, "founder"}}},
    {"camp_dens_join_chat.touch", kHome, {{"camp_dens_create.touch", kHome, "founder"}}},
    {"camp_dens_lead.touch",
     kHome,
     {{"camp_dens_create.touch", kHome},
      {"camp_dens_join_chat.touch", kHome, "second"},
      {"camp_dens_join_chat.touch", kHome, "third"}}},
};

// A row reads as its script's name (in ctest's list and in failures).
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.script;
}

fs::path ScriptPath(const std::string& script) {
  return fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
}

bool HasWord(const std::string& options, const std::string& word) {
  std::istringstream words(options);
  for (std::string each; words >> each;)
    if (each == word || each.rfind(word + "=", 0) == 0) return true;
  return false;
}

// The last lines of a log.
std::string Tail(const std::string& log, std::size_t lines = 60) {
  std::size_t at = log.size();
  for (std::size_t n = 0; n <= lines && at > 0; ++n) at = log.rfind('\n', at - 1);
  return at == std::string::npos ? log : log.substr(at + 1);
}

// The first line of the log that holds the text; empty when none does.
std::string LineWith(const std::string& log, const std::string& text) {
  const std::size_t at = log.find(text);
  if (at == std::string::npos) return {};
  const std::size_t start = log.rfind('\n', at);
  const std::size_t end = log.find('\n', at);
  return log.substr(start == std::string::npos ? 0 : start + 1,
                    end == std::string::npos ? std::string::npos : end - (start == std::string::npos ? 0 : start + 1));
}

// The log's lines of touches off the screen, one a line; empty when there are none.
std::string TouchesOffTheScreen(const std::string& log) {
  std::string found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find(kOffTheScreen) != std::string::npos && line.find(kWaitingFor) == std::string::npos)
      found += line + "\n";
  return found;
}

class ShippedScriptsHost : public ::testing::TestWithParam<Row> {
 protected:
  ~ShippedScriptsHost() override {
    if (!::testing::Test::HasFailure() || !std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  // One start as scripts/run makes it: the services for the folder (their state in its services
  // folder), the program pointed at them, scripts/run's frames and step unless the options name
  // their own, the script or else the auto-play. Its log.
  std::string Play(const Start& start, const std::string& name) {
    const fs::path data = start.player[0] ? m_dir / start.player : m_data;
    if (start.player[0] && !fs::exists(data / "services")) {
      fs::create_directories(data);
      fs::create_directories(m_data / "services");
      fs::create_directory_symlink(m_data / "services", data / "services");
    }
    // A file of the content named as a reader names it, from the repository's root. scripts/run's own
    // --ab-test and --crm name the services' files, not the program's options.
    std::string options;
    fs::path abTest;
    fs::path crm;
    {
      const auto inContent = [](const std::string& word) {
        return word.rfind("content/", 0) == 0 ? fs::path(ASHVALE_CONTENT_DIR) / word.substr(8) : fs::path(word);
      };
      std::istringstream words(start.options);
      for (std::string word; words >> word;) {
        if (word == "--ab-test" && words >> word) {
          abTest = inContent(word);
        } else if (word == "--crm" && words >> word) {
          crm = inContent(word);
        } else {
          options += " " + (word.rfind("content/", 0) == 0 ? "'" + inContent(word).string() + "'" : word);
        }
      }
    }
    // As scripts/run hands --utc-start to the services' clock.
    std::string clock;
    {
      std::istringstream words(options);
      for (std::string word; words >> word;)
        if (word == "--utc-start" && words >> word) clock = " --clock-start " + word.substr(0, word.find('.'));
    }
    host_test::ShippedServices services(data, {}, clock, abTest, crm);
    EXPECT_TRUE(services.Started()) << services.Output();
    const fs::path log = m_dir / (name + ".log");
    std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR + "'";
    if (!HasWord(options, "--frames")) command += " --frames 3600";
    if (!HasWord(options, "--dt")) command += " --dt 0.1";
    // The game's draws and the dragons' wandering repeat from one test run to the next.
    if (!HasWord(options, "--seed")) command += " --seed " + std::to_string(kSeed);
    command += start.script ? " --script '" + ScriptPath(start.script).string() + "'" : std::string(" --auto-play");
    command += services.GameArguments() + options + " --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = testing_support::ReadFileText(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " ended with status " << status << "\n"
                                                               << Tail(text);
    EXPECT_TRUE(services.Stop()) << services.Output();
    return text;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-shipped-script");
  const fs::path m_data = m_dir / "data";
};

TEST_P(ShippedScriptsHost, PlaysToItsEndUnderScriptsRunsDefaults) {
  const Row& row = GetParam();
  fs::create_directories(m_data);
  int number = 0;
  for (const Start& start : row.before) {
    const std::string name = "before" + std::to_string(++number);
    const std::string log = Play(start, name);
    // The state a script before this one leaves is the one its own row promises only if it played.
    if (start.script)
      EXPECT_NE(log.find(kPlayedToItsEnd), std::string::npos)
          << "the start before, " << start.script << ", did not play to its end: " << LineWith(log, kStoppedAt) << "\n"
          << Tail(log);
  }
  const std::string log = Play({row.script, row.options}, "script");
  // A shipped script touches only what a player's finger can: everything it presses is on the screen.
  if (row.offScreen) {
    EXPECT_NE(TouchesOffTheScreen(log), "") << "no longer off the screen: " << row.offScreen;
  } else {
    EXPECT_EQ(TouchesOffTheScreen(log), "");
  }
  const std::string stop = LineWith(log, kStoppedAt);
  if (row.stopsAt) {
    EXPECT_NE(stop.find("(" + std::string(row.stopsAt) + "): "), std::string::npos)
        << "expected to stop at " << row.stopsAt << " (" << row.why
        << "), but: " << (stop.empty() ? LineWith(log, kPlayedToItsEnd) : stop) << "\n"
        << Tail(log);
    return;
  }
  EXPECT_NE(log.find(kPlayedToItsEnd), std::string::npos) << stop << "\n" << Tail(log);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = fs::path(info.param.script).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShippedScriptsHost, ::testing::ValuesIn(kRows), RowName);

// The table names every shipped script once, and nothing else.
TEST(ShippedScriptsTable, HoldsARowForEveryShippedScript) {
  std::set<std::string> shipped;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ASHVALE_CONTENT_DIR) / "Scripts"))
    if (entry.path().extension() == ".touch") shipped.insert(entry.path().filename().string());
  std::multiset<std::string> rows;
  for (const Row& row : kRows) rows.insert(row.script);
  for (const std::string& script : shipped) EXPECT_EQ(rows.count(script), 1u) << script << " needs one row";
  for (const std::string& script : rows) EXPECT_EQ(shipped.count(script), 1u) << script << " is not shipped";
  for (const Row& row : kRows)
    for (const Start& start : row.before)
      if (start.script) EXPECT_EQ(shipped.count(start.script), 1u) << start.script << " before " << row.script;
}

}  // namespace
