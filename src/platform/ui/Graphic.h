#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/CanvasUpdateRegistry.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/VertexHelper.h"

namespace platform {

class Canvas;
class RectTransform;

// The base of what an engine-UI canvas draws: a colour, whether pointers hit it (raycastTarget) and
// the alpha its renderer fades it to (a toggle's check mark fades out this way). Headless: nothing is
// drawn; the state is kept for the dump and the raycasts.
//
// Its mesh (vertices with colours, and triangles) is rebuilt at the next UI update after something
// that shapes it changed (SetVerticesDirty): the graphic fills it (OnPopulateMesh), then every
// enabled mesh modifier on its object changes it in component order. A read of the mesh while it is
// dirty rebuilds it at once.
class Graphic : public Component, public ICanvasElement {
 public:
  // Told apart from the other components of an object by its kind slot in the raycasts, which meet
  // every component of every UI object.
  using ListedKind = Graphic;
  int ListedKindSlot() const override { return ListedKindSlotOf<Graphic>(); }
  const Color& color() const { return m_color; }
  void SetColor(const Color& color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
  }
  bool raycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool value) { SetHitField(m_raycastTarget, value); }
  float canvasRendererAlpha() const { return m_rendererAlpha; }
  void SetCanvasRendererAlpha(float alpha) { m_rendererAlpha = alpha; }

  // The nearest enabled canvas on this object or above it; none off a canvas.
  Canvas* canvas() const;
  RectTransform* rectTransform() const;

  // The size the graphic would like in a layout (0 when it has none).
  virtual float PreferredWidth() const { return 0.0f; }
  virtual float PreferredHeight() const { return 0.0f; }

  // The mesh is rebuilt at the next UI update (or at its next read).
  void SetVerticesDirty();
  bool verticesDirty() const { return m_verticesDirty; }
  // The mesh as last rebuilt (rebuilt first when dirty).
  const VertexHelper& mesh();
  // Fills the mesh and hands it to the mesh modifiers now.
  void UpdateGeometry();
  // Rebuilds of the mesh so far.
  int meshRebuilds() const { return m_meshRebuilds; }
  // The rectangle the mesh fills, in the object's local space (its rect transform's; empty without one).
  Rect GetPixelAdjustedRect() const;

  void Rebuild(CanvasUpdate executing) override;

 protected:
  Graphic() : Component(Ticks::None) {}
  void OnEnable() override {
    m_attached = true;
    SetVerticesDirty();
  }
  // The graphic's own mesh: by default one quad over its rectangle in its colour.
  virtual void OnPopulateMesh(VertexHelper& vertexHelper);
  void CopyGraphicStateTo(Graphic& copy) const {
    copy.m_color = m_color;
    copy.m_raycastTarget = m_raycastTarget;
    copy.m_rendererAlpha = m_rendererAlpha;
  }

 private:
  Color m_color = Color::White();
  bool m_raycastTarget = true;
  float m_rendererAlpha = 1.0f;
  VertexHelper m_mesh;
  bool m_verticesDirty = true;
  bool m_rebuildQueued = false;
  bool m_attached = false;  // enabled once: on an object of an engine
  int m_meshRebuilds = 0;
};

// A sprite drawn in its rectangle: whole, sliced, tiled or filled up to fillAmount.
class Image final : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Image() = default;

  // The sprite's name; empty for none.
  const std::string& sprite() const { return m_spriteName; }
  // The sprite's size is the image's preferred size in a layout.
  void SetSprite(std::string name) {
    m_spriteName = std::move(name);
    if (m_sprite) LayoutSchedule::NoteSizeChange(*this);
    m_sprite.reset();
  }
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    m_spriteName = sprite ? sprite->name() : std::string();
    if (sprite != m_sprite) LayoutSchedule::NoteSizeChange(*this);
    m_sprite = std::move(sprite);
  }
  const std::shared_ptr<Sprite>& spriteObject() const { return m_sprite; }
  // The sprite shown in place of the image's own while set (by name); empty for none.
  const std::string& overrideSprite() const { return m_overrideSpriteName; }
  void SetOverrideSprite(std::string name) { m_overrideSpriteName = std::move(name); }
  Type type() const { return m_type; }
  void SetType(Type type) { m_type = type; }
  // 0 to 1, clamped.
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount) { m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
  bool preserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool value) { m_preserveAspect = value; }

  // The sprite's own size in pixels (0 without a sprite of known size).
  float PreferredWidth() const override { return m_sprite ? m_sprite->rect().width : 0.0f; }
  float PreferredHeight() const override { return m_sprite ? m_sprite->rect().height : 0.0f; }

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  std::string m_spriteName;
  std::shared_ptr<Sprite> m_sprite;
  std::string m_overrideSpriteName;
  Type m_type = Type::Simple;
  float m_fillAmount = 1.0f;
  bool m_preserveAspect = false;
};

// A texture drawn in its rectangle, its uvRect part of it.
class RawImage final : public Graphic {
 public:
  RawImage() = default;

  // What it shows: a picture or a render target (setting one clears the other).
  const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
  // The texture's size is the image's preferred size in a layout.
  void SetTexture(std::shared_ptr<Texture2D> texture) {
    m_texture = std::move(texture);
    m_renderTexture.reset();
    LayoutSchedule::NoteSizeChange(*this);
  }
  const std::shared_ptr<RenderTexture>& renderTexture() const { return m_renderTexture; }
  void SetTexture(std::shared_ptr<RenderTexture> texture) {
    m_renderTexture = std::move(texture);
    m_texture.reset();
    LayoutSchedule::NoteSizeChange(*this);
  }
  void ClearTexture() {
    m_texture.reset();
    m_renderTexture.reset();
    LayoutSchedule::NoteSizeChange(*this);
  }
  // The shown texture's name; empty for none.
  std::string textureName() const {
    if (m_renderTexture) return m_renderTexture->name;
    return m_texture ? m_texture->name : std::string();
  }
  const Rect& uvRect() const { return m_uvRect; }
  void SetUvRect(const Rect& rect) {
    m_uvRect = rect;
    SetVerticesDirty();
  }

  float PreferredWidth() const override {
    if (m_renderTexture) return static_cast<float>(m_renderTexture->width());
    return m_texture ? static_cast<float>(m_texture->width()) : 0.0f;
  }
  float PreferredHeight() const override {
    if (m_renderTexture) return static_cast<float>(m_renderTexture->height());
    return m_texture ? static_cast<float>(m_texture->height()) : 0.0f;
  }

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vertexHelper) override;

 private:
  std::shared_ptr<Texture2D> m_texture;
  std::shared_ptr<RenderTexture> m_renderTexture;
  Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
