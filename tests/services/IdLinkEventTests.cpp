/*
 * Checks that a link call sends a "link_id" event only for an id that is not empty and differs
 * from the one remembered in the engine's credentials, while the device id goes out on each call.
 * Each test makes an engine, whose stores the calls write to, empties the shared recorder, makes
 * its calls and reads the sent ids back through Linked. The recorder is emptied again at the end
 * so that the events do not reach the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "platform/engine/Engine.h"
#include "services/IdLinkEvent.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The "linked_id" of every "link_id" event of this kind sent so far.
std::vector<std::string> Linked(const std::string& type) {
  std::vector<std::string> ids;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name == "link_id" && event.data.at("type") == type) ids.push_back(event.data.at("linked_id"));
  }
  return ids;
}

TEST(IdLinkEvent, TheGameServerIdIsLinkedOncePerNewIdAndRememberedInThePreferences) {
  platform::Engine engine;
  AnalyticsRecorder::Clear();
  IdLinkEvent::LinkNakama("");
  IdLinkEvent::LinkNakama("user-a");
  IdLinkEvent::LinkNakama("user-a");
  IdLinkEvent::LinkNakama("user-b");
  // Must neither send nor wipe the remembered id: the store is still expected to hold "user-b".
  IdLinkEvent::LinkNakama("");
  EXPECT_EQ(Linked("nakama"), (std::vector<std::string>{"user-a", "user-b"}));
  EXPECT_EQ(engine.credentials().GetString(IdLinkEvent::KEY_NAKAMA), "user-b");
  // The device id has no memory: every call sends.
  IdLinkEvent::LinkDeviceId("device-1");
  IdLinkEvent::LinkDeviceId("device-1");
  EXPECT_EQ(Linked("device_id").size(), 2u);
  AnalyticsRecorder::Clear();
}

TEST(IdLinkEvent, FacebookGameSparksAndAppleIdsAreLinkedOncePerNewIdUnderTheirOwnKeys) {
  platform::Engine engine;
  AnalyticsRecorder::Clear();
  struct Case {
    void (*link)(const std::string&);
    const char* type;
    const char* key;
  };
  const Case cases[] = {{&IdLinkEvent::LinkFacebook, "facebook", IdLinkEvent::KEY_FACEBOOK},
                        {&IdLinkEvent::LinkGameSparks, "gamesparks", IdLinkEvent::KEY_GAMESPARKS},
                        {&IdLinkEvent::LinkApple, "apple", IdLinkEvent::KEY_APPLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    c.link("id-1");
    c.link("id-1");
    c.link("");
    c.link("id-2");
    // The recorder is not emptied between rows; Linked filters by type, so the ids of earlier rows
    // do not count here.
    EXPECT_EQ(Linked(c.type), (std::vector<std::string>{"id-1", "id-2"}));
    EXPECT_EQ(engine.credentials().GetString(c.key), "id-2");
    // The id belongs in the credentials, so the plain preferences must not hold the key.
    EXPECT_FALSE(engine.preferences().HasKey(c.key));
  }
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale
