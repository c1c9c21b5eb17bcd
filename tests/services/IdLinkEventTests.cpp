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
  IdLinkEvent::LinkNakama("");
  EXPECT_EQ(Linked("nakama"), (std::vector<std::string>{"user-a", "user-b"}));
  EXPECT_EQ(engine.credentials().GetString(IdLinkEvent::KEY_NAKAMA), "user-b");
  // The device id has no memory: every call sends.
  IdLinkEvent::LinkDeviceId("device-1");
  IdLinkEvent::LinkDeviceId("device-1");
  EXPECT_EQ(Linked("device_id").size(), 2u);
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale
