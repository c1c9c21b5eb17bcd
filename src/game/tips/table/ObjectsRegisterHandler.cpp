/*
 * Keeps a map from id to scene object, so that a tip page can find the HUD object it points at.
 * Objects enter the map when enabled and leave it when disabled, and the registry itself is
 * created by the first one to be enabled. Entries are weak handles, so a lookup must allow for an
 * object that is already destroyed.
 */
#include "game/tips/table/ObjectsRegisterHandler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

platform::Vector3 Component_RegisterObject::Position() const {
  if (platform::GameObject* pivot = _pivot.Get()) return pivot->transform().position();
  return transform().position();
}

void Component_RegisterObject::OnEnable() {
  if (_registerID.empty()) platform::EngineLog::LogError(gameObject().Name() + " doesn't have _registerID defined.");
  ObjectsRegisterHandler::EnsureInstance(engine()).Register(*this);
}

void Component_RegisterObject::OnDisable() {
  // Uses Instance, not EnsureInstance, so disabling an object after the registry has gone doesn't
  // create a new one.
  if (ObjectsRegisterHandler* handler = ObjectsRegisterHandler::Instance()) handler->Unregister(*this);
}

void Component_CustomTomeTip_IconHighlight::Awake() {
  _canvas = gameObject().GetComponent<platform::Canvas>();
  _graphicRaycaster = gameObject().GetComponent<platform::GraphicRaycaster>();
}

void Component_CustomTomeTip_IconHighlight::ExecuteOnStartStep() {
  if (platform::Canvas* canvas = _canvas.Get()) canvas->SetOverrideSorting(true);
  if (platform::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(false);
}

// Writes fixed values, the reverse of ExecuteOnStartStep, and remembers no earlier state.
void Component_CustomTomeTip_IconHighlight::ExecuteOnEndStep() {
  if (platform::Canvas* canvas = _canvas.Get()) canvas->SetOverrideSorting(false);
  if (platform::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(true);
}

ObjectsRegisterHandler::~ObjectsRegisterHandler() {
  if (s_instance.Get() == this) s_instance = nullptr;
}

ObjectsRegisterHandler& ObjectsRegisterHandler::EnsureInstance(platform::Engine& engine) {
  if (ObjectsRegisterHandler* handler = s_instance.Get()) return *handler;
  platform::GameObject* object = engine.CreateGameObject(kObjectName);
  engine.DontDestroyOnLoad(object);
  ObjectsRegisterHandler* handler = object->AddComponent<ObjectsRegisterHandler>();
  s_instance = handler;
  return *handler;
}

// The first live holder of an id keeps it. If A and B share an id, B is only logged, and after A
// is disabled the id stays free until some object with it is enabled again.
void ObjectsRegisterHandler::Register(Component_RegisterObject& object) {
  auto [it, added] = _items.try_emplace(object.RegisterID(), &object);
  // A stale entry (its object destroyed without being disabled) gives way.
  if (!added && it->second.Get() == nullptr) {
    it->second = &object;
    added = true;
  }
  if (!added) platform::EngineLog::LogError(object.RegisterID() + " already registered.");
}

void ObjectsRegisterHandler::Unregister(Component_RegisterObject& object) {
  const auto it = _items.find(object.RegisterID());
  // Only the registered object takes its entry away; a refused duplicate leaves the first.
  if (it != _items.end() && (it->second.Get() == &object || it->second.Get() == nullptr)) _items.erase(it);
}

Component_RegisterObject* ObjectsRegisterHandler::GetObject(std::string_view id) const {
  const auto it = _items.find(id);
  // A handle whose object was destroyed reads as null, so it is reported just like an unknown id.
  Component_RegisterObject* object = it != _items.end() ? it->second.Get() : nullptr;
  if (!object) platform::EngineLog::LogError(std::string(id) + " not registered.");
  return object;
}

}  // namespace ashvale
