/*
 * Checks how the permission prompt remembers which triggers it has asked for, and how triggers map
 * to names and preference keys. The first test hands TryAskForPermission a context built from a
 * table row and reads the outcome through DidAskPermissionFor and the raw keys. The second needs
 * no context and checks the lookups alone.
 */
#include "game/notifications/QVNotificationPermission.h"

#include <gtest/gtest.h>

#include "platform/engine/Preferences.h"

namespace {

using ashvale::QVNotificationPermission;
using Trigger = QVNotificationPermission::TriggerType;

TEST(NotificationPermission, AskingWithTheSwitchOffMovesTheOlderPromptFlagsOverOnce) {
  struct Case {
    const char* name;
    bool switchOn;
    bool shown1;
    bool shown2;
    bool level25;
    bool level40;
  };
  const Case cases[] = {
      {"switch off, both shown", false, true, true, true, true},
      {"switch off, the first shown", false, true, false, true, false},
      {"switch off, none shown", false, false, false, false, false},
      {"switch on: nothing moves", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Preferences preferences;
    QVNotificationPermission::Context context;
    // Capturing the row by reference holds because the context dies before the loop moves on.
    context.localNotificationsOn = [&c] { return c.switchOn; };
    context.promptShown1 = c.shown1;
    context.promptShown2 = c.shown2;
    context.preferences = &preferences;
    // The call returns true in the four rows, with the switch on as well, so the flags read below
    // are what tells the rows apart.
    EXPECT_TRUE(QVNotificationPermission::TryAskForPermission(Trigger::Level20, context));
    EXPECT_EQ(QVNotificationPermission::DidAskPermissionFor(Trigger::Level25, preferences), c.level25);
    EXPECT_EQ(QVNotificationPermission::DidAskPermissionFor(Trigger::Level40, preferences), c.level40);
    // Asking at Level20 does not by itself mark Level20 as asked.
    EXPECT_FALSE(QVNotificationPermission::DidAskPermissionFor(Trigger::Level20, preferences));
    // Reading the key directly pins its name and the stored 1, which players' saved preferences
    // depend on.
    if (c.level25) EXPECT_EQ(preferences.GetInt("__notif_perm_1"), 1);
    if (c.level40) EXPECT_EQ(preferences.GetInt("__notif_perm_2"), 1);
  }
}

TEST(NotificationPermission, TheTriggersAreNamedAsThePromptPointsPassThem) {
  EXPECT_EQ(QVNotificationPermission::TriggerNamed("NoChalices"), Trigger::NoChalices);
  EXPECT_EQ(QVNotificationPermission::TriggerNamed("AllDragonsAsleep"), Trigger::AllDragonsAsleep);
  EXPECT_EQ(QVNotificationPermission::TriggerNamed("Level40"), Trigger::Level40);
  EXPECT_EQ(QVNotificationPermission::TriggerNamed("Level41"), std::nullopt);
  EXPECT_EQ(QVNotificationPermission::KeyFor(Trigger::AllDragonsAsleep), "__notif_perm_4");
}

}  // namespace
