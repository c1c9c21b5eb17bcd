#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/AnalyticsEventData.h"

namespace ashvale {

// Counts frequent board actions and sends them in batches instead of one event each. A batch is due
// once more than 10 seconds have passed since the last send and more than 5 actions were counted
// (both strictly); the clock runs whether or not actions are pending. A level change, the size cap
// or a flush sends a batch sooner.
class AAnalyticsMergeEventConsolidator {
 public:
  static constexpr float MIN_SEND_DURATION_SECONDS = 10.0f;
  static constexpr float MIN_SEND_COUNT = 5.0f;

  virtual ~AAnalyticsMergeEventConsolidator() = default;

  // Advances the clock by the frame time and sends when due.
  void UpdateState(float timeDelta);
  // Counts one action and sends when due.
  void AddToEventCount();
  // Sends now, whatever the clock and the count say (nothing goes out when nothing is pending).
  void SendEvent();

  float CurrentTime() const { return _currentTime; }
  float Count() const { return _count; }

 protected:
  // Sends the pending batch and clears it; nothing when there is none.
  virtual void Protected_SendEvent() = 0;

 private:
  bool Due() const { return _currentTime > MIN_SEND_DURATION_SECONDS && _count > MIN_SEND_COUNT; }

  float _currentTime = 0.0f;
  float _count = 0.0f;
};

// The size a pending event would take in memory, before any batch data.
using AnalyticsBaseEventSize = std::function<std::int32_t()>;
// Called with a finished batch event (the caller adds what every event carries and sends it).
using AnalyticsBatchSend = std::function<void(AnalyticsEventData&)>;

// The size limit of one batch event, in estimated bytes (2 per character).
inline constexpr std::int32_t kAnalyticsBatchMaxBytes = 0xC000;

// Merges per object template: for each merge size (objects merged at once) and combo depth (the
// chain-reaction depth) how often it happened, all in the order first seen. Sent as one text per
// template, "size:count:depth" pieces joined by commas.
class QvAAnalyticsMergeEventConsolidator final : public AAnalyticsMergeEventConsolidator {
 public:
  class MergeData {
   public:
    // Counts one merge; addedBytes is the estimate of the new text when the size is new, else 0.
    void AddMerge(std::int32_t mergeSize, std::int32_t comboDepth, std::int32_t& addedBytes);
    // Appends the pieces "size:count:depth," in order, without the final comma.
    void Append(std::string& builder) const;

   private:
    struct Count {
      std::int32_t size;
      std::int32_t depth;
      std::int32_t count;
    };
    // The (size, depth) counts in the order first seen; the first few kept in place, as most
    // templates see one or two kinds of merge in a batch.
    static constexpr std::size_t kInPlace = 3;
    std::size_t Entries() const { return _inPlaceCount + _more.size(); }
    Count& At(std::size_t i) { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }
    const Count& At(std::size_t i) const { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }

    std::array<Count, kInPlace> _inPlace{};
    std::size_t _inPlaceCount = 0;
    std::vector<Count> _more;
  };

  QvAAnalyticsMergeEventConsolidator(std::string levelDataKey, std::string mergeDataKey,
                                     AnalyticsBaseEventSize baseEventSize, AnalyticsBatchSend onSend);

  void AddEvent(const std::string& level, const std::string& id, std::int32_t mergeSize, std::int32_t comboDepth);
  // The most one more merge can add to the batch text: 2 bytes per character of "id:3:size:depth".
  static std::int32_t GetMaxAddedSize(std::string_view id, std::int32_t mergeSize, std::int32_t comboDepth);

  std::int32_t CachedSize() const { return _cachedSize; }
  const std::string& CurrentLevel() const { return _currentLevel; }
  std::size_t PendingTemplates() const { return _mergeDatas.size(); }

 protected:
  void Protected_SendEvent() override;

 private:
  static constexpr std::int32_t s_charSize = 2;

  AnalyticsBaseEventSize _baseEventSize;
  // A template's name with its hash, worked out once per merge.
  struct HashedName {
    std::string_view name;
    std::size_t hash;
    bool operator==(const HashedName& other) const { return name == other.name; }
  };
  struct HashOfName {
    std::size_t operator()(const HashedName& key) const { return key.hash; }
  };
  // The batch's template names, kept in blocks that never move and are used again by the next batch.
  class NameStore {
   public:
    std::string_view Add(std::string_view name);
    void Clear();

   private:
    static constexpr std::size_t kBlockBytes = 16 * 1024;
    std::vector<std::vector<char>> _blocks;
    std::size_t _block = 0;  // the block being filled
    std::size_t _used = 0;   // bytes used of it
  };
  // The templates in the order first merged, and where each stands (the names and the keys view the
  // name store).
  NameStore _names;
  std::deque<std::pair<std::string_view, MergeData>> _mergeDatas;
  std::unordered_map<HashedName, std::size_t, HashOfName> _mergeDatasById;
  std::int32_t _cachedSize = 0;
  std::string _currentLevel;
  AnalyticsBatchSend _onSend;
  const std::string _levelDataKey;
  const std::string _mergeDataKey;
};

// Uses (taps that activate an object) per template, sent as the template's count.
class QVAnalyticsUseEventConsolidator final : public AAnalyticsMergeEventConsolidator {
 public:
  QVAnalyticsUseEventConsolidator(std::string levelDataKey, std::string useDataKey, AnalyticsBaseEventSize baseEventSize,
                                  AnalyticsBatchSend onSend);

  void AddEvent(const std::string& level, const std::string& id);
  // 2 bytes per character of "id:1".
  static std::int32_t GetMaxAddedSize(std::string_view id);

  std::int32_t CachedSize() const { return _cachedSize; }
  const std::string& CurrentLevel() const { return _currentLevel; }

 protected:
  void Protected_SendEvent() override;

 private:
  static constexpr std::int32_t s_charSize = 2;

  AnalyticsBaseEventSize _baseEventSize;
  std::vector<std::pair<std::string, std::int32_t>> _useDatas;
  std::unordered_map<std::string, std::size_t> _useDatasById;
  std::int32_t _cachedSize = 0;
  std::string _currentLevel;
  AnalyticsBatchSend _onSend;
  const std::string _levelDataKey;
  const std::string _useDataKey;
};

}  // namespace ashvale
