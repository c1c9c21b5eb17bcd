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

void MonsterManager::ReleaseBundle(std::string_view bundleName) {
  if (AssetChurnDelayInS <= 0.0f) {
    ReleaseNow(std::string(bundleName));
    return;
  }
  m_bundleReleaseRequests.push_back({std::string(bundleName), Now() + AssetChurnDelayInS});
}

void MonsterManager::Update() {
  const double now = Now();
  while (!m_bundleReleaseRequests.empty() && m_bundleReleaseRequests.front().atTime < now) {
    const std::string bundle = std::move(m_bundleReleaseRequests.front().bundleName);
    m_bundleReleaseRequests.pop_front();
    ReleaseNow(bundle);
  }
}

void MonsterManager::ReleaseNow(const std::string& bundleName) {
  MonsterServices::Current().ReleaseAssetBundle(bundleName);
}

}  // namespace ashvale
