#include "game/HintController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/Board.h"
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

bool OnLivingRectangle(const DrawnObject& object) {
  const auto& rectangle = object.GetMetaCell();
  return rectangle && !rectangle->HasAnyDeadCells();
}

platform::Vector2 RectangleCenter(const DrawnObject& object) {
  const auto& rectangle = object.GetMetaCell();
  return rectangle ? rectangle->Center() : object.DrawnCenter().XY();
}

}  // namespace

const std::array<IntCoordinate2D, 4> HintController::Immediate = {IntCoordinate2D(0, 1), IntCoordinate2D(1, 0),
                                                                   IntCoordinate2D(0, -1), IntCoordinate2D(-1, 0)};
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
  if (!m_subscribed) return;
  m_subscribed = false;
  GameActionHandler::OnAction.RemoveListener(
      platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener::Bind<
          &HintController::OnGameAction>(this));
}

void HintController::OnEnable() {
  Config = MergeHintConfig{};
  StartRoutine(ShowHintSequence(platform::Handle<HintController>(this)));
}

void HintController::OnGameAction(GameActionTypeID action, DrawnObject* /*target*/, std::int32_t /*count*/) {
  if (action == GameActionTypeID::Match && isActiveAndEnabled()) RestartHint();
}

void HintController::RestartHint() {
  ClearActiveHints();
  StopAllRoutines();
  StartRoutine(ShowHintSequence(platform::Handle<HintController>(this)));
}

void HintController::ClearActiveHints() {
  const auto children = transform().children();
  for (platform::Transform* child : children) engine().Destroy(&child->gameObject());
}

// ---------------------------------------------------------------------------------------------
// The search

template <std::size_t N>
std::vector<Cell*> HintController::GetNeighbourCells(const DrawnObject& object, bool allowDead,
                                                     const std::array<IntCoordinate2D, N>& offsets) {
  std::vector<Cell*> cells;
  const Board* board = Board::TryGetInstance();
  const auto& rectangle = object.GetMetaCell();
  if (!board || !rectangle) return cells;
  for (const IntCoordinate2D& offset : offsets) {
    Cell* cell = board->GetCell(rectangle->XCellIndexLowerLeft() + offset.X, rectangle->YCellIndexLowerLeft() + offset.Y);
    if (!cell || (!allowDead && cell->Dead())) continue;
    cells.push_back(cell);
  }
  return cells;
}

template std::vector<Cell*> HintController::GetNeighbourCells(const DrawnObject&, bool,
                                                              const std::array<IntCoordinate2D, 4>&);
template std::vector<Cell*> HintController::GetNeighbourCells(const DrawnObject&, bool,
                                                              const std::array<IntCoordinate2D, 8>&);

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
    if (noBreaks) {
      for (Cell* placement : GetNeighbourCells(*occupant, false, Immediate)) cluster.placements.push_back(placement);
    }
    ++links;
    ProcessNeighbours(*occupant, cluster, candidates, noBreaks);
  }
  // Two cells away: joins through a cell it shares with the placements, which then are only those.
  DrawnObject& newest = *cluster.mergeCandidates.back();
  for (Cell* cell : GetNeighbourCells(newest, true, Far)) {
    DrawnObject* occupant = joins(cell);
    if (!occupant) continue;
    std::vector<Cell*> shared;
    for (Cell* placement : GetNeighbourCells(*occupant, false, Immediate))
      if (std::find(cluster.placements.begin(), cluster.placements.end(), placement) != cluster.placements.end())
        shared.push_back(placement);
    if (shared.empty()) continue;
    cluster.placements = std::move(shared);
    noBreaks = false;
    ++links;
    ProcessNeighbours(*occupant, cluster, candidates, noBreaks);
  }
  if (links == 0) cluster.movableIndexes.push_back(cluster.mergeCandidates.size() - 1);
}

std::optional<HintController::MergeCluster> HintController::GetMergeCluster(std::vector<DrawnObject*>& candidates,
                                                                            bool requireDeadLand) {
  while (!candidates.empty()) {
    DrawnObject* first = candidates.front();
    if (!first->GetMetaCell()) {
      candidates.erase(candidates.begin());
      continue;
    }
    MergeCluster cluster;
    cluster.placements = GetNeighbourCells(*first, false, Immediate);
    bool noBreaks = true;
    ProcessNeighbours(*first, cluster, candidates, noBreaks);
    if (cluster.mergeCandidates.size() < 2 || cluster.placements.empty()) continue;
    if (requireDeadLand && std::none_of(cluster.mergeCandidates.begin(), cluster.mergeCandidates.end(),
                                        [](const DrawnObject* member) { return member->OnAnyDeadCell(); }))
      continue;
    return cluster;
  }
  return std::nullopt;
}

