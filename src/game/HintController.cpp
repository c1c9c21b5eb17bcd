/*
 * Finds a possible merge on the board and acts it out with a hand and see-through copies of the
 * objects. Two routines run while the component is enabled: one waits, searches and plays the
 * hints, the other steps the fades of the copies frame by frame. A match clears what is shown and
 * restarts both. The search goes kind by kind, grows a group of neighbouring objects, then picks
 * the object to move and the cell to move it to. Hands, copies and search lists are reused between
 * rounds, so their state has to be reset before each use.
 */
#include "game/HintController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameActionHandler.h"
#include "net/Logger.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.HintController");
  return logger;
}

constexpr const char* kHandMove = "MergeHint_HandMove";
constexpr const char* kSilhouetteMove = "MergeHint_SilhouetteMove";
constexpr const char* kPartnerMove = "MergeHint_PartnerMove";
constexpr const char* kPartnerScale = "MergeHint_PartnerScale";

bool Contains(const std::vector<DrawnObject*>& list, const DrawnObject* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// An object without a rectangle does not count as standing on living land, so it is not offered as
// the one to move.
bool OnLivingRectangle(const DrawnObject& object) {
  const auto& rectangle = object.GetMetaCell();
  return rectangle && !rectangle->HasAnyDeadCells();
}

platform::Vector2 RectangleCenter(const DrawnObject& object) {
  const auto& rectangle = object.GetMetaCell();
  return rectangle ? rectangle->Center() : object.DrawnCenter().XY();
}

}  // namespace

// The four cells that share a side with a cell, as offsets in X and Y.
const std::array<IntCoordinate2D, 4> HintController::Immediate = {IntCoordinate2D(0, 1), IntCoordinate2D(1, 0),
                                                                   IntCoordinate2D(0, -1), IntCoordinate2D(-1, 0)};
// The eight cells two side steps away. From (5, 5) they include (5, 7) and (6, 6); an object there
// does not touch the first one, but a cell between them can touch both.
const std::array<IntCoordinate2D, 8> HintController::Far = {
    IntCoordinate2D(0, 2),  IntCoordinate2D(2, 0),   IntCoordinate2D(0, -2),  IntCoordinate2D(-2, 0),
    IntCoordinate2D(1, 1), IntCoordinate2D(1, -1), IntCoordinate2D(-1, -1), IntCoordinate2D(-1, 1)};

// ---------------------------------------------------------------------------------------------
// Life

void HintController::Awake() {
  GameActionHandler::OnAction.AddListener(
      platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener::Bind<
          &HintController::OnGameAction>(this));
  m_subscribed = true;
}

void HintController::OnDestroy() {
  // The flag makes this a no-op for a controller whose Awake did not run or whose listener was
  // already removed.
  if (!m_subscribed) return;
  m_subscribed = false;
  GameActionHandler::OnAction.RemoveListener(
      platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener::Bind<
          &HintController::OnGameAction>(this));
}

void HintController::OnEnable() {
  // Each enable starts from the default configuration, so settings have to be made after it to
  // last.
  Config = MergeHintConfig{};
  StartRoutine(ShowHintSequence(platform::Handle<HintController>(this)));
  StartRoutine(RunFades(platform::Handle<HintController>(this)));
}

void HintController::OnGameAction(GameActionTypeID action, DrawnObject* /*target*/, std::int32_t /*count*/) {
  // The listener stays registered while the component is disabled, hence the check: a match must
  // not start routines then.
  if (action == GameActionTypeID::Match && isActiveAndEnabled()) RestartHint();
}

void HintController::RestartHint() {
  ClearActiveHints();
  // This ends the fade routine along with the sequence, so both have to be started again.
  StopAllRoutines();
  StartRoutine(ShowHintSequence(platform::Handle<HintController>(this)));
  StartRoutine(RunFades(platform::Handle<HintController>(this)));
}

