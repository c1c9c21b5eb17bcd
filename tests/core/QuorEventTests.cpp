/*
 * Checks that an event keeps one registration per equal callback, for methods of zero to four
 * arguments, and that a callback bound afresh to the same method and object removes it. A
 * recording target shows what each raise delivered, while a log capture counts the refused
 * duplicates. The remaining tests cover call order, null callbacks, removal of unknown listeners
 * and copies of a lambda callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QuorEvent.h"
#include "support/LogCapture.h"

namespace {

using ashvale::QuorAction;
using ashvale::QuorEvent;

struct Target {
  std::vector<std::string> calls;
  void Zero() { calls.push_back("zero"); }
  void One(int a) { calls.push_back("one " + std::to_string(a)); }
  void Two(int a, std::string b) { calls.push_back("two " + std::to_string(a) + b); }
  void Three(int a, int b, int c) { calls.push_back("three " + std::to_string(a + b + c)); }
  void Four(int a, int b, int c, int d) { calls.push_back("four " + std::to_string(a + b + c + d)); }
};

// Adds the same bound callback twice, raises, removes by an equal callback made afresh, raises.
template <auto Method, class... Args>
std::vector<std::string> Exercise(testing_support::LogCapture& capture, Args... args) {
  Target target;
  QuorEvent<Args...> event;
  event.AddListener(QuorAction<Args...>::template Bind<Method>(&target));
  event.AddListener(QuorAction<Args...>::template Bind<Method>(&target));
  // Each Bind call returns a new object, so a count of 1 shows that equality goes by method and
  // target, not by identity.
  EXPECT_EQ(event.GetListenerCount(), 1);
  EXPECT_TRUE(capture.Contains("already added for the event"));
  event.Invoke(args...);
  event.RemoveListener(QuorAction<Args...>::template Bind<Method>(&target));
  EXPECT_EQ(event.GetListenerCount(), 0);
  event.Invoke(args...);
  return target.calls;
}

TEST(QuorEventTest, EachArityKeepsOneRegistrationPerCallbackAndRemovesByEquality) {
  testing_support::LogCapture capture;
  EXPECT_EQ((Exercise<&Target::Zero>(capture)), (std::vector<std::string>{"zero"}));
  EXPECT_EQ((Exercise<&Target::One>(capture, 1)), (std::vector<std::string>{"one 1"}));
  EXPECT_EQ((Exercise<&Target::Two, int, std::string>(capture, 2, std::string("x"))),
            (std::vector<std::string>{"two 2x"}));
  EXPECT_EQ((Exercise<&Target::Three>(capture, 1, 2, 3)), (std::vector<std::string>{"three 6"}));
  EXPECT_EQ((Exercise<&Target::Four>(capture, 1, 2, 3, 4)), (std::vector<std::string>{"four 10"}));
  // One capture serves all five calls, so from the second call on the check inside Exercise could
  // be met by an older message. This total is what proves that each arity logged its own refusal.
  EXPECT_EQ(capture.Count("already added for the event"), 5);
  EXPECT_EQ(capture.Count("Listener "), 5);
}

TEST(QuorEventTest, ListenersRunInOrderOfAdditionAndNullIsIgnoredQuietly) {
  testing_support::LogCapture capture;
  std::vector<int> order;
  QuorEvent<int> event;
  event.AddListener(QuorAction<int>{});
  // The two factors make the order visible: raising 3 gives 3 then 30, and the reverse order would
  // give 30 then 3.
  event.AddListener([&](int v) { order.push_back(v * 1); });
  event.AddListener([&](int v) { order.push_back(v * 10); });
  event.Invoke(3);
  EXPECT_EQ(order, (std::vector<int>{3, 30}));
  EXPECT_TRUE(capture.Errors().empty());

  // Removing what was never added does nothing; RemoveAllListeners empties the list.
  event.RemoveListener(QuorAction<int>([](int) {}));
  EXPECT_EQ(event.GetListenerCount(), 2);
  event.RemoveAllListeners();
  event.Invoke(4);
  // Still the two entries from the first raise, so raising 4 reached no listener.
  EXPECT_EQ(order.size(), 2u);
}

TEST(QuorEventTest, ACopiedLambdaCallbackIsTheSameListener) {
  int calls = 0;
  QuorEvent<> event;
  const QuorAction<> callback([&] { ++calls; });
  const QuorAction<> copy = callback;
  event.AddListener(callback);
  event.AddListener(copy);
  event.Invoke();
  // The copy was refused as a duplicate; had it been kept, one raise would have counted 2.
  EXPECT_EQ(calls, 1);
  event.RemoveListener(copy);
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
