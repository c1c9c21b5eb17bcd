#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/async/Promise.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace platform {
class Camera;
}

namespace ashvale {

class FullScreenFreezeFrameEffect;

using RenderTexturePromise = platform::ValuePromise<std::shared_ptr<platform::RenderTexture>>;

// The freeze frame: the registered capture effects render the game view once into a half-size
// texture, which is kept scaled down to a quarter of the screen as the still image; the capturing
// cameras stay off until the freeze frame ends. Main thread only.
class FreezeFrameController {
 public:
  // A still image exists.
  static bool IsActive() { return _compositeRT != nullptr; }
  static void RegisterFullScreenFreezeFrame(FullScreenFreezeFrameEffect& effect);
  static void UnregisterFullScreenFreezeFrame(FullScreenFreezeFrameEffect& effect);
  // The still image, once every effect has rendered; a failed capture is reported and passed on.
  static RenderTexturePromise RequestFreezeFrameTexture();
  // Turns the capturing cameras back on and releases the still image.
  static void DisableFreezeFrame();

  static const std::shared_ptr<platform::RenderTexture>& CompositeTexture() { return _compositeRT; }
  static int EffectCount() { return static_cast<int>(_freezeFrameEffects.size()); }
  // Back to the start of a run: no effect, the still image released.
  static void Reset();

 private:
  static void KeepComposite();

  static inline std::vector<platform::Handle<FullScreenFreezeFrameEffect>> _freezeFrameEffects;
  static inline std::shared_ptr<platform::RenderTexture> _compositeRT;
};

// The capture effect on a game camera: asked for a capture, it renders its camera once into the
// target (at the end of the frame, where the camera renders) and then switches the camera off.
class FullScreenFreezeFrameEffect final : public platform::Component {
 public:
  FullScreenFreezeFrameEffect() : platform::Component(platform::Ticks::LateUpdate) {}

  platform::Handle<platform::Camera> Camera;

  // Resolves with the target once rendered; at once (nothing rendered) while the camera is off.
  RenderTexturePromise RequestFreezeFrame(const std::shared_ptr<platform::RenderTexture>& target);
  // Drops the target; a pending capture is rejected.
  void DisableFreezeFrame();
  bool IsCapturePending() const { return _getRender; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool _getRender = false;
  std::shared_ptr<platform::RenderTexture> _targetRT;
  std::optional<RenderTexturePromise> _promise;
};

}  // namespace ashvale
