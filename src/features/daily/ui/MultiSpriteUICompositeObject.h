#pragma once

#include <memory>
#include <string>

#include "board/BoardSite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
}

namespace ashvale {

class DrawnObject;

// Turns the sprite layers of a board object into engine-UI images under a root image: one image
// per sprite renderer, at the renderer's place, in a container stretched over the root.
class MultiSpriteUICompositeObject {
 public:
  MultiSpriteUICompositeObject() = default;
  ~MultiSpriteUICompositeObject() { *m_alive = nullptr; }
  MultiSpriteUICompositeObject(const MultiSpriteUICompositeObject&) = delete;
  MultiSpriteUICompositeObject& operator=(const MultiSpriteUICompositeObject&) = delete;

  // Disables the root image and builds from an in-world icon of the template made at the site
  // (again when the icon's real object replaces a placeholder); nothing more for an empty name.
  void Create(const BoardSite& site, platform::Image* rootImage, const std::string& prefabName);
  void BuildComposite(DrawnObject& object);

  platform::GameObject* Container() const { return _compositeContainer.Get(); }

 private:
  platform::Handle<platform::Image> _rootImage;
  platform::Handle<platform::GameObject> _compositeContainer;
  // A swap after this builder is gone builds nothing.
  std::shared_ptr<MultiSpriteUICompositeObject*> m_alive = std::make_shared<MultiSpriteUICompositeObject*>(this);
};

}  // namespace ashvale
