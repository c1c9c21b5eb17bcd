#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// Key numbers of the harvest statistics record's sync object.
class SyncData_HarvestStats : public QVSyncObject {
 public:
  SyncData_HarvestStats() = default;
  SyncData_HarvestStats(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { OrdersUser = 0, OrdersAuto = 1 };
};

// The harvest orders of a resource-collection or score-puzzle level, counted per kind of order, for
// the player's orders and the automatic ones. Nested in the level record; no binary form.
class SaveData_HarvestStats : public ISyncObject {
 public:
  // Kind of order to count, in insertion order; none when the dictionary is missing.
  using Counts = std::vector<std::pair<std::string, std::int32_t>>;

  SaveData_HarvestStats() = default;
  explicit SaveData_HarvestStats(const QVSyncObject& syncData) { SaveData_HarvestStats::Import(syncData); }

  std::optional<Counts> HarvestOrdersUser = Counts();
  std::optional<Counts> HarvestOrdersAuto = Counts();

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Each key only when its dictionary exists: one entry per kind, the count as int.
  QVSyncObject Export() const override;
  // A present key replaces its dictionary; an absent one keeps it.
  void Import(const QVSyncObject& syncData) override;
};

}  // namespace ashvale
