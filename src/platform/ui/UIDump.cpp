#include "platform/ui/UIDump.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

long Whole(float value) {
  const long rounded = std::lround(value);
  return rounded == 0 ? 0 : rounded;  // no "-0"
}

std::string RectText(const Rect& rect) {
  return "rect=" + std::to_string(Whole(rect.x)) + "," + std::to_string(Whole(rect.y)) + "," +
         std::to_string(Whole(rect.width)) + "x" + std::to_string(Whole(rect.height));
}

// The part of a texture a picture shows, in texture pixels; nothing when it shows the whole texture.
std::string CutText(const Rect& part, const Texture2D& texture) {
  if (Whole(part.x) == 0 && Whole(part.y) == 0 && Whole(part.width) == texture.width() &&
      Whole(part.height) == texture.height())
    return {};
  return " cut=" + std::to_string(Whole(part.x)) + "," + std::to_string(Whole(part.y)) + "," +
         std::to_string(Whole(part.width)) + "x" + std::to_string(Whole(part.height));
}

std::string AlphaText(float alpha) {
  char text[32];
  std::snprintf(text, sizeof text, "alpha=%.2f", static_cast<double>(alpha));
  return text;
}

std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* at = object.transform().parent(); at; at = at->parent()) path = at->gameObject().Name() + "/" + path;
  return path;
}

template <class T>
const T* Enabled(const GameObject& object) {
  const T* found = object.GetComponent<T>();
  return found && found->enabled() ? found : nullptr;
}

void AddKind(std::string& kinds, const char* kind) {
  if (!kinds.empty()) kinds.push_back('+');
  kinds += kind;
}

std::string EngineLine(const UIVisit& visit, const std::string& name) {
  const GameObject& object = visit.object;
  std::string kinds;
  const Canvas* canvas = Enabled<Canvas>(object);
  if (canvas) AddKind(kinds, "Canvas");
  const CanvasGroup* group = Enabled<CanvasGroup>(object);
  if (group) AddKind(kinds, "CanvasGroup");
  const Graphic* graphic = nullptr;
  for (const auto& component : object.components()) {
    const auto* found = dynamic_cast<const Graphic*>(component.get());
    if (!found || !found->enabled()) continue;
    if (!graphic) graphic = found;
    if (dynamic_cast<const Image*>(found)) AddKind(kinds, "Image");
    if (dynamic_cast<const RawImage*>(found)) AddKind(kinds, "RawImage");
    if (dynamic_cast<const TextLabel*>(found)) AddKind(kinds, "TextLabel");
  }
  const Selectable* selectable = nullptr;
  for (const auto& component : object.components()) {
    const auto* found = dynamic_cast<const Selectable*>(component.get());
    if (!found || !found->enabled()) continue;
    if (!selectable) selectable = found;
    if (dynamic_cast<const Button*>(found)) AddKind(kinds, "Button");
    if (dynamic_cast<const Toggle*>(found)) AddKind(kinds, "Toggle");
    if (dynamic_cast<const Slider*>(found)) AddKind(kinds, "Slider");
  }
  if (Enabled<HorizontalLayoutGroup>(object)) AddKind(kinds, "HorizontalLayoutGroup");
  if (Enabled<VerticalLayoutGroup>(object)) AddKind(kinds, "VerticalLayoutGroup");
  if (Enabled<GridLayoutGroup>(object)) AddKind(kinds, "GridLayoutGroup");
  if (kinds.empty()) kinds = object.GetComponent<RectTransform>() ? "RectTransform" : "-";

  std::string line = name + " " + kinds;
  if (canvas && visit.level == 0) line += " order=" + std::to_string(canvas->sortingOrder());
  else if (canvas && canvas->overrideSorting()) line += " order=" + std::to_string(canvas->sortingOrder());
  if (const TextLabel* label = Enabled<TextLabel>(object)) line += " " + Quoted(label->text());
  if (const Image* image = Enabled<Image>(object); image && !image->sprite().empty()) {
    line += " sprite=" + image->sprite();
    if (const auto& cut = image->spriteObject(); cut && cut->texture()) line += CutText(cut->rect(), *cut->texture());
  }
  if (const RawImage* raw = Enabled<RawImage>(object); raw && !raw->textureName().empty())
    line += " texture=" + raw->textureName();
  if (graphic)
    line += " " + AlphaText(visit.alpha * graphic->color().a * graphic->canvasRendererAlpha());
  else if (group)
    line += " " + AlphaText(visit.alpha);
  if (selectable) line += selectable->IsInteractable() && visit.interactable ? " interactable" : " not-interactable";
  if (group && !visit.blocksRaycasts) line += " blocks-raycasts=no";
  if (visit.placement.hasRect) line += " " + RectText(visit.placement.ScreenRect());
  return line;
}

