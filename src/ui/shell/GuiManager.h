#pragma once

#include <deque>
#include <exception>
#include <string>

#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
class UISprite;
}  // namespace platform

namespace ashvale {

// Whether a developer message carries the current stack trace.
enum class ShowTrace { No, Yes };

// A developer message: its text, built from a message, an exception and keys.
class DevMessage {
 public:
  DevMessage() = default;
  // The message unchanged; keys are not used.
  DevMessage(std::string message, const ErrorKeys* keys);
  DevMessage(std::string message, ShowTrace trace, const ErrorKeys* keys);
  DevMessage(const std::exception& exception, ShowTrace trace, const ErrorKeys* keys);
  DevMessage(const std::exception& exception, std::string message, const ErrorKeys* keys);
  DevMessage(const std::exception& exception, std::string message, ShowTrace trace, const ErrorKeys* keys);

  const std::string& Message() const { return m_message; }
  bool operator==(const DevMessage& other) const { return m_message == other.m_message; }

 private:
  static std::string Build(const std::exception* exception, const std::string& message, ShowTrace trace,
                           const ErrorKeys* keys);
  std::string m_message;
};

// What GuiManager keeps across scenes: the developer messages waiting and the UI root it found. One
// per game context (ContextSlot); a fresh one is empty.
struct GuiManagerState {
  std::deque<DevMessage> messageQueue;
  platform::Handle<platform::GameObject> uiRoot;
};

// Conversions between screen pixels, the world the game camera sees and the UI the UI camera sees;
// the older toolkit's root scale and root; developer messages, which this build builds and drops.
// Every member is static. Main thread only.
class GuiManager final : public platform::Component {
 public:
  static constexpr float k_NGUI_UIRootScaleValue = 0.001388889f;
  static constexpr platform::Vector3 k_NGUI_UIRootScale{k_NGUI_UIRootScaleValue, k_NGUI_UIRootScaleValue, 1.0f};
  static constexpr const char* k_SortingLayer_UI = "Screen UI";
  static constexpr const char* k_SortingLayer_Default = "Default";
  static constexpr int k_backdropMarginPixels = 5;

  GuiManager() : platform::Component(platform::Ticks::None) {}

  static platform::Vector3 GetScreenCenterInScreenSpace();
  // The screen's centre as the camera sees it; the zero vector without a camera.
  static platform::Vector3 GetScreenCenterInWorldSpace(const platform::Camera* camera);
  // Shares of the screen to a rectangle of whole pixels (cut toward zero).
  static platform::Rect GetScreenSpaceRectByRatio(float startX, float startY, float endX, float endY);
  // Origin at the top-left corner's world point as the camera sees it, extent to the bottom-right
  // one's; an empty rectangle (logged) without a camera.
  static platform::Rect GetWorldSpaceRectOfScreenByRatio(const platform::Camera* camera, float startX, float startY,
                                                         float endX, float endY);
  static platform::Rect GetScreenSpaceRectOfSize(int pixelWidth, int pixelHeight);
  // The world point under a UI element as the camera (the game's, or the UI effects') sees it; the
  // element's own world position while a camera is missing.
  static platform::Vector3 GetWorldPositionOfGUI(const platform::GameObject& uiObject, const platform::Camera* camera);
  static float GuiPixelsToScreenPixels(int pixels);
  // Anchors the sprite to cover the transform with 5 pixels to spare on every side.
  static void StretchBackdropSpriteAcrossScreen(platform::UISprite& sprite, platform::Transform& transform);
  static float DPI();
  // The older toolkit's root object, found once and kept; none (logged) without one.
  static platform::GameObject* UIRoot();

  static bool IsErrorPopupEnabled() { return false; }
  static void EnqueueOnScreenError(const std::string& message, const ErrorKeys* keys);
  static void EnqueueOnScreenError(const std::string& message, ShowTrace trace, const ErrorKeys* keys);
  static void EnqueueOnScreenException(const std::exception& exception, ShowTrace trace, const ErrorKeys* keys);
  static void EnqueueOnScreenException(const char* exceptionName, const std::string& message, ShowTrace trace,
                                       const ErrorKeys* keys);
  static void EnqueueOnScreenException(const std::exception& exception, const std::string& message, ShowTrace trace,
                                       const ErrorKeys* keys);
  // Appends the message unless an equal one is queued.
  static void EnqueueMessage(const DevMessage& message);
  static const std::deque<DevMessage>& MessageQueue() { return State().messageQueue; }
  static void Reset();

 private:
  static platform::Vector3 WorldPositionThrough(const platform::GameObject& uiObject, const platform::Camera* camera);

  static GuiManagerState& State() { return ContextSlot<GuiManagerState>::Current(); }
};

}  // namespace ashvale
