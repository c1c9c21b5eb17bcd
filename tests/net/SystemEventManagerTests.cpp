#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "net/SystemEventManager.h"
#include "core/SystemEventType.h"
#include "core/SystemEventsDataModels.h"
#include "support/LogCapture.h"

namespace {

using ashvale::BoxedValue;
using ashvale::SystemEventType;
using Manager = ashvale::SystemEventManager<SystemEventType>;
using Event = Manager::SystemEvent;
using Listener = Manager::SystemEventListener;

// Records what it receives, tagged with its name and the pass it arrived in.
struct Recorder {
  std::string name;
  const int* pass = nullptr;
  std::vector<std::string>* log = nullptr;
  std::function<void(const Event&)> also;

  void OnEvent(Event e) {
    log->push_back(name + ":" + ashvale::ToString(e.EventType) + "@" + std::to_string(*pass) +
                   (e.FrameDelayed ? "" : "(unmarked)"));
    if (also) also(e);
  }
  Listener Bound() { return Listener::Bind<&Recorder::OnEvent>(this); }
};

class SystemEventManagerTest : public ::testing::Test {
 protected:
  Manager manager;
  int pass = 0;
  std::vector<std::string> log;

  Recorder MakeRecorder(std::string name) { return Recorder{std::move(name), &pass, &log, {}}; }
  void Pass() {
    ++pass;
    manager.ProcessSystemEvents();
  }
};

TEST_F(SystemEventManagerTest, EventsRaisedBeforeAPassArriveOnTheNextPassInRaiseOrder) {
  Recorder r = MakeRecorder("r");
  manager.Subscribe(SystemEventType::LevelWin, r.Bound());
  manager.Subscribe(SystemEventType::SceneExit, r.Bound());

  manager.RaiseEvent(SystemEventType::LevelWin);
  manager.RaiseEvent(SystemEventType::SceneExit);
  manager.RaiseEvent(SystemEventType::LevelWin);

  Pass();  // pass 1 only marks them
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.PendingCount(), 3u);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"r:LevelWin@2", "r:SceneExit@2", "r:LevelWin@2"}));
  EXPECT_EQ(manager.PendingCount(), 0u);
}

TEST_F(SystemEventManagerTest, AnEventRaisedByAListenerArrivesOnePassLater) {
  Recorder raiser = MakeRecorder("raiser");
  raiser.also = [this](const Event&) { manager.RaiseEvent(SystemEventType::SceneExit); };
  Recorder r = MakeRecorder("r");
  manager.Subscribe(SystemEventType::LevelWin, raiser.Bound());
  manager.Subscribe(SystemEventType::SceneExit, r.Bound());

  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();  // LevelWin delivered; SceneExit raised during the delivery
  Pass();  // SceneExit marked
  Pass();  // and delivered
  EXPECT_EQ(log, (std::vector<std::string>{"raiser:LevelWin@2", "r:SceneExit@4"}));
}

TEST_F(SystemEventManagerTest, EveryListenerOfOneEventRunsBeforeTheNextEvent) {
  Recorder a = MakeRecorder("a");
  Recorder b = MakeRecorder("b");
  for (auto type : {SystemEventType::LevelWin, SystemEventType::LevelComplete}) {
    manager.Subscribe(type, a.Bound());
    manager.Subscribe(type, b.Bound());
  }
  manager.RaiseEvent(SystemEventType::LevelWin);
  manager.RaiseEvent(SystemEventType::LevelComplete);
  Pass();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"a:LevelWin@2", "b:LevelWin@2", "a:LevelComplete@2", "b:LevelComplete@2"}));
}

TEST_F(SystemEventManagerTest, EventsAlreadyMarkedAndFreshEventsMixInOnePass) {
  Recorder r = MakeRecorder("r");
  manager.Subscribe(SystemEventType::LevelWin, r.Bound());
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  manager.RaiseEvent(SystemEventType::LevelWin);  // fresh, behind a marked one
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"r:LevelWin@2"}));
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"r:LevelWin@2", "r:LevelWin@3"}));
}

