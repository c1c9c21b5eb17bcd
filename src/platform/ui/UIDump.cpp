/*
 * Describes the current UI as text and answers where a press on a named object would land and
 * whether it gets there. Walk turns each visited object into a UIDumpEntry through one of two
 * fillers, engine UI first and toolkit second, and Text writes those entries out through LineOf.
 * The path queries start at FindObject, whose result goes to ScreenRectOf and, for ReachOf, on to
 * the screen test and the event system's raycast. The functions keep no state of their own between
 * calls.
 */
#include "platform/ui/UIDump.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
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

// Escapes while copying, so a label with line breaks still takes a single dump line. The backslash
// is escaped along with the quote, so a written \n can be told from a real backslash followed by
// an n.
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

// std::lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
long Whole(float value) {
  const long rounded = std::lround(value);
  return rounded == 0 ? 0 : rounded;  // no "-0"
}

// Each number is rounded by itself, so the printed right edge can be a pixel off: x 10.4 and width
// 20.4 print as 10 and 20, though the edge at 30.8 would round to 31.
std::string RectText(const Rect& rect) {
  return "rect=" + std::to_string(Whole(rect.x)) + "," + std::to_string(Whole(rect.y)) + "," +
         std::to_string(Whole(rect.width)) + "x" + std::to_string(Whole(rect.height));
}

// The part of a texture a picture shows, in texture pixels; nothing when it shows the whole texture.
std::optional<Rect> CutOf(const Rect& part, const Texture2D& texture) {
  // Compared in rounded pixels, so float noise does not count as a cut: a part 255.9 wide on a 256
  // pixel texture still shows the whole width.
  if (Whole(part.x) == 0 && Whole(part.y) == 0 && Whole(part.width) == texture.width() &&
      Whole(part.height) == texture.height())
    return std::nullopt;
  return part;
}

std::string CutText(const Rect& part) {
  return " cut=" + std::to_string(Whole(part.x)) + "," + std::to_string(Whole(part.y)) + "," +
         std::to_string(Whole(part.width)) + "x" + std::to_string(Whole(part.height));
}

std::string AlphaText(float alpha) {
  char text[32];
  std::snprintf(text, sizeof text, "alpha=%.2f", static_cast<double>(alpha));
  return text;
}

// Tests the one component GetComponent returns: when that one is disabled the answer is null, and
// no further component of the type is looked for.
template <class T>
const T* Enabled(const GameObject& object) {
  const T* found = object.GetComponent<T>();
  return found && found->enabled() ? found : nullptr;
}

// The separator goes in front of each name but the first, so callers can add names in a row and
// get "Canvas+CanvasGroup" with no stray plus.
void AddKind(std::string& kinds, const char* kind) {
  if (!kinds.empty()) kinds.push_back('+');
  kinds += kind;
}