// Objects from the pool are stopped and deactivated for Take to hand out again; other children are
// destroyed. The fades go first, since a fade left over would go on dimming an object that has
// been reused for the next hint.
void HintController::ClearActiveHints() {
  m_fades.clear();
  std::erase_if(m_shown, [](const Shown& shown) { return !shown.object; });
  const auto pooled = [this](const platform::GameObject& object) {
    return std::any_of(m_shown.begin(), m_shown.end(), [&object](const Shown& s) { return s.object.Get() == &object; });
  };
  // From the last: a destroyed child may leave the list at once.
  const std::vector<platform::Transform*>& children = transform().children();
  for (std::size_t i = children.size(); i-- > 0;) {
    // The list is the live one and may shrink by more than one entry during a pass, so the index
    // is checked again.
    if (i >= children.size()) continue;
    platform::GameObject& object = children[i]->gameObject();
    if (!pooled(object)) {
      engine().Destroy(&object);
    } else if (object.activeSelf()) {
      // A tween left running would pull the object along its old path after it is reused.
      ObjectTween::Stop(object);
      object.SetActive(false);
    }
  }
}

// Hands out an inactive object of the wanted sort, or makes a new one when none is free. A reused
// one gets back the scale and colour it was made with, because a faded copy returns with alpha 0
// and the scale of the object it last imitated. None means the prefab could not be made, and
// callers then go on without it.
platform::GameObject* HintController::Take(bool hand) {
  for (Shown& shown : m_shown) {
    platform::GameObject* object = shown.object.Get();
    if (!object || shown.hand != hand || object->activeSelf() || object->IsDestroyPending()) continue;
    object->transform().SetLocalScale(shown.localScale);
    // The object is still inactive at this point, so the lookups have to include inactive ones.
    if (auto* renderer = object->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
      renderer->SetColor(shown.color);
    if (auto* animator = object->GetComponentInChildren<platform::Animator>(platform::IncludeInactive::Yes))
      animator->ForgetTriggers();
    object->SetActive(true);
    return object;
  }
  platform::GameObject* made = PrefabDB::Instantiate(hand ? Hand : Silhouette, &transform());
  if (!made) return nullptr;
  Shown shown;
  shown.object = made;
  shown.hand = hand;
  // Scale and colour are recorded before a caller can change them; they are the values every later
  // reuse starts from.
  shown.localScale = made->transform().localScale();
  if (const auto* renderer = made->GetComponentInChildren<platform::SpriteRenderer>()) shown.color = renderer->color();
  m_shown.push_back(shown);
  return made;
}

// ---------------------------------------------------------------------------------------------
// The search

template <std::size_t N>
HintController::NeighbourCells HintController::GetNeighbourCells(const DrawnObject& object, bool allowDead,
                                                                 const std::array<IntCoordinate2D, N>& offsets) {
  static_assert(N <= 8);
  NeighbourCells cells;
  const Board* board = object.GetBoard();
  const auto& rectangle = object.GetMetaCell();
  if (!board || !rectangle) return cells;
  for (const IntCoordinate2D& offset : offsets) {
    // Offsets count from the rectangle's lower-left cell: at (3, 4) the immediate ones give (3,
    // 5), (4, 4), (3, 3) and (2, 4). Positions without a cell are skipped, so an object at the
    // edge has fewer neighbours.
    Cell* cell = board->GetCell(rectangle->XCellIndexLowerLeft() + offset.X, rectangle->YCellIndexLowerLeft() + offset.Y);
    if (!cell || (!allowDead && cell->Dead())) continue;
    cells.push_back(cell);
  }
  return cells;
}

// The template is defined in this source file, so the two table sizes in use are instantiated
// here.
template HintController::NeighbourCells HintController::GetNeighbourCells(const DrawnObject&, bool,
                                                                          const std::array<IntCoordinate2D, 4>&);
template HintController::NeighbourCells HintController::GetNeighbourCells(const DrawnObject&, bool,
                                                                          const std::array<IntCoordinate2D, 8>&);

// Grows the group depth first. The object leaves the candidates as it joins, which keeps it from
// being visited twice and ends the recursion. Touching objects are followed first, then objects
// two cells away. noBreaks is shared by the whole recursion: once a gap has been bridged, the
// placements are only narrowed and no longer extended.
void HintController::ProcessNeighbours(DrawnObject& object, MergeCluster& cluster,
                                       std::vector<DrawnObject*>& candidates, bool& noBreaks) {
  cluster.mergeCandidates.push_back(&object);
  std::erase(candidates, &object);
  int links = 0;
  const auto joins = [&candidates](const Cell* cell) -> DrawnObject* {
    DrawnObject* occupant = cell->Occupant();
    if (!occupant || !occupant->GetMetaCell() || !Contains(candidates, occupant)) return nullptr;
    return occupant;
  };
  for (Cell* cell : GetNeighbourCells(object, true, Immediate)) {
    DrawnObject* occupant = joins(cell);
    if (!occupant) continue;
    // While the group has no gap, the living cells around each joined object are possible
    // placements too. Cells may be listed twice, which does not matter to the later search for the
    // nearest one.
    if (noBreaks) {
      for (Cell* placement : GetNeighbourCells(*occupant, false, Immediate)) cluster.placements.push_back(placement);
    }
    ++links;
    ProcessNeighbours(*occupant, cluster, candidates, noBreaks);
  }
  // Two cells away: joins through a cell it shares with the placements, which then are only those.
  DrawnObject& newest = *cluster.mergeCandidates.back();
  // With objects at (5, 5), (6, 5) and (8, 5), the first two join by touching. The third is two
  // cells from the newest, (6, 5), and shares only (7, 5) with the placements so far. It joins,
  // and (7, 5) becomes the only placement, since an object put there connects all three.
  for (Cell* cell : GetNeighbourCells(newest, true, Far)) {
    DrawnObject* occupant = joins(cell);
    if (!occupant) continue;
    NeighbourCells shared;
    for (Cell* placement : GetNeighbourCells(*occupant, false, Immediate))
      if (std::find(cluster.placements.begin(), cluster.placements.end(), placement) != cluster.placements.end())
        shared.push_back(placement);
    if (shared.empty()) continue;
    cluster.placements.assign(shared.begin(), shared.end());
    noBreaks = false;
    ++links;
    ProcessNeighbours(*occupant, cluster, candidates, noBreaks);
  }
  // Without links nothing was added after this object, so the last index is its own. Such an end
  // of the chain can be taken away without splitting the group.
  if (links == 0) cluster.movableIndexes.push_back(cluster.mergeCandidates.size() - 1);
}

// Returns the first group of two or more that has a placement, and on request one with a member on
// dead land. Members of rejected groups stay removed from the candidates, so each round shortens
// the list and the loop ends. After false the cluster may still hold a rejected group and must not
// be used.
bool HintController::GetMergeCluster(std::vector<DrawnObject*>& candidates, bool requireDeadLand,
                                     MergeCluster& cluster) {
  while (!candidates.empty()) {
    DrawnObject* first = candidates.front();
    if (!first->GetMetaCell()) {
      candidates.erase(candidates.begin());
      continue;
    }
    cluster.Clear();
    // Only the first object's cells are entered here; ProcessNeighbours adds those of the objects
    // that join.
    const NeighbourCells around = GetNeighbourCells(*first, false, Immediate);
    cluster.placements.assign(around.begin(), around.end());
    bool noBreaks = true;
    ProcessNeighbours(*first, cluster, candidates, noBreaks);
    if (cluster.mergeCandidates.size() < 2 || cluster.placements.empty()) continue;
    if (requireDeadLand && std::none_of(cluster.mergeCandidates.begin(), cluster.mergeCandidates.end(),
                                        [](const DrawnObject* member) { return member->OnAnyDeadCell(); }))
      continue;
    return true;
  }
  return false;
}

// The fallback for a kind without a group: bring one object next to another as a first step.
// Objects on dead land are sorted to the front, so the last one is on living land unless none is.
// For A living, B dead, C living the order is B, A, C, and C is moved beside B, or beside A if B
// has no living cell around it.
bool HintController::TwoStepHint(const std::vector<DrawnObject*>& ofKind, Hint& hint) const {
  std::vector<DrawnObject*>& ordered = m_search.ordered;
  ordered.assign(ofKind.begin(), ofKind.end());
  std::stable_partition(ordered.begin(), ordered.end(), [](const DrawnObject* o) { return o->OnAnyDeadCell(); });
  if (ordered.empty() || ordered.back()->OnAnyDeadCell()) return false;
  for (const DrawnObject* object : ordered) {
    const NeighbourCells cells = GetNeighbourCells(*object, false, Immediate);
    if (cells.empty()) continue;
    hint.objectToMove = ordered.back();
    hint.placement = cells.front();
    // Empty partners make the showing end after the slide, without the pulse.
    hint.partners.clear();
    return true;
  }
  return false;
}

// Returns a cleared slot behind the counted hints but does not count it; the caller raises
// m_foundCount once the slot is filled. A failed TwoStepHint therefore leaves the slot free for
// the next hint. Slots are kept between searches to reuse their memory.
HintController::Hint& HintController::NextFound() const {
  if (m_foundCount == m_found.size()) m_found.emplace_back();
  Hint& hint = m_found[m_foundCount];
  hint.objectToMove.Reset();
  hint.placement = nullptr;
  hint.partners.clear();
  return hint;
}

std::vector<HintController::Hint> HintController::FindHints() const {
  CollectHints();
  return std::vector<Hint>(m_found.begin(), m_found.begin() + static_cast<std::ptrdiff_t>(m_foundCount));
}

void HintController::SetBoard(Board& board) {
  m_board = &board;
}

// A board set through SetBoard takes precedence for as long as it exists.
Board* HintController::HintedBoard() const {
  if (Board* board = m_board.Get()) return board;
  return m_inPlay.Played();
}

// Fills m_found with at most one merge hint, since the first one ends the search. Two-step hints
// of the kinds visited before it may precede it. The method is const but rewrites the shared
// search lists and found hints, so earlier results are gone after a call.
void HintController::CollectHints() const {
  // Reset before the early returns, so a search that cannot run leaves no hints from the last one.
  m_foundCount = 0;
  if (!Running()) return;
  const MergeHintConfig& config = *Config;
  SearchLists& lists = m_search;
  Board* board = HintedBoard();
  if (!board) return;
  for (const auto& [definition, objects] : board->Registries().drawnObjectLists) {
    if (!definition || !definition->Matchable() || !definition->Draggable) continue;
    if (!config.PrefabName.empty() && definition->PrefabName != config.PrefabName) continue;
    if (!config.ChainName.empty() && definition->ChainLocID() != config.ChainName) continue;
    if (config.Category != CategoryID::ANY && !definition->HasCategory(config.Category)) continue;

    std::vector<DrawnObject*>& ofKind = lists.ofKind;
    ofKind.clear();
    for (const auto& handle : objects)
      if (DrawnObject* live = handle.Get(); live && !live->IsDestroyPending()) ofKind.push_back(live);
    std::vector<DrawnObject*>& candidates = lists.candidates;
    candidates.clear();
    // Objects on dead land are left out only when both settings are off; RequireDeadLand alone has
    // to let them in, or no group could meet it.
    for (DrawnObject* object : ofKind)
      if (config.IncludeDeadLand || config.RequireDeadLand || !object->OnAnyDeadCell()) candidates.push_back(object);
    if (candidates.size() < 3) continue;

    // GetMergeCluster uses up the candidates, so the full list is kept to find the objects outside
    // the group.
    lists.offered.assign(candidates.begin(), candidates.end());
    MergeCluster& cluster = lists.cluster;
    if (!GetMergeCluster(candidates, config.RequireDeadLand, cluster)) {
      Log().Debug("no merge cluster for {0}", definition->PrefabName);
      if (config.PrefabName.empty() && config.ShowTwoSteps) {
        if (TwoStepHint(ofKind, NextFound())) ++m_foundCount;
      }
      continue;
    }
    const std::vector<DrawnObject*>& members = cluster.mergeCandidates;
    // Every object of the kind outside the group may be moved to it; without one, an end member.
    std::vector<DrawnObject*>& movable = lists.movable;
    movable.clear();
    for (DrawnObject* object : lists.offered)
      if (!Contains(members, object) && OnLivingRectangle(*object)) movable.push_back(object);
    // An object from outside adds one to the group: two members and it make three, four and it
    // make five. If an end member has to move instead, it is already counted, so the group itself
    // needs three or five.
    std::size_t needed = config.Merge5Only ? 4 : 2;
    if (movable.empty()) {
      for (std::size_t index : cluster.movableIndexes)
        if (index < members.size() && OnLivingRectangle(*members[index])) movable.push_back(members[index]);
      needed = config.Merge5Only ? 5 : 3;
    }
    if (members.size() < needed || movable.empty()) continue;

    // The object to move is the movable one nearest the average position of the members. On equal
    // distance the earlier one stays.
    platform::Vector2 centre;
    for (const DrawnObject* member : members) centre = centre + member->DrawnCenter().XY();
    centre = centre * (1.0f / static_cast<float>(members.size()));
    DrawnObject* toMove = nullptr;
    float best = std::numeric_limits<float>::max();
    for (DrawnObject* object : movable) {
      const float distance = platform::Vector2::Distance(object->DrawnCenter().XY(), centre);
      if (distance < best) {
        best = distance;
        toMove = object;
      }
    }
    // The cell nearest the moved object's rectangle; never a cell the object stands on itself.
    const platform::Vector2 from = RectangleCenter(*toMove);
    Cell* placement = nullptr;
    best = std::numeric_limits<float>::max();
    for (Cell* cell : cluster.placements) {
      if (config.EmptyCellsOnly && cell->Occupied()) continue;
      // Occupied cells are allowed unless EmptyCellsOnly is set, so the moved object's own cell
      // has to be excluded here, or a hint could point to where it already is.
      if (cell->Occupant() == toMove) continue;
      const float distance = platform::Vector2::Distance(cell->Center(), from);
      if (distance < best) {
        best = distance;
        placement = cell;
      }
    }
    if (!placement) continue;
    Hint& hint = NextFound();
    hint.objectToMove = toMove;
    hint.placement = placement;
    // When the moved object is itself an end member it is among the partners too; the showing
    // skips it there.
    for (DrawnObject* member : members) hint.partners.emplace_back(member);
    ++m_foundCount;
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// Showing

platform::Routine HintController::ShowHintSequence(platform::Handle<HintController> self) {
  // One routine for the whole sequence, each hint shown inline: a routine started for each hint
  // would allocate its frame every few seconds on a board at rest.
  for (;;) {
    // This wait is both the pause before the first hint and the interval at which a controller
    // that is not running is checked again.
    co_await platform::WaitForSeconds{0.5};
    HintController* live = self.Get();
    if (!live) co_return;
    if (!live->Running()) continue;
    const int loops = live->Config->LoopFor;
    for (int i = 0; i < loops; ++i) {
      const double delay = live->Config->Delay;
      co_await platform::WaitForSeconds{delay};
      // The controller may be destroyed during a wait, so the pointer is taken anew from the
      // handle after each one before members are used.
      live = self.Get();
      if (!live) co_return;
      if (!live->Running()) break;
      // Clearing comes first: it frees the hands and copies of the last round for Take.
      live->ClearActiveHints();
      live->PrepareShowing();
      for (std::size_t index = 0;; ++index) {
        live = self.Get();
        if (!live || index >= live->m_showingCount || !live->m_showing[index].objectToMove) break;

        // The hand on the object to move.
        DrawnObject* object = live->m_showing[index].objectToMove.Get();
        Cell* const placement = live->m_showing[index].placement;
        if (!placement) continue;
        const platform::Vector3 start = object->transform().position();
        const float rotation = object->transform().localRotationZ();
        platform::GameObject* hand = live->Take(true);
        if (hand) {
          hand->transform().SetPosition(start + platform::Vector3{k_startOffsetX, 0.0f, 0.0f});
          hand->transform().SetLocalRotationZ(rotation);
          if (auto* animator = hand->GetComponentInChildren<platform::Animator>()) animator->SetTrigger(k_handTrigger);
        }
        const platform::Handle<platform::GameObject> handHandle(hand);
        if (!live->Running()) continue;
        co_await platform::WaitForSeconds{0.2};

        // The hand and a copy of the object slide to the cell.
        live = self.Get();
        if (!live) co_return;
        if (index >= live->m_showingCount) break;
        object = live->m_showing[index].objectToMove.Get();
        if (!object) continue;
        const platform::Vector2 cellCentre = placement->Center();
        // The depth stays that of the object, so the slide changes only x and y.
        const platform::Vector3 destination{cellCentre.x, cellCentre.y, object->transform().position().z};
        if (platform::GameObject* liveHand = handHandle.Get()) {
          ObjectTween::MoveTo(*liveHand, kHandMove, 0.8f, destination);
          ObjectTween::SetEase(*liveHand, kHandMove, ObjectTween::Ease::InCubic);
        }
        if (platform::GameObject* silhouette = live->MakeSilhouette(*object)) {
          ObjectTween::MoveTo(*silhouette, kSilhouetteMove, 0.8f, destination);
          ObjectTween::SetEase(*silhouette, kSilhouetteMove, ObjectTween::Ease::InCubic);
          // The slide takes 0.8 seconds, so the copy rests on the cell for 2 more before it fades
          // and is gone after about 3.3.
          live->FadeOut(*silhouette, 2.8f, 0.5f);
        }
        if (!live->Running()) continue;
        co_await platform::WaitForSeconds{0.8};

        // The partners pulse toward the cell.
        live = self.Get();
        if (!live) co_return;
        if (index >= live->m_showingCount) break;
        if (live->m_showing[index].partners.empty() || !live->Running()) continue;
        const Hint& hint = live->m_showing[index];
        for (const auto& handle : hint.partners) {
          DrawnObject* partner = handle.Get();
          if (!partner || partner == hint.objectToMove.Get()) continue;
          platform::GameObject* silhouette = live->MakeSilhouette(*partner);
          if (!silhouette) continue;
          const platform::Vector2 centre = RectangleCenter(*partner);
          const platform::Vector2 toward = cellCentre - centre;
          const float length = toward.Magnitude();
          // The pulse goes 0.4 units toward the cell, however far that is. From (2, 1) to a cell
          // at (5, 5) the distance is 5, so the target is (2.24, 1.32). A partner centred on the
          // cell has length 0 and stays in place, which avoids a division by zero.
          const platform::Vector2 pulse = length > 0.0f ? centre + toward * (0.4f / length) : centre;
          const platform::Vector3 scale = silhouette->transform().localScale();
          ObjectTween::MoveTo(*silhouette, kPartnerMove, 0.5f, {pulse.x, pulse.y, silhouette->transform().position().z});
          ObjectTween::SetLoops(*silhouette, kPartnerMove, ObjectTween::LoopType::PingPong, 2);
          ObjectTween::ScaleTo(*silhouette, kPartnerScale, 0.5f, scale.x * 1.15f, scale.y * 1.15f);
          ObjectTween::SetLoops(*silhouette, kPartnerScale, ObjectTween::LoopType::PingPong, 2);
          live->FadeOut(*silhouette, 0.5f, 0.5f);
        }
      }
    }
  }
}

void HintController::PrepareShowing() {
  CollectHints();
  // The hints shown are a copy: a search made meanwhile (FindHints) rewrites the found ones.
  m_showingCount = m_foundCount;
  // The list only grows. Slots past m_showingCount keep hints of earlier rounds, so readers go by
  // the count and not by the size.
  if (m_showing.size() < m_showingCount) m_showing.resize(m_showingCount);
  for (std::size_t i = 0; i < m_showingCount; ++i) {
    Hint& shown = m_showing[i];
    const Hint& found = m_found[i];
    shown.objectToMove = found.objectToMove;
    shown.placement = found.placement;
    shown.partners.assign(found.partners.begin(), found.partners.end());
  }
}

// Gives a pooled copy the position, rotation, sprite and scale of the object. The scale is the
// picture's, not the object's own, and without a picture the copy keeps what Take restored.
platform::GameObject* HintController::MakeSilhouette(const DrawnObject& object) {
  platform::GameObject* silhouette = Take(false);
  if (!silhouette) return nullptr;
  const platform::Transform& own = object.transform();
  silhouette->transform().SetPosition(own.position() + platform::Vector3{k_startOffsetX, 0.0f, 0.0f});
  silhouette->transform().SetLocalRotationZ(own.localRotationZ());
  const auto* picture = object.gameObject().GetComponentInChildren<platform::SpriteRenderer>();
  auto* renderer = silhouette->GetComponentInChildren<platform::SpriteRenderer>();
  if (picture && renderer) {
    if (auto sprite = picture->spriteObject()) renderer->SetSprite(std::move(sprite));
    silhouette->transform().SetLocalScale(picture->transform().localScale());
  }
  return silhouette;
}

// Only queues the fade; RunFades applies it, so the sequence can go on without waiting for it.
void HintController::FadeOut(platform::GameObject& silhouette, float delay, float seconds) {
  m_fades.push_back(Fade{platform::Handle<platform::GameObject>(&silhouette), delay, seconds, 0.0f, false});
}

// Separate from the sequence, because the fades need a step every frame while the sequence sits in
// waits of up to several frames or seconds.
platform::Routine HintController::RunFades(platform::Handle<HintController> self) {
  for (;;) {
    co_await platform::NextFrame{};
    HintController* live = self.Get();
    if (!live) co_return;
    if (!live->m_fades.empty()) live->StepFades(live->engine().clock().deltaTime());
  }
}

void HintController::StepFades(float deltaTime) {
  // Each copy waits out its delay, then loses its picture's alpha over `seconds`; at 0 it is done.
  std::erase_if(m_fades, [deltaTime](Fade& fade) {
    platform::GameObject* live = fade.object.Get();
    if (!live) return true;
    if (!fade.fading) {
      // The frame that uses up the delay starts the fade at full alpha; time beyond the delay is
      // not carried over.
      fade.delay -= deltaTime;
      if (fade.delay > 0.0f) return false;
      fade.fading = true;
    } else {
      fade.elapsed += deltaTime;
    }
    auto* renderer = live->GetComponentInChildren<platform::SpriteRenderer>();
    if (!renderer) return true;
    // For a fade of 0.5 seconds, 0.2 elapsed gives alpha 0.6. A length of 0 gives alpha 0 at once
    // instead of dividing by zero.
    const float alpha = fade.seconds > 0.0f ? std::max(0.0f, 1.0f - fade.elapsed / fade.seconds) : 0.0f;
    platform::Color color = renderer->color();
    color.a = alpha;
    renderer->SetColor(color);
    // The finished copy is only dropped from the fades. It stays active but invisible until
    // ClearActiveHints returns it to the pool.
    return alpha <= 0.0f;
  });
}

}  // namespace ashvale