std::optional<HintController::Hint> HintController::TwoStepHint(const std::vector<DrawnObject*>& ofKind) const {
  std::vector<DrawnObject*> ordered = ofKind;
  std::stable_partition(ordered.begin(), ordered.end(), [](const DrawnObject* o) { return o->OnAnyDeadCell(); });
  if (ordered.empty() || ordered.back()->OnAnyDeadCell()) return std::nullopt;
  for (const DrawnObject* object : ordered) {
    const auto cells = GetNeighbourCells(*object, false, Immediate);
    if (cells.empty()) continue;
    return Hint{ordered.back(), cells.front(), {}};
  }
  return std::nullopt;
}

std::vector<HintController::Hint> HintController::FindHints() const {
  std::vector<Hint> hints;
  if (!Running()) return hints;
  const MergeHintConfig& config = *Config;
  for (const auto& [definition, objects] : DrawnObject::DrawnObjectLists()) {
    if (!definition || !definition->Matchable() || !definition->Draggable) continue;
    if (!config.PrefabName.empty() && definition->PrefabName != config.PrefabName) continue;
    if (!config.ChainName.empty() && definition->ChainLocID() != config.ChainName) continue;
    if (config.Category != CategoryID::ANY && !definition->HasCategory(config.Category)) continue;

    std::vector<DrawnObject*> ofKind;
    for (const auto& handle : objects)
      if (DrawnObject* live = handle.Get(); live && !live->IsDestroyPending()) ofKind.push_back(live);
    std::vector<DrawnObject*> candidates;
    for (DrawnObject* object : ofKind)
      if (config.IncludeDeadLand || config.RequireDeadLand || !object->OnAnyDeadCell()) candidates.push_back(object);
    if (candidates.size() < 3) continue;

    const std::vector<DrawnObject*> offered = candidates;
    std::optional<MergeCluster> cluster = GetMergeCluster(candidates, config.RequireDeadLand);
    if (!cluster) {
      Log().Debug("no merge cluster for {0}", definition->PrefabName);
      if (config.PrefabName.empty() && config.ShowTwoSteps)
        if (auto twoStep = TwoStepHint(ofKind)) hints.push_back(std::move(*twoStep));
      continue;
    }
    const std::vector<DrawnObject*>& members = cluster->mergeCandidates;
    // Every object of the kind outside the group may be moved to it; without one, an end member.
    std::vector<DrawnObject*> movable;
    for (DrawnObject* object : offered)
      if (!Contains(members, object) && OnLivingRectangle(*object)) movable.push_back(object);
    std::size_t needed = config.Merge5Only ? 4 : 2;
    if (movable.empty()) {
      for (std::size_t index : cluster->movableIndexes)
        if (index < members.size() && OnLivingRectangle(*members[index])) movable.push_back(members[index]);
      needed = config.Merge5Only ? 5 : 3;
    }
    if (members.size() < needed || movable.empty()) continue;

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
    for (Cell* cell : cluster->placements) {
      if (config.EmptyCellsOnly && cell->Occupied()) continue;
      if (cell->Occupant() == toMove) continue;
      const float distance = platform::Vector2::Distance(cell->Center(), from);
      if (distance < best) {
        best = distance;
        placement = cell;
      }
    }
    if (!placement) continue;
    Hint hint{toMove, placement, {}};
    for (DrawnObject* member : members) hint.partners.emplace_back(member);
    hints.push_back(std::move(hint));
    break;
  }
  return hints;
}

// ---------------------------------------------------------------------------------------------
// Showing

platform::Routine HintController::ShowHintSequence(platform::Handle<HintController> self) {
  for (;;) {
    co_await platform::WaitForSeconds{0.5};
    HintController* live = self.Get();
    if (!live) co_return;
    if (!live->Running()) continue;
    const int loops = live->Config->LoopFor;
    for (int i = 0; i < loops; ++i) {
      const double delay = live->Config->Delay;
      co_await platform::WaitForSeconds{delay};
      live = self.Get();
      if (!live) co_return;
      if (!live->Running()) break;
      live->ClearActiveHints();
      co_await ShowHint(self);
    }
  }
}

