#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace platform {

// A picture drawn by sprite renderers: a rectangle of a texture (or, for a sprite known only by
// name, no texture) with its pivot given as a fraction of the rectangle.
class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
      : m_name(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot) {}

  static std::shared_ptr<Sprite> Create(const std::shared_ptr<Texture2D>& texture, Rect rect, Vector2 pivot) {
    return std::make_shared<Sprite>(texture ? texture->name : std::string(), texture, rect, pivot);
  }

  const std::string& name() const { return m_name; }
  const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
  const Rect& rect() const { return m_rect; }
  const Vector2& pivot() const { return m_pivot; }

  // Not live once destroyed or once its texture is.
  void Destroy() { m_destroyed = true; }
  bool IsLive() const { return !m_destroyed && (!m_texture || m_texture->IsLive()); }

 private:
  std::string m_name;
  std::shared_ptr<Texture2D> m_texture;
  Rect m_rect;
  Vector2 m_pivot;
  bool m_destroyed = false;
};

// A packed page of sprites, bound late: the engine asks for it by name the first time one of its
// sprites is drawn. Headless it keeps its name and the names of its sprites.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name, std::vector<std::string> spriteNames = {})
      : m_name(std::move(name)), m_spriteNames(std::move(spriteNames)) {}
  const std::string& name() const { return m_name; }
  const std::vector<std::string>& spriteNames() const { return m_spriteNames; }

 private:
  std::string m_name;
  std::vector<std::string> m_spriteNames;
};

// The engine's late binding of sprite atlases: a request for an atlas that is not bound yet raises
// the atlas-requested event with the atlas name and a callback that binds the atlas it is given.
class SpriteAtlasManager {
 public:
  using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using AtlasRequested = std::function<void(const std::string& name, AtlasCallback bind)>;

  // One handler at a time; a new one replaces the old.
  void SetAtlasRequested(AtlasRequested handler) { m_atlasRequested = std::move(handler); }
  bool HasAtlasRequestedHandler() const { return static_cast<bool>(m_atlasRequested); }

  // Raises the event for an atlas that is not bound (each time, until one is bound); nothing when
  // it is bound or no handler is set.
  void RequestAtlas(const std::string& name) {
    if (IsBound(name) || !m_atlasRequested) return;
    // The binding may come frames later; it is dropped once this manager is gone.
    std::weak_ptr<Bindings> bindings = m_bound;
    m_atlasRequested(name, [bindings, name](std::shared_ptr<SpriteAtlas> atlas) {
      if (const auto bound = bindings.lock(); bound && atlas) (*bound)[name] = std::move(atlas);
    });
  }
  bool IsBound(std::string_view name) const { return m_bound->find(name) != m_bound->end(); }
  // The atlas bound under the requested name, or none.
  std::shared_ptr<SpriteAtlas> Bound(std::string_view name) const {
    const auto it = m_bound->find(name);
    return it == m_bound->end() ? nullptr : it->second;
  }

 private:
  using Bindings = std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>;
  AtlasRequested m_atlasRequested;
  std::shared_ptr<Bindings> m_bound = std::make_shared<Bindings>();
};

}  // namespace platform
