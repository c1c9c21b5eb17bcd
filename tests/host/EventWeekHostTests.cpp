// A week of the long game as scripts/run plays it: starts of the auto-play on one fresh data folder,
// each a day after the last (--away 1d), with every loopback service. The live event's countdown is
// lower in every start until its seven days are over; the camp then shows the ended event's
// dialogs, which the auto-play answers as a player does, by taps on their own buttons: the upsell
// closed (its question confirmed) and the reward doubler closed the same way, since the auto-play
// spends no gems. Their decisions are saved, and the next event is served.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "LongGame.h"
#include "SavedFiles.h"

namespace {

constexpr const char* kEvent = "evt_harvest_1";
constexpr const char* kNextEvent = "evt_wishing_well_1";
// The event's seven days are over before the eighth start; its dialogs come with the next visit
// of the camp, which the route reaches in that start or the one after.
constexpr int kMostStarts = 10;

// The summary's "Session: event <id>: <points> points, tier <t> of <n>[, <s> s left | , ended]".
struct EventSummary {
  std::string id;
  std::optional<long long> secondsLeft;  // while live
};

std::optional<EventSummary> EventOf(const std::string& log) {
  static const std::regex line("Session: event (\\S+): \\d+ points, tier \\d+ of \\d+(, (\\d+) s left)?");
  std::smatch found;
  if (!std::regex_search(log, found, line)) return std::nullopt;
  EventSummary summary{found[1].str(), std::nullopt};
  if (found[2].matched) summary.secondsLeft = std::stoll(found[3].str());
  return summary;
}

// The gems of the last wallet the log shows before `at` ("..., Premium 205, ..."); -1 when none.
long long GemsBefore(const std::string& log, std::size_t at) {
  const std::size_t wallet = log.rfind("Premium ", at);
  return wallet == std::string::npos ? -1 : std::stoll(log.substr(wallet + 8));
}

TEST(EventWeekHost, TheEventCountsDownEveryStartEndsAndItsDialogsAreAnsweredByTheirOwnButtons) {
  host_test::LongGame game("event-week");
  std::optional<long long> left;
  int ended = 0;
  for (int start = 1; start <= kMostStarts && !ended; ++start) {
    const std::string& log = game.Play(3600, "1d");
    SCOPED_TRACE("start " + std::to_string(start));
    const std::optional<EventSummary> event = EventOf(log);
    ASSERT_TRUE(event) << log;
    if (event->id == kEvent) {
      // Live, a day lower than in the start before.
      ASSERT_TRUE(event->secondsLeft) << log;
      if (left) EXPECT_LT(*event->secondsLeft, *left - 86000) << log;
      left = event->secondsLeft;
    } else {
      // Over: the next event is served.
      ASSERT_TRUE(left) << "the event was live first: " << game.AllLogs();
      EXPECT_LT(*left, 86400 + 3600) << "it ended within a day of its last live start";
      EXPECT_EQ(event->id, kNextEvent) << log;
      EXPECT_TRUE(event->secondsLeft) << log;
    }
    if (log.find("UI: dialog shown ModalDialog_LiveEvent_DoubleItems") != std::string::npos) ended = start;
  }
  ASSERT_NE(ended, 0) << "no start showed the ended event's doubler: " << game.AllLogs();
  ::testing::Test::RecordProperty("starts", ended);
  const std::string& log = game.Logs().back();

  // The upsell first: closed by its own button, and the question it asks confirmed.
  const std::size_t upsell = log.find("UI: dialog shown ModalDialog_LiveEvent_Upsell");
  ASSERT_NE(upsell, std::string::npos) << log;
  const std::size_t closed = log.find("Session: closed the ended event's upsell in Level_Home", upsell);
  ASSERT_NE(closed, std::string::npos) << log;
  EXPECT_NE(log.find("Session: confirmed closing the ended event's offer in Level_Home", closed), std::string::npos)
      << log;

  // The doubler: the auto-play spends no gems, so it is closed by its own button, its question
  // confirmed, and the wallet's gems stay as they were.
  const std::size_t doubler = log.find("UI: dialog shown ModalDialog_LiveEvent_DoubleItems");
  ASSERT_NE(doubler, std::string::npos) << log;
  const std::size_t declined = log.find("Session: closed the ended event's reward doubler (a spin costs ", doubler);
  ASSERT_NE(declined, std::string::npos) << log;
  EXPECT_NE(log.find("Session: confirmed closing the ended event's offer in Level_Home", declined), std::string::npos)
      << log;
  EXPECT_EQ(log.find("[EndOfEvent] Doubler spin"), std::string::npos) << "no spin paid: " << log;
  const long long gemsAtTheDoubler = GemsBefore(log, doubler);
  ASSERT_GE(gemsAtTheDoubler, 0) << log;
  EXPECT_GE(GemsBefore(log, std::string::npos), gemsAtTheDoubler) << "no gems spent: " << log;
  // None of them was hidden instead of answered.
  for (const char* dialog : {"Host: ModalDialog_LiveEvent_Upsell ", "Host: ModalDialog_LiveEvent_DoubleItems ",
                             "Host: ModalDialogGeneric2Button ", "Host: ModalDialogGeneric1ButtonFocalObj "})
    EXPECT_EQ(log.find(dialog), std::string::npos) << log;

  // Saved: both offers decided, no spin left to collect.
  const nlohmann::json player = host_test::SavedFile(game.Data(), game.Dir(), "_playerData");
  ASSERT_TRUE(player.contains("33") && player["33"].contains(kEvent)) << player.dump();
  const nlohmann::json& record = player["33"][kEvent];
  EXPECT_EQ(record.value("10", false), true) << "the upsell is decided: " << record.dump();
  EXPECT_EQ(record.value("11", false), true) << "the doubler is decided: " << record.dump();
}

}  // namespace
