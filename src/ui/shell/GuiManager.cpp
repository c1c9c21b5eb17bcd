/*
 * Converts between screen pixels and world points, finds the UI root and builds developer
 * messages. The geometry reads the screen size from the current engine at each call and goes
 * through the camera passed in, the UI camera of UIPanelManager, or both. A DevMessage composes
 * its text once, when constructed, and that text is also what the queue compares. The queue and
 * the cached root live in the state of the current context, and Reset clears both.
 */
#include "ui/shell/GuiManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

struct ScreenPixels {
  int width = 0;
  int height = 0;
};

ScreenPixels Screen() {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine both sizes are 0, so the callers get zero positions instead of a failure.
  if (!engine) return {};
  return {engine->application().screenWidth, engine->application().screenHeight};
}

float Whole(float value) {
  return static_cast<float>(static_cast<int>(value));
}

}  // namespace

// --- Developer messages

DevMessage::DevMessage(std::string message, const ErrorKeys* /*keys*/) : m_message(std::move(message)) {}

DevMessage::DevMessage(std::string message, ShowTrace trace, const ErrorKeys* keys)
    : m_message(Build(nullptr, message, trace, keys)) {}

DevMessage::DevMessage(const std::exception& exception, ShowTrace trace, const ErrorKeys* keys)
    : m_message(Build(&exception, "", trace, keys)) {}

DevMessage::DevMessage(const std::exception& exception, std::string message, const ErrorKeys* keys)
    : m_message(Build(&exception, message, ShowTrace::Yes, keys)) {}

DevMessage::DevMessage(const std::exception& exception, std::string message, ShowTrace trace, const ErrorKeys* keys)
    : m_message(Build(&exception, message, trace, keys)) {}

std::string DevMessage::Build(const std::exception* exception, const std::string& message, ShowTrace trace,
                              const ErrorKeys* keys) {
  std::string text;
  // The keys reach the text just when there is both an exception and a message; the other two
  // cases leave them out.
  if (!exception) {
    text = message;
  } else if (message.empty()) {
    text = exception->what();
  } else {
    // Exception "bad id" with message "load failed" and key level=3 gives "Exception: bad id", an
    // empty line, "load failed", two empty lines, then "level=3". Each further key starts its own
    // line.
    text = std::string("Exception: ") + exception->what() + "\n\n" + message;
    if (keys) {
      text += "\n\n";
      for (const auto& [key, value] : *keys) text += "\n" + key + "=" + value;
    }
  }
  // The trace is joined directly to the text, with no separator added here.
  if (trace == ShowTrace::Yes) text += ErrorReporting::GetStackTrace();
  return text;
}

void GuiManager::EnqueueOnScreenError(const std::string& /*message*/, const ErrorKeys* /*keys*/) {}

void GuiManager::EnqueueOnScreenError(const std::string& message, ShowTrace trace, const ErrorKeys* keys) {
  // Built and dropped: on-screen messages are off.
  const DevMessage built(message, trace, keys);
  static_cast<void>(built);
}

void GuiManager::EnqueueOnScreenException(const std::exception& /*exception*/, ShowTrace /*trace*/,
                                          const ErrorKeys* /*keys*/) {}

void GuiManager::EnqueueOnScreenException(const char* exceptionName, const std::string& message, ShowTrace trace,
                                          const ErrorKeys* keys) {
  // Building a runtime_error from a null pointer is undefined, so a null name becomes an empty
  // string.
  const std::runtime_error exception(exceptionName ? exceptionName : "");
  const DevMessage built(exception, message, trace, keys);
  static_cast<void>(built);
}

void GuiManager::EnqueueOnScreenException(const std::exception& exception, const std::string& message, ShowTrace trace,
                                          const ErrorKeys* keys) {
  const DevMessage built(exception, message, trace, keys);
  static_cast<void>(built);
}

void GuiManager::EnqueueMessage(const DevMessage& message) {
  // Equality is by the whole text, so the same words with different stack traces count as two
  // messages. The search walks the queue, so its cost grows with the length.
  if (std::find(State().messageQueue.begin(), State().messageQueue.end(), message) != State().messageQueue.end()) return;
  State().messageQueue.push_back(message);
}

void GuiManager::Reset() {
  State().messageQueue.clear();
  // Dropping the root makes the next UIRoot call search the scene again.
  State().uiRoot = nullptr;
}

// --- Geometry

platform::Vector3 GuiManager::GetScreenCenterInScreenSpace() {
  const ScreenPixels screen = Screen();
  // A 1920 by 1080 screen gives (960, 540, 0). Odd sizes keep their half pixel, as nothing is
  // rounded here.
  return {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f};
}

platform::Vector3 GuiManager::GetScreenCenterInWorldSpace(const platform::Camera* camera) {
  if (!camera) return {};
  return camera->ScreenToWorldPoint(GetScreenCenterInScreenSpace());
}

