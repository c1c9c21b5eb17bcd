#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace ashvale {

// The experiment switches of dragon asset unloading, as read when no experiment record is present
// (this build has no experiment configuration for them).
struct ScalableDragonsExperimentData {
  static bool s_UseNewDragonbook() { return false; }
  static bool s_UseNewExcessDragonFlow() { return true; }
  static bool s_AutoDragonBundleAtlasUnload() { return true; }
  static bool s_AutoDragonBundleVisualUnload() { return true; }
  static bool s_AutoDragonBundleRendererUnload() { return true; }
  static float s_AssetChurnDelayInS() { return 3.0f; }
};

// The delayed release of dragon asset bundles: a bundle a dragon let go is released a few seconds
// later, so that a dragon coming straight back does not load it again. Requests are released in
// the order they came; one not yet due holds back those behind it. Updated every frame by the
// drawn-object manager.
class MonsterManager {
 public:
  struct BundleReleaseRequest {
    std::string bundleName;
    double atTime = 0.0;
  };

  static MonsterManager& Instance();
  static bool s_AutoDragonBundleVisualUnload() { return ScalableDragonsExperimentData::s_AutoDragonBundleVisualUnload(); }

  // The delay used (ScalableDragonsExperimentData by default; settable for tests).
  float AssetChurnDelayInS = ScalableDragonsExperimentData::s_AssetChurnDelayInS();

  void ReleaseBundle(std::string_view bundleName);
  void Update();
  const std::deque<BundleReleaseRequest>& PendingReleases() const { return m_bundleReleaseRequests; }
  // Forgets the queue (tests, a new game).
  void Clear() { m_bundleReleaseRequests.clear(); }

 private:
  void ReleaseNow(const std::string& bundleName);

  std::deque<BundleReleaseRequest> m_bundleReleaseRequests;
};

}  // namespace ashvale
