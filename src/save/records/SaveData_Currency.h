#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CurrencyID.h"
#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class Logger;

// The places of the game where a rewarded video can be watched for a reward, each rate-limited on its
// own. Stored by number; a stored name of a member reads too.
enum class W2EFeature : std::int32_t {
  Undefined = 0,
  DuplicateItem = 1,
  QuestSkip = 2,
  ChestRoom = 3,
  RefillRenewableCurrency = 4,
  LiveEventBeaconMission = 5,
};

// The place a stored key names: the decimal text of any 32-bit integer or the exact name of a member.
std::optional<W2EFeature> W2EFeatureFromKey(std::string_view key);

class SyncData_W2E_LocationState : public QVSyncObject {
 public:
  SyncData_W2E_LocationState() = default;
  SyncData_W2E_LocationState(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { FirstWatchTime = 0, LastWatchTime = 1, ActiveWatchCount = 2 };
};

// The rate-limit state of one watch-to-earn place.
class SaveData_W2E_FeatureState : public ISyncObject {
 public:
  SaveData_W2E_FeatureState() = default;
  explicit SaveData_W2E_FeatureState(const QVSyncObject& syncData) { SaveData_W2E_FeatureState::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // A time that is absent or no signed 64-bit number gives 0.
  void Import(const QVSyncObject& syncData) override;

  SaveData_W2E_FeatureState GetSaveDataObject() const { return *this; }

  std::int64_t FirstWatchTime = 0;  // server-synchronised Unix seconds
  std::int64_t LastWatchTime = 0;
  std::int32_t ActiveWatchCount = 0;
};

class SyncData_W2E : public QVSyncObject {
 public:
  SyncData_W2E() = default;
  SyncData_W2E(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { FeatureStates = 0 };
};

// The watch-to-earn states of every place, nested in the player data.
class SaveData_W2E : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_W2E() = default;
  explicit SaveData_W2E(const QVSyncObject& syncData) { SaveData_W2E::Import(syncData); }

  // No legacy form.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The states under the decimal numbers of their places.
  QVSyncObject Export() const override;
  // Keys that name no place are skipped; a later key of the same place replaces an earlier one.
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();

  UberDictionary<W2EFeature, SaveData_W2E_FeatureState> FeatureStates;
};

class SyncData_RenewableCurrency : public QVSyncObject {
 public:
  SyncData_RenewableCurrency() = default;
  SyncData_RenewableCurrency(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { CurrencyID = 0, Amount = 1, LastUpdateTimeS = 2, DidInitialize = 3 };
};

// One currency that refills over time up to a soft cap.
class SaveData_RenewableCurrency : public ISyncObject {
 public:
  static constexpr const char* ID = "RenewableCurrency";

  SaveData_RenewableCurrency() = default;
  explicit SaveData_RenewableCurrency(const QVSyncObject& syncData) { SaveData_RenewableCurrency::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // An absent refill time gives 0, not the -1 of a fresh record.
  void Import(const QVSyncObject& syncData) override;

  ashvale::CurrencyID CurrencyID = static_cast<ashvale::CurrencyID>(0);  // none
  std::int32_t Amount = 0;
  // Server-synchronised Unix seconds of the last refill; -1 while at or above the soft cap.
  std::int64_t LastUpdateTimeS = -1;
  bool DidInitialize = false;
};

class SyncData_RenewableCurrencies : public QVSyncObject {
 public:
  SyncData_RenewableCurrencies() = default;
  SyncData_RenewableCurrencies(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Currencies = 0 };
};

// Every renewable currency in registration order, nested in the player data.
class SaveData_RenewableCurrencies : public ISyncObject {
 public:
  static constexpr const char* ID = "RenewableCurrencies";

  SaveData_RenewableCurrencies() = default;
  explicit SaveData_RenewableCurrencies(const QVSyncObject& syncData) { SaveData_RenewableCurrencies::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::vector<SaveData_RenewableCurrency> RenewableCurrencies;
};

}  // namespace ashvale
