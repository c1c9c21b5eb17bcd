#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IFacebookService.h"
#include "net/Logger.h"
#include "platform/support/FacebookSdk.h"

namespace ashvale {

// A friend (or the player) with the score read from the Graph.
struct ScoredFBUser : FBUser {
  std::int64_t Score = 0;
};

// The game's Facebook scores: posts the player's score, reads one user's score and ranks the
// friends, with a one-hour cache per user.
class ScoreImplementation {
 public:
  static constexpr std::int64_t ScoreCacheExpirationDuration = 3600;
  // The most users kept; expired entries go first, then the oldest.
  static constexpr std::size_t kMaxCacheEntries = 2000;
  using Scores = std::vector<std::pair<std::string, std::int64_t>>;  // in the answer's order
  using Clock = std::function<std::int64_t()>;                        // Unix seconds

  ScoreImplementation(IFacebookService& service, std::shared_ptr<platform::FacebookSdk> sdk);
  ~ScoreImplementation() { *m_alive = false; }

  IFacebookService& Service() const { return m_service; }
  void WarmupCache();
  void SetScore(std::int64_t score, std::function<void()> successCallback, std::function<void()> failureCallback);
  void GetMyScore(std::function<void(std::int64_t)> successCallback, std::function<void()> failureCallback);
  void GetScore(const std::string& facebookUserId, std::function<void(std::int64_t)> successCallback,
                std::function<void()> failureCallback);
  // Best score first.
  void GetScoredFriends(bool includeSelf, std::function<void(const std::vector<ScoredFBUser>&)> successCallback,
                        std::function<void()> failureCallback);

  void SetClock(Clock clock) { m_now = std::move(clock); }
  std::size_t CacheSize() const { return m_scoreCache.size(); }

 private:
  struct ScoreCache {
    std::int64_t Score = 0;
    std::int64_t Timestamp = 0;
  };
  const ScoreCache* Valid(const std::string& userId) const;
  void UpdateCache(const std::string& userId, std::int64_t score);
  void FetchScores(std::function<void(const Scores&)> success, std::function<void()> failure);

  IFacebookService& m_service;
  std::shared_ptr<platform::FacebookSdk> m_sdk;
  std::map<std::string, ScoreCache> m_scoreCache;
  Clock m_now;
  Logger& m_logger;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
