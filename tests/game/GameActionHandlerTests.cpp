// The game-action hub: delivery to every listener in subscription order, double subscriptions,
// removal, raises during delivery, and the board's actions reaching it through the board sink.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardActionSink.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// One delivery as a listener received it. Each call adds its own entry, so the size of heard
// counts deliveries and the index gives their order; target is kept only to compare addresses.
struct Heard {
  std::string listener;
  GameActionTypeID id;
  DrawnObject* target;
  int count;
};

class GameActionHandlerTest : public ::testing::Test {
 protected:
  // The hub's listeners and the board connection are static and outlive a test. The recording
  // listeners hold a pointer to the fixture, so one left subscribed would write into a destroyed
  // heard at the next action.
  void TearDown() override {
    GameActionHandler::OnAction.RemoveAllListeners();
    GameActionHandler::DisconnectBoard();
  }

  // Builds a recording delegate with its own copy of the name. A test that wants to remove its
  // listener keeps the result in a variable and passes that same delegate to AddListener and
  // RemoveListener.
  GameActionHandler::ActionDelegate Listener(const std::string& name) {
    return [this, name](GameActionTypeID id, DrawnObject* target, std::int32_t count) {
      heard.push_back({name, id, target, count});
    };
  }

  std::vector<Heard> heard;
};

// An action nobody listens to is dropped: it is neither kept for a later listener nor heard by a
// listener that was removed.
TEST_F(GameActionHandlerTest, WithoutListenersAnActionIsDroppedNotKeptForLaterListeners) {
  const auto goals = Listener("goals");
  GameActionHandler::OnAction.AddListener(goals);
  GameActionHandler::OnAction.RemoveListener(goals);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1);
  EXPECT_TRUE(heard.empty()) << "a removed listener hears nothing";

  GameActionHandler::OnAction.AddListener(goals);
  EXPECT_TRUE(heard.empty()) << "the earlier action is not replayed";
  // Kind and count differ from the Match with count 1 raised above, so the single entry can only
  // be this action and not a late replay.
  GameActionHandler::RegisterAction(GameActionTypeID::Create, nullptr, 4);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].id, GameActionTypeID::Create);
  EXPECT_EQ(heard[0].count, 4);
}

TEST_F(GameActionHandlerTest, EveryListenerHearsEachActionInSubscriptionOrder) {
  const auto a = Listener("a");
  const auto b = Listener("b");
  GameActionHandler::OnAction.AddListener(a);
  GameActionHandler::OnAction.AddListener(b);
  // The list is now a, b, a: a delegate already present is appended again and not merged, which
  // the three entries below confirm.
  GameActionHandler::OnAction.AddListener(a);
  GameActionHandler::RegisterAction(GameActionTypeID::HealLandCell, nullptr, 1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].listener, "a");
  EXPECT_EQ(heard[1].listener, "b");
  EXPECT_EQ(heard[2].listener, "a") << "subscribed twice, heard twice";
  EXPECT_EQ(heard[0].id, GameActionTypeID::HealLandCell);
  EXPECT_EQ(heard[0].target, nullptr);

  heard.clear();
  // Takes one of the two subscriptions of a: from a, b, a two remain. The checks fix how many are
  // left, not which of the two went.
  GameActionHandler::OnAction.RemoveListener(a);
  // Removing a delegate that was never subscribed must leave the list alone, otherwise the next
  // action would be heard fewer than two times.
  GameActionHandler::OnAction.RemoveListener(Listener("never added"));
  GameActionHandler::RegisterAction(GameActionTypeID::Match5Groups, nullptr, 2);
  ASSERT_EQ(heard.size(), 2u) << "removing once leaves one subscription";
  EXPECT_EQ(heard[0].count, 2);
}

