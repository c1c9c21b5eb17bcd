#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace ashvale {

// A scene object that a custom tip can point at by its id: registered while it is enabled.
class Component_RegisterObject : public platform::Component {
 public:
  Component_RegisterObject() : platform::Component(platform::Ticks::None) {}

  std::string _registerID;
  platform::Handle<platform::GameObject> _pivot;

  const std::string& RegisterID() const { return _registerID; }
  // The world position of the pivot when set, else of the object itself.
  platform::Vector3 Position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The hooks of a pointed-at object: a page starts and ends pointing at it.
class CustomTomeTip_RegisteredObjectsBase : public Component_RegisterObject {
 public:
  virtual void ExecuteOnStartStep() = 0;
  virtual void ExecuteOnEndStep() = 0;
};

// A HUD icon lifted above the tip while a page points at it: its canvas sorts on its own and it
// takes no taps; put back when the page ends.
class Component_CustomTomeTip_IconHighlight final : public CustomTomeTip_RegisteredObjectsBase {
 public:
  void ExecuteOnStartStep() override;
  void ExecuteOnEndStep() override;

 protected:
  void Awake() override;

 private:
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::GraphicRaycaster> _graphicRaycaster;
};

// The registry of register objects by id; made on first need on an object that survives scene
// loads. Main thread only.
class ObjectsRegisterHandler final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ObjectsRegisterHandler";

  ObjectsRegisterHandler() : platform::Component(platform::Ticks::None) {}
  ~ObjectsRegisterHandler() override;

  static ObjectsRegisterHandler* Instance() { return s_instance.Get(); }
  static ObjectsRegisterHandler& EnsureInstance(platform::Engine& engine);

  void Register(Component_RegisterObject& object);
  void Unregister(Component_RegisterObject& object);
  // The object under the id; none (logged) when nothing is registered under it.
  Component_RegisterObject* GetObject(std::string_view id) const;

 private:
  std::map<std::string, platform::Handle<Component_RegisterObject>, std::less<>> _items;
  static inline platform::Handle<ObjectsRegisterHandler> s_instance;
};

}  // namespace ashvale
