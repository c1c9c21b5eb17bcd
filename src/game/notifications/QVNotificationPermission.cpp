/*
 * Keeps one preferences key per trigger to mark that its permission prompt was already asked, and
 * carries two older prompt flags over to those keys. The carry-over runs from TryAskForPermission
 * while local notifications are off.
 */
#include "game/notifications/QVNotificationPermission.h"

#include <array>
#include <utility>

#include "platform/engine/Preferences.h"

namespace ashvale {
namespace {

constexpr std::array<std::pair<const char*, QVNotificationPermission::TriggerType>, 5> kTriggers{{
    {"Level20", QVNotificationPermission::TriggerType::Level20},
    {"Level25", QVNotificationPermission::TriggerType::Level25},
    {"Level40", QVNotificationPermission::TriggerType::Level40},
    {"NoChalices", QVNotificationPermission::TriggerType::NoChalices},
    {"AllDragonsAsleep", QVNotificationPermission::TriggerType::AllDragonsAsleep},
}};

}  // namespace

std::optional<QVNotificationPermission::TriggerType> QVNotificationPermission::TriggerNamed(const std::string& name) {
  // The match is exact and case-sensitive; an unknown name gives none.
  for (const auto& [text, trigger] : kTriggers)
    if (name == text) return trigger;
  return std::nullopt;
}

std::string QVNotificationPermission::KeyFor(TriggerType trigger) {
  // The enum's number is part of the saved key (number 2 gives "__notif_perm_2"), so renumbering
  // TriggerType would detach marks already saved.
  return "__notif_perm_" + std::to_string(static_cast<int>(trigger));
}

bool QVNotificationPermission::TryAskForPermission(TriggerType, const Context& context) {
  // An unset callback counts as off, so the carry-over runs then too.
  const bool on = context.localNotificationsOn && context.localNotificationsOn();
  if (!on) MigrateOldNotificationPermissionData(context);
  return true;
}

void QVNotificationPermission::MigrateOldNotificationPermissionData(const Context& context) {
  if (!context.preferences) return;
  // The check before writing spares a repeated save on later calls once the mark exists.
  if (context.promptShown1 && !DidAskPermissionFor(TriggerType::Level25, *context.preferences))
    SetAskedPermissionFor(TriggerType::Level25, *context.preferences);
  if (context.promptShown2 && !DidAskPermissionFor(TriggerType::Level40, *context.preferences))
    SetAskedPermissionFor(TriggerType::Level40, *context.preferences);
}

bool QVNotificationPermission::DidAskPermissionFor(TriggerType trigger, const platform::Preferences& preferences) {
  // Only the key's presence counts, not its value.
  return preferences.HasKey(KeyFor(trigger));
}

void QVNotificationPermission::SetAskedPermissionFor(TriggerType trigger, platform::Preferences& preferences) {
  preferences.SetInt(KeyFor(trigger), 1);
  (void)preferences.Save();
}

}  // namespace ashvale