// Fills the entry from the object's enabled components and from what the walk worked out for it.
// Kinds come in the order of the checks below, so moving a check changes the dump text.
void FillEngineEntry(UIDumpEntry& entry) {
  const UIVisit& visit = entry.visit;
  const GameObject& object = visit.object;
  std::string& kinds = entry.kinds;
  const Canvas* canvas = Enabled<Canvas>(object);
  if (canvas) AddKind(kinds, "Canvas");
  const CanvasGroup* group = Enabled<CanvasGroup>(object);
  if (group) AddKind(kinds, "CanvasGroup");
  // The first enabled graphic of whatever type supplies the colour for alpha below; one that
  // matches none of the casts still counts for that, though it adds no kind.
  const Graphic* graphic = nullptr;
  for (const auto& component : object.components()) {
    const auto* found = dynamic_cast<const Graphic*>(component.get());
    if (!found || !found->enabled()) continue;
    if (!graphic) graphic = found;
    if (dynamic_cast<const Image*>(found)) AddKind(kinds, "Image");
    if (dynamic_cast<const RawImage*>(found)) AddKind(kinds, "RawImage");
    if (dynamic_cast<const TextLabel*>(found)) AddKind(kinds, "TextLabel");
  }
  // Works as for graphics: the first enabled selectable decides the control state, while each
  // enabled one may add its kind.
  const Selectable* selectable = nullptr;
  for (const auto& component : object.components()) {
    const auto* found = dynamic_cast<const Selectable*>(component.get());
    if (!found || !found->enabled()) continue;
    if (!selectable) selectable = found;
    if (dynamic_cast<const Button*>(found)) AddKind(kinds, "Button");
    if (dynamic_cast<const Toggle*>(found)) AddKind(kinds, "Toggle");
    if (dynamic_cast<const Slider*>(found)) AddKind(kinds, "Slider");
    if (dynamic_cast<const InputField*>(found)) AddKind(kinds, "InputField");
  }
  if (Enabled<HorizontalLayoutGroup>(object)) AddKind(kinds, "HorizontalLayoutGroup");
  if (Enabled<VerticalLayoutGroup>(object)) AddKind(kinds, "VerticalLayoutGroup");
  if (Enabled<GridLayoutGroup>(object)) AddKind(kinds, "GridLayoutGroup");
  if (kinds.empty()) kinds = object.GetComponent<RectTransform>() ? "RectTransform" : "-";

  // A canvas inside another shows an order only when it overrides sorting; the one at the top of
  // the tree always shows its own.
  if (canvas && (visit.level == 0 || canvas->overrideSorting())) entry.order = canvas->sortingOrder();
  if (const TextLabel* label = Enabled<TextLabel>(object)) entry.text = label->text();
  else if (const InputField* field = Enabled<InputField>(object)) entry.text = field->text();
  if (const Image* image = Enabled<Image>(object); image && !image->sprite().empty()) {
    entry.sprite = image->sprite();
    // The cut needs the sprite's texture to compare sizes with; without one the sprite's name is
    // written alone.
    if (const auto& cut = image->spriteObject(); cut && cut->texture())
      entry.spriteCut = CutOf(cut->rect(), *cut->texture());
  }
  if (const RawImage* raw = Enabled<RawImage>(object); raw && !raw->textureName().empty())
    entry.texture = raw->textureName();
  // The walk's alpha times the graphic's own two factors: 0.5 * 0.8 * 1 gives 0.4, written as
  // alpha=0.40. A group without a graphic shows the walk's alpha, and an object with neither shows
  // none.
  if (graphic)
    entry.alpha = visit.alpha * graphic->color().a * graphic->canvasRendererAlpha();
  else if (group)
    entry.alpha = visit.alpha;
  // Both must agree: a control that is interactable itself is still reported as not interactable
  // when the walk's flag for its place in the tree is off.
  if (selectable)
    entry.control = selectable->IsInteractable() && visit.interactable ? UIDumpEntry::Control::Interactable
                                                                       : UIDumpEntry::Control::NotInteractable;
  // Written only on an object with an enabled group of its own, so the objects below it do not
  // repeat the mark.
  entry.blocksRaycastsNo = group && !visit.blocksRaycasts;
  if (visit.placement.hasRect) entry.rect = visit.placement.ScreenRect();
}

// The toolkit's counterpart of FillEngineEntry. UIRoot is listed whether enabled or not, while the
// other kinds need an enabled component.
void FillToolkitEntry(UIDumpEntry& entry) {
  const UIVisit& visit = entry.visit;
  const GameObject& object = visit.object;
  std::string& kinds = entry.kinds;
  if (object.GetComponent<UIRoot>()) AddKind(kinds, "UIRoot");
  const UIPanel* panel = Enabled<UIPanel>(object);
  if (panel) AddKind(kinds, "UIPanel");
  const UIWidget* widget = object.GetComponent<UIWidget>();
  if (widget && !widget->enabled()) widget = nullptr;
  // At most one of the four widget kinds is named: the casts are tried first, and plain UIWidget
  // is left for a widget that is none of the three.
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

  if (panel) entry.depth = panel->depth();
  // One text per entry: the toolkit label's wins over the plain one when an object has both.
  if (label)
    entry.text = label->text();
  else if (text)
    entry.text = text->text();
  if (sprite && !sprite->spriteName().empty()) entry.sprite = sprite->spriteName();
  if (texture && !texture->textureName().empty()) {
    entry.texture = texture->textureName();
    // The uv rectangle is in fractions of the texture, so it is scaled to pixels before the
    // comparison: on a 256x128 texture, uv 0.5,0 sized 0.5x1 becomes the cut 128,0,128x128, while
    // 0,0 sized 1x1 gives no cut.
    const Rect& uv = texture->uvRect();
    const float width = static_cast<float>(texture->mainTexture()->width());
    const float height = static_cast<float>(texture->mainTexture()->height());
    entry.textureCut =
        CutOf({uv.x * width, uv.y * height, uv.width * width, uv.height * height}, *texture->mainTexture());
  }
  if (widget || panel) entry.alpha = visit.alpha;
  // A button decides the state before a slider on the same object.
  if (button)
    entry.control = button->isEnabled() ? UIDumpEntry::Control::Interactable : UIDumpEntry::Control::NotInteractable;
  else if (slider)
    entry.control = slider->isEnabled() ? UIDumpEntry::Control::Interactable : UIDumpEntry::Control::NotInteractable;
  // The placement's rectangle comes first here and the collider only fills in for it. ScreenRectOf
  // asks in the opposite order for toolkit objects, so the dumped rectangle and the one a tap aims
  // at can differ.
  if (visit.placement.hasRect)
    entry.rect = visit.placement.ScreenRect();
  else if (collider)
    entry.rect = visit.placement.toScreen.ApplyToRect(collider->localRect());
}

