#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

// The setters through which screens of both UI kinds write their widgets. A widget missing from a
// template (a null reference, or a handle whose object is gone) is skipped without a message; an
// array setter skips its missing elements. Texts for rich-text labels lose the older toolkit's
// bracket markup (so player text shows "<" and "[" as typed only after this conversion), texts for
// toolkit labels keep it. Main thread.
class UIUtils {
 public:
  // A widget given as a raw pointer (present or null) or as a handle (also missing once its object
  // is destroyed).
  template <class T>
  static T* Present(T* widget) {
    return widget;
  }
  template <class T>
  static T* Present(const platform::Handle<T>& widget) {
    return widget.Get();
  }

  // --- Active state of the widget's scene object
  template <class W>
  static void SafeSetActive(const W& widget, bool on) {
    if (auto* present = Present(widget)) ObjectOf(*present).SetActive(on);
  }
  template <class W>
  static void SafeSetActive(const std::vector<W>& widgets, bool on) {
    for (const W& widget : widgets) SafeSetActive(widget, on);
  }

  // --- Enabled flag of a component
  template <class W>
  static void SafeSetEnabled(const W& component, bool on) {
    if (auto* present = Present(component)) present->SetEnabled(on);
  }
  template <class W>
  static void SafeSetEnabled(const std::vector<W>& components, bool on) {
    for (const W& component : components) SafeSetEnabled(component, on);
  }

  // --- Texts. Toolkit labels keep the markup; rich-text labels lose it.
  static void SafeSetText(platform::UILabel* label, std::string_view text);
  static void SafeSetText(const platform::Handle<platform::UILabel>& label, std::string_view text) {
    SafeSetText(label.Get(), text);
  }
  static void SafeSetText(platform::TextLabel* label, std::string_view text);
  static void SafeSetText(const platform::Handle<platform::TextLabel>& label, std::string_view text) {
    SafeSetText(label.Get(), text);
  }
  // Text the player typed (a name, a message) shown exactly as typed, its "<" and "[" included: on
  // a rich-text label no part of it is read as markup.
  static void SafeSetLiteralText(platform::TextLabel* label, std::string_view text);
  static void SafeSetLiteralText(const platform::Handle<platform::TextLabel>& label, std::string_view text) {
    SafeSetLiteralText(label.Get(), text);
  }
  // Each present label: shown with the text when visible is set and the prepared text is not empty;
  // otherwise its object is hidden and its text left as it was.
  static void SafeSetText(const std::vector<platform::Handle<platform::UILabel>>& labels, std::string_view text = {},
                          bool visible = true);
  static void SafeSetText(const std::vector<platform::Handle<platform::TextLabel>>& labels,
                          std::string_view text = {}, bool visible = true);

  // --- Sprites (none clears)
  static void SafeSetSprite(platform::Image* image, std::shared_ptr<platform::Sprite> sprite);
  static void SafeSetSprite(const platform::Handle<platform::Image>& image, std::shared_ptr<platform::Sprite> sprite) {
    SafeSetSprite(image.Get(), std::move(sprite));
  }
  static void SafeSetSprite(platform::SpriteRenderer* renderer, std::shared_ptr<platform::Sprite> sprite);
  static void SafeSetSprite(const platform::Handle<platform::SpriteRenderer>& renderer,
                            std::shared_ptr<platform::Sprite> sprite) {
    SafeSetSprite(renderer.Get(), std::move(sprite));
  }
  // Each present image: shown with the sprite when visible is set and there is a sprite; otherwise
  // its object is hidden.
  static void SafeSetSprite(const std::vector<platform::Handle<platform::Image>>& images,
                            const std::shared_ptr<platform::Sprite>& sprite, bool visible = true);

  // --- Colours of images and rich-text labels
  template <class W>
  static void SafeSetColor(const W& graphic, const platform::Color& color) {
    if (platform::Graphic* present = Present(graphic)) present->SetColor(color);
  }
  template <class W>
  static void SafeSetColor(const std::vector<W>& graphics, const platform::Color& color) {
    for (const W& graphic : graphics) SafeSetColor(graphic, color);
  }
  // The outline colour, in 8 bits per channel.
  static void SafeSetOutlineColor(platform::TextLabel* label, const platform::Color& color);
  static void SafeSetOutlineColor(const platform::Handle<platform::TextLabel>& label, const platform::Color& color) {
    SafeSetOutlineColor(label.Get(), color);
  }
  static void SafeSetOutlineColor(const std::vector<platform::Handle<platform::TextLabel>>& labels,
                                  const platform::Color& color);

  // --- Fill amount, passed on as given (the image keeps it within 0 to 1)
  static void SafeSetFillAmount(platform::Image* image, float fillAmount);
  static void SafeSetFillAmount(const platform::Handle<platform::Image>& image, float fillAmount) {
    SafeSetFillAmount(image.Get(), fillAmount);
  }
  static void SafeSetFillAmount(const std::vector<platform::Handle<platform::Image>>& images, float fillAmount);

  // The value clamped to 0 to 1.
  static void SafeSetSlider(platform::Slider* slider, float value);
  static void SafeSetSlider(const platform::Handle<platform::Slider>& slider, float value) {
    SafeSetSlider(slider.Get(), value);
  }
  static void SafeSetAlpha(platform::CanvasGroup* cg, float alpha);
  static void SafeSetAlpha(const platform::Handle<platform::CanvasGroup>& cg, float alpha) {
    SafeSetAlpha(cg.Get(), alpha);
  }
  static void SafeSetInteractable(platform::CanvasGroup* cg, bool interact);
  static void SafeSetInteractable(const platform::Handle<platform::CanvasGroup>& cg, bool interact) {
    SafeSetInteractable(cg.Get(), interact);
  }
  template <class W>
  static void SafeSetRaycastTarget(const W& graphic, bool raycastTarget) {
    if (platform::Graphic* present = Present(graphic)) present->SetRaycastTarget(raycastTarget);
  }
  static void SafeSetState(StateSwitch* stateSwitch, std::string state);
  static void SafeSetState(const platform::Handle<StateSwitch>& stateSwitch, std::string state) {
    SafeSetState(stateSwitch.Get(), std::move(state));
  }

  // The text with every bracketed segment removed: a "[" up to the next "]" on the same line
  // (colour codes, their "[-]" ends, bold marks, a bracketed number).
  static std::string RemoveNGUIColorText(std::string_view text);
  // The text with each bracketed segment turned into a rich-text colour tag: "</color>" for a
  // segment holding a "-", "<color=#" + its inner characters + ">" for any other.
  static std::string ConvertNGUIColorText(std::string_view text);

  // The larger horizontal inset of the screen's safe area, in whole pixels; 0 without an engine.
  static int NotchOffset();

  // Shows on the image the sprite of the named template object from the asset bundles, or the
  // built-in template of that name when the asset map does not list it (the sprite renderer on its
  // root). The image stays as it was when it is missing, the name is empty,
  // no bundle service runs, the asset is not found or it has no sprite. Completes before it returns.
  static void SafeSetSpriteFromGameObjectAsync(std::string_view prefabName, platform::Image* image);
  static void SafeSetSpriteFromGameObjectAsync(std::string_view prefabName, const platform::Handle<platform::Image>& image) {
    SafeSetSpriteFromGameObjectAsync(prefabName, image.Get());
  }

 private:
  static platform::GameObject& ObjectOf(platform::GameObject& object) { return object; }
  static platform::GameObject& ObjectOf(platform::Component& component) { return component.gameObject(); }
  static platform::GameObject& ObjectOf(platform::Transform& transform) { return transform.gameObject(); }
};

}  // namespace ashvale
