#include "services/AnalyticsMergeEventConsolidator.h"

#include <algorithm>
#include <charconv>
#include <string_view>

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

// Appends the text as a JSON string. Printable ASCII needs at most a backslash before a quote or a
// backslash; any other text is written by the JSON library (its escapes, and invalid UTF-8 replaced).
void AppendJsonString(std::string& out, std::string_view text) {
  // Most names need no escape: one pass without branches tells.
  bool special = false;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    special |= (c < 0x20) | (c > 0x7E) | (c == '"') | (c == '\\');
  }
  if (!special) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  const std::size_t start = out.size();
  out += '"';
  std::size_t run = 0;  // where the characters not yet appended begin
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c <= 0x7E && c != '"' && c != '\\') continue;
    if (c < 0x20 || c > 0x7E) {
      out.resize(start);
      out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
    out.append(text.data() + run, i - run);
    out += '\\';
    out += static_cast<char>(c);
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void AppendDecimal(std::string& out, std::int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The batch's texts by template as a compact JSON object, in the order given. Quotes and
// backslashes of a template name are escaped, so the value stays valid JSON whatever the name holds.
template <typename Entries, typename AppendText>
std::string BatchJson(const Entries& entries, AppendText appendText) {
  std::string json = "{";
  std::string text;
  for (const auto& entry : entries) {
    if (json.size() > 1) json += ',';
    AppendJsonString(json, entry.first);
    json += ':';
    text.clear();
    appendText(text, entry.second);
    AppendJsonString(json, text);
  }
  json += '}';
  return json;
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
  bool sizeSeen = false;
  const std::size_t entries = Entries();
  for (std::size_t i = 0; i < entries; ++i) {
    Count& entry = At(i);
    if (entry.size != mergeSize) continue;
    sizeSeen = true;
    if (entry.depth == comboDepth) {
      addedBytes = 0;
      ++entry.count;
      return;
    }
  }
  // The size of the text "1:1:1" for a size not seen before.
  addedBytes = sizeSeen ? 0 : s_charSize * 5;
  const Count added{mergeSize, comboDepth, 1};
  if (_inPlaceCount < kInPlace)
    _inPlace[_inPlaceCount++] = added;
  else
    _more.push_back(added);
}

void QvAAnalyticsMergeEventConsolidator::MergeData::Append(std::string& builder) const {
  // By size in the order the sizes were first seen, and within a size by depth in the same way.
  const std::size_t start = builder.size();
  const std::size_t entries = Entries();
  for (std::size_t i = 0; i < entries; ++i) {
    const std::int32_t size = At(i).size;
    bool earlier = false;
    for (std::size_t j = 0; j < i && !earlier; ++j) earlier = At(j).size == size;
    if (earlier) continue;
    for (std::size_t j = i; j < entries; ++j) {
      const Count& entry = At(j);
      if (entry.size != size) continue;
      AppendDecimal(builder, size);
      builder += ':';
      AppendDecimal(builder, entry.count);
      builder += ':';
      AppendDecimal(builder, entry.depth);
      builder += ',';
    }
  }
  if (builder.size() > start) builder.pop_back();
}

std::string_view QvAAnalyticsMergeEventConsolidator::NameStore::Add(std::string_view name) {
  if (name.empty()) return {};
  while (_block < _blocks.size() && _used + name.size() > _blocks[_block].size()) {
    ++_block;
    _used = 0;
  }
  if (_block == _blocks.size()) {
    _blocks.emplace_back(std::max(kBlockBytes, name.size()));
    _used = 0;
  }
  char* at = _blocks[_block].data() + _used;
  std::copy(name.begin(), name.end(), at);
  _used += name.size();
  return {at, name.size()};
}

void QvAAnalyticsMergeEventConsolidator::NameStore::Clear() {
  // A block made for one long name is not kept.
  std::erase_if(_blocks, [](const std::vector<char>& block) { return block.size() > kBlockBytes; });
  _block = 0;
  _used = 0;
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
  // Hashed once: the key found is the key added when the template is new.
  const std::size_t hash = std::hash<std::string_view>{}(id);
  auto found = _mergeDatasById.find(HashedName{id, hash});
  if (found == _mergeDatasById.end()) {
    _mergeDatas.emplace_back(_names.Add(id), MergeData{});
    found = _mergeDatasById.emplace(HashedName{_mergeDatas.back().first, hash}, _mergeDatas.size() - 1).first;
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
  event.Insert(_mergeDataKey,
               BatchJson(_mergeDatas, [](std::string& text, const MergeData& data) { data.Append(text); }));
  // The batch is done with whether or not the send goes through.
  _mergeDatas.clear();
  _mergeDatasById.clear();
  _names.Clear();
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
  event.Insert(_useDataKey,
               BatchJson(_useDatas, [](std::string& text, std::int32_t count) { AppendDecimal(text, count); }));
  _useDatas.clear();
  _useDatasById.clear();
  _cachedSize = _baseEventSize ? _baseEventSize() : 0;
  if (_onSend) _onSend(event);
}

}  // namespace ashvale