platform::Rect GuiManager::GetScreenSpaceRectByRatio(float startX, float startY, float endX, float endY) {
  const ScreenPixels screen = Screen();
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  // Each value is cut on its own, so origin plus extent can end a pixel short of the end share. On
  // a screen 101 wide, 0.5 to 1 gives x 50 and width 50, ending at 100.
  return {Whole(width * startX), Whole(height * startY), Whole((endX - startX) * width),
          Whole((endY - startY) * height)};
}

platform::Rect GuiManager::GetWorldSpaceRectOfScreenByRatio(const platform::Camera* camera, float startX,
                                                             float startY, float endX, float endY) {
  if (!camera) {
    platform::EngineLog::LogError("GuiManager: no game camera for a world rectangle of the screen");
    return {};
  }
  const platform::Rect screen = GetScreenSpaceRectByRatio(startX, startY, endX, endY);
  // Screen y grows upward here, so the top edge is y plus height. The returned height is bottom
  // minus top and is negative for an upright camera: corners (-8, 4.5) and (8, -4.5) give origin
  // (-8, 4.5), width 16, height -9.
  const platform::Vector3 topLeft = camera->ScreenToWorldPoint({screen.x, screen.y + screen.height, 0.0f});
  const platform::Vector3 bottomRight = camera->ScreenToWorldPoint({screen.x + screen.width, screen.y, 0.0f});
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

platform::Rect GuiManager::GetScreenSpaceRectOfSize(int pixelWidth, int pixelHeight) {
  const ScreenPixels screen = Screen();
  // Centres the rectangle, with the origin held at 0 or above. On a screen 1920 wide, 800 pixels
  // start at 560; 2000 pixels would start at -40 and start at 0 instead. The size is not reduced,
  // so a larger rectangle runs past the far edge.
  const int x = std::max(0, (screen.width - pixelWidth) / 2);
  const int y = std::max(0, (screen.height - pixelHeight) / 2);
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(pixelWidth),
          static_cast<float>(pixelHeight)};
}

platform::Vector3 GuiManager::WorldPositionThrough(const platform::GameObject& uiObject,
                                                   const platform::Camera* camera) {
  const platform::Vector3 position = uiObject.transform().position();
  const platform::Camera* uiCamera = UIPanelManager::GetUiCamera();
  if (!uiCamera || !camera) return position;
  // The screen point is the link between the two cameras: the UI camera projects the element to
  // it, and the other camera takes it back to its own world. The z of the first result serves as
  // the depth for the second.
  return camera->ScreenToWorldPoint(uiCamera->WorldToScreenPoint(position));
}

platform::Vector3 GuiManager::GetWorldPositionOfGUI(const platform::GameObject& uiObject,
                                                    const platform::Camera* camera) {
  return WorldPositionThrough(uiObject, camera);
}

float GuiManager::GuiPixelsToScreenPixels(int pixels) {
  const platform::Camera* uiCamera = UIPanelManager::GetUiCamera();
  if (!uiCamera) return 0.0f;
  return uiCamera->WorldToScreenPoint({static_cast<float>(pixels), 0.0f, 0.0f}).x * k_NGUI_UIRootScaleValue;
}

void GuiManager::StretchBackdropSpriteAcrossScreen(platform::UISprite& sprite, platform::Transform& transform) {
  using Edge = platform::UIWidget::Edge;
  platform::GameObject* target = &transform.gameObject();
  const auto margin = static_cast<float>(k_backdropMarginPixels);
  // An anchor is a share of the target's extent plus an offset in pixels, so left and bottom need
  // a negative offset to move outward. A target from 100 to 300 is covered from 95 to 305.
  sprite.SetAnchor(Edge::Left, target, 0.0f, -margin);
  sprite.SetAnchor(Edge::Right, target, 1.0f, margin);
  sprite.SetAnchor(Edge::Top, target, 1.0f, margin);
  sprite.SetAnchor(Edge::Bottom, target, 0.0f, -margin);
  sprite.UpdateAnchors();
}

float GuiManager::DPI() {
  platform::Engine* engine = platform::Engine::Current();
  // Returns 0 without an engine, so a caller must check before dividing by it.
  return engine ? engine->application().screenDpi : 0.0f;
}

platform::GameObject* GuiManager::UIRoot() {
  if (platform::GameObject* cached = State().uiRoot.Get()) return cached;
  platform::Engine* engine = platform::Engine::Current();
  platform::UIRoot* found = engine ? engine->FindObjectOfType<platform::UIRoot>() : nullptr;
  if (!found) {
    platform::EngineLog::LogError("An instance of UIRoot is needed in the scene, but there is none.");
    return nullptr;
  }
  // Just a found root is kept; while there is none, each call searches and logs again.
  State().uiRoot = &found->gameObject();
  return State().uiRoot.Get();
}

}  // namespace ashvale
