#include "host/errands/CampView.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/BoardSceneUtils.h"
#include "board/Cell.h"
#include "core/GlobalsSceneUtils.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/errands/CampErrand.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISpace.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host::errand {
namespace {

// The drags of the view in a row toward an object (the view may have moved away from it meanwhile,
// following a reward's flight), and back.
constexpr int kMostDrags = 4;
// The seconds the view mover waits for the view to come to rest, or for the object to be free to tap.
constexpr int kMostWaits = 6;
constexpr int kWaitsBeforeDraggingUp = 2;

// How far from the screen's edges the drags keep the finger (the HUD's bars lie along them).
constexpr float kDragMargin = 140.0f;
// The share of the screen along its edges where a press selects nothing while the view can be
// dragged (the board takes it for a drag of the view): a tap stays clear of it.
constexpr float kEdgeShare = 0.05f;
// A point this near the middle of the screen needs no drag.
constexpr float kNearTheMiddle = 200.0f;

const Level* CampLevel() {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  return level && level->GetBoard() ? level : nullptr;
}

// A drag of the view moves it (the HUD's lock is off).
bool ViewDragsFreely() {
  const CameraManager* camera = CameraManager::Instance();
  return camera && !camera->isLocked;
}

// Inside the screen, this far clear of its left and right edges (x) and its lower and upper ones (y).
bool Inside(const platform::Rect& screen, platform::Vector2 point, float x, float y) {
  return point.x >= screen.x + x && point.y >= screen.y + y && point.x < screen.x + screen.width - x &&
         point.y < screen.y + screen.height - y;
}

// Inside the screen, clear of a share of its width and height along the edges.
bool InsideClearOfEdges(const platform::Rect& screen, platform::Vector2 point, float share) {
  return Inside(screen, point, screen.width * share, screen.height * share);
}

// No button or panel of the interface lies over the screen point.
bool NoUIAt(platform::Engine& engine, platform::Vector2 point) {
  std::vector<platform::RaycastResult> hits;
  platform::EventSystem::RaycastAll(engine, point, hits);
  return hits.empty();
}

float Distance(platform::Vector2 a, platform::Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The "/" path of the object as the UI dump names it: from its scene root, each name with its
// place among its siblings of that name when it is not the first ("Row(Clone)[2]").
std::string PathOf(const platform::GameObject& object) {
  std::string path;
  for (const platform::Transform* at = &object.transform(); at; at = at->parent()) {
    std::string name = at->gameObject().Name();
    if (const platform::Transform* parent = at->parent()) {
      int n = 0;
      for (const platform::Transform* sibling : parent->children()) {
        if (sibling->gameObject().Name() == name) ++n;
        if (sibling == at) break;
      }
      if (n > 1) name += "[" + std::to_string(n) + "]";
    }
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

// The first active object of one of the names below the object, breadth first.
const platform::GameObject* FindBelow(const platform::GameObject& root, const std::vector<std::string_view>& names) {
  std::vector<const platform::Transform*> level{&root.transform()};
  for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
    std::vector<const platform::Transform*> next;
    for (const platform::Transform* at : level) {
      for (const platform::Transform* child : at->children()) {
        const platform::GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        for (const std::string_view name : names)
          if (object.Name() == name) return &object;
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

}  // namespace

std::optional<platform::Vector2> HitBoxMiddle(const platform::GameObject& target) {
  const auto* box = target.GetComponent<platform::BoxCollider2D>();
  if (!box || !box->enabled() || !target.activeInHierarchy()) return std::nullopt;
  const platform::Bounds bounds = box->bounds();
  return platform::Vector2{bounds.center.x, bounds.center.y};
}

std::optional<std::string> CloseOfTheDialogInTheWay() {
  IModalDialog* dialog = PopupManager::CurrentDialog();
  const auto* component = dynamic_cast<const platform::Component*>(dialog);
  if (!dialog || !dialog->IsShowing() || !component) return std::nullopt;
  const platform::GameObject* close = FindBelow(component->gameObject(), {"CloseBox", "CloseButton", "BT_Close"});
  if (!close) return std::nullopt;
  std::string path = PathOf(*close);
  if (!Shown(path)) return std::nullopt;
  return path;
}

std::optional<std::pair<int, int>> CellToTap(const platform::GameObject& target) {
  platform::Engine* engine = platform::Engine::Current();
  const Level* level = CampLevel();
  const auto* box = target.GetComponent<platform::BoxCollider2D>();
  if (!engine || !level || !box || !box->enabled() || !target.activeInHierarchy()) return std::nullopt;
  const Board& board = *level->GetBoard();
  const platform::Bounds bounds = box->bounds();
  const platform::Vector3 low = bounds.min();
  const platform::Vector3 high = bounds.max();
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  // While the view can be dragged a press near the screen's edges selects nothing.
  const float edges = ViewDragsFreely() ? kEdgeShare : 0.0f;
  std::optional<std::pair<int, int>> best;
  float bestDistance = 0.0f;
  for (int x = 0; x < board.WidthInCells(); ++x) {
    for (int y = 0; y < board.HeightInCells(); ++y) {
      const Cell* cell = board.GetCell(x, y);
      if (!cell) continue;
      const platform::Vector2 centre = cell->Center();
      if (centre.x < low.x || centre.x > high.x || centre.y < low.y || centre.y > high.y) continue;
      const float distance = Distance(centre, {bounds.center.x, bounds.center.y});
      if (best && distance >= bestDistance) continue;
      const std::optional<platform::Vector2> point = level->ScreenPointOfCell(x, y);
      if (!point || !InsideClearOfEdges(screen, *point, edges) || !NoUIAt(*engine, *point)) continue;
      if (GlobalsSceneUtils::GetGameObjectUnderScreenPoint(point->x, point->y) != &target) continue;
      best = std::pair<int, int>{x, y};
      bestDistance = distance;
    }
  }
  return best;
}

bool CellReachable(int x, int y) {
  platform::Engine* engine = platform::Engine::Current();
  const Level* level = CampLevel();
  if (!engine || !level) return false;
  const std::optional<platform::Vector2> point = level->ScreenPointOfCell(x, y);
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  return point && InsideClearOfEdges(screen, *point, ViewDragsFreely() ? kEdgeShare : 0.0f) && NoUIAt(*engine, *point);
}

std::optional<platform::Vector2> ViewMiddle() {
  platform::Engine* engine = platform::Engine::Current();
  const platform::Camera* camera = platform::Camera::Main();
  if (!engine || !camera || !CampLevel()) return std::nullopt;
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  const platform::Vector3 world =
      camera->ScreenToWorldPoint({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0.0f});
  return platform::Vector2{world.x, world.y};
}

std::optional<std::string> PanTowards(platform::Vector2 world) {
  return PanTowardsTheScreenPoint(world, 0.5f, 0.5f);
}

std::optional<std::string> PanTowardsTheScreenPoint(platform::Vector2 world, float across, float up) {
  platform::Engine* engine = platform::Engine::Current();
  const platform::Camera* camera = platform::Camera::Main();
  const Level* level = CampLevel();
  if (!engine || !camera || !level) return std::nullopt;
  const Board& board = *level->GetBoard();
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  const platform::Vector2 middle{screen.x + screen.width * across, screen.y + screen.height * up};
  const platform::Vector3 at = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
  const platform::Vector2 point{at.x, at.y};
  if (Distance(point, middle) <= kNearTheMiddle) return std::nullopt;

  // The cells on the screen, with their screen points.
  struct OnScreen {
    int x, y;
    platform::Vector2 at;
  };
  std::vector<OnScreen> cells;
  for (int x = 0; x < board.WidthInCells(); ++x)
    for (int y = 0; y < board.HeightInCells(); ++y)
      if (board.GetCell(x, y))
        if (const std::optional<platform::Vector2> on = level->ScreenPointOfCell(x, y);
            on && Inside(screen, *on, kDragMargin, kDragMargin))
          cells.push_back({x, y, *on});
  const auto empty = [&](const OnScreen& cell) {
    return NoUIAt(*engine, cell.at) && !BoardSceneUtils::GetObjectUnderScreenPoint(&board, cell.at.x, cell.at.y) &&
           !GlobalsSceneUtils::GetGameObjectUnderScreenPoint(cell.at.x, cell.at.y);
  };
  // The view moves with the finger from its second cell to its last: the point moves by as much.
  const OnScreen* bestPress = nullptr;
  const OnScreen* bestStart = nullptr;
  const OnScreen* bestEnd = nullptr;
  float bestLeft = Distance(point, middle) - kNearTheMiddle * 0.5f;
  for (const OnScreen& press : cells) {
    if (!empty(press)) continue;
    for (const OnScreen& start : cells) {
      if (std::abs(start.x - press.x) + std::abs(start.y - press.y) != 1) continue;
      for (const OnScreen& end : cells) {
        const platform::Vector2 moved{point.x + end.at.x - start.at.x, point.y + end.at.y - start.at.y};
        const float left = Distance(moved, middle);
        if (left >= bestLeft) continue;
        bestLeft = left;
        bestPress = &press;
        bestStart = &start;
        bestEnd = &end;
      }
    }
  }
  if (!bestPress) return std::nullopt;
  const std::string finger = std::to_string(CampErrand::kErrandFinger);
  const auto cell = [](const OnScreen& c) { return std::to_string(c.x) + " " + std::to_string(c.y); };
  // Each step's cell is placed on the screen as the view stands then: after the last move the view
  // has moved, so the finger stays put (no further move) until it lifts.
  return At(0.0) + " press " + finger + " " + cell(*bestPress) + "\n" + At(0.2) + " move " + finger + " " +
         cell(*bestStart) + "\n" + At(0.4) + " move " + finger + " " + cell(*bestEnd) + "\n" + At(1.2) +
         " release " + finger + "\n" + Wait(2.0);
}

ViewMover::ViewMover() : m_start(ViewMiddle()) {}

std::optional<std::string> ViewMover::Toward(const platform::GameObject& target) {
  if (CellToTap(target)) {
    m_drags = 0;
    return std::nullopt;
  }
  if (m_drags >= kMostDrags) return std::nullopt;
  const std::optional<platform::Vector2> middle = HitBoxMiddle(target);
  if (!middle) return std::nullopt;
  // A view gliding to or following something (a reward's flight) is let come to rest first.
  if (const CameraManager* camera = CameraManager::Instance();
      camera && camera->State() >= CameraStateID::GlideToFollowTarget && m_waits < kMostWaits) {
    ++m_waits;
    return Wait(1.0);
  }
  if (!ViewDragsFreely()) {
    if (m_unlocked || !Shown(kViewLock)) return std::nullopt;
    m_unlocked = true;
    return Tap(kViewLock, 0.0) + Wait(1.0);
  }
  std::optional<std::string> drag = PanTowards(*middle);
  // In the view but not to be tapped after a while: something of the interface may lie over it
  // there (a bar along the bottom); it is dragged up the screen.
  if (!drag && m_waits >= kWaitsBeforeDraggingUp) drag = PanTowardsTheScreenPoint(*middle, 0.5f, 0.75f);
  if (drag) {
    ++m_drags;
    m_dragged = true;
    return std::move(*drag);
  }
  // In the view but not to be tapped: something lies over it for now (a reward in flight, a dragon
  // passing), or no empty cell to drag the view from.
  if (m_waits >= kMostWaits) return std::nullopt;
  ++m_waits;
  return Wait(1.0);
}

std::optional<std::string> ViewMover::TowardCell(int x, int y) {
  if (CellReachable(x, y)) {
    m_drags = 0;
    return std::nullopt;
  }
  const Level* level = CampLevel();
  const Cell* cell = level ? level->GetBoard()->GetCell(x, y) : nullptr;
  if (!cell || m_drags >= kMostDrags) return std::nullopt;
  if (const CameraManager* camera = CameraManager::Instance();
      camera && camera->State() >= CameraStateID::GlideToFollowTarget && m_waits < kMostWaits) {
    ++m_waits;
    return Wait(1.0);
  }
  if (!ViewDragsFreely()) {
    if (m_unlocked || !Shown(kViewLock)) return std::nullopt;
    m_unlocked = true;
    return Tap(kViewLock, 0.0) + Wait(1.0);
  }
  if (std::optional<std::string> drag = PanTowards(cell->Center())) {
    ++m_drags;
    m_dragged = true;
    return drag;
  }
  if (m_waits >= kMostWaits) return std::nullopt;
  ++m_waits;
  return Wait(1.0);
}

std::optional<std::string> ViewMover::Back(bool drag) {
  if (drag && m_dragged && m_start && m_dragsBack < kMostDrags && ViewDragsFreely()) {
    ++m_dragsBack;
    if (std::optional<std::string> back = PanTowards(*m_start)) return back;
    m_dragsBack = kMostDrags;
  }
  if (!m_unlocked || m_relocked || !ViewDragsFreely() || !Shown(kViewLock)) return std::nullopt;
  m_relocked = true;
  return Tap(kViewLock, 0.0) + Wait(1.0);
}

}  // namespace ashvale::host::errand
