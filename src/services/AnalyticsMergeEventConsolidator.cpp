#include "services/AnalyticsMergeEventConsolidator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace ashvale {
namespace {

// Characters of a 32-bit integer in decimal, with its minus sign.
std::int32_t DecimalLength(std::int32_t value) {
  std::int64_t rest = value;
  std::int32_t length = 1;
  if (rest < 0) {
    ++length;
    rest = -rest;
  }
  while (rest >= 10) {
    rest /= 10;
    ++length;
  }
  return length;
}

std::int32_t TextBytes(std::size_t characters, std::int32_t charSize) {
  return static_cast<std::int32_t>(std::min<std::size_t>(characters, 0x3FFFFFFF)) * charSize;
}

// The batch's texts by template as a compact JSON object, in the order given. The writer escapes
// quotes and backslashes of a template name, so the value stays valid JSON whatever the name holds.
template <typename Entries, typename TextOf>
std::string BatchJson(const Entries& entries, TextOf textOf) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& entry : entries) object[entry.first] = textOf(entry.second);
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void AAnalyticsMergeEventConsolidator::UpdateState(float timeDelta) {
  _currentTime += timeDelta;
  if (!Due()) return;
  _currentTime = 0.0f;
  _count = 0.0f;
  Protected_SendEvent();
}

void AAnalyticsMergeEventConsolidator::AddToEventCount() {
  _count += 1.0f;
  if (!Due()) return;
  _currentTime = 0.0f;
  _count = 0.0f;
  Protected_SendEvent();
}

void AAnalyticsMergeEventConsolidator::SendEvent() {
  _currentTime = 0.0f;
  _count = 0.0f;
  Protected_SendEvent();
}

// --- Merges

void QvAAnalyticsMergeEventConsolidator::MergeData::AddMerge(std::int32_t mergeSize, std::int32_t comboDepth,
                                                             std::int32_t& addedBytes) {
  addedBytes = 0;
  auto size = std::find_if(_mergeCountBySizeThenCombo.begin(), _mergeCountBySizeThenCombo.end(),
                           [mergeSize](const auto& entry) { return entry.first == mergeSize; });
  if (size == _mergeCountBySizeThenCombo.end()) {
    _mergeCountBySizeThenCombo.emplace_back(mergeSize, CountByCombo{});
    size = std::prev(_mergeCountBySizeThenCombo.end());
    // The size of the text "1:1:1".
    addedBytes = s_charSize * 5;
  }
  CountByCombo& combos = size->second;
  auto combo = std::find_if(combos.begin(), combos.end(),
                            [comboDepth](const auto& entry) { return entry.first == comboDepth; });
  if (combo == combos.end()) {
    combos.emplace_back(comboDepth, 0);
    combo = std::prev(combos.end());
  }
  ++combo->second;
}

void QvAAnalyticsMergeEventConsolidator::MergeData::Append(std::string& builder) const {
  const std::size_t start = builder.size();
  for (const auto& [size, combos] : _mergeCountBySizeThenCombo) {
    for (const auto& [depth, count] : combos) {
      builder += std::to_string(size);
      builder += ':';
      builder += std::to_string(count);
      builder += ':';
      builder += std::to_string(depth);
      builder += ',';
    }
  }
  if (builder.size() > start) builder.pop_back();
}

QvAAnalyticsMergeEventConsolidator::QvAAnalyticsMergeEventConsolidator(std::string levelDataKey,
                                                                       std::string mergeDataKey,
                                                                       AnalyticsBaseEventSize baseEventSize,
                                                                       AnalyticsBatchSend onSend)
    : _baseEventSize(std::move(baseEventSize)),
      _cachedSize(_baseEventSize ? _baseEventSize() : 0),
      _onSend(std::move(onSend)),
      _levelDataKey(std::move(levelDataKey)),
      _mergeDataKey(std::move(mergeDataKey)) {}

