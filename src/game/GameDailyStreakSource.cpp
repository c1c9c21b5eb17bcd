/*
 * Answers the daily streak's request for its experiment record out of the key-value store, through
 * the request function that Install registers. A request takes the entry the store already holds,
 * or else forces a fetch; data from either way ends in the same delivery step, which parses the
 * JSON and keeps the record. The kept record and the tried flag live in the source of the current
 * context slot, and the callbacks look that source up again when they run.
 */
#include "game/GameDailyStreakSource.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "core/JsonInteger.h"
#include "platform/engine/EngineLog.h"
#include "services/KVStoreServiceConsts.h"

namespace ashvale {

namespace {

GameDailyStreakSource& Shared() { return ContextSlot<GameDailyStreakSource>::Current(); }

// Text counts only when from_chars consumes all of it: "250" gives 250, while "250x", " 250", an
// empty text and a value beyond 32 bits give nothing.
std::optional<std::int32_t> IntOf(const KvStoreManager::Json& value) {
  if (value.is_number()) return JsonIntegerOf<std::int32_t>(value);
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size()) return parsed;
  }
  return std::nullopt;
}

void Deliver(const KvStoreManager::Json& data, const DailyStreakExperimentData::Success& success) {
  GameDailyStreakSource& kept = Shared();
  kept.remoteInstance = GameDailyStreakSource::FromKeyValueData(data);
  if (success) success(kept.remoteInstance);
  kept.didTryServer = true;
}

void Request(DailyStreakExperimentData::Success success, DailyStreakExperimentData::Failure failure) {
  GameDailyStreakSource& kept = Shared();
  if (kept.didTryServer) {
    if (!kept.remoteInstance) {
      if (failure) failure();
      return;
    }
    if (success) success(kept.remoteInstance);
  }
  KvStoreManager::Json data;
  if (KvStoreManager::TryGetExperimentData(KvStoreManager::ExperimentType::DailyRewards, data)) {
    Deliver(data, success);
    return;
  }
  KvStoreManager::ForceFetchExperimentData(
      KvStoreManager::ExperimentType::DailyRewards,
      [success](const KvStoreManager::Data& fetched) {
        // A fetch that succeeds without data is parsed as an empty object, which yields a record
        // of default values and not a failure.
        Deliver(fetched ? *fetched : KvStoreManager::Json::object(), success);
      },
      [failure](std::int32_t code) {
        if (code == KVStoreServiceConsts::ErrorCode::ValueNotFound) {
          platform::EngineLog::LogError("ValueNotFound => " + std::to_string(code));
        } else if (code == KVStoreServiceConsts::ErrorCode::NamespaceOrKeyNotFound) {
          platform::EngineLog::LogError("NamespaceOrKeyNotFound => " + std::to_string(code));
        }
        GameDailyStreakSource& current = Shared();
        current.remoteInstance.reset();
        if (failure) failure();
        current.didTryServer = true;
      });
}

}  // namespace

std::shared_ptr<DailyStreakExperimentData> GameDailyStreakSource::FromKeyValueData(const KvStoreManager::Json& data) {
  auto record = std::make_shared<DailyStreakExperimentData>();
  // Anything but an object leaves the whole record at its defaults. Below, each key is checked by
  // itself, so a value of the wrong type costs only its own field.
  if (!data.is_object()) return record;
  if (const auto active = data.find("active"); active != data.end() && active->is_boolean())
    record->Active = active->get<bool>();
  // Both 40 and "40" unlock at 40; a value that is neither an integer nor its text becomes 0, the
  // same as an absent key.
  if (const auto unlock = data.find("unlock_dp"); unlock != data.end())
    record->FeatureUnlockDP = IntOf(*unlock).value_or(0);
  if (const auto intro = data.find("intro_reward_set_config"); intro != data.end() && intro->is_string())
    record->IntroGroupId = intro->get<std::string>();
  if (const auto gems = data.find("gem_cost_config"); gems != data.end() && gems->is_string())
    record->GemCostConfig = gems->get<std::string>();
  return record;
}

void GameDailyStreakSource::Install() {
  DailyStreakExperimentData::SetSource(&Request);
}

}  // namespace ashvale
