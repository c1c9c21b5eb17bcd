#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/ui/UIWidget.h"

namespace platform {

// A toolkit text. Its text keeps the toolkit's colour markup ("[ff0000]red[-]") as given: the
// toolkit reads it when drawing. Its effect (a shadow or an outline) is drawn in the effect colour.
class UILabel final : public UIWidget {
 public:
  enum class Effect { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };

  UILabel() = default;

  Effect effectStyle() const { return m_effectStyle; }
  void SetEffectStyle(Effect style) { m_effectStyle = style; }
  const Color& effectColor() const { return m_effectColor; }
  void SetEffectColor(const Color& color) { m_effectColor = color; }

  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  // Copies the text into the label's own (no new memory once it has held a text as long).
  void AssignText(std::string_view text) { m_text.assign(text); }
  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size) { m_fontSize = size > 0 ? size : m_fontSize; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UILabel>();
    CopyWidgetStateTo(*copy);
    copy->m_text = m_text;
    copy->m_fontSize = m_fontSize;
    copy->m_effectStyle = m_effectStyle;
    copy->m_effectColor = m_effectColor;
    return copy;
  }

 private:
  std::string m_text;
  int m_fontSize = 32;
  Effect m_effectStyle = Effect::None;
  Color m_effectColor = Color::Black();
};

// A toolkit picture: a sprite of an atlas, whole, sliced, tiled or filled up to fillAmount.
class UISprite final : public UIWidget {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };

  UISprite() = default;

  const std::string& atlas() const { return m_atlas; }
  void SetAtlas(std::string atlas) { m_atlas = std::move(atlas); }
  const std::string& spriteName() const { return m_spriteName; }
  void SetSpriteName(std::string name) { m_spriteName = std::move(name); }
  Type type() const { return m_type; }
  void SetType(Type type) { m_type = type; }
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount) { m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UISprite>();
    CopyWidgetStateTo(*copy);
    copy->m_atlas = m_atlas;
    copy->m_spriteName = m_spriteName;
    copy->m_type = m_type;
    copy->m_fillAmount = m_fillAmount;
    return copy;
  }

 private:
  std::string m_atlas;
  std::string m_spriteName;
  Type m_type = Type::Simple;
  float m_fillAmount = 1.0f;
};

// A toolkit picture of a whole texture.
class UITexture final : public UIWidget {
 public:
  UITexture() = default;

  const std::shared_ptr<Texture2D>& mainTexture() const { return m_texture; }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }
  std::string textureName() const { return m_texture ? m_texture->name : std::string(); }
  // The part of the texture shown, in texture coordinates (the whole texture by default).
  const Rect& uvRect() const { return m_uvRect; }
  void SetUVRect(const Rect& rect) { m_uvRect = rect; }

  // The material of the draw call showing it (a panel's draw call, headless: set by whoever draws
  // it); none while it is not drawn (inactive or disabled) or before it was given one.
  std::shared_ptr<Material> drawCallMaterial() const { return isActiveAndEnabled() ? m_drawCallMaterial : nullptr; }
  void SetDrawCallMaterial(std::shared_ptr<Material> material) { m_drawCallMaterial = std::move(material); }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UITexture>();
    CopyWidgetStateTo(*copy);
    copy->m_texture = m_texture;
    copy->m_uvRect = m_uvRect;
    return copy;
  }

 private:
  std::shared_ptr<Material> m_drawCallMaterial;
  std::shared_ptr<Texture2D> m_texture;
  Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
