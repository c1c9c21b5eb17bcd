/*
 * Captures the game view as a still image and holds the cameras off until the freeze ends. Effects
 * register while enabled; a request hands each live one the same half-size texture, and each
 * renders its camera in its next LateUpdate and settles its promise. When the last capture is in,
 * the controller keeps a quarter-size composite, gives the half-size texture back and resolves the
 * caller's promise. The effect list and the composite are static, so there is one freeze frame for
 * the whole game.
 */
#include "ui/shell/FreezeFrameController.h"

#include <stdexcept>

#include "core/ErrorReporting.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// Rethrowing is how the type behind the pointer is found; the pointer must not be null. Anything
// not derived from std::exception is recorded under a fixed name.
void Report(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    ErrorReporting::RecordException(failure);
  } catch (...) {
    ErrorReporting::RecordException("FreezeFrameFailed", "The freeze-frame capture failed");
  }
}

platform::ImageSize ScreenSize() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return {};
  return {engine->application().screenWidth, engine->application().screenHeight};
}

}  // namespace

void FreezeFrameController::RegisterFullScreenFreezeFrame(FullScreenFreezeFrameEffect& effect) {
  _freezeFrameEffects.emplace_back(&effect);
}

// Removes one entry per call and returns at once, since erasing invalidates the iterator.
void FreezeFrameController::UnregisterFullScreenFreezeFrame(FullScreenFreezeFrameEffect& effect) {
  for (auto it = _freezeFrameEffects.begin(); it != _freezeFrameEffects.end(); ++it) {
    if (it->Get() != &effect) continue;
    _freezeFrameEffects.erase(it);
    return;
  }
}

RenderTexturePromise FreezeFrameController::RequestFreezeFrameTexture() {
  const platform::ImageSize screen = ScreenSize();
  // Integer division rounds down: a 1080 by 1920 screen gives 540 by 960 here and 270 by 480 for
  // the composite.
  const std::shared_ptr<platform::RenderTexture> half =
      platform::RenderTexture::GetTemporary(screen.width / 2, screen.height / 2);
  std::vector<RenderTexturePromise> captures;
  for (const auto& handle : _freezeFrameEffects)
    if (FullScreenFreezeFrameEffect* effect = handle.Get()) captures.push_back(effect->RequestFreezeFrame(half));

  RenderTexturePromise result;
  // The first outcome wins. If two of three captures fail, the second failure finds settled true,
  // so the half-size texture is not released twice.
  struct Join {
    std::size_t remaining = 0;
    bool settled = false;
  };
  auto join = std::make_shared<Join>();
  // Set to the full count before any callback is attached, because the capture of a switched-off
  // camera is already resolved by then and must not bring the count to zero early.
  join->remaining = captures.size();
  auto finish = [result, half, join]() mutable {
    if (join->settled) return;
    join->settled = true;
    // The still image is the half-size capture scaled down (headless there are no texels to copy).
    KeepComposite();
    platform::RenderTexture::ReleaseTemporary(half);
    result.Resolve(_compositeRT);
  };
  auto fail = [result, half, join](const std::exception_ptr& error) mutable {
    if (join->settled) return;
    join->settled = true;
    platform::RenderTexture::ReleaseTemporary(half);
    Report(error);
    result.Reject(error);
  };
  // With no live effect no callback would ever run, so the request is finished directly.
  if (captures.empty()) {
    finish();
    return result;
  }
  for (const RenderTexturePromise& capture : captures) {
    capture.Then([join, finish]() mutable {
      if (--join->remaining == 0) finish();
    });
    capture.Catch([fail](std::exception_ptr error) mutable { fail(error); });
  }
  return result;
}

void FreezeFrameController::KeepComposite() {
  const platform::ImageSize screen = ScreenSize();
  // An earlier still image is given back before the new one is kept, so repeated captures do not
  // hold temporary textures forever.
  if (_compositeRT) platform::RenderTexture::ReleaseTemporary(_compositeRT);
  _compositeRT = platform::RenderTexture::GetTemporary(screen.width / 4, screen.height / 4);
}

void FreezeFrameController::DisableFreezeFrame() {
  // Works on a copy, because rejecting a pending capture can run handlers that change the
  // registered list.
  const auto effects = _freezeFrameEffects;
  for (const auto& handle : effects) {
    FullScreenFreezeFrameEffect* effect = handle.Get();
    if (!effect) continue;
    if (platform::Camera* camera = effect->Camera.Get()) camera->SetEnabled(true);
    effect->DisableFreezeFrame();
  }
  if (_compositeRT) platform::RenderTexture::ReleaseTemporary(_compositeRT);
  _compositeRT = nullptr;
}

// Unlike DisableFreezeFrame, this leaves the effects' cameras and pending captures as they are.
void FreezeFrameController::Reset() {
  _freezeFrameEffects.clear();
  if (_compositeRT) platform::RenderTexture::ReleaseTemporary(_compositeRT);
  _compositeRT = nullptr;
}

RenderTexturePromise FullScreenFreezeFrameEffect::RequestFreezeFrame(
    const std::shared_ptr<platform::RenderTexture>& target) {
  const platform::Camera* camera = Camera.Get();
  if (!camera || !camera->enabled()) return RenderTexturePromise::Resolved(target);
  _targetRT = target;
  _getRender = true;
  _promise = RenderTexturePromise();
  return *_promise;
}

void FullScreenFreezeFrameEffect::DisableFreezeFrame() {
  _targetRT = nullptr;
  _getRender = false;
  if (_promise) {
    RenderTexturePromise pending = *_promise;
    // Cleared before the promise is settled, so a handler that asks for a new capture does not
    // have its fresh promise wiped afterwards.
    _promise.reset();
    pending.Reject(std::make_exception_ptr(std::runtime_error("The freeze frame was disabled before its capture")));
  }
}

void FullScreenFreezeFrameEffect::OnEnable() {
  FreezeFrameController::RegisterFullScreenFreezeFrame(*this);
}

void FullScreenFreezeFrameEffect::OnDisable() {
  FreezeFrameController::UnregisterFullScreenFreezeFrame(*this);
  _targetRT = nullptr;
  _getRender = false;
  if (_promise) {
    RenderTexturePromise pending = *_promise;
    _promise.reset();
    // Resolves rather than rejects: the controller counts captures without looking at their value,
    // so an effect that goes away does not fail the others' request.
    pending.Resolve(nullptr);
  }
}

void FullScreenFreezeFrameEffect::LateUpdate() {
  // Stands in for the camera's render at the end of the frame: the pending capture points the camera
  // at the target, the camera renders, then it points back at the screen and stays off.
  if (!_getRender) return;
  platform::Camera* camera = Camera.Get();
  if (!camera) return;
  const std::shared_ptr<platform::RenderTexture> target = _targetRT;
  camera->SetTargetTexture(target);
  camera->Render();
  camera->SetTargetTexture(nullptr);
  // While the camera is off, a further RequestFreezeFrame resolves at once without rendering.
  camera->SetEnabled(false);
  _getRender = false;
  _targetRT = nullptr;
  if (_promise) {
    RenderTexturePromise pending = *_promise;
    _promise.reset();
    // Comes last, with the effect's state already cleared, as this may be the capture that
    // completes the request and releases the target.
    pending.Resolve(target);
  }
}

}  // namespace ashvale