std::string ToolkitLine(const UIVisit& visit, const std::string& name) {
  const GameObject& object = visit.object;
  std::string kinds;
  if (object.GetComponent<UIRoot>()) AddKind(kinds, "UIRoot");
  const UIPanel* panel = Enabled<UIPanel>(object);
  if (panel) AddKind(kinds, "UIPanel");
  const UIWidget* widget = object.GetComponent<UIWidget>();
  if (widget && !widget->enabled()) widget = nullptr;
  const UILabel* label = dynamic_cast<const UILabel*>(widget);
  const UISprite* sprite = dynamic_cast<const UISprite*>(widget);
  const UITexture* texture = dynamic_cast<const UITexture*>(widget);
  if (label) AddKind(kinds, "UILabel");
  else if (sprite) AddKind(kinds, "UISprite");
  else if (texture) AddKind(kinds, "UITexture");
  else if (widget) AddKind(kinds, "UIWidget");
  // The plain text the game also puts on toolkit screens.
  const TextLabel* text = Enabled<TextLabel>(object);
  if (text) AddKind(kinds, "TextLabel");
  const UIButton* button = Enabled<UIButton>(object);
  if (button) AddKind(kinds, "UIButton");
  const UISlider* slider = Enabled<UISlider>(object);
  if (slider) AddKind(kinds, "UISlider");
  const BoxCollider* collider = Enabled<BoxCollider>(object);
  if (collider) AddKind(kinds, "BoxCollider");
  if (kinds.empty()) kinds = "-";

  std::string line = name + " " + kinds;
  if (panel) line += " depth=" + std::to_string(panel->depth());
  if (label) line += " " + Quoted(label->text());
  if (text && !label) line += " " + Quoted(text->text());
  if (sprite && !sprite->spriteName().empty()) line += " sprite=" + sprite->spriteName();
  if (texture && !texture->textureName().empty()) {
    line += " texture=" + texture->textureName();
    const Rect& uv = texture->uvRect();
    const float width = static_cast<float>(texture->mainTexture()->width());
    const float height = static_cast<float>(texture->mainTexture()->height());
    line += CutText({uv.x * width, uv.y * height, uv.width * width, uv.height * height}, *texture->mainTexture());
  }
  if (widget || panel) line += " " + AlphaText(visit.alpha);
  if (button) line += button->isEnabled() ? " interactable" : " not-interactable";
  else if (slider) line += slider->isEnabled() ? " interactable" : " not-interactable";
  if (visit.placement.hasRect)
    line += " " + RectText(visit.placement.ScreenRect());
  else if (collider)
    line += " " + RectText(visit.placement.toScreen.ApplyToRect(collider->localRect()));
  return line;
}

}  // namespace

std::string UIDump::Text(Engine& engine) {
  std::string out;
  const auto emit = [&out](const UIVisit& visit, const std::string& line) {
    out.append(static_cast<std::size_t>(visit.level) * 2, ' ');
    out += line;
    out.push_back('\n');
  };
  for (const Canvas* root : UISpace::RootCanvases(engine)) {
    UISpace::WalkCanvas(*root, [&](const UIVisit& visit) {
      emit(visit, EngineLine(visit, visit.level == 0 ? PathOf(visit.object) : visit.object.Name()));
    });
  }
  for (GameObject* top : UISpace::ToolkitTops(engine)) {
    UISpace::WalkToolkit(*top, [&](const UIVisit& visit) {
      emit(visit, ToolkitLine(visit, visit.level == 0 ? PathOf(visit.object) : visit.object.Name()));
    });
  }
  return out;
}

GameObject* UIDump::FindObject(Engine& engine, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : engine.RootObjects()) {
    if (root->Name() != rootName || !root->activeInHierarchy() || root->IsDestroyPending()) continue;
    GameObject* found = root;
    if (!rest.empty()) {
      Transform* below = root->transform().Find(rest);
      found = below ? &below->gameObject() : nullptr;
    }
    if (found && found->activeInHierarchy() && UISpace::KindOf(*found)) return found;
  }
  return nullptr;
}

std::optional<Rect> UIDump::ScreenRectOf(GameObject& object) {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(object);
  if (!placed) return std::nullopt;
  if (UISpace::KindOf(object) == UIKind::Toolkit) {
    if (const BoxCollider* collider = Enabled<BoxCollider>(object))
      return placed->toScreen.ApplyToRect(collider->localRect());
  }
  if (!placed->hasRect) return std::nullopt;
  return placed->ScreenRect();
}

std::optional<Vector2> UIDump::ScreenCenterOf(Engine& engine, std::string_view path) {
  GameObject* object = FindObject(engine, path);
  if (!object) return std::nullopt;
  const std::optional<Rect> rect = ScreenRectOf(*object);
  if (!rect) return std::nullopt;
  return RectCenter(*rect);
}

}  // namespace platform
