#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Material;
class RectTransform;
class SortingGroup;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class DrawnObject;
class Logger;
class MatchObjectDefinition;

// An engine-UI icon of a board object: a real drawn object of the template, made in its icon state,
// hung under an anchor "SuperRootForAnchor" below this component, stripped of board behaviour,
// sorted into a UI sorting layer, and scaled and centred so that it fits this component's rect
// transform with its aspect kept. An object whose art is not loaded yet comes as a placeholder and
// is set up again when the real one arrives. Main thread only.
class Component_UGUI_DrawnObjectIcon : public platform::Component {
 public:
  using ScaleFunction = std::function<float(const MatchObjectDefinition&)>;
  using ObjectLoaded = std::function<void(DrawnObject&)>;
  enum class ParticleSystems { Keep, Remove };
  enum class Tweens { Keep, Kill };

  // How the main form lays the object out; the defaults are those of the short forms.
  struct LayerOptions {
    bool removeShadows = true;
    std::string sortingLayer = "Screen UI";
    // None: a scale of 1.
    ScaleFunction scale;
    int sortingOrder = 1;
    Tweens tweens = Tweens::Keep;
    ParticleSystems particleSystems = ParticleSystems::Keep;
    bool applyMask = false;
    // Called once the object is fitted (not for an object without visible sprites).
    ObjectLoaded onLoaded;
  };

  Component_UGUI_DrawnObjectIcon();
  ~Component_UGUI_DrawnObjectIcon() override;

  // The shown object (possibly a placeholder), or none when the template cannot be made. The same
  // template again while its object lives answers that object and does nothing else.
  DrawnObject* CreateLayeredObject(std::string_view prefabName, const LayerOptions& options);
  DrawnObject* CreateLayeredObject(std::string_view prefabName, ParticleSystems particleSystems, Tweens tweens);
  DrawnObject* CreateLayeredObject(std::string_view prefabName, ObjectLoaded onLoaded,
                                   ParticleSystems particleSystems, Tweens tweens);
  DrawnObject* CreateMaskedLayeredObject(std::string_view prefabName, ParticleSystems particleSystems);
  // Removes the shown object.
  void Unload();

  // Every collected sprite renderer keeps its colour and takes the alpha / takes the colour / the
  // material.
  void SetAlpha(float alpha);
  void SetImageAlpha(float alpha) { SetAlpha(alpha); }
  void SetColor(const platform::Color& color);
  void SetMaterial(const std::shared_ptr<platform::Material>& material);

  int SortingLayerOffset() const { return _sortingLayerOffset; }
  // Added to every requested sorting order (a scene value).
  int _sortingLayerOffset = 0;

  DrawnObject* DrawnObjectInstance() const { return _drawObjectInstance.Get(); }
  const std::string& CachedPrefab() const { return _cachedPrefab; }
  platform::GameObject* IconObject() const { return _iconObject.Get(); }
  const std::vector<platform::Handle<platform::SpriteRenderer>>& SpriteRenderers() const { return m_spriteRenderers; }

 protected:
  void OnDestroy() override;

 private:
  void SetUp(DrawnObject* delivered, const LayerOptions& options);
  platform::RectTransform* OwnRect();

  platform::Handle<platform::GameObject> _iconObject;
  const MatchObjectDefinition* _objectDefinition = nullptr;
  std::string _cachedPrefab;
  platform::Handle<DrawnObject> _drawObjectInstance;
  platform::Handle<platform::RectTransform> _rectTransform;
  Logger& _logger;
  platform::Handle<platform::SortingGroup> _sortingGroup;
  platform::Vector3 _originalLocalPosition;
  platform::Vector3 _originalBoundsCenter;
  platform::Vector3 _originalScale = platform::Vector3::One();
  std::vector<platform::Handle<platform::SpriteRenderer>> m_spriteRenderers;
};

// The icon that shows the template named in the scene by itself when it starts.
class Component_UGUI_DrawnObjectIcon_Auto final : public Component_UGUI_DrawnObjectIcon {
 public:
  std::string PrefabName;
  bool RemoveParticleSystems = false;

 protected:
  void Start() override;
};

}  // namespace ashvale
