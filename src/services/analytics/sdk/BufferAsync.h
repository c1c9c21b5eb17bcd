#pragma once

#include <string>
#include <utility>

#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"

namespace ashvale {

// Buffer type 1: events on a worker thread, as the thread-optimised buffer. Its worker too sleeps
// until a task is queued rather than stepping round while nothing is pending.
class BufferAsync final : public BufferAsyncThreadOptimized {
 public:
  BufferAsync(std::string filePath, const SdkFileCipher& cipher, GAConfig& config, ISceneAdapter& sceneAdapter,
              IHttpAdapter& sender, BufferOptions options = {})
      : BufferAsyncThreadOptimized(std::move(filePath), cipher, config, sceneAdapter, sender, std::move(options)) {}
};

// Buffer type 0: no worker thread; each event is kept, written and its upload started on the
// calling (main) thread.
class BufferSync final : public BufferAsyncThreadOptimized {
 public:
  BufferSync(std::string filePath, const SdkFileCipher& cipher, GAConfig& config, ISceneAdapter& sceneAdapter,
             IHttpAdapter& sender, BufferOptions options = {})
      : BufferAsyncThreadOptimized(std::move(filePath), cipher, config, sceneAdapter, sender, std::move(options), {},
                                   BufferThreading::Inline) {}
};

}  // namespace ashvale
