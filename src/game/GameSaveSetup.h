#pragma once

#include <functional>
#include <string>

#include "save/sqlite/SqliteSchema.h"

namespace platform {
class Component;
}

namespace ashvale {

class IQVSyncManager;

// How the game root opens its save at start-up: where the save database is, how the sync manager
// over it is made, and the older binary save files to fall back on. Each step is a hook so that the
// program (and a test) decides what stands behind it.
struct GameSaveSetup {
  // Where the save database lives; an empty path means there is none.
  std::function<SqliteDatabaseInfo()> databaseInfo;
  // Creates the sync manager over the database, started and made the instance, with the owner as
  // its routine host; may throw. Empty: this program has no database-backed sync manager.
  std::function<IQVSyncManager*(const SqliteDatabaseInfo& info, platform::Component& owner, bool enabled)>
      createSyncManager;
  // After the database could not be opened on a fresh install: switches saving to the older binary
  // save files; false when they cannot be used either.
  std::function<bool()> startBinaryFallback;
  // The one-time move of the save database to internal storage, run before it is opened.
  std::function<void()> runStorageMigration;
  // Whether the database file exists; by default a look at the file system.
  std::function<bool(const SqliteDatabaseInfo& info)> databaseFileExists;
  // Told of the sync manager's fatal error (code, message).
  std::function<void(const std::string& code, const std::string& message)> onSyncError;

  enum class Outcome {
    Ready,              // the sync manager runs over the database
    NoSyncManager,      // nothing creates one in this program: saving stays off
    BinaryFallback,     // the database failed on a fresh install; the older binary files are used
    FatalNoPath,        // no database path: the fatal-failure popup
    FatalDatabaseFile,  // the database file exists but cannot be opened: the fatal-failure popup
    FatalNoFallback,    // the database failed and the binary files cannot be used: the fatal popup
  };
  struct Result {
    Outcome outcome = Outcome::NoSyncManager;
    std::string message;  // why it stopped; empty when it did not
    bool Fatal() const {
      return outcome == Outcome::FatalNoPath || outcome == Outcome::FatalDatabaseFile ||
             outcome == Outcome::FatalNoFallback;
    }
  };

  // The save storage's database ("av_db", after its one-time move) under the SQLite sync manager;
  // no older binary save files to fall back on yet. A set-up with no hooks at all opens no save.
  static GameSaveSetup Default();

  // Creates the sync manager (with the owner as routine host and enabled) and subscribes its error
  // event. A missing path, or a failure while a database file exists, is fatal. A failure without a
  // database file sends the save event "fallback_binary" and switches to the binary files; when they
  // cannot be used either that is fatal too, so the game never plays on while saving nothing.
  [[nodiscard]] Result Run(platform::Component& owner) const;
};

}  // namespace ashvale