// Fields that are not set leave nothing behind, not even a space, as each piece brings its own
// leading space. A cut directly follows the sprite or texture it belongs to, which is what tells
// the two apart. A line may read: Play Image+Button sprite=btn alpha=1.00 interactable
// rect=10,20,100x40.
std::string LineOf(const UIDumpEntry& entry) {
  std::string line = entry.name + " " + entry.kinds;
  if (entry.order) line += " order=" + std::to_string(*entry.order);
  if (entry.depth) line += " depth=" + std::to_string(*entry.depth);
  if (entry.text) line += " " + Quoted(*entry.text);
  if (!entry.sprite.empty()) line += " sprite=" + entry.sprite;
  if (entry.spriteCut) line += CutText(*entry.spriteCut);
  if (!entry.texture.empty()) line += " texture=" + entry.texture;
  if (entry.textureCut) line += CutText(*entry.textureCut);
  if (entry.alpha) line += " " + AlphaText(*entry.alpha);
  if (entry.control == UIDumpEntry::Control::Interactable) line += " interactable";
  if (entry.control == UIDumpEntry::Control::NotInteractable) line += " not-interactable";
  if (entry.blocksRaycastsNo) line += " blocks-raycasts=no";
  if (entry.rect) line += " " + RectText(*entry.rect);
  return line;
}

// Climbs to the root and puts each parent's name in front: Play, Menu/Play, Canvas/Menu/Play. No
// "[N]" is added, so siblings that share a name also share a path, and FindObject takes the first
// of them.
std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* at = object.transform().parent(); at; at = at->parent())
    path = at->gameObject().Name() + "/" + path;
  return path;
}

// Climbs from `object` and compares addresses, not names, so equally named objects are never
// confused.
bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
  for (const Transform* at = &object.transform(); at; at = at->parent())
    if (&at->gameObject() == &ancestor) return true;
  return false;
}

}  // namespace

void UIDump::Walk(Engine& engine, const std::function<void(const UIDumpEntry&)>& visit) {
  const auto named = [](const UIVisit& at) { return at.level == 0 ? PathOf(at.object) : at.object.Name(); };
  for (const Canvas* root : UISpace::RootCanvases(engine)) {
    UISpace::WalkCanvas(*root, [&](const UIVisit& at) {
      // The entry holds a reference to the walk's UIVisit, so it is good only during the callback;
      // a visitor that wants to keep something must copy the values out.
      UIDumpEntry entry{.visit = at, .name = named(at)};
      FillEngineEntry(entry);
      visit(entry);
    });
  }
  for (GameObject* top : UISpace::ToolkitTops(engine)) {
    UISpace::WalkToolkit(*top, [&](const UIVisit& at) {
      UIDumpEntry entry{.visit = at, .name = named(at)};
      FillToolkitEntry(entry);
      visit(entry);
    });
  }
}

// Every line ends in a line break, the last one too; with no UI to walk the result is empty.
std::string UIDump::Text(Engine& engine) {
  std::string out;
  Walk(engine, [&out](const UIDumpEntry& entry) {
    out.append(static_cast<std::size_t>(entry.visit.level) * 2, ' ');
    out += LineOf(entry);
    out.push_back('\n');
  });
  return out;
}

