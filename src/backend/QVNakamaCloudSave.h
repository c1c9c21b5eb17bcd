#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContextSlot.h"
#include "platform/async/Task.h"

namespace ashvale {

// The copy of the player's camp and dragons that visitors see. An upload is owed while the stored
// preference "nakama_cloud_dirty" is 1: saving either file marks it, and only a successful upload
// clears it, so a failed one is retried after the next load or sign-in. The game root's answers and
// the upload flag are per instance, a member of the game context (its calls reach the context in
// use); main thread only.
class QVNakamaCloudSave {
 public:
  // The cloud save the calls reach: the game context's in use, else the process one.
  static QVNakamaCloudSave& Current() { return ContextSlot<QVNakamaCloudSave>::Current(); }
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
  static void SetGameRoot(GameRoot root) { Current().m_gameRoot = std::move(root); }
  // Starts the game root's countdown when an upload is owed.
  static void SetUploadPendingWhenDirty();
  // After a game-server sign-in: the same, once the game data has loaded.
  static void UploadCampForFriends();

  // Starts the upload without waiting for it.
  static void UploadCampAndDragons();
  static platform::Task<void> UploadCampAndDragonsAsync();

  static bool IsUploading() { return Current().m_isUploading; }
  // Whether an upload of any instance has started and not ended, its packing included (a program
  // that quits lets it end: cut off, its coroutines would stay suspended for good).
  static bool HasUploadUnderWay() { return s_uploadsUnderWay > 0; }

 private:
  bool m_isUploading = false;
  GameRoot m_gameRoot;
  static inline int s_uploadsUnderWay = 0;
};

}  // namespace ashvale
