// The auto-play's visit to Arcadia in a long game through the program's own start-up: fresh data
// folder, every service scripts/run starts, starts 8 h of game time apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>

#include "LongGame.h"

namespace {

std::size_t Count(const std::string& log, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
  return count;
}

TEST(ArcadiaErrandHost, TheLongGameEntersArcadiaByTapsTapsItsOrbsAndComesBackToTheCamp) {
  host_test::LongGame game("arcadia-errand");
  // The realm unlocks with the camp's second dragon, some starts into the long game.
  const int start = game.PlayUntil("Session: Arcadia: entered Arcadia", 9);
  ASSERT_GT(start, 0) << game.AllLogs();
  RecordProperty("start", start);
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];

  // In order: the errand is chosen in the camp, the beacon's tap opens its dialog, whose enter
  // button loads the realm; the orbs are tapped there and the HUD's back button loads the camp.
  const std::size_t told = log.find("Session: Arcadia: entered Arcadia, tapped ");
  const std::size_t chosen = log.rfind("Session: in Level_Home, Arcadia: enter Arcadia", told);
  ASSERT_NE(chosen, std::string::npos) << log;
  const std::size_t tapped = log.find("Arcadia: the beacon is tapped (unlocked", chosen);
  const std::size_t entering = log.find("Arcadia: entering the realm from its entry dialog", tapped);
  const std::size_t arrived = log.find("Level Level_Arcadia: state Playing", entering);
  const std::size_t back = log.find("Arcadia: back to the camp from the realm's HUD", arrived);
  const std::size_t home = log.find("Level Level_Home: state Playing", back);
  for (const std::size_t at : {tapped, entering, arrived, back, home}) ASSERT_NE(at, std::string::npos) << log;
  ASSERT_LT(home, told) << log;

  // Each orb the errand counts is one the realm turned into arcane power. The shipped realm's five
  // orbs stand free to tap: a first visit taps them all (one cut short by the end of a start leaves
  // the rest to the next visit).
  std::smatch outcome;
  const std::string toldLine = log.substr(told, log.find('\n', told) - told);
  ASSERT_TRUE(std::regex_search(toldLine, outcome,
                                std::regex("tapped ([0-9]+) orbs? \\(arcane level ([0-9]+)\\), back in the camp$")))
      << toldLine;
  const std::string inTheRealm = log.substr(arrived, back - arrived);
  const int orbs = std::stoi(outcome[1].str());
  EXPECT_GT(orbs, 0) << inTheRealm;
  EXPECT_EQ(Count(inTheRealm, " arcane power earned ("), static_cast<std::size_t>(orbs)) << inTheRealm;
  const std::string firstVisit = "Session: in Level_Home, Arcadia: enter Arcadia for the first time and tap its orbs";
  if (log.compare(chosen, firstVisit.size(), firstVisit) == 0) EXPECT_EQ(orbs, 5) << inTheRealm;
  const std::string level = outcome[2].str();
  // The run's summary tells it too.
  const std::size_t summary = log.find("Session: camp feature Arcadia: ");
  ASSERT_NE(summary, std::string::npos) << log;
  EXPECT_NE(log.substr(summary, log.find('\n', summary) - summary).find(toldLine.substr(toldLine.find("entered"))),
            std::string::npos)
      << log;

  // Nothing was bought or paid for: the realm's shop never opened and no currency was spent
  // from the beacon's tap to the camp's return.
  EXPECT_EQ(inTheRealm.find("ArcadiaShop"), std::string::npos) << inTheRealm;
  const std::string errand = log.substr(chosen, told - chosen);
  EXPECT_EQ(errand.find("ConfirmPurchase"), std::string::npos) << errand;
  EXPECT_EQ(errand.find("Analytics: econ_spend "), std::string::npos) << errand;

  // The next start finds the visit saved: the realm's arcane level stays, and neither a first visit
  // nor one for its tapped orbs is offered again.
  const std::string next = game.Play();
  EXPECT_NE(next.find("\"arcane_level\":\"" + level + "\""), std::string::npos) << next;
  EXPECT_EQ(next.find("Arcadia: enter Arcadia for the first time"), std::string::npos) << next;
  EXPECT_EQ(next.find("Arcadia: enter Arcadia and tap the orbs waiting there"), std::string::npos) << next;
}

}  // namespace
