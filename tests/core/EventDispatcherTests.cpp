/*
 * Covers registering, calling and removing event callbacks held in static lists per event type. A
 * dispatch walks the list of its type from the newest registration to the oldest, and many tests
 * change that list from inside a callback to fix what the walk does then. The fixture gives every
 * test its own registrations and collects the calls as text, so order and payload can be compared
 * in one step.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "support/OwnSlot.h"

namespace {

using ashvale::EventDispatcher;
using Action = EventDispatcher::EventDispatchAction;

const std::string kType = "analytics_event_track";

// 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
bool IsGuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Groups of 8, 4, 4, 4 and 12 put hyphens at 8, 13, 18 and 23, and 23 + 1 + 12 gives the
    // length 36.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

class EventDispatcherTest : public ::testing::Test {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<ashvale::EventDispatcherListeners> eventListeners;
  std::vector<std::string> calls;

  // Builds a callback that appends "name:type", plus "=value" when the payload has an "n", such as
  // "A:analytics_event_track=5". The name is captured by value because the callback outlives this
  // call.
  Action Recorder(std::string name) {
    return Action([this, name](const std::string& type, const EventDispatcher::Payload& payload) {
      std::string text = name + ":" + type;
      // The payload value must be stored as an int; any_cast throws for another type.
      if (const auto it = payload.find("n"); it != payload.end())
        text += "=" + std::to_string(std::any_cast<int>(it->second));
      calls.push_back(text);
    });
  }
};

TEST_F(EventDispatcherTest, DispatchCallsRegistrationsFromTheLastToTheFirst) {
  ASSERT_TRUE(EventDispatcher::AddEventListener(kType, Recorder("A")).has_value());
  ASSERT_TRUE(EventDispatcher::AddEventListener(kType, Recorder("B")).has_value());
  // Registered under another type, so the dispatch below must not call it.
  EventDispatcher::AddEventListener("crm_offer_event_expire", Recorder("other"));
  EventDispatcher::DispatchEvent(kType, {{"n", 5}});
  EXPECT_EQ(calls, (std::vector<std::string>{"B:analytics_event_track=5", "A:analytics_event_track=5"}));
}

TEST_F(EventDispatcherTest, ReferencesAreFreshGuidTexts) {
  const Action a = Recorder("A");
  const auto first = EventDispatcher::AddEventListener(kType, a);
  // Registering the same callback again is allowed and creates a second registration with its own
  // reference.
  const auto second = EventDispatcher::AddEventListener(kType, a);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(IsGuidText(*first)) << *first;
  // Checks the helper itself: this text has 36 valid digits, so it passes the length test and
  // fails at index 8, where a hyphen is required.
  EXPECT_FALSE(IsGuidText("0123456789abcdef0123456789abcdef0123"));
  EXPECT_NE(*first, *second);
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 2u);
}

TEST_F(EventDispatcherTest, InvalidArgumentsRegisterNothing) {
  EXPECT_FALSE(EventDispatcher::AddEventListener("", Recorder("A")).has_value());
  EXPECT_FALSE(EventDispatcher::AddEventListener(kType, Action{}).has_value());
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 0u);
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(""), 0u);
  // Empty or unknown types, unknown references and empty callbacks are ignored without an
  // exception.
  EventDispatcher::DispatchEvent("");
  EventDispatcher::DispatchEvent("never_registered");
  EventDispatcher::RemoveEventListener("never_registered", std::string("x"));
  EventDispatcher::RemoveEventListener(kType, Action{});
  EXPECT_TRUE(calls.empty());
}

// The once-only registration is older, so it runs second in the first dispatch; it is gone by the
// second dispatch, and one registration remains.
TEST_F(EventDispatcherTest, DispatchOnceRegistrationsAreCalledOnce) {
  EventDispatcher::AddEventListener(kType, Recorder("once"), true);
  EventDispatcher::AddEventListener(kType, Recorder("always"));
  EventDispatcher::DispatchEvent(kType);
  EventDispatcher::DispatchEvent(kType);
  EXPECT_EQ(calls, (std::vector<std::string>{"always:analytics_event_track", "once:analytics_event_track",
                                             "always:analytics_event_track"}));
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 1u);
}

TEST_F(EventDispatcherTest, RemovalByReferenceOrCallbackTakesOneRegistration) {
  const Action a = Recorder("A");
  const auto first = EventDispatcher::AddEventListener(kType, a);
  EventDispatcher::AddEventListener(kType, a);
  // A well-formed reference that belongs to no registration must leave both in place.
  EventDispatcher::RemoveEventListener(kType, std::string("00000000-0000-4000-8000-000000000000"));
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 2u);
  EventDispatcher::RemoveEventListener(kType, *first);
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 1u);
  EventDispatcher::RemoveEventListener(kType, a);
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 0u);
}

TEST_F(EventDispatcherTest, RegistrationsAddedDuringADispatchWaitForTheNextOne) {
  // The adder is itself registered to run once, so the second dispatch calls just the callback it
  // added. That callback must not run in the dispatch that added it.
  EventDispatcher::AddEventListener(kType, Action([this](const std::string&, const EventDispatcher::Payload&) {
                                      calls.push_back("adder");
                                      EventDispatcher::AddEventListener(kType, Recorder("added"));
                                    }),
                                    true);
  EventDispatcher::DispatchEvent(kType);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  EventDispatcher::DispatchEvent(kType);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added:analytics_event_track"}));
}

// A callback that removes several registrations below it shortens the list under the walk. The
// positions that fall past the end are skipped, never read.
TEST_F(EventDispatcherTest, RemovingOtherRegistrationsDuringADispatchNeverReadsPastTheEnd) {
  const auto a = EventDispatcher::AddEventListener(kType, Recorder("A"));
  const auto b = EventDispatcher::AddEventListener(kType, Recorder("B"));
  const auto c = EventDispatcher::AddEventListener(kType, Recorder("C"));
  bool removed = false;
  EventDispatcher::AddEventListener(kType, Action([&](const std::string&, const EventDispatcher::Payload&) {
                                      calls.push_back("D");
                                      // The second call of D is only recorded; the removals belong
                                      // to the first.
                                      if (removed) return;
                                      removed = true;
                                      EventDispatcher::RemoveEventListener(kType, *b);
                                      EventDispatcher::RemoveEventListener(kType, *c);
                                      EventDispatcher::RemoveEventListener(kType, *a);
                                    }));
  EventDispatcher::DispatchEvent(kType);  // positions 2 and 1 now lie past the end; position 0 is D
  EXPECT_EQ(calls, (std::vector<std::string>{"D", "D"}));
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 1u);
}

// The resetter is the newest registration and runs first. Once it has emptied the list, the older
// callback must no longer be reached.
TEST_F(EventDispatcherTest, AResetDuringADispatchEndsIt) {
  EventDispatcher::AddEventListener(kType, Recorder("A"));
  EventDispatcher::AddEventListener(kType, Action([&](const std::string&, const EventDispatcher::Payload&) {
                                      calls.push_back("resetter");
                                      EventDispatcher::Reset();
                                    }));
  EventDispatcher::DispatchEvent(kType);
  EXPECT_EQ(calls, (std::vector<std::string>{"resetter"}));
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 0u);
}

// The throwing callback runs first, so the exception reaches the caller before A is called. Both
// registrations survive, and a later dispatch would find them again.
TEST_F(EventDispatcherTest, ACallbackExceptionLeavesTheDispatch) {
  EventDispatcher::AddEventListener(kType, Recorder("A"));
  EventDispatcher::AddEventListener(kType, Action([](const std::string&, const EventDispatcher::Payload&) {
                                      throw std::runtime_error("callback failed");
                                    }));
  EXPECT_THROW(EventDispatcher::DispatchEvent(kType), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 2u);
}

TEST_F(EventDispatcherTest, ResetRemovesEveryType) {
  EventDispatcher::AddEventListener(kType, Recorder("A"));
  EventDispatcher::AddEventListener("crm_offer_event_update", Recorder("B"));
  EventDispatcher::Reset();
  EXPECT_EQ(EventDispatcher::EventListenerCountByType(kType), 0u);
  EXPECT_EQ(EventDispatcher::EventListenerCountByType("crm_offer_event_update"), 0u);
}

}  // namespace
