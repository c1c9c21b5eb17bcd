#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/AFeatureFlagKey.h"
#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// The named flags of the features the player has unlocked. Nested in the player data only; its
// sync form has one bool member per flag, named by the flag's text.
class SaveData_FeatureFlags : public ISyncObject {
 public:
  SaveData_FeatureFlags() = default;
  explicit SaveData_FeatureFlags(const QVSyncObject& syncData) { SaveData_FeatureFlags::Import(syncData); }

  void SetFeatureFlag(const AFeatureFlagKey& key, bool value) { _featureFlags.Set(key.ToString(), value); }
  // True with the value when the flag exists.
  bool TryGetFlagValue(const AFeatureFlagKey& key, bool& value) const;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Clears the flags, then takes GetBool of every member in its order.
  void Import(const QVSyncObject& syncData) override;

  const UberDictionary<std::string, bool>& Flags() const { return _featureFlags; }

 private:
  UberDictionary<std::string, bool> _featureFlags;
};

// The names of the one-time data migrations that have already run for the player. Its sync form has
// one member per flag whose name and value are both the flag's text.
class SaveData_MigrationFlags : public ISyncObject {
 public:
  SaveData_MigrationFlags() = default;
  explicit SaveData_MigrationFlags(const QVSyncObject& syncData) { SaveData_MigrationFlags::Import(syncData); }

  bool HasFlag(const std::string& name) const { return _migrationFlags.ContainsKey(name); }
  // True when the flag was not set before.
  bool SetFlag(const std::string& name);

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Clears the set, then adds every member name (the values are not looked at).
  void Import(const QVSyncObject& syncData) override;

 private:
  UberDictionary<std::string, bool> _migrationFlags;  // used as an ordered set
};

struct MigrationFlagConstants {
  static constexpr const char* MIGRATION_FLAG_EVENT_TYPES = "LIVE_EVENT_EVENT_TYPES";
};

// Holds the player's migration flags of the running game between loading and saving the player data.
class MigrationFlagService {
 public:
  static MigrationFlagService& Instance();

  // The live record, or nullptr before the player data is loaded.
  const std::shared_ptr<SaveData_MigrationFlags>& MigrationFlags() const { return _migrationFlags; }

  template <class PlayerData>
  void OnLoad(const PlayerData& playerData) {
    _migrationFlags = playerData.MigrationFlags;
  }
  template <class PlayerData>
  void OnSave(PlayerData& playerData) const {
    playerData.MigrationFlags = _migrationFlags;
  }
  // Forgets the live record (tests, a new game).
  void Reset() { _migrationFlags.reset(); }

 private:
  MigrationFlagService() = default;

  std::shared_ptr<SaveData_MigrationFlags> _migrationFlags;
};

}  // namespace ashvale
