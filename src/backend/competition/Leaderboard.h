#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "backend/competition/LeaderboardRecord.h"
#include "backend/dens/QVDenUtils.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// The in-memory leaderboard of one tournament: at most one record per owner (stored under its own
// owner id), its sort order, and the records' metadata read as T.
template <class T>
class Leaderboard {
 public:
  using Record = std::shared_ptr<LeaderboardRecord>;
  using LeaderboardType = QVNakamaCompetitionApi::LeaderboardType;

  explicit Leaderboard(std::string id) : Id(std::move(id)) {}
  Leaderboard(std::string id, Record record) : Id(std::move(id)) { UpdateRecord(std::move(record)); }
  Leaderboard(std::string id, const std::vector<Record>& records) : Id(std::move(id)) {
    for (const Record& record : records) UpdateRecord(record);
  }
  template <class NakamaRecord>
  Leaderboard(std::string id, const std::vector<NakamaRecord>& records, LeaderboardType sortType)
      : Id(std::move(id)), SortType(sortType) {
    for (const NakamaRecord& record : records) UpdateRecord(LeaderboardRecord::FromNakama(record));
  }

  std::string Id;
  LeaderboardType SortType = LeaderboardType::Desc_Incr;

  // Stores the record under its owner, replacing that owner's record; a null record is reported.
  void UpdateRecord(Record record) {
    if (!record) {
      QVDenUtils::LogError("NullLeaderboardRecordException", "Tried to add a null record to leaderboard",
                           RpcResponseCode::Undefined);
      return;
    }
    const std::string owner = record->OwnerId;
    m_records[owner] = std::move(record);
  }

  bool TryGetRecord(const std::string& ownerId, Record& record) const {
    const auto it = m_records.find(ownerId);
    if (it == m_records.end()) {
      record = nullptr;
      return false;
    }
    record = it->second;
    return true;
  }

  // A copy of the map, holding the board's own record objects.
  std::map<std::string, Record> GetAllRecords() const { return m_records; }

  // Score, highest first for the descending types and lowest first for the ascending ones; by the
  // stored rank for any other type. Equal keys come in no defined order.
  std::vector<Record> GetSortedRecords() const {
    std::vector<Record> sorted;
    sorted.reserve(m_records.size());
    for (const auto& [owner, record] : m_records) sorted.push_back(record);
    const auto type = static_cast<std::int32_t>(SortType);
    if (type >= 1 && type <= 3) {
      std::sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a->Score > b->Score; });
    } else if (type >= 4 && type <= 6) {
      std::sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a->Score < b->Score; });
    } else {
      std::sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a->Rank < b->Rank; });
    }
    return sorted;
  }

  // False with none when the owner has no record; else true with the metadata, none when it is
  // empty or does not read (an error line and a report for the latter).
  bool TryGetMetadata(const std::string& ownerId, std::optional<T>& metadata) const {
    metadata.reset();
    Record record;
    if (!TryGetRecord(ownerId, record)) return false;
    if (record->Metadata.empty()) return true;
    try {
      metadata = platform::ParseJson<nlohmann::json>(record->Metadata).template get<T>();
    } catch (const std::exception& error) {
      platform::EngineLog::LogError("Failed to deserialize leaderboard record metadata: '" + record->Metadata +
                                    "' reason=" + error.what());
      QVDenUtils::LogError("InvalidRecordMetadataException", "Failed to deserialize leaderboard record metadata",
                           RpcResponseCode::Undefined);
    }
    return true;
  }
  bool TryGetMetadata(const LeaderboardRecord& record, std::optional<T>& metadata) const {
    return TryGetMetadata(record.OwnerId, metadata);
  }

  std::size_t Count() const { return m_records.size(); }

 private:
  std::map<std::string, Record> m_records;
};

}  // namespace ashvale
