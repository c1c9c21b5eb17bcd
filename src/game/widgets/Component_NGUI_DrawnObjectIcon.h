#pragma once

#include <string>
#include <string_view>

#include "board/DrawnObject.h"
#include "core/GlobalsSceneHooks.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Canvas;
class UIWidget;
}  // namespace platform

namespace ashvale {

class DrawnObject;
class Logger;

// An older-toolkit icon of a board object: the drawn object made by DrawnObject::CreateIcon_ForNGUI
// in this widget is attached here, and once a frame until it is set up the icon fits it to the
// widget's box collider (times m_scale), centres it, optionally stands it on the bottom edge, and
// sorts it in front of (or behind) the widget it is drawn over; then makes it visible. Main thread
// only.
class Component_NGUI_DrawnObjectIcon final : public platform::Component {
 public:
  Component_NGUI_DrawnObjectIcon();

  // Equips a template's object as an icon: a frame widget at that depth, which the object is drawn
  // in front of, and a box of size x size toolkit pixels that the object is fitted to (it takes no
  // taps).
  static Component_NGUI_DrawnObjectIcon* AddWithFrame(platform::GameObject& object, float size, int depth);

  // The widget (or an engine-UI canvas) the object is drawn in front of, and the extra factor on
  // the target size (scene values).
  platform::Handle<platform::UIWidget> m_drawInFrontOf;
  platform::Handle<platform::Canvas> m_drawInFrontOfCanvas;
  float m_scale = 1.0f;

  // Makes the icon of the template in this widget (DrawnObject::CreateIcon_ForNGUI, an icon of the
  // same template already shown is kept) and attaches it; none when it cannot be made.
  DrawnObject* DrawObject(std::string_view prefabName, bool alignToBottom,
                          RenderQueueModifierID renderQueue = RenderQueueModifierID::FRONT);
  // The same with the icon's options (particles, sorting layer, sort orders); the container is
  // this widget.
  DrawnObject* DrawObject(std::string_view prefabName, bool alignToBottom, DrawnObject::IconOptionsDescription options);
  // Another shown object is destroyed as an icon first; the set-up runs again.
  void AttachDrawnObject(DrawnObject& drawnObject, bool alignToBottom,
                         RenderQueueModifierID renderQueue = RenderQueueModifierID::FRONT);
  // Destroys the shown object and disables the icon.
  void ClearDrawnObject();
  // Refits to the new factor on the next frame.
  void SetIconScale(float scale);
  // The appear punch on the set-up object's root.
  void Punch();

  DrawnObject* DrawnObj() const { return m_drawnObject.Get(); }
  bool HasDrawnObject() const { return m_drawnObject.Get() != nullptr; }
  std::string PrefabNameOfDrawnObject() const;
  bool Started() const { return m_started; }
  const platform::Bounds& DrawnObjectBounds() const { return m_drawnObjectBounds; }

 protected:
  void OnEnable() override { Punch(); }
  void Update() override;

 private:
  void SetUp();

  platform::Handle<DrawnObject> m_drawnObject;
  bool m_alignToBottom = true;
  platform::Bounds m_drawnObjectBounds;
  bool m_initializedVisibility = false;
  bool m_started = false;
  RenderQueueModifierID m_renderQueueModifier = RenderQueueModifierID::FRONT;
  Logger& m_log;
};

}  // namespace ashvale
