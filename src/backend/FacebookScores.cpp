#include "backend/FacebookScores.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/DateTimeUtils.h"
#include "core/JsonInteger.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

namespace {
constexpr const char* kFetchError = "An error occurred while fetching user scores: {0}";
}

ScoreImplementation::ScoreImplementation(IFacebookService& service, std::shared_ptr<platform::FacebookSdk> sdk)
    : m_service(service),
      m_sdk(std::move(sdk)),
      m_now([] { return DateTimeUtils::GetCurrentEpochSeconds(); }),
      m_logger(Logger::Factory::Create<ScoreImplementation>()) {}

const ScoreImplementation::ScoreCache* ScoreImplementation::Valid(const std::string& userId) const {
  const auto it = m_scoreCache.find(userId);
  if (it == m_scoreCache.end() || m_now() - it->second.Timestamp >= ScoreCacheExpirationDuration) return nullptr;
  return &it->second;
}

void ScoreImplementation::UpdateCache(const std::string& userId, std::int64_t score) {
  if (score < 1) return;
  const std::int64_t now = m_now();
  std::erase_if(m_scoreCache,
                [now](const auto& entry) { return now - entry.second.Timestamp >= ScoreCacheExpirationDuration; });
  if (m_scoreCache.size() >= kMaxCacheEntries && !m_scoreCache.count(userId)) {
    const auto oldest = std::min_element(m_scoreCache.begin(), m_scoreCache.end(), [](const auto& a, const auto& b) {
      return a.second.Timestamp < b.second.Timestamp;
    });
    m_scoreCache.erase(oldest);
  }
  m_scoreCache[userId] = ScoreCache{score, now};
}

void ScoreImplementation::FetchScores(std::function<void(const Scores&)> success, std::function<void()> failure) {
  if (m_service.IsLimitedLoginActive()) {
    m_logger.Error(kFetchError, "Cannot make the Graph call due the Limited Login active");
    failure();
    return;
  }
  const std::weak_ptr<bool> alive = m_alive;
  m_sdk->GraphRequest(
      m_sdk->AppId() + "/scores?fields=score,user&limit=1000", platform::FacebookHttpMethod::Get, {},
      [this, alive, success = std::move(success), failure = std::move(failure)](
          const platform::FacebookGraphResult& result) {
        if (!alive.lock()) return;
        if (!result.error.empty()) {
          m_logger.Error(kFetchError, result.error);
          failure();
          return;
        }
        const nlohmann::json body = platform::ParseJson<nlohmann::json>(result.rawResult, false);
        const auto data = body.is_object() ? body.find("data") : body.end();
        if (!body.is_object() || data == body.end() || !data->is_array()) {
          m_logger.Error(kFetchError, "the answer is not an object with a list \"data\"");
          failure();
          return;
        }
        Scores scores;
        for (const nlohmann::json& entry : *data) {
          if (!entry.is_object()) continue;
          const auto user = entry.find("user");
          const auto score = entry.find("score");
          const std::optional<std::int64_t> points =
              score == entry.end() || !score->is_number_integer() ? std::nullopt : JsonIntegerOf<std::int64_t>(*score);
          if (user == entry.end() || !user->is_object() || !points) {
            m_logger.Warn("{0}", "A score entry without a user or a 64-bit integer score is skipped");
            continue;
          }
          const auto id = user->find("id");
          if (id == user->end() || !id->is_string()) continue;
          const std::string userId = id->get<std::string>();
          if (std::any_of(scores.begin(), scores.end(), [&userId](const auto& p) { return p.first == userId; })) {
            m_logger.Warn("{0}", "A user named twice in the scores keeps the first score");
            continue;
          }
          scores.emplace_back(userId, *points);
        }
        success(scores);
      });
}

void ScoreImplementation::SetScore(std::int64_t score, std::function<void()> successCallback,
                                   std::function<void()> failureCallback) {
  if (!m_sdk->IsInitialized()) return;
  const std::weak_ptr<bool> alive = m_alive;
  m_sdk->GraphRequest("/me/scores", platform::FacebookHttpMethod::Post, {{"score", std::to_string(score)}},
                      [this, alive, score, successCallback = std::move(successCallback),
                       failureCallback = std::move(failureCallback)](const platform::FacebookGraphResult& result) {
                        if (!alive.lock()) return;
                        if (!result.error.empty()) {
                          failureCallback();
                          return;
                        }
                        if (const std::optional<std::string> me = m_service.GetUserId()) UpdateCache(*me, score);
                        successCallback();
                        m_service.UpdateFBScore();
                      });
}

void ScoreImplementation::GetMyScore(std::function<void(std::int64_t)> successCallback,
                                     std::function<void()> failureCallback) {
  GetScore(m_service.GetUserId().value_or(""), std::move(successCallback), std::move(failureCallback));
}

void ScoreImplementation::GetScore(const std::string& facebookUserId,
                                   std::function<void(std::int64_t)> successCallback,
                                   std::function<void()> failureCallback) {
  if (const ScoreCache* cached = Valid(facebookUserId)) {
    successCallback(cached->Score);
    return;
  }
  FetchScores(
      [this, facebookUserId, successCallback, failureCallback](const Scores& scores) {
        for (const auto& [id, score] : scores) UpdateCache(id, score);
        const auto found = std::find_if(scores.begin(), scores.end(),
                                        [&facebookUserId](const auto& p) { return p.first == facebookUserId; });
        if (found == scores.end()) {
          failureCallback();
          return;
        }
        successCallback(found->second);
      },
      failureCallback);
}

void ScoreImplementation::GetScoredFriends(bool includeSelf,
                                           std::function<void(const std::vector<ScoredFBUser>&)> successCallback,
                                           std::function<void()> failureCallback) {
  std::vector<FBUser> users;
  if (const std::vector<FBUser>* friends = m_service.GetFriends()) users = *friends;
  if (includeSelf && m_service.GetMe()) users.push_back(*m_service.GetMe());
  const auto byScore = [](const ScoredFBUser& a, const ScoredFBUser& b) { return a.Score > b.Score; };
  std::vector<ScoredFBUser> scored;
  for (const FBUser& user : users) {
    const ScoreCache* cached = Valid(user.Id);
    if (!cached) {
      scored.clear();
      break;
    }
    scored.push_back(ScoredFBUser{{user.Name, user.Id, std::nullopt}, cached->Score});
  }
  if (scored.size() == users.size()) {
    std::stable_sort(scored.begin(), scored.end(), byScore);
    successCallback(scored);
    return;
  }
  FetchScores(
      [this, users, byScore, successCallback](const Scores& scores) {
        for (const auto& [id, score] : scores) UpdateCache(id, score);
        std::vector<ScoredFBUser> ranked;
        for (const auto& [id, score] : scores) {
          const auto user =
              std::find_if(users.begin(), users.end(), [&id](const FBUser& u) { return u.Id == id; });
          if (user != users.end()) ranked.push_back(ScoredFBUser{{user->Name, user->Id, std::nullopt}, score});
        }
        std::stable_sort(ranked.begin(), ranked.end(), byScore);
        successCallback(ranked);
      },
      failureCallback);
}

void ScoreImplementation::WarmupCache() {
  GetScoredFriends(true, [](const std::vector<ScoredFBUser>&) {}, [] {});
}

}  // namespace ashvale
