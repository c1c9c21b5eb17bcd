#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

// Everything a tap can hit on the UI of one engine, flat and topmost first per kind: each engine-UI
// graphic that takes raycasts with its screen rectangle, each enabled toolkit collider with its
// face on the screen. A raycast then tests rectangles instead of walking and placing both kinds'
// trees.
//
// The list is rebuilt by the walk when the engine's UI change stamp moved since it was built (see
// Engine::UIChangeStamp), when the screen's size changed, when another camera became the main one,
// or when the view of a camera the trees were placed through changed (those are compared directly:
// few, and their placement hangs on objects outside the UI). A build whose
// walk itself changed the UI (anchored toolkit widgets sizing themselves) answers its raycast but
// is built again for the next one.
class UIHitList {
 public:
  // The list of this thread for the engine, current.
  static const UIHitList& For(Engine& engine);

  struct Entry {
    Handle<GameObject> object;
    Handle<Camera> camera;
    int sortingOrder = 0;  // engine UI only
    int depth = 0;
  };
  // Topmost first; rects[i] is entries[i]'s rectangle on the screen.
  struct Kind {
    std::vector<Rect> rects;
    std::vector<Entry> entries;
  };
  const Kind& engineUI() const { return m_engineUI; }
  const Kind& toolkit() const { return m_toolkit; }
  // Appends the kind's entries under the point, topmost first.
  static void Collect(const Kind& kind, UIKind which, const Vector2& screenPoint, std::vector<RaycastResult>& results);

  // How many times the walk ran: once per change seen.
  std::uint64_t builds() const { return m_builds; }

 private:
  struct CameraView {
    Handle<Camera> camera;
    UIAffine worldToScreen;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Rect viewport;
  };

  bool Current(Engine& engine) const;
  void Build(Engine& engine);
  void BuildEngineUI(Engine& engine);
  void BuildToolkit(Engine& engine);
  // Keeps the camera's view (once) for the check.
  void NoteCamera(Camera* camera);
  static CameraView ViewOf(Camera& camera);

  const Engine* m_engine = nullptr;
  std::uint64_t m_stamp = 0;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  const Camera* m_mainCamera = nullptr;
  std::vector<CameraView> m_views;
  Kind m_engineUI;
  Kind m_toolkit;
  std::uint64_t m_builds = 0;
};

}  // namespace platform
