// The den chest's developer tool: its status, chat and event data lines.

#include <gtest/gtest.h>

#include "features/denchest/ui/UIDebugDenChest.h"

namespace ashvale {
namespace {

using Status = DenChestConfigStatus;

// Checks the pure mapping from each state to its line, with no panel or engine set up. Green
// stands for the loaded configuration alone, red for an error or a disabled event, and yellow for
// the other five statuses. A new status needs its own row here, as nothing in the loop notices a
// missing one.
TEST(UIDebugDenChest, EachStatusHasItsTextAndColour) {
  const struct {
    Status status;
    const char* text;
    platform::Color color;
  } cases[] = {{Status::WaitingToFetchConfig, "Waiting", UIDebugDenChest::kYellow},
               {Status::FetchingConfig, "Fetching", UIDebugDenChest::kYellow},
               {Status::ConfigLoaded, "Loaded", UIDebugDenChest::kGreen},
               {Status::Error, "Error", UIDebugDenChest::kRed},
               {Status::Disabled, "Disabled", UIDebugDenChest::kRed},
               {Status::Cleared, "Cleared", UIDebugDenChest::kYellow},
               {Status::NoEvent, "NoEvent", UIDebugDenChest::kYellow},
               {Status::NoGroup, "NoGroup", UIDebugDenChest::kYellow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const UIDebugDenChest::Line line = UIDebugDenChest::StatusLine(c.status);
    EXPECT_EQ(line.text, c.text);
    EXPECT_TRUE(line.color == c.color);
  }
  // The connected line is checked by its text and the disconnected one by its colour.
  EXPECT_EQ(UIDebugDenChest::ChatLine(true).text, "Connected");
  EXPECT_TRUE(UIDebugDenChest::ChatLine(false).color == UIDebugDenChest::kRed);
  EXPECT_EQ(UIDebugDenChest::EventDataLine(UIDebugDenChest::EventData::Held).text, "NotNull");
  // Event data held without its configuration reads differently from no event data at all.
  EXPECT_EQ(UIDebugDenChest::EventDataLine(UIDebugDenChest::EventData::WithoutConfig).text, "ConfigNull");
  EXPECT_EQ(UIDebugDenChest::EventDataLine(UIDebugDenChest::EventData::None).text, "Null");
}

}  // namespace
}  // namespace ashvale