namespace {

// The child at the path below `from`; a name may end in "[N]" (N from 1): the N-th child of that
// name, for lists whose rows share one name (an object named so itself is found too). Without it,
// the first child of the name.
Transform* FindBelow(const Transform& from, std::string_view path) {
  const Transform* current = &from;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    // A suffix counts as an index only with one to six digits between the brackets: the limit of 8
    // includes both brackets and keeps std::stoul within range. "Row[2]" asks for the second Row,
    // while "Row[]" stays a plain name.
    std::size_t wanted = 1;
    const std::size_t open = name.rfind('[');
    if (open != std::string_view::npos && name.ends_with(']') && open + 2 < name.size() && name.size() - open <= 8 &&
        name.substr(open + 1, name.size() - open - 2).find_first_not_of("0123456789") == std::string_view::npos) {
      wanted = static_cast<std::size_t>(std::stoul(std::string(name.substr(open + 1, name.size() - open - 2))));
      name = name.substr(0, open);
    }
    // `seen` grows only after the name has matched, so other children do not count, but inactive
    // ones of the name do. For "[0]" nothing matches, as the first match already makes `seen` 1.
    const auto nth = [current](std::string_view childName, std::size_t n) -> const Transform* {
      std::size_t seen = 0;
      for (const Transform* child : current->children())
        if (child->gameObject().Name() == childName && ++seen == n) return child;
      return nullptr;
    };
    // The index reading goes first: for "Row[2]", a second child named Row wins over a child
    // actually named "Row[2]".
    const Transform* next = nth(name, wanted);
    // An object whose own name ends in "[N]" is still found by it.
    if (!next && name.size() != path.substr(0, slash).size()) next = nth(path.substr(0, slash), 1);
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // Still at the start means the path was empty, which names no child.
  return current == &from ? nullptr : const_cast<Transform*>(current);
}

}  // namespace

GameObject* UIDump::FindObject(Engine& engine, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Several roots may share a name; when one does not lead to a fitting object, the next is tried.
  for (GameObject* root : engine.RootObjects()) {
    if (root->Name() != rootName || !root->activeInHierarchy() || root->IsDestroyPending()) continue;
    GameObject* found = root;
    if (!rest.empty()) {
      // "[N]" is understood only from here down, as the root's name is compared as written.
      Transform* below = FindBelow(root->transform(), rest);
      found = below ? &below->gameObject() : nullptr;
    }
    // The names on the way were matched without regard to active state, so it is tested here at
    // the end, for the object and its parents at once.
    if (found && found->activeInHierarchy() && UISpace::KindOf(*found)) return found;
  }
  return nullptr;
}

std::optional<Rect> UIDump::ScreenRectOf(GameObject& object) {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(object);
  if (!placed) return std::nullopt;
  // Touches hit toolkit objects through their box colliders, so an enabled collider goes before
  // the widget's own rectangle.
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

namespace {

// The right and top edges are outside: on an 800x600 area starting at 0,0, x = 799 is on the
// screen and x = 800 is not.
bool OnScreen(const Engine& engine, Vector2 point) {
  const Rect screen = UISpace::ScreenArea(engine);
  return point.x >= screen.x && point.y >= screen.y && point.x < screen.x + screen.width &&
         point.y < screen.y + screen.height;
}

// Relies on RaycastAll leaving the topmost hit at the front.
const GameObject* TopmostObjectAt(Engine& engine, Vector2 point) {
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll(engine, point, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

}  // namespace

// The checks run from cheap to costly and the first that fails sets the status; `point` is filled
// in only once a rectangle is known. Just the centre is tested, so an object covered there counts
// as covered even if its edges are free.
UIDump::Reach UIDump::ReachOf(Engine& engine, std::string_view path) {
  Reach reach;
  GameObject* object = FindObject(engine, path);
  if (!object) return reach;
  const std::optional<Rect> rect = ScreenRectOf(*object);
  if (!rect) {
    reach.status = Reach::Status::NoRect;
    return reach;
  }
  reach.point = RectCenter(*rect);
  if (!OnScreen(engine, reach.point)) {
    reach.status = Reach::Status::OffScreen;
    return reach;
  }
  const GameObject* top = TopmostObjectAt(engine, reach.point);
  // Either direction counts as reached: a press on a button may hit the label below it, and a
  // press aimed at that label may hit the button above it.
  if (top && !IsAncestorOrSelf(*object, *top) && !IsAncestorOrSelf(*top, *object)) {
    reach.status = Reach::Status::Covered;
    reach.coveredBy = PathOf(*top);
    return reach;
  }
  reach.status = Reach::Status::Reached;
  return reach;
}

UIDump::Reach UIDump::ReachOfPoint(Engine& engine, Vector2 point, bool lookForCover) {
  Reach reach;
  reach.point = point;
  if (!OnScreen(engine, point)) {
    reach.status = Reach::Status::OffScreen;
    return reach;
  }
  // Without the search `coveredBy` stays empty, so a point on the screen then always counts as
  // reached.
  if (lookForCover) reach.coveredBy = TopmostAt(engine, point);
  reach.status = reach.coveredBy.empty() ? Reach::Status::Reached : Reach::Status::Covered;
  return reach;
}

std::string UIDump::TopmostAt(Engine& engine, Vector2 point) {
  const GameObject* top = TopmostObjectAt(engine, point);
  return top ? PathOf(*top) : std::string();
}

}  // namespace platform
