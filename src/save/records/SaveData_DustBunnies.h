#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// Key numbers of the dust-bunny item's sync object.
class SyncData_DustBunnyItem : public QVSyncObject {
 public:
  SyncData_DustBunnyItem() = default;
  SyncData_DustBunnyItem(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { ObjectId = 0, Bunny = 1, Dust = 2, IsHidden = 3, LevelId = 4 };
};

// One dust bunny hidden in a board object.
class SaveData_DustBunnyItem : public ISyncObject {
 public:
  SaveData_DustBunnyItem() = default;
  explicit SaveData_DustBunnyItem(const QVSyncObject& syncData) { SaveData_DustBunnyItem::Import(syncData); }

  // GUID of the object the bunny hides in.
  std::uint64_t objectId = 0;
  std::optional<std::string> bunny;
  std::int32_t dust = 0;
  bool isHidden = false;
  std::optional<std::string> levelId;

  bool operator==(const SaveData_DustBunnyItem& other) const {
    return objectId == other.objectId && bunny == other.bunny && dust == other.dust && isHidden == other.isHidden &&
           levelId == other.levelId;
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The GUID as decimal text.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
};

// Key numbers of the dust-bunny record's sync object.
class SyncData_DustBunnies : public QVSyncObject {
 public:
  SyncData_DustBunnies() = default;
  SyncData_DustBunnies(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Timestamp = 0, DustBunnyItems = 1 };
};

// The dust bunnies of a level and the Unix time (seconds) from which the wait for the next batch
// runs. No binary form.
class SaveData_DustBunnies : public ISyncObject {
 public:
  SaveData_DustBunnies() = default;
  explicit SaveData_DustBunnies(const QVSyncObject& syncData) { SaveData_DustBunnies::Import(syncData); }

  std::uint64_t m_timestamp = 0;
  std::vector<SaveData_DustBunnyItem> o_bunniesData;

  void AddBunnyData(std::uint64_t objectId, std::string bunny, std::int32_t dust, bool isHidden, std::string levelId);
  std::int32_t GetBunniesCount() const { return static_cast<std::int32_t>(o_bunniesData.size()); }
  std::int32_t GetVisibleBunniesCount() const;
  // No visible bunny is left.
  bool IsWaitingDustBunniesRespawn() const { return GetVisibleBunniesCount() == 0; }
  std::int32_t GetBunniesCountForGUID(std::uint64_t objectId, bool onlyVisible) const;
  // Takes the first item of the object out of the record; none when the object holds none.
  std::optional<SaveData_DustBunnyItem> ConsumeBunnyFor(std::uint64_t objectId);
  void ClearItems() { o_bunniesData.clear(); }
  bool operator==(const SaveData_DustBunnies& other) const {
    return m_timestamp == other.m_timestamp && o_bunniesData == other.o_bunniesData;
  }
  // Seconds since m_timestamp.
  std::int64_t GetDustBunniesElapsedTime() const;
  // The dragon house's wait between batches minus the elapsed time (below 0 once the wait is over);
  // the largest int64 without a dragon-house configuration.
  std::int64_t GetSecondsUntilNextSpawn(std::optional<std::int64_t> dragonDustTimeDelta) const;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The time stamp as decimal text; the items as a list keyed "0" to "n-1".
  QVSyncObject Export() const override;
  // A time stamp that is no number reads 0.
  void Import(const QVSyncObject& syncData) override;
};

}  // namespace ashvale
