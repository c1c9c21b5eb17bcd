#pragma once

#include <functional>
#include <string>

#include "platform/async/Task.h"

namespace ashvale {

// What the terms dialog's account deletion does to the player's data, step by step; a missing step
// is skipped (a missing cloud check and connection check make the deletion fail as offline).
struct ChinaTOSDeletion {
  // Cloud save is linked and active.
  std::function<bool()> cloudActive;
  // Clears the remote collection; its result is the outcome.
  std::function<platform::Task<bool>()> clearCloud;
  // Hard-deletes the remote collection and forgets the sign-in token.
  std::function<void()> hardDeleteCloud;
  // Empties the files pending upload.
  std::function<void()> clearPendingCloud;
  // Starts the upload of what is pending, without waiting.
  std::function<void()> uploadPending;
  // Clears the sync manager's data when it is enabled.
  std::function<void()> clearSync;
  // Deletes the preference store's values and writes it.
  std::function<void()> clearPreferenceStore;
  // Saves a fresh, empty cloud-state record and deletes the older save files.
  std::function<void()> resetLocalSaves;
  // Destroys the analytics data (the buffered events and the SDK's store).
  std::function<void()> destroyAnalytics;
  std::function<std::string()> userId;
  // The device has any internet connection.
  std::function<bool()> online;
};

}  // namespace ashvale