TEST_F(SystemEventManagerTest, UnsubscribingALaterListenerDuringDeliveryLetsItReceiveTheCurrentEventOnly) {
  Recorder second = MakeRecorder("second");
  Recorder first = MakeRecorder("first");
  first.also = [&](const Event&) { manager.Unsubscribe(SystemEventType::LevelWin, second.Bound()); };
  manager.Subscribe(SystemEventType::LevelWin, first.Bound());
  manager.Subscribe(SystemEventType::LevelWin, second.Bound());

  manager.RaiseEvent(SystemEventType::LevelWin);
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"first:LevelWin@2", "second:LevelWin@2", "first:LevelWin@2"}));
}

TEST_F(SystemEventManagerTest, SubscribingDuringAPassReachesLaterEventsOfThatPassOnly) {
  Recorder late = MakeRecorder("late");
  Recorder first = MakeRecorder("first");
  bool subscribed = false;
  first.also = [&](const Event&) {
    if (subscribed) return;
    subscribed = true;
    manager.Subscribe(SystemEventType::LevelWin, late.Bound());
  };
  manager.Subscribe(SystemEventType::LevelWin, first.Bound());
  manager.RaiseEvent(SystemEventType::LevelWin);
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"first:LevelWin@2", "first:LevelWin@2", "late:LevelWin@2"}));
}

