#pragma once

#include <memory>
#include <string>

#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"

namespace ashvale {

class IPersistencyService;

// The buffer the game configures (type 100): the thread-optimised buffer whose first load on this
// build drops the asset-bundle load and download events of the app versions 8.2.0 to 8.3.2, which
// those versions tracked by the thousands, and rewrites the file without them. Whether the purge ran
// is kept in the preference store, so it runs once per installation, found anything or not.
class BufferAsyncThreadOptimizedWithTULMA4275Fix final : public BufferAsyncThreadOptimized {
 public:
  static constexpr const char* TULMA4275_persistenceKey = "TULMA_4275_cleanup_completed";

  // Without a preference store the purge does not run (there is nowhere to remember it).
  BufferAsyncThreadOptimizedWithTULMA4275Fix(std::string filePath, const SdkFileCipher& cipher, GAConfig& config,
                                             ISceneAdapter& sceneAdapter, IHttpAdapter& sender,
                                             IPersistencyService* preferences, BufferOptions options = {});

  // Whether the event is one the purge drops.
  static bool IsPurged(const Event& event);
  void DebugLog(const std::string& text) const;

 private:
  struct PurgeState {
    bool TULMA4275_fixEnabled = false;
    bool TULMA4275_fixAppliedOnThisSession = false;
  };
  BufferAsyncThreadOptimizedWithTULMA4275Fix(std::string filePath, const SdkFileCipher& cipher, GAConfig& config,
                                             ISceneAdapter& sceneAdapter, IHttpAdapter& sender,
                                             IPersistencyService* preferences, BufferOptions options,
                                             std::shared_ptr<PurgeState> state);
  static BufferLoadHooks MakeHooks(const std::shared_ptr<PurgeState>& state, IPersistencyService* preferences);

  std::shared_ptr<PurgeState> m_state;
};

}  // namespace ashvale
