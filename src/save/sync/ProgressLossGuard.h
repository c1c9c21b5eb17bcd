#pragma once

#include <array>
#include <string>
#include <string_view>

#include "save/QVSyncObject.h"

namespace ashvale {

class IQVSyncManager;

// The progress-loss guard: a write that would leave a protected file (the camp board, the owned
// dragons) without data while the snapshot's copy still holds data is refused. One rule of what
// counts as data serves every layer that guards a save.
class ProgressLossGuard {
 public:
  static constexpr const char* kCampFile = "Level_Home";
  static constexpr const char* kOwnedMonstersFile = "_ownedMonsters";
  static constexpr std::array<std::string_view, 2> kProtectedFiles = {kCampFile, kOwnedMonstersFile};
  // The owned-dragons file keeps its dragons under key 0, the camp board its drawn objects under key 2.
  static constexpr int kMonstersKey = 0;
  static constexpr int kDrawnObjectsKey = 2;

  // Whether the object counts as holding data for that file: the owned-dragons file needs a non-empty
  // object under key 0, the camp file one under key 2 (an empty object there, or a text such as "{}",
  // is no data); any other file holds data when it has any key.
  static bool SyncObjectHasData(std::string_view fileId, const QVSyncObject& object);

  // True when writing newObject over the file would lose progress: the file is protected, the
  // manager's snapshot holds data for it, and newObject does not.
  static bool WouldLoseProgress(const IQVSyncManager& manager, const std::string& fileId,
                                const QVSyncObject& newObject);

  // The reports of the two points where the guard runs: when a replace step is made, and when a step
  // is applied to the snapshot (and refused).
  static void ReportCreation(const std::string& fileId);
  static void ReportApply(const std::string& fileId);
};

}  // namespace ashvale
