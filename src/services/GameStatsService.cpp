/*
 * Keeps integer statistics by key and tells the listeners of a key about each write to it. Both
 * ways of writing store first and then notify, so a listener that asks for the value sees the new
 * one. Registering a listener does not call it with the present value.
 */
#include "services/GameStatsService.h"

#include <utility>

namespace ashvale {

void GameStatsService::TrackStat(const std::string& key, GameStatListener listener) {
  if (key.empty() || !listener) return;
  callbackMap[key].push_back(std::move(listener));
}

void GameStatsService::Update(const std::string& key, std::int32_t value) {
  if (key.empty()) return;
  statMap[key] = value;
  Notify(key);
}

void GameStatsService::Increment(const std::string& key, std::int32_t increment) {
  if (key.empty()) return;
  const auto found = statMap.find(key);
  // A new key counts from 0. The sum is 64-bit because 2147483647 + 1 would overflow 32 bits; it
  // is stored as -2147483648.
  const std::int64_t sum = static_cast<std::int64_t>(found == statMap.end() ? 0 : found->second) + increment;
  // Kept as a 32-bit integer, wrapping as the stored type does.
  statMap[key] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
  Notify(key);
}

std::optional<std::int32_t> GameStatsService::Value(const std::string& key) const {
  const auto found = statMap.find(key);
  if (found == statMap.end()) return std::nullopt;
  return found->second;
}

void GameStatsService::Notify(const std::string& key) {
  const auto found = callbackMap.find(key);
  if (found == callbackMap.end()) return;
  // A copy: a listener may register another.
  const std::vector<GameStatListener> listeners = found->second;
  // Read once, so every listener of this round gets the same number even if one of them writes the
  // key again.
  const std::int32_t value = statMap[key];
  for (const GameStatListener& listener : listeners) listener(key, value);
}

}  // namespace ashvale
