/*
 * Delays the release of asset bundles: ReleaseBundle queues each request with a due time on the
 * engine clock, and Update passes overdue ones to the creature services stored with them.
 */
#include "game/creatures/MonsterManager.h"

#include "board/Board.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

double Now() {
  platform::Engine* engine = platform::Engine::Current();
  return engine != nullptr ? engine->clock().time() : 0.0;
}

}  // namespace

MonsterManager& MonsterManager::Instance() {
  static MonsterManager manager;
  return manager;
}

void MonsterManager::ReleaseBundle(std::string_view bundleName, std::shared_ptr<MonsterServices> services) {
  // Without a positive delay the queue is bypassed and the release happens within the call.
  if (AssetChurnDelayInS <= 0.0f) {
    ReleaseNow(std::string(bundleName), services.get());
    return;
  }
  m_bundleReleaseRequests.push_back({std::string(bundleName), Now() + AssetChurnDelayInS, std::move(services)});
}

void MonsterManager::Update() {
  const double now = Now();
  // Testing only the front relies on requests being queued in due order. With a delay of 5, one
  // made at 10 goes once the clock is past 15.
  while (!m_bundleReleaseRequests.empty() && m_bundleReleaseRequests.front().atTime < now) {
    BundleReleaseRequest request = std::move(m_bundleReleaseRequests.front());
    m_bundleReleaseRequests.pop_front();
    ReleaseNow(request.bundleName, request.services.get());
  }
}

void MonsterManager::ReleaseNow(const std::string& bundleName, MonsterServices* services) {
  // Without creature services no bundle service counts the dragon's use: nothing to let go.
  if (services != nullptr) services->ReleaseAssetBundle(bundleName);
}

}  // namespace ashvale