TEST_F(SystemEventManagerTest, DuplicateSubscriptionsAreCalledTwiceAndRemovedOneAtATime) {
  Recorder r = MakeRecorder("r");
  Recorder other = MakeRecorder("other");
  manager.Subscribe(SystemEventType::LevelWin, r.Bound());
  manager.Subscribe(SystemEventType::LevelWin, r.Bound());
  // Neither a listener never subscribed nor a type without a list changes anything.
  manager.Unsubscribe(SystemEventType::LevelWin, other.Bound());
  manager.Unsubscribe(SystemEventType::SceneExit, r.Bound());
  EXPECT_EQ(manager.ListenerCount(SystemEventType::LevelWin), 2u);

  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();
  EXPECT_EQ(log.size(), 2u);

  // A fresh binding of the same method to the same object is equal to the subscribed one.
  manager.Unsubscribe(SystemEventType::LevelWin, Listener::Bind<&Recorder::OnEvent>(&r));
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(SystemEventManagerTest, AThrowingListenerIsLoggedEveryTimeAndTheOthersStillRun) {
  testing_support::LogCapture capture;
  Recorder thrower = MakeRecorder("thrower");
  thrower.also = [](const Event&) { throw std::runtime_error("listener broke"); };
  Recorder after = MakeRecorder("after");
  manager.Subscribe(SystemEventType::CurrencyChanged, thrower.Bound());
  manager.Subscribe(SystemEventType::CurrencyChanged, Listener{});  // a null entry is skipped
  manager.Subscribe(SystemEventType::CurrencyChanged, after.Bound());

  manager.RaiseEvent(SystemEventType::CurrencyChanged);
  manager.RaiseEvent(SystemEventType::CurrencyChanged);
  Pass();
  Pass();

  EXPECT_EQ(log, (std::vector<std::string>{"thrower:CurrencyChanged@2", "after:CurrencyChanged@2",
                                           "thrower:CurrencyChanged@2", "after:CurrencyChanged@2"}));
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 2u);
  // Through the class's logger, so the line carries its prefix, level and category.
  EXPECT_EQ(errors[0].rfind("[QV] [E] [", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("SystemEventManager"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("] Caught exception raising System Event CurrencyChanged, stack="), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("std.runtime_error: listener broke"), std::string::npos) << errors[0];
}

TEST_F(SystemEventManagerTest, EventsWithoutListenersAreDroppedAndEmptyPassesDoNothing) {
  Pass();
  EXPECT_EQ(manager.PendingCount(), 0u);
  manager.RaiseEvent(SystemEventType::AllPopupsClosed);
  Pass();
  Pass();
  EXPECT_EQ(manager.PendingCount(), 0u);

  Recorder r = MakeRecorder("r");
  manager.Subscribe(SystemEventType::AllPopupsClosed, r.Bound());
  Pass();
  EXPECT_TRUE(log.empty());
}

TEST_F(SystemEventManagerTest, PayloadsReachListenersAsRaisedAndAreCheckedByType) {
  std::vector<std::string> seen;
  struct Reader {
    std::vector<std::string>* seen;
    void OnEvent(Event e) {
      if (const auto* level = e.Data.As<std::string>()) seen->push_back("level " + *level);
      if (const auto* fog = e.Data.As<ashvale::SystemEventsDataModels::OnRelicFogUnlockedData>())
        seen->push_back("fog " + std::to_string(fog->fogId));
      if (!e.Data) seen->push_back("none");
    }
  } reader{&seen};
  const auto listener = Listener::Bind<&Reader::OnEvent>(&reader);
  manager.Subscribe(SystemEventType::LevelLoaded, listener);
  manager.Subscribe(SystemEventType::OnRelicFogUnlocked, listener);

  manager.RaiseEvent(SystemEventType::LevelLoaded, std::string("Level_Home"));
  manager.RaiseEvent(SystemEventType::OnRelicFogUnlocked, ashvale::SystemEventsDataModels::OnRelicFogUnlockedData(7));
  manager.RaiseEvent(SystemEventType::LevelLoaded);
  manager.RaiseEvent(SystemEventType::LevelLoaded, 42);  // a payload of an unexpected type
  Pass();
  Pass();
  EXPECT_EQ(seen, (std::vector<std::string>{"level Level_Home", "fog 7", "none"}));
}

TEST_F(SystemEventManagerTest, CleanUpForgetsPendingEventsAndSubscriptions) {
  Recorder r = MakeRecorder("r");
  manager.Subscribe(SystemEventType::LevelWin, r.Bound());
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  manager.CleanUp();
  Pass();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.ListenerCount(SystemEventType::LevelWin), 0u);
}

TEST_F(SystemEventManagerTest, APassStartedFromInsideAListenerIsRefused) {
  testing_support::LogCapture capture;
  Recorder a = MakeRecorder("a");
  a.also = [this](const Event&) {
    manager.RaiseEvent(SystemEventType::SceneExit);
    manager.ProcessSystemEvents();
  };
  Recorder b = MakeRecorder("b");
  manager.Subscribe(SystemEventType::LevelWin, a.Bound());
  manager.Subscribe(SystemEventType::LevelWin, b.Bound());
  manager.Subscribe(SystemEventType::SceneExit, b.Bound());
  manager.RaiseEvent(SystemEventType::LevelWin);
  manager.RaiseEvent(SystemEventType::LevelWin);
  Pass();
  Pass();
  // The running pass finished its batch intact; the events raised inside wait for later passes.
  EXPECT_EQ(log, (std::vector<std::string>{"a:LevelWin@2", "b:LevelWin@2", "a:LevelWin@2", "b:LevelWin@2"}));
  EXPECT_EQ(capture.Count("cannot start inside a listener"), 2);
  Pass();
  Pass();
  EXPECT_EQ(log.back(), "b:SceneExit@4");
}

TEST(SystemEventTypeTest, MembersKeepTheirValuesAndNames) {
  struct Case {
    SystemEventType type;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {SystemEventType::CurrencyChanged, 0, "CurrencyChanged"},
      {SystemEventType::TimedShopUiExpired, 11, "TimedShopUiExpired"},
      {SystemEventType::OnPersistentNotificationParsed, 53, "OnPersistentNotificationParsed"},
      {SystemEventType::StarQuestComplete, 60, "StarQuestComplete"},
      {SystemEventType::OnArcadiaCallToActionNotificationCountChanged, 70,
       "OnArcadiaCallToActionNotificationCountChanged"},
      {SystemEventType::OnArcadiaSaveDataLoaded, 89, "OnArcadiaSaveDataLoaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_EQ(ashvale::ToString(c.type), c.name);
  }
  EXPECT_EQ(ashvale::kSystemEventTypeCount, 90);
  EXPECT_EQ(ashvale::ToString(static_cast<SystemEventType>(90)), "90");
}

}  // namespace
