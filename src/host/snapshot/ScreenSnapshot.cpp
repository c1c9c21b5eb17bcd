#include "host/snapshot/ScreenSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "host/snapshot/BitmapFont.h"
#include "host/snapshot/TextFont.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIWidget.h"

namespace ashvale::host {
namespace {

using Style = SnapshotStyle;

constexpr int kPadding = 4;

// A screen rectangle (origin lower left) in picture pixels (origin top left).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

PixelRect ToPixels(const platform::Rect& rect, int pictureHeight) {
  const int left = static_cast<int>(std::lround(rect.x));
  const int right = static_cast<int>(std::lround(rect.x + rect.width));
  const int top = pictureHeight - static_cast<int>(std::lround(rect.y + rect.height));
  const int bottom = pictureHeight - static_cast<int>(std::lround(rect.y));
  return {left, top, right - left, bottom - top};
}

bool HasKind(std::string_view kinds, std::string_view kind) {
  while (!kinds.empty()) {
    const std::size_t plus = kinds.find('+');
    if (kinds.substr(0, plus) == kind) return true;
    if (plus == std::string_view::npos) break;
    kinds.remove_prefix(plus + 1);
  }
  return false;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

constexpr int kLargestText = 40;
constexpr int kSmallestText = 10;

// The largest pixel size (kLargestText down to kSmallestText) at which the lines fit the box;
// kSmallestText when none does (lines are cut).
int SizeToFit(const TextFont& font, const std::vector<std::string_view>& lines, int width, int height) {
  const int rows = static_cast<int>(lines.size());
  for (int size = kLargestText; size > kSmallestText; --size) {
    if (rows * font.LineHeight(size) > height) continue;
    bool fits = true;
    for (std::string_view line : lines) fits = fits && font.Width(line, size) <= width;
    if (fits) return size;
  }
  return kSmallestText;
}

// Lines centred in the box, each cut to its width.
void DrawCentred(RasterCanvas& canvas, const PixelRect& box, std::string_view text, Rgba colour) {
  const TextFont& font = TextFont::Pictures();
  const std::vector<std::string_view> lines = Lines(text);
  const int width = box.width - 2 * kPadding;
  const int height = box.height - 2 * kPadding;
  if (width < BitmapFont::kCellWidth) return;
  const int size = SizeToFit(font, lines, width, height);
  const int lineHeight = font.LineHeight(size);
  int y = box.y + (box.height - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (std::string_view line : lines) {
    const std::string_view shown = font.Fit(line, width, size);
    font.Draw(canvas, box.x + (box.width - font.Width(shown, size)) / 2, y, shown, colour, size);
    y += lineHeight;
  }
}

// What the picture draws of one object of the dump.
struct UIMark {
  const platform::GameObject* object = nullptr;
  int layer = 0;  // the toolkit under the engine UI
  int order = 0;  // the widget's depth (its panel's depth times 1000 added) in the toolkit, the
                  // canvas's sorting order in the engine UI: the raycast's order
  int sequence = 0;
  PixelRect box;
  bool ownBox = true;
  Rgba outline;
  int thickness = 1;
  Stroke stroke = Stroke::Solid;
  float cover = 0.0f;
  std::string picture;
  std::optional<std::string> text;
  bool hidden = false;
};

// The raycast's order of an object: the toolkit under the engine UI; in the toolkit a widget's
// depth with its panel's depth times 1000 added (an object without one: its panel's), in the engine
// UI its canvas's sorting order; then the hierarchy order.
void OrderMark(UIMark& mark, const platform::UIVisit& visit, int sequence) {
  mark.object = &visit.object;
  mark.sequence = sequence;
  if (visit.kind == platform::UIKind::Toolkit) {
    const platform::UIWidget* widget = visit.object.GetComponent<platform::UIWidget>();
    mark.order = visit.panelDepth * 1000 + (widget && widget->enabled() ? widget->depth() : 0);
  } else {
    mark.layer = 1;
    mark.order = visit.sortingOrder;
  }
}

float AlphaOf(const platform::UIDumpEntry& entry) {
  return entry.alpha.value_or(entry.visit.alpha);
}

std::optional<UIMark> MarkOf(const platform::UIDumpEntry& entry, int sequence, int pictureHeight) {
  if (!entry.rect || entry.rect->width < 1.0f || entry.rect->height < 1.0f) return std::nullopt;
  const platform::UIVisit& visit = entry.visit;
  UIMark mark;
  OrderMark(mark, visit, sequence);
  mark.box = ToPixels(*entry.rect, pictureHeight);
  const float alpha = AlphaOf(entry);
  mark.hidden = alpha < Style::kHiddenAlpha;
  mark.picture = !entry.sprite.empty() ? entry.sprite : entry.texture;
  mark.text = entry.text;
  if (mark.hidden) {
    mark.outline = Style::kHidden;
    mark.stroke = Stroke::Dashed;
  } else if (entry.control == platform::UIDumpEntry::Control::NotInteractable) {
    mark.outline = Style::kNotInteractable;
    mark.stroke = Stroke::Dashed;
    mark.thickness = 2;
  } else if (entry.control == platform::UIDumpEntry::Control::Interactable) {
    mark.outline = Style::kInteractable;
    mark.thickness = 3;
  } else {
    mark.outline = visit.kind == platform::UIKind::Toolkit ? Style::kToolkit : Style::kEngineUI;
  }
  const bool drawsPicture = HasKind(entry.kinds, "Image") || HasKind(entry.kinds, "RawImage") ||
                            HasKind(entry.kinds, "UISprite") || HasKind(entry.kinds, "UITexture");
  if (drawsPicture && !mark.hidden) mark.cover = std::min(alpha, 1.0f);
  return mark;
}

// The picture names already written, by their top left corner: a name written where another one is
// goes on the line below it, so names of objects sharing a corner stay readable.
using NamePlaces = std::map<std::pair<int, int>, int>;

void DrawMark(RasterCanvas& canvas, const UIMark& mark, NamePlaces& namePlaces) {
  const PixelRect& box = mark.box;
  if (mark.cover > 0.0f) canvas.FillRect(box.x, box.y, box.width, box.height, Style::kCover.WithOpacity(mark.cover));
  canvas.StrokeRect(box.x, box.y, box.width, box.height, mark.outline, mark.thickness, mark.stroke);
  const int inside = box.width - 2 * kPadding;
  if (!mark.picture.empty()) {
    const int scale =
        BitmapFont::Width(mark.picture, 2) <= inside && box.height >= 2 * BitmapFont::kCellHeight + kPadding ? 2 : 1;
    const std::string_view shown = BitmapFont::Fit(mark.picture, inside, scale);
    int& below = namePlaces[{box.x, box.y}];
    BitmapFont::Draw(canvas, box.x + kPadding, box.y + kPadding + below, shown, mark.outline, scale);
    below += BitmapFont::kCellHeight * scale;
  }
  if (mark.text && !mark.text->empty())
    DrawCentred(canvas, box, *mark.text, mark.hidden ? Style::kHidden : Style::kText);
}

bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

const platform::GameObject* ParentOf(const platform::GameObject& object) {
  const platform::Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

// Whether a is drawn after b.
bool DrawnLater(const UIMark& a, const UIMark& b) {
  if (a.layer != b.layer) return a.layer > b.layer;
  if (a.order != b.order) return a.order > b.order;
  return a.sequence > b.sequence;
}

// A text whose object has no rectangle of its own (a plain text on a toolkit screen), met by the walk.
struct LooseText {
  UIMark mark;
  platform::Vector2 point;  // its object's place on the screen (pixels, origin lower left)
};

// The box a loose text is drawn in, and drawn over: that of the nearest object above it, below its
// tree's top, that has a rectangle or holds objects with one (their union: a currency bar's amount
// in its button); else a box of the text's size around its object's own place. Texts placed at
// one point go below each other.
void PlaceLooseText(LooseText& loose, const std::map<const platform::GameObject*, const UIMark*>& own,
                    const std::map<const platform::GameObject*, std::pair<PixelRect, const UIMark*>>& held,
                    const std::map<const platform::GameObject*, int>& levels, int pictureHeight,
                    std::map<std::pair<int, int>, int>& pointsTaken) {
  UIMark& mark = loose.mark;
  mark.ownBox = false;
  mark.thickness = 0;
  for (const platform::GameObject* above = ParentOf(*mark.object); above; above = ParentOf(*above)) {
    const auto level = levels.find(above);
    if (level == levels.end() || level->second == 0) break;
    const auto found = own.find(above);
    const auto inside = held.find(above);
    if (found == own.end() && inside == held.end()) continue;
    mark.box = found != own.end() ? found->second->box : inside->second.first;
    const UIMark* under = found != own.end() ? found->second : inside->second.second;
    if (inside != held.end() && DrawnLater(*inside->second.second, *under)) under = inside->second.second;
    // Drawn right over the last thing drawn of what it belongs to.
    mark.layer = std::max(mark.layer, under->layer);
    mark.order = std::max(mark.order, under->order);
    mark.sequence = std::max(mark.sequence, under->sequence);
    return;
  }
  const TextFont& font = TextFont::Pictures();
  constexpr int kLooseText = 24;
  int width = 0;
  int lines = 0;
  for (std::string_view line : Lines(*mark.text)) {
    width = std::max(width, font.Width(line, kLooseText));
    ++lines;
  }
  const int height = lines * font.LineHeight(kLooseText) + 2 * kPadding;
  width += 2 * kPadding;
  const int x = static_cast<int>(std::lround(loose.point.x));
  const int y = pictureHeight - static_cast<int>(std::lround(loose.point.y));
  int& below = pointsTaken[{x, y}];
  mark.box = {x - width / 2, y - height / 2 + below, width, height};
  below += height;
}

std::vector<UIMark> UIMarks(platform::Engine& engine, int pictureHeight) {
  std::vector<UIMark> marks;
  std::vector<LooseText> loose;
  std::map<const platform::GameObject*, int> levels;
  std::map<const platform::GameObject*, PixelRect> boxes;
  int sequence = 0;
  platform::UIDump::Walk(engine, [&](const platform::UIDumpEntry& entry) {
    const platform::GameObject& object = entry.visit.object;
    levels[&object] = entry.visit.level;
    const int at = sequence++;
    std::optional<UIMark> mark = MarkOf(entry, at, pictureHeight);
    if (!mark) {
      if (entry.text && !entry.text->empty()) {
        LooseText text;
        OrderMark(text.mark, entry.visit, at);
        text.mark.text = entry.text;
        text.mark.hidden = AlphaOf(entry) < Style::kHiddenAlpha;
        text.point = entry.visit.placement.toScreen.Apply({0.0f, 0.0f});
        loose.push_back(std::move(text));
      }
      return;
    }
    // A plain object on its parent's very rectangle (a button's label) adds no outline of its own,
    // so the parent's look stays visible.
    const platform::GameObject* parent = ParentOf(object);
    const auto parentBox = parent ? boxes.find(parent) : boxes.end();
    if (parentBox != boxes.end() && parentBox->second == mark->box &&
        entry.control == platform::UIDumpEntry::Control::None && !mark->hidden)
      mark->thickness = 0;
    boxes[&object] = mark->box;
    marks.push_back(std::move(*mark));
  });
  // Each object's own mark, and the union of the marks of the objects under it with the last drawn.
  std::map<const platform::GameObject*, const UIMark*> own;
  std::map<const platform::GameObject*, std::pair<PixelRect, const UIMark*>> held;
  for (const UIMark& mark : marks) {
    own[mark.object] = &mark;
    for (const platform::GameObject* above = ParentOf(*mark.object); above; above = ParentOf(*above)) {
      auto [entry, added] = held.try_emplace(above, mark.box, &mark);
      if (added) continue;
      entry->second.first = Union(entry->second.first, mark.box);
      if (DrawnLater(mark, *entry->second.second)) entry->second.second = &mark;
    }
  }
  std::map<std::pair<int, int>, int> pointsTaken;
  for (LooseText& text : loose) PlaceLooseText(text, own, held, levels, pictureHeight, pointsTaken);
  for (LooseText& text : loose) marks.push_back(std::move(text.mark));
  std::stable_sort(marks.begin(), marks.end(), [](const UIMark& a, const UIMark& b) { return DrawnLater(b, a); });
  return marks;
}

void PaintUI(RasterCanvas& canvas, platform::Engine& engine) {
  NamePlaces namePlaces;
  for (const UIMark& mark : UIMarks(engine, canvas.height())) DrawMark(canvas, mark, namePlaces);
}

// World points in picture pixels through the camera that shows them.
struct WorldView {
  const platform::Camera& camera;
  int pictureHeight;

  platform::Vector2 ToPixels(const platform::Vector2& world) const {
    const platform::Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
    return {screen.x, static_cast<float>(pictureHeight) - screen.y};
  }
  // The corners of a span of cells: grid offsets from the centre of its first cell.
  std::array<platform::Vector2, 4> Corners(const platform::Vector2& firstCentre, float fromX, float fromY, float toX,
                                           float toY) const {
    const auto at = [&](float gridX, float gridY) {
      const platform::Vector2 offset = Board::MapGridToWorld(gridX, gridY);
      return ToPixels({firstCentre.x + offset.x, firstCentre.y + offset.y});
    };
    return {at(fromX, fromY), at(toX, fromY), at(toX, toY), at(fromX, toY)};
  }
};

void DrawName(RasterCanvas& canvas, const std::array<platform::Vector2, 4>& corners, const std::string& name) {
  float left = corners[0].x;
  float right = left;
  platform::Vector2 centre{};
  for (const platform::Vector2& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    centre.x += corner.x / 4.0f;
    centre.y += corner.y / 4.0f;
  }
  const int width = static_cast<int>(right - left);
  const int scale = BitmapFont::Width(name, 2) <= width ? 2 : 1;
  const std::string_view shown = BitmapFont::Fit(name, std::max(width, 0), scale);
  BitmapFont::Draw(canvas, static_cast<int>(centre.x) - BitmapFont::Width(shown, scale) / 2,
                   static_cast<int>(centre.y) - BitmapFont::kCellHeight * scale / 2, shown, Style::kBoardObjectText,
                   scale);
}

void PaintBoard(RasterCanvas& canvas, platform::Engine& engine) {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const Board* board = level ? level->GetBoard() : nullptr;
  const platform::Camera* camera = platform::Camera::Main(engine);
  if (!board || !camera || !board->gameObject().activeInHierarchy()) return;
  const WorldView view{*camera, canvas.height()};

  // Each object with the cells it stands on, in the order the grid meets them.
  std::vector<std::pair<const DrawnObject*, std::vector<const Cell*>>> occupants;
  std::map<const DrawnObject*, std::size_t> occupantIndex;
  for (std::int32_t y = 0; y < board->HeightInCells(); ++y) {
    for (std::int32_t x = 0; x < board->WidthInCells(); ++x) {
      const Cell* cell = board->GetCell(x, y);
      if (!cell) continue;
      const auto corners = view.Corners(cell->Center(), -0.5f, -0.5f, 0.5f, 0.5f);
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const platform::Vector2& a = corners[i];
        const platform::Vector2& b = corners[(i + 1) % corners.size()];
        canvas.Line(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y),
                    Style::kCellLine);
      }
      if (const DrawnObject* occupant = cell->Occupant()) {
        auto [at, added] = occupantIndex.try_emplace(occupant, occupants.size());
        if (added) occupants.push_back({occupant, {}});
        occupants[at->second].second.push_back(cell);
      }
    }
  }
  // An object fills the span of its cells, a little inset so neighbours stay apart.
  constexpr float kInset = 0.08f;
  for (const auto& [object, cells] : occupants) {
    std::int32_t minX = cells.front()->XIndex();
    std::int32_t minY = cells.front()->YIndex();
    std::int32_t maxX = minX;
    std::int32_t maxY = minY;
    const Cell* first = cells.front();
    for (const Cell* cell : cells) {
      minX = std::min(minX, cell->XIndex());
      minY = std::min(minY, cell->YIndex());
      maxX = std::max(maxX, cell->XIndex());
      maxY = std::max(maxY, cell->YIndex());
    }
    const float fromX = static_cast<float>(minX - first->XIndex()) - 0.5f + kInset;
    const float fromY = static_cast<float>(minY - first->YIndex()) - 0.5f + kInset;
    const float toX = static_cast<float>(maxX - first->XIndex()) + 0.5f - kInset;
    const float toY = static_cast<float>(maxY - first->YIndex()) + 0.5f - kInset;
    const auto corners = view.Corners(first->Center(), fromX, fromY, toX, toY);
    canvas.FillConvex(corners, Style::kBoardObject);
    DrawName(canvas, corners, object->PrefabName());
  }
  // Objects off the grid (no cells of their own): a box of half a cell around where they stand.
  for (const platform::Handle<DrawnObject>& handle : board->Registries().offGrid) {
    const DrawnObject* object = handle.Get();
    if (!object || !object->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 position = object->transform().position();
    const auto corners = view.Corners({position.x, position.y}, -0.25f, -0.25f, 0.25f, 0.25f);
    canvas.FillConvex(corners, Style::kBoardObject);
    DrawName(canvas, corners, object->PrefabName());
  }
}

// The world map's active locations: a box around each one's screen point, in the look of its level's
// state (locked, unlocked, won), named by the level it enters.
void PaintMapLocations(RasterCanvas& canvas, platform::Engine& engine) {
  const WorldMapManager* map = WorldMapManager::TryGetInstance();
  const platform::Camera* camera = platform::Camera::Main(engine);
  if (!map || !camera) return;
  const WorldView view{*camera, canvas.height()};
  constexpr int kTextScale = 2;
  constexpr int kBoxHeight = BitmapFont::kCellHeight * kTextScale + 6 * kPadding;
  for (const platform::Handle<WorldMapLocation>& handle : map->worldMapLocations) {
    const WorldMapLocation* location = handle.Get();
    if (!location || !location->gameObject().activeInHierarchy()) continue;
    const std::string& levelId = location->ActiveLevelID();
    const LevelData* data = LevelDataManager::Item(levelId);
    const Rgba fill = !location->IsUnlocked()         ? Style::kMapLocationLocked
                      : data && data->EverCompleted() ? Style::kMapLocationWon
                                                      : Style::kMapLocationUnlocked;
    const platform::Vector3 position = location->transform().position();
    const platform::Vector2 at = view.ToPixels({position.x, position.y});
    const int width = std::max(kBoxHeight, BitmapFont::Width(levelId, kTextScale) + 4 * kPadding);
    const PixelRect box{static_cast<int>(std::lround(at.x)) - width / 2,
                        static_cast<int>(std::lround(at.y)) - kBoxHeight / 2, width, kBoxHeight};
    canvas.FillRect(box.x, box.y, box.width, box.height, fill);
    DrawCentred(canvas, box, levelId, Style::kMapLocationText);
  }
}

}  // namespace

RasterCanvas ScreenSnapshot::Draw(platform::Engine& engine) {
  const platform::Rect screen = platform::UISpace::ScreenArea(engine);
  RasterCanvas canvas(static_cast<int>(screen.width), static_cast<int>(screen.height), Style::kBackground);
  PaintBoard(canvas, engine);
  PaintMapLocations(canvas, engine);
  PaintUI(canvas, engine);
  return canvas;
}

std::vector<SnapshotItem> ScreenSnapshot::UIItems(platform::Engine& engine) {
  const platform::Rect screen = platform::UISpace::ScreenArea(engine);
  std::vector<SnapshotItem> items;
  for (UIMark& mark : UIMarks(engine, static_cast<int>(screen.height)))
    items.push_back(
        {mark.object, mark.box.x, mark.box.y, mark.box.width, mark.box.height, mark.ownBox, std::move(mark.text)});
  return items;
}

PngWriteResult ScreenSnapshot::Write(platform::Engine& engine, const std::filesystem::path& file) {
  return WritePng(Draw(engine), file);
}

}  // namespace ashvale::host