std::int32_t QvAAnalyticsMergeEventConsolidator::GetMaxAddedSize(std::string_view id, std::int32_t mergeSize,
                                                                 std::int32_t comboDepth) {
  // "{0}:3:{1}:{2}"
  const std::size_t characters = id.size() + 3 + static_cast<std::size_t>(DecimalLength(mergeSize)) + 1 +
                                 static_cast<std::size_t>(DecimalLength(comboDepth));
  return TextBytes(characters, s_charSize);
}

void QvAAnalyticsMergeEventConsolidator::AddEvent(const std::string& level, const std::string& id,
                                                  std::int32_t mergeSize, std::int32_t comboDepth) {
  // A batch holds one level's merges and stays under the cap; what is pending goes out first,
  // under the level it was counted in.
  if ((!_currentLevel.empty() && _currentLevel != level) ||
      GetMaxAddedSize(id, mergeSize, comboDepth) + _cachedSize > kAnalyticsBatchMaxBytes)
    SendEvent();
  _currentLevel = level;

  std::int32_t idBytes = 0;
  auto found = _mergeDatasById.find(id);
  if (found == _mergeDatasById.end()) {
    found = _mergeDatasById.emplace(id, _mergeDatas.size()).first;
    _mergeDatas.emplace_back(id, MergeData{});
    idBytes = TextBytes(id.size(), s_charSize);
  }
  std::int32_t addedBytes = 0;
  _mergeDatas[found->second].second.AddMerge(mergeSize, comboDepth, addedBytes);
  AddToEventCount();
  _cachedSize += idBytes + addedBytes;
}

void QvAAnalyticsMergeEventConsolidator::Protected_SendEvent() {
  if (_mergeDatas.empty()) return;
  AnalyticsEventData event;
  event.Insert(_levelDataKey, _currentLevel);
  event.Insert(_mergeDataKey, BatchJson(_mergeDatas, [](const MergeData& data) {
                 std::string text;
                 data.Append(text);
                 return text;
               }));
  // The batch is done with whether or not the send goes through.
  _mergeDatas.clear();
  _mergeDatasById.clear();
  _cachedSize = _baseEventSize ? _baseEventSize() : 0;
  if (_onSend) _onSend(event);
}

// --- Uses

QVAnalyticsUseEventConsolidator::QVAnalyticsUseEventConsolidator(std::string levelDataKey, std::string useDataKey,
                                                                 AnalyticsBaseEventSize baseEventSize,
                                                                 AnalyticsBatchSend onSend)
    : _baseEventSize(std::move(baseEventSize)),
      _cachedSize(_baseEventSize ? _baseEventSize() : 0),
      _onSend(std::move(onSend)),
      _levelDataKey(std::move(levelDataKey)),
      _useDataKey(std::move(useDataKey)) {}

std::int32_t QVAnalyticsUseEventConsolidator::GetMaxAddedSize(std::string_view id) {
  return TextBytes(id.size() + 2, s_charSize);
}

void QVAnalyticsUseEventConsolidator::AddEvent(const std::string& level, const std::string& id) {
  if ((!_currentLevel.empty() && _currentLevel != level) || GetMaxAddedSize(id) + _cachedSize > kAnalyticsBatchMaxBytes)
    SendEvent();
  _currentLevel = level;

  std::int32_t idBytes = 0;
  auto found = _useDatasById.find(id);
  if (found == _useDatasById.end()) {
    found = _useDatasById.emplace(id, _useDatas.size()).first;
    _useDatas.emplace_back(id, 0);
    idBytes = TextBytes(id.size(), s_charSize);
  }
  ++_useDatas[found->second].second;
  AddToEventCount();
  _cachedSize += idBytes;
}

void QVAnalyticsUseEventConsolidator::Protected_SendEvent() {
  if (_useDatas.empty()) return;
  AnalyticsEventData event;
  event.Insert(_levelDataKey, _currentLevel);
  event.Insert(_useDataKey, BatchJson(_useDatas, [](std::int32_t count) { return std::to_string(count); }));
  _useDatas.clear();
  _useDatasById.clear();
  _cachedSize = _baseEventSize ? _baseEventSize() : 0;
  if (_onSend) _onSend(event);
}

}  // namespace ashvale
