// Vavu's quest in a long game through the program's own start-up: the auto-play taps her ship when
// the camp holds some of what she asks for, gives the objects in her dialog, and collects her
// rucksack once the quest is complete. The camp's merging seldom leaves three alike standing, so a
// quest fills over several visits: the long game plays until objects are given over.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LongGame.h"

namespace {

// The number after `key` in the last line of the log that holds it; -1 when none does.
int LastNumberAfter(const std::string& log, const std::string& key) {
  const std::size_t at = log.rfind(key);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + key.size());
}

// The first start whose log tells that the errand gave objects over (a part of the count or the
// last of it); 0 when none of `starts` did.
int PlayUntilAHandOver(host_test::LongGame& game, int starts) {
  for (int i = 0; i < starts; ++i) {
    const std::string log = game.Play();
    if (log.find("Session: merchant's quest: handed over ") != std::string::npos ||
        log.find("Session: merchant's quest: delivered ") != std::string::npos)
      return static_cast<int>(game.Logs().size());
  }
  return 0;
}

TEST(VavuQuestErrandHost, TheLongGameGivesVavuWhatSheAsksForByTapsAndHerRucksackLandsOnceTheCountIsFull) {
  host_test::LongGame game("vavu-quest");
  const int start = PlayUntilAHandOver(game, 16);
  ASSERT_GT(start, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  std::size_t told = log.find("Session: merchant's quest: delivered ");
  const bool delivered = told != std::string::npos;
  if (!delivered) told = log.find("Session: merchant's quest: handed over ");
  // The errand that gave, and what the game saw of its taps after it was offered: the dialog opened
  // on the ship's tap and the objects went over (saved); a full count was collected and the rucksack
  // landed, in that order, before the errand told its outcome.
  const std::size_t offered = log.rfind("Session: in Level_Home, merchant's quest: ", told);
  ASSERT_NE(offered, std::string::npos) << log;
  const std::string errand = log.substr(offered, told - offered);
  const std::size_t dialog = errand.find("UI: dialog shown ModalDailyQuest_UGUI");
  const std::size_t handedOver = errand.find("Game: saving Level_Home after the daily quest's hand-over");
  ASSERT_NE(dialog, std::string::npos) << errand;
  ASSERT_NE(handedOver, std::string::npos) << errand;
  EXPECT_LT(dialog, handedOver) << errand;
  std::size_t closedAfter = handedOver;
  if (delivered) {
    const std::size_t collected = errand.find("DailyQuest: quest ");
    const std::size_t rucksack = errand.find("DailyQuest: the rucksack of ");
    ASSERT_NE(collected, std::string::npos) << errand;
    ASSERT_NE(rucksack, std::string::npos) << errand;
    EXPECT_LT(handedOver, collected) << errand;
    EXPECT_LT(collected, rucksack) << errand;
    closedAfter = rucksack;
  }
  EXPECT_EQ(errand.find("Host: touch script: no UI object"), std::string::npos) << "every tap landed: " << errand;
  // The dialog was closed again: the camp is back at rest.
  EXPECT_NE(errand.find("UI: dialog closed ModalDailyQuest_UGUI", closedAfter), std::string::npos) << errand;
  const std::string toldLine = log.substr(told, log.find('\n', told) - told);
  EXPECT_EQ(toldLine.find("(given up:"), std::string::npos) << toldLine;
  // The run's summary tells it.
  const std::size_t summary = log.find("Session: camp feature merchant's quest: ");
  ASSERT_NE(summary, std::string::npos) << log;
  EXPECT_NE(log.substr(summary, log.find('\n', summary) - summary).find(delivered ? "delivered " : "handed over "),
            std::string::npos)
      << log;
  // No gem or money went to it.
  EXPECT_EQ(errand.find("ModalDialogConfirmPurchase"), std::string::npos) << errand;

  // After a full count, the next start loads the save with the quest counted as collected.
  if (!delivered) return;
  const std::string next = game.Play(200);
  EXPECT_GE(LastNumberAfter(next, "NumOfQuestsCompleted: "), 1) << next;
}

}  // namespace
