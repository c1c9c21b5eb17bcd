// What the auto-play does with the beacon missions and the dragon missions in a long game through
// the program's own start-up: fresh data folder, every service scripts/run starts, starts 8 h of
// game time apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "LongGame.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Whether the parts come in the text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& part : parts) {
    at = text.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

// The lines of the camp errand of the feature that holds `part`: from the session's line that
// started it (the last before the part) to its outcome's line, or to the end of the log for an
// errand still under way when the start ended; empty when the part is in no errand's lines.
std::string ErrandWith(const std::string& log, const std::string& feature, const std::string& part) {
  const std::size_t at = log.find(part);
  if (at == std::string::npos) return {};
  const std::size_t begin = log.rfind("Session: in Level_Home, " + feature + ": ", at);
  if (begin == std::string::npos) return {};
  const std::size_t told = log.find("Session: " + feature + ": ", begin);
  if (told != std::string::npos && told < at) return {};
  const std::size_t end = told == std::string::npos ? std::string::npos : log.find('\n', told);
  return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(MissionErrandsHost, TheLongGameClaimsTheLiveEventBeaconsFinishedMissionFromItsBadge) {
  host_test::LongGame game("mission-errands-beacon");
  // The camp's three flowers merged finish the beacon's first mission in the first camp visit.
  const int start = game.PlayUntil("Beacons: GrindingEvent mission claimed: ", 11);
  ASSERT_GT(start, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  const std::string errand = ErrandWith(log, "beacon mission", "Beacons: GrindingEvent mission claimed: ");
  ASSERT_FALSE(errand.empty()) << "the claim came by the errand's taps\n" << log;
  // The badge's tap opened the mission screen, whose claim button dropped the reward in the camp; no
  // skip or finish for gems.
  EXPECT_TRUE(
      InOrder(errand, {"Session: in Level_Home, beacon mission: claim the live-event beacon's finished mission",
                       "Beacons: the GrindingEvent mission screen opens", "UI: dialog shown ModalDialog_BeaconUpgrade",
                       "Beacons: GrindingEvent mission claimed: ", " dropped in an orb, level 1 missions 1/",
                       "UI: dialog closed ModalDialog_BeaconUpgrade"}))
      << errand;
  EXPECT_EQ(Count(errand, "mission claimed: "), 1u) << errand;
  EXPECT_FALSE(Has(errand, "skip")) << errand;
  if (Has(errand, "Session: beacon mission: "))
    EXPECT_TRUE(Has(errand, "Session: beacon mission: claimed the mission of the live-event beacon")) << errand;
  // The beacon goes on with a next mission, which counts the camp's merges only once it is chosen
  // (by the screen's next opening, or the game while the claim's tutorial runs): the claim's errand
  // opens the screen again for it, or a later start reads it with the save or opens the screen for
  // it (the camp's other features may take the visits in between).
  const std::string afterTheClaim = errand.substr(errand.find("mission claimed: "));
  bool goesOn = Has(afterTheClaim, "Beacons: the mission screen shows ");
  for (int i = 0; i < 4 && !goesOn; ++i) {
    const std::string next = game.Play();
    goesOn =
        Has(next, "Beacons: GrindingEvent mission read with task ") || Has(next, "Beacons: the mission screen shows ");
  }
  EXPECT_TRUE(goesOn) << game.AllLogs();
}

TEST(MissionErrandsHost, TheLongGameSendsADragonOnAMissionClaimsItWhenBackAndEndsTheBeaconsTip) {
  host_test::LongGame game("mission-errands-dragon");
  constexpr const char* kCardClaims = "DragonMissions: the map's card claims Mission_01";
  int claimed = game.PlayUntil(kCardClaims, 13);
  ASSERT_GT(claimed, 0) << game.AllLogs();
  const std::vector<std::string>& logs = game.Logs();
  // A claim the run's end cut off (its cards revealed, the claim not made) is made again at a later
  // start: the one looked at is the first whole one.
  for (int more = 0; more < 3; ++more) {
    const std::string& log = logs[static_cast<std::size_t>(claimed - 1)];
    const std::string errand = ErrandWith(log, "dragon mission", kCardClaims);
    if (errand.empty() || Has(errand, "DragonMissions: Mission_01 claimed with the rewards [") ||
        !Has(log.substr(log.find(kCardClaims)), "Host: stopped after "))
      break;
    const int again = game.PlayUntil(kCardClaims, 3);
    ASSERT_GT(again, 0) << "the cut-off claim is made again\n" << game.AllLogs();
    claimed = again;
  }
  int sent = 0;
  for (int i = 0; i < claimed - 1 && sent == 0; ++i)
    if (Has(logs[static_cast<std::size_t>(i)], "DragonMissions: the mission Mission_01 started (")) sent = i + 1;
  ASSERT_GT(sent, 0) << "the mission was sent in an earlier start\n" << game.AllLogs();

  // The first send: the beacon's tap loads the map, which walks the first mission's prep (its tips
  // read, a slot, a dragon card, the add button, the start) and the map's back button loads the
  // camp again. The running mission's timer is left to run: its skip is never tapped.
  const std::string& first = logs[static_cast<std::size_t>(sent - 1)];
  const std::string send = ErrandWith(first, "dragon mission", "DragonMissions: the mission Mission_01 started (");
  ASSERT_FALSE(send.empty()) << first;
  EXPECT_TRUE(InOrder(
      send,
      {"Session: in Level_Home, dragon mission: send dragons on a mission",
       "DragonMissions: the beacon is tapped; the missions map is asked for",
       "DragonMissions: the prep walk of Mission_01 starts", "UI: tip completed Tip_DragonMissions_MissionPrep_Intro",
       "UI: tip completed Tip_DragonMissions_MissionPrep_SuccessMeter",
       "DragonMissions: the mission Mission_01 started (", " and 0 hired; 2 energy spent",
       "DragonMissions: the map's back button loads the camp", "Game: the level Level_Home is built"}))
      << send;

  // Back a start later: the map's card of it claims it, the complete screen's card reveals the free
  // reward and its claim ends the mission, nothing bought; then the dragons go out again.
  const std::string& back = logs[static_cast<std::size_t>(claimed - 1)];
  const std::string claim = ErrandWith(back, "dragon mission", kCardClaims);
  ASSERT_FALSE(claim.empty()) << back;
  std::vector<std::string> steps = {"Session: in Level_Home, dragon mission: claim the mission that is back",
                                     "DragonMissions: the beacon is tapped; the missions map is asked for",
                                     kCardClaims,
                                     "DragonMissions: card ",
                                     " of Mission_01 reveals free reward 1: ",
                                     "DragonMissions: Mission_01 claimed with the rewards [",
                                     "] and bought []"};
  // The dragons going out again, unless the run's end came first.
  const std::size_t ended = claim.find("Host: stopped after ");
  if (ended == std::string::npos || Has(claim.substr(0, ended), "DragonMissions: the map's back button loads the camp"))
    steps.insert(steps.end(), {"DragonMissions: the mission Mission_01 started (", " and 0 hired",
                               "DragonMissions: the map's back button loads the camp"});
  EXPECT_TRUE(InOrder(claim, steps)) << claim;
  if (Has(claim, "Session: dragon mission: "))
    EXPECT_TRUE(Has(claim, "Session: dragon mission: claimed Mission_01, sent dragons on Mission_01")) << claim;
  for (const std::string& log : logs) {
    // Neither a skip of a timer nor a premium card, paid for in gems.
    EXPECT_FALSE(Has(log, "DragonMissions: the timer of Mission_01 was skipped")) << log;
    EXPECT_FALSE(Has(log, "DragonMissions: the bonus reward on card ")) << log;
  }

  // The missions' tip asked for the beacon's tap at the camp entries until the first send tapped
  // it (the start of the send may open on the camp and tap the beacon before the tip comes); the
  // camp entries after that do without it.
  bool tipBefore = false;
  for (int i = 0; i < sent && !tipBefore; ++i)
    tipBefore = Has(logs[static_cast<std::size_t>(i)], "UI: tip shown Tip_DragonMissions_Unlocked");
  EXPECT_TRUE(tipBefore) << game.AllLogs();
  const std::size_t sendAt = first.find("DragonMissions: the beacon is tapped");
  EXPECT_FALSE(Has(first.substr(sendAt), "UI: tip shown Tip_DragonMissions_Unlocked")) << first;
  int campEntriesAfter = 0;
  for (std::size_t i = static_cast<std::size_t>(sent); i < logs.size(); ++i) {
    campEntriesAfter += static_cast<int>(Count(logs[i], "Session: playing Level_Home"));
    EXPECT_FALSE(Has(logs[i], "UI: tip shown Tip_DragonMissions_Unlocked")) << "start " << i + 1 << "\n" << logs[i];
  }
  EXPECT_GT(campEntriesAfter, 0) << game.AllLogs();
}

}  // namespace
