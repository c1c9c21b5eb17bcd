#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"

namespace ashvale {

// The copy of the player's camp and dragons that visitors see. An upload is owed while the stored
// preference "nakama_cloud_dirty" is 1: saving either file marks it, and only a successful upload
// clears it, so a failed one is retried after the next load or sign-in. Main thread only.
class QVNakamaCloudSave {
 public:
  static constexpr const char* kDirtyPreference = "nakama_cloud_dirty";
  static constexpr const char* kCampFileId = "Level_Home";
  static constexpr const char* kDragonsFileId = "_ownedMonsters";

  // The setting is on and an upload is owed.
  static bool IsDirty();
  static void SetDirty(int value);
  // Marks the upload owed when the written files include the camp or the dragons; whether it did.
  static bool OnFilesWritten(const std::vector<std::string>& fileIds);

  // What the game root tells: whether the game data has loaded, and its upload countdown (a few late
  // passes, restarted by every request, then UploadCampAndDragons).
  struct GameRoot {
    std::function<bool()> isLoaded;
    std::function<void()> setUploadPending;
  };
  static void SetGameRoot(GameRoot root) { s_gameRoot = std::move(root); }
  // Starts the game root's countdown when an upload is owed.
  static void SetUploadPendingWhenDirty();
  // After a game-server sign-in: the same, once the game data has loaded.
  static void UploadCampForFriends();

  // Starts the upload without waiting for it.
  static void UploadCampAndDragons();
  static platform::Task<void> UploadCampAndDragonsAsync();

  static bool IsUploading() { return _isUploading; }
  // Whether an upload has started and not ended, its packing included (a program that quits lets it
  // end: cut off, its coroutines would stay suspended for good).
  static bool HasUploadUnderWay() { return s_uploadsUnderWay > 0; }
  // Back to the start (tests).
  static void Reset() { _isUploading = false; }

 private:
  static inline bool _isUploading = false;
  static inline int s_uploadsUnderWay = 0;
  static inline GameRoot s_gameRoot;
};

}  // namespace ashvale