TEST_F(GameActionHandlerTest, ASubscriptionDuringDeliveryCountsFromTheNextAction) {
  const auto late = Listener("late");
  // This listener changes the list while the hub is delivering from it, and it adds one more late
  // subscription every time it runs.
  GameActionHandler::OnAction.AddListener([&](GameActionTypeID, DrawnObject*, std::int32_t) {
    heard.push_back({"first", GameActionTypeID::None, nullptr, 0});
    GameActionHandler::OnAction.AddListener(late);
  });
  GameActionHandler::RegisterAction(GameActionTypeID::Create, nullptr, 1);
  EXPECT_EQ(heard.size(), 1u);
  // The second action reaches the first listener and the one late subscription made during the
  // first action, so 1 + 2 = 3 entries. The late subscription added during this delivery is not
  // heard yet.
  GameActionHandler::RegisterAction(GameActionTypeID::Create, nullptr, 1);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(GameActionHandlerTest, AListenerThatThrowsIsLoggedAndTheOthersStillHearTheAction) {
  testing_support::LogCapture log;
  GameActionHandler::OnAction.AddListener(Listener("before"));
  GameActionHandler::OnAction.AddListener(
      [](GameActionTypeID, DrawnObject*, std::int32_t) { throw std::runtime_error("listener failed"); });
  // Throws an int, which no handler for std::exception would catch, so the hub has to contain
  // exceptions of other types as well.
  GameActionHandler::OnAction.AddListener([](GameActionTypeID, DrawnObject*, std::int32_t) { throw 7; });
  GameActionHandler::OnAction.AddListener(Listener("after"));
  EXPECT_NO_THROW(GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].listener, "before");
  EXPECT_EQ(heard[1].listener, "after");
  // One line for each of the two throwing listeners, naming the action and its count.
  EXPECT_EQ(log.Count("A listener of the game action Match (count 1) failed"), 2);
  EXPECT_TRUE(log.Contains("listener failed"));

  // From the board the same: every listener hears it, the board carries on.
  heard.clear();
  GameActionHandler::ConnectBoard();
  BoardActionSink::Send(BoardActionID::Match3, nullptr, 1);
  EXPECT_EQ(heard.size(), 2u);
  // The log still holds the two lines of the first round. They say Match and not Match3, so the 2
  // here counts the board's round alone.
  EXPECT_EQ(log.Count("A listener of the game action Match3 (count 1) failed"), 2);
}

TEST_F(GameActionHandlerTest, TheBoardsMergeActionsArriveWithTheirKinds) {
  platform::Engine engine;
  auto* object = engine.CreateGameObject("Plant")->AddComponent<DrawnObject>();
  GameActionHandler::OnAction.AddListener(Listener("goals"));
  // The connection is process-wide state, so the test cuts it explicitly before checking that a
  // board action goes nowhere.
  GameActionHandler::DisconnectBoard();
  BoardContext::Defaults().Services().RegisterGameAction(BoardActionID::Match, *object, 1);
  EXPECT_TRUE(heard.empty()) << "not connected yet";

  GameActionHandler::ConnectBoard();
  // Five different kinds, each sent once, so a kind translated wrongly shows up at its own index
  // below.
  const BoardActionID sent[] = {BoardActionID::Match5Groups, BoardActionID::MatchCombo, BoardActionID::Match,
                                BoardActionID::Match5Plus, BoardActionID::Match3};
  for (const BoardActionID action : sent) BoardContext::Defaults().Services().RegisterGameAction(action, *object, 1);
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].id, GameActionTypeID::Match5Groups);
  EXPECT_EQ(heard[1].id, GameActionTypeID::MatchCombo);
  EXPECT_EQ(heard[2].id, GameActionTypeID::Match);
  EXPECT_EQ(heard[3].id, GameActionTypeID::Match5Plus);
  EXPECT_EQ(heard[4].id, GameActionTypeID::Match3);
  // The board passes the object by reference and the listener gets a pointer to that same object.
  EXPECT_EQ(heard[4].target, object);
  EXPECT_EQ(ToString(heard[4].id), "Match3");
  EXPECT_EQ(ToString(GameActionTypeID::FogUnloked), "FogUnloked");
}

TEST_F(GameActionHandlerTest, TheGameRootConnectsTheBoardWhenItWakes) {
  platform::Engine engine;
  Game::Boot boot;
  // Stands in for the start of the services and reports false, so the connection checked below is
  // made without started services.
  boot.startServices = [](QVServices::ConfigurationFunction) { return false; };
  GameActionHandler::DisconnectBoard();  // a game root of an earlier test may have connected it
  ASSERT_FALSE(BoardActionSink::IsInstalled());
  // No frame is advanced after this line, so the board has to be connected by the time
  // AddComponent returns.
  engine.CreateGameObject("Game")->AddComponent<Game>(boot);
  EXPECT_TRUE(BoardActionSink::IsInstalled());
  GameActionHandler::OnAction.AddListener(Listener("hints"));
  BoardActionSink::Send(BoardActionID::Match3, nullptr, 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].id, GameActionTypeID::Match3);
}

}  // namespace
}  // namespace ashvale