platform::Routine HintController::ShowHint(platform::Handle<HintController> self) {
  HintController* live = self.Get();
  if (!live) co_return;
  for (Hint& hint : live->FindHints()) {
    if (!self || !hint.objectToMove) co_return;
    co_await VisualiseHint(self, std::move(hint));
  }
}

platform::GameObject* HintController::MakeSilhouette(const DrawnObject& object) {
  platform::GameObject* silhouette = PrefabDB::Instantiate(Silhouette, &transform());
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

platform::Routine HintController::FadeOut(platform::Handle<platform::GameObject> silhouette, float delay,
                                          float seconds) {
  co_await platform::WaitForSeconds{delay};
  float elapsed = 0.0f;
  while (platform::GameObject* live = silhouette.Get()) {
    auto* renderer = live->GetComponentInChildren<platform::SpriteRenderer>();
    if (!renderer) co_return;
    const float alpha = seconds > 0.0f ? std::max(0.0f, 1.0f - elapsed / seconds) : 0.0f;
    platform::Color color = renderer->color();
    color.a = alpha;
    renderer->SetColor(color);
    if (alpha <= 0.0f) co_return;
    co_await platform::NextFrame{};
    elapsed += live->engine().clock().deltaTime();
  }
}

platform::Routine HintController::VisualiseHint(platform::Handle<HintController> self, Hint hint) {
  HintController* live = self.Get();
  DrawnObject* object = hint.objectToMove.Get();
  if (!live || !object || !hint.placement) co_return;
  const platform::Transform& from = object->transform();
  platform::GameObject* hand = PrefabDB::Instantiate(live->Hand, &live->transform());
  if (hand) {
    hand->transform().SetPosition(from.position() + platform::Vector3{k_startOffsetX, 0.0f, 0.0f});
    hand->transform().SetLocalRotationZ(from.localRotationZ());
    if (auto* animator = hand->GetComponentInChildren<platform::Animator>()) animator->SetTrigger(k_handTrigger);
  }
  const platform::Handle<platform::GameObject> handHandle(hand);
  if (!live->Running()) co_return;
  co_await platform::WaitForSeconds{0.2};

  live = self.Get();
  object = hint.objectToMove.Get();
  if (!live || !object) co_return;
  const platform::Vector2 cellCentre = hint.placement->Center();
  const float z = from.position().z;
  const platform::Vector3 destination{cellCentre.x, cellCentre.y, z};
  if (platform::GameObject* liveHand = handHandle.Get()) {
    ObjectTween::MoveTo(*liveHand, kHandMove, 0.8f, destination);
    ObjectTween::SetEase(*liveHand, kHandMove, ObjectTween::Ease::InCubic);
  }
  if (platform::GameObject* silhouette = live->MakeSilhouette(*object)) {
    ObjectTween::MoveTo(*silhouette, kSilhouetteMove, 0.8f, destination);
    ObjectTween::SetEase(*silhouette, kSilhouetteMove, ObjectTween::Ease::InCubic);
    live->StartRoutine(FadeOut(silhouette, 2.8f, 0.5f));
  }
  if (!live->Running()) co_return;
  co_await platform::WaitForSeconds{0.8};

  live = self.Get();
  if (!live || hint.partners.empty() || !live->Running()) co_return;
  for (const auto& handle : hint.partners) {
    DrawnObject* partner = handle.Get();
    if (!partner || partner == hint.objectToMove.Get()) continue;
    platform::GameObject* silhouette = live->MakeSilhouette(*partner);
    if (!silhouette) continue;
    const platform::Vector2 centre = RectangleCenter(*partner);
    const platform::Vector2 toward = cellCentre - centre;
    const float length = toward.Magnitude();
    const platform::Vector2 pulse = length > 0.0f ? centre + toward * (0.4f / length) : centre;
    const platform::Vector3 scale = silhouette->transform().localScale();
    ObjectTween::MoveTo(*silhouette, kPartnerMove, 0.5f, {pulse.x, pulse.y, silhouette->transform().position().z});
    ObjectTween::SetLoops(*silhouette, kPartnerMove, ObjectTween::LoopType::PingPong, 2);
    ObjectTween::ScaleTo(*silhouette, kPartnerScale, 0.5f, scale.x * 1.15f, scale.y * 1.15f);
    ObjectTween::SetLoops(*silhouette, kPartnerScale, ObjectTween::LoopType::PingPong, 2);
    live->StartRoutine(FadeOut(silhouette, 0.5f, 0.5f));
  }
}

}  // namespace ashvale
