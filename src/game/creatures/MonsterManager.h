#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ashvale {

class MonsterServices;

// The experiment switches of dragon asset unloading: a record of the experiment configuration. The
// static accessors read the live record (the current configuration's, through the installed
// source) and answer the fixed values below when there is none.
struct ScalableDragonsExperimentData {
  bool _useNewDragonbook = false;
  bool _useNewExcessDragonFlow = false;
  bool _autoDragonBundleAtlasUnload = false;
  bool _autoDragonBundleVisualUnload = false;
  bool _autoDragonBundleRendererUnload = false;
  float _assetChurnDelayInS = 3.0f;

  // The live record, or none; installed by the game (none installed: no record).
  using LiveSource = std::function<std::optional<ScalableDragonsExperimentData>()>;
  static void SetLiveSource(LiveSource source) { LiveSourceSlot() = std::move(source); }
  static std::optional<ScalableDragonsExperimentData> _live() {
    return LiveSourceSlot() ? LiveSourceSlot()() : std::nullopt;
  }

  static bool s_UseNewDragonbook() { return Read(&ScalableDragonsExperimentData::_useNewDragonbook, false); }
  static bool s_UseNewExcessDragonFlow() { return Read(&ScalableDragonsExperimentData::_useNewExcessDragonFlow, true); }
  static bool s_AutoDragonBundleAtlasUnload() {
    return Read(&ScalableDragonsExperimentData::_autoDragonBundleAtlasUnload, true);
  }
  static bool s_AutoDragonBundleVisualUnload() {
    return Read(&ScalableDragonsExperimentData::_autoDragonBundleVisualUnload, true);
  }
  static bool s_AutoDragonBundleRendererUnload() {
    return Read(&ScalableDragonsExperimentData::_autoDragonBundleRendererUnload, true);
  }
  static float s_AssetChurnDelayInS() { return Read(&ScalableDragonsExperimentData::_assetChurnDelayInS, 3.0f); }

 private:
  static LiveSource& LiveSourceSlot() {
    static LiveSource source;
    return source;
  }
  template <class T>
  static T Read(T ScalableDragonsExperimentData::*field, T fallback) {
    const std::optional<ScalableDragonsExperimentData> live = _live();
    return live ? (*live).*field : fallback;
  }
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
    // The creature services of the dragon that let it go, which release it (none: nothing to release).
    std::shared_ptr<MonsterServices> services;
  };

  static MonsterManager& Instance();
  static bool s_AutoDragonBundleVisualUnload() { return ScalableDragonsExperimentData::s_AutoDragonBundleVisualUnload(); }

  // The delay used (ScalableDragonsExperimentData by default; settable for tests).
  float AssetChurnDelayInS = ScalableDragonsExperimentData::s_AssetChurnDelayInS();

  void ReleaseBundle(std::string_view bundleName, std::shared_ptr<MonsterServices> services);
  void Update();
  const std::deque<BundleReleaseRequest>& PendingReleases() const { return m_bundleReleaseRequests; }
  // Forgets the queue (tests, a new game).
  void Clear() { m_bundleReleaseRequests.clear(); }

 private:
  static void ReleaseNow(const std::string& bundleName, MonsterServices* services);

  std::deque<BundleReleaseRequest> m_bundleReleaseRequests;
};

}  // namespace ashvale
