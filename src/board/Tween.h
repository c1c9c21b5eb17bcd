#pragma once

#include <string>

#include "board/ObjectTween.h"
#include "platform/engine/Object.h"
#include "platform/tween/CameraFadeOverlay.h"
#include "platform/tween/Ease.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// The kinds of named tweens, as stopping by kind names them.
enum class TweenTypeID { Punch = 0, PunchScale = 1, Move = 2, MoveBy = 3, Scale = 4, ScaleBy = 5, Rotate = 6, RotateBy = 7 };
// How a named tween repeats: not, from the start again, or back and forth (the last two until stopped).
enum class TweenLoopType { none = 0, loop = 1, pingPong = 2 };

// Where the camera motions find the game camera's object and its shake probe's object: installed by
// the game's camera manager when it becomes active.
struct TweenCameraTargets {
  platform::GameObject* (*camera)() = nullptr;
  platform::GameObject* (*shakeHandler)() = nullptr;
};

// The game's standard motions in one place, so that every screen and board object punches, shakes,
// fades, moves, scales and rotates the same way. Each is a named tween of the tweening library
// (ObjectTween) on a board object's parts or on a plain scene object; the names make them stoppable.
// A board object's punch is relative to its resting scale, a scene object's is absolute. Rotations
// are handed to the library in whole turns. The camera forms shake the game camera (or its shake
// probe) and fade one full-screen overlay, made on the first fade. Main thread only.
class Tween {
 public:
  static constexpr platform::Ease k_defaultEase = platform::Ease::OutQuad;
  static constexpr int k_cameraFadeDepth = -9;

  // Punches and shakes.
  static void PunchScale(DrawnObject* drawnObject, const std::string& animationName);
  static void PunchScale(DrawnObject* drawnObject, const std::string& animationName, bool resetToRestingScaleFirst);
  static void PunchScale(DrawnObject* drawnObject, const std::string& animationName, float xyGrowth,
                         bool resetToRestingScaleFirst);
  static void PunchScale(DrawnObject* drawnObject, const std::string& animationName, float time, float xyGrowth);
  static void PunchScale(DrawnObject* drawnObject, const std::string& animationName, float time, float xGrowth,
                         float yGrowth, bool resetToRestingScaleFirst);
  static void PunchScale(platform::GameObject& gameObject, const std::string& animationName);
  static void PunchScale(platform::GameObject& gameObject, const std::string& animationName, float magnitude);
  static void PunchScale(platform::GameObject& gameObject, const std::string& animationName, float time,
                         float xyGrowth);
  static void PunchPosition(platform::GameObject& gameObject, const std::string& animationName, float time, float x,
                            float y, TweenLoopType loopType);
  static void ShakePosition(platform::GameObject& obj, const std::string& animationName, float xAmount, float yAmount);

  // The camera. Without a game camera nothing shakes.
  static void ShakeCamera(float amount, float seconds);
  static void ShakeCamera();
  static void ShakeCamera(float scale);
  static void ShakeCamera_LandKilled();
  static void ShakeCamera_Defeated();
  static void ShakeCamera_VerticalImpact();
  static void ShakeCamera_VerticalImpact(float amount);
  static void FadeCameraOut(float seconds);
  static void FadeCameraIn(float seconds);
  // Makes the fade overlay when there is none (or it was destroyed), at depth -9.
  static void TryAddCameraFadeObject();
  // The overlay while it exists.
  static platform::CameraFadeOverlay* CameraFadeObject() { return s_cameraFadeObject.Get(); }

  using CameraTargets = TweenCameraTargets;
  static void SetCameraTargets(CameraTargets targets) { s_cameraTargets = targets; }

  // Moves, scales and rotations (ease out-quad unless given).
  static void MoveTo(DrawnObject& drawnObject, const std::string& animationName, float time, float x, float y);
  static void MoveTo(platform::GameObject& gameObject, const std::string& animationName, bool isLocal, float time,
                     float x, float y);
  static void MoveTo_Root(DrawnObject& drawnObject, const std::string& animationName, float time, float x, float y);
  static void MoveBy(DrawnObject& drawnObject, const std::string& animationName, float time, float xDisplacement,
                     float yDisplacement, TweenLoopType loopType, platform::Ease easeType = k_defaultEase);
  static void MoveBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                     float xDisplacement, float yDisplacement, TweenLoopType loopType, platform::Ease easeType);
  static void ScaleBy(DrawnObject& drawnObject, const std::string& animationName, float time, float scaleMultiplier,
                      TweenLoopType loopType, platform::Ease easeType = k_defaultEase);
  static void ScaleBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                      float scaleMultiplier, TweenLoopType loopType, platform::Ease easeType);
  static void ScaleToZero(DrawnObject& drawnObject, const std::string& animationName, float time);
  static void ScaleTo(DrawnObject& drawnObject, const std::string& animationName, float time, float targetScaleX,
                      float targetScaleY, TweenLoopType loopType);
  static void ScaleTo(platform::GameObject& gameObject, const std::string& animationName, float time,
                      float targetScaleX, float targetScaleY, TweenLoopType loopType);
  static void ScaleTo_Root(DrawnObject& drawnObject, const std::string& animationName, float time, float targetScaleX,
                           float targetScaleY, TweenLoopType loopType);
  static void RotateBy(DrawnObject& drawnObject, const std::string& animationName, float time, float rotationDegrees,
                       TweenLoopType loopType, platform::Ease easeType = k_defaultEase);
  static void RotateBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                       float rotationDegrees, TweenLoopType loopType, platform::Ease easeType);
  // As RotateBy; each completion sends "TweenRotateByOnCompleteCallback" to the object's components.
  static void RotateByWithCallback(DrawnObject& drawnObject, const std::string& animationName, float time,
                                   float rotationDegrees, TweenLoopType loopType, platform::Ease easeType);
  static void RotateTo(DrawnObject& drawnObject, const std::string& animationName, float time,
                       float rotationDegreesTarget);

  // Stopping and undoing.
  static void StopTweensOn(DrawnObject* drawnObject);
  static void StopTweensOfTypeOn(DrawnObject* drawnObject, TweenTypeID type);
  static void StopBaseAnims(DrawnObject& drawnObject);
  static void DisableBaseAnims(DrawnObject& drawnObject);
  static void EnableBaseAnims(DrawnObject& drawnObject);
  static void EaseBackToOriginalPosition(DrawnObject& drawnObject);
  static void EaseBackToOriginalScale(DrawnObject& drawnObject);
  static void EaseBackToOriginalRotation(DrawnObject& drawnObject);
  static void EaseBackToOriginalEverything(DrawnObject& drawnObject);

  // Queries.
  static float GetRelativeScaleFactor(const DrawnObject& drawnObject, float xyGrowth);
  static bool ObjectHasScaleAnimPlaying(const DrawnObject& drawnObject);
  static bool ObjectHasScaleAnimPlaying(const platform::GameObject& obj);

 private:
  static inline platform::Handle<platform::CameraFadeOverlay> s_cameraFadeObject;
  static inline CameraTargets s_cameraTargets;
};

}  // namespace ashvale
