// The drawn object's model and identity: GUIDs, definitions, the registries, accessors and
// positions. Set-up and initialisation, and the frame state machine, live in DrawnObjectSetup.cpp
// and DrawnObjectStates.cpp.

#include "board/DrawnObject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardGrid.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/PlacementServices.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "core/StringExtensions.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

template <class List>
void EraseDeadHandles(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The board and context of what hangs off a board object or a cell

Board* BoardOf(const platform::Component& component) {
  // The nearest board object decides, even when it has no board: the search then returns null and
  // does not go on to the cell. Inactive parents count, so hidden objects still find their board.
  const platform::GameObject& holder = component.gameObject();
  if (const DrawnObject* object = holder.GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes))
    return object->GetBoard();
  if (const Cell* cell = holder.GetComponentInParent<Cell>(platform::IncludeInactive::Yes)) return cell->OwnerBoard();
  return nullptr;
}

// Uses the same order as BoardOf but has an answer for every component: one that hangs off neither
// an object nor a cell gets the default context.
const BoardContext& BoardContextOf(const platform::Component& component) {
  const platform::GameObject& holder = component.gameObject();
  if (const DrawnObject* object = holder.GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes))
    return object->Context();
  if (const Cell* cell = holder.GetComponentInParent<Cell>(platform::IncludeInactive::Yes)) return cell->Context();
  return BoardContext::Defaults();
}

BoardSite BoardSiteOf(const platform::Component& component) {
  const platform::GameObject& holder = component.gameObject();
  if (const DrawnObject* object = holder.GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes))
    return object->Site();
  if (const Cell* cell = holder.GetComponentInParent<Cell>(platform::IncludeInactive::Yes)) {
    // A cell without a board falls through to the empty site below.
    if (Board* board = cell->OwnerBoard()) return *board;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Board

const BoardContext& DrawnObject::Context() const {
  // A living board comes first, then the context kept by SetBoard or SetContext, then the
  // defaults. Callers therefore need no null check.
  if (const BoardGrid* board = m_board.Get()) return board->Context();
  return m_boardContext ? *m_boardContext : BoardContext::Defaults();
}

// Unlike Context, this does not fall back to the defaults, so it can return null for an object
// that was given neither board nor context.
std::shared_ptr<const BoardContext> DrawnObject::SharedContext() const {
  if (const BoardGrid* board = m_board.Get()) return board->SharedContext();
  return m_boardContext;
}

// Tells an object that was given a place from one for which Context would merely return the
// defaults.
bool DrawnObject::HasSite() const {
  return m_board.Get() != nullptr || m_boardContext != nullptr;
}

BoardRegistries& DrawnObject::Registries() const {
  return Context().Registries();
}

BoardSite DrawnObject::Site() const {
  // An object without a board passes on its context alone, which may be null.
  if (Board* board = GetBoard()) return *board;
  return SharedContext();
}

// The context is stored beside the board handle so that Context keeps working once the board is
// gone. Both have to be set before the components are listed, because Registries goes through
// Context.
void DrawnObject::SetBoard(BoardGrid& board) {
  m_board = &board;
  m_boardContext = board.SharedContext();
  ListComponentsInRegistries();
}

void DrawnObject::SetContext(std::shared_ptr<const BoardContext> context) {
  // The board has to be dropped, since Context prefers it and would ignore the new context.
  m_board.Reset();
  m_boardContext = std::move(context);
  ListComponentsInRegistries();
}

// Runs on each change of board or context, so a component's ListIn can be called more than once in
// its life.
void DrawnObject::ListComponentsInRegistries() {
  for (IBoardListed* listed : gameObject().GetComponents<IBoardListed>()) listed->ListIn(Registries());
}

// ---------------------------------------------------------------------------------------------
// Identity

DrawnObject::DrawnObject() : Component(platform::Ticks::Both) {
  // Debug check that every member up to and including LastPosition lies within the first
  // kSearchedBytes of the object. Adding members ahead of LastPosition can trip it.
  assert(reinterpret_cast<const char*>(&LastPosition + 1) - reinterpret_cast<const char*>(this) <=
         static_cast<std::ptrdiff_t>(kSearchedBytes));
}

DrawnObject::~DrawnObject() {
  // The cells holding this object stop pointing at it as it goes (as a checked handle would read).
  for (Cell* cell : m_cellsHoldingThis) {
    // The occupant is cleared directly, and MirrorOccupant runs afterwards so that it sees the
    // empty cell. Nothing in this loop may call ForgetCellHoldingThis, which would shrink the list
    // being walked.
    cell->m_occupant = nullptr;
    cell->MirrorOccupant();
  }
}

// Removes one entry by moving the last one into its place, so the order is not kept: forgetting A
// in A, B, C leaves C, B. A cell that is not in the list is ignored.
void DrawnObject::ForgetCellHoldingThis(const Cell& cell) {
  const auto it = std::find(m_cellsHoldingThis.begin(), m_cellsHoldingThis.end(), &cell);
  if (it != m_cellsHoldingThis.end()) {
    *it = m_cellsHoldingThis.back();
    m_cellsHoldingThis.pop_back();
  }
}

// A new object draws a fresh GUID. A loaded one keeps its own and pushes the counter past it, so
// later objects cannot draw the same number: with the highest at 100 and the counter at 101, a
// loaded 120 moves them to 120 and 121. A counter already at 200 stays there.
void DrawnObject::SetGuid() {
  if (!LoadedFromSave) {
    ResetToNewGuid();
    return;
  }
  if (m_guid > s_highestGuidFound) {
    s_highestGuidFound = m_guid;
    if (s_guidCounter <= s_highestGuidFound) s_guidCounter = s_highestGuidFound + 1;
  }
}

// Keeps the number and its text in step. The GUID map is not touched; AddToGuidMap does the
// listing.
void DrawnObject::ResetToNewGuid() {
  m_guid = s_guidCounter++;
  m_guidString = std::to_string(m_guid);
}

void DrawnObject::AddToGuidMap() {
  auto& guids = Registries().guidMap;
  // Repeats until the GUID is free, because a freshly drawn one could be taken as well. An object
  // already listed under its GUID returns at once, so calling this twice is harmless.
  while (const platform::Handle<DrawnObject>* entry = guids.Find(m_guid)) {
    if (entry->Get() == this) return;
    // An entry whose object is gone holds the GUID for nobody: it is taken over, so an object
    // restored from its save keeps the GUID it was saved with.
    if (!entry->Get()) {
      // The dead entry is removed first, so the Add after the loop finds the key free.
      guids.Remove(m_guid);
      break;
    }
    // A living object owns this GUID, so the newcomer gives way and takes a new number. The old
    // text is saved first because the reset overwrites it and the log needs both.
    const std::string old = m_guidString;
    ResetToNewGuid();
    platform::EngineLog::Log("Trying to add dupe GUID to GUID map: " + Root().Name() + ", resetting guid " + old +
                             " -> " + m_guidString);
  }
  guids.Add(m_guid, platform::Handle<DrawnObject>(this));
}

// The saved GUID is not guaranteed to survive: if a living object already holds it, AddToGuidMap
// gives this one another. Read GUID after the call instead of relying on the argument.
void DrawnObject::RestoreSavedGuid(std::uint64_t guid) {
  LoadedFromSave = true;
  m_guid = guid;
  m_guidString = std::to_string(guid);
  AddToGuidMap();
}

// Reads the original definition, whereas PrefabName reads the current one; empty without a
// definition.
std::string DrawnObject::GetItemId() const {
  return m_originalDefinition ? m_originalDefinition->PrefabName : std::string();
}

// Falls back from the original definition to the saved name and then to the current definition's
// name, which may itself be empty.
std::string DrawnObject::GetOriginalPrefabName() const {
  if (m_originalDefinition) return m_originalDefinition->PrefabName;
  if (!SavedPrefabName.empty()) return SavedPrefabName;
  return PrefabName();
}

// Orders by collection book position. Null sorts before any object, and a missing definition
// counts as position 0.
int DrawnObject::CompareTo(const DrawnObject* other) const {
  if (!other) return 1;
  const int mine = m_definition ? m_definition->CollectionBookSortOrder : 0;
  const int theirs = other->m_definition ? other->m_definition->CollectionBookSortOrder : 0;
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Definition

void DrawnObject::SetDefinition(std::shared_ptr<const MatchObjectDefinition> definition) {
  // Both pointers are set, so this also replaces what GetItemId and RequiresCellPlacement answer
  // from. The first is a copy because the argument is moved into the second.
  m_definition = definition;
  m_originalDefinition = std::move(definition);
}

void DrawnObject::SetDefinition(std::string_view prefabName) {
  SetDefinition(DefinitionPtr_t(Context().Definitions()[std::string(prefabName)]));
}

// Turns a prefab name into a definition, with two substitutions: the level egg name becomes an
// actual egg or its chest, and objects barred from events become a loot drop there. The result can
// be null, and it can differ between calls with the same name because eggs and chests are drawn at
// random.
DrawnObject::DefinitionPtr_t DrawnObject::GetDefinition(const BoardSite& site, std::string_view prefabName) {
  const BoardContext& boardContext = site.Context();
  auto& definitions = boardContext.Definitions();
  const MatchGameContext& context = boardContext.Game();
  BoardServices& services = boardContext.Services();
  const auto definitionOfDrop = [&services, &definitions]() -> DefinitionPtr_t {
    const std::optional<std::string> dropped = services.DropPrefabFromLootTable(k_levelEggProxyBelowMinDPLootTable);
    return dropped ? DefinitionPtr_t(definitions[*dropped]) : nullptr;
  };

  if (prefabName == Globals::k_LEVEL_EGG) {
    DefinitionPtr_t egg;
    const BoardGrid* board = site.Grid();
    // A board that lists its own level eggs picks one of them at random; otherwise the services
    // choose. The default egg steps in when either choice gives no definition.
    if (!board || board->LevelEggPrefabNames.empty()) {
      egg = services.GetRandomEggRewardDef();
    } else {
      egg = definitions[Globals::RandomElement(board->LevelEggPrefabNames)];
    }
    if (!egg) egg = definitions[std::string(Globals::k_DEFAULT_EGG)];
    if (!egg) return nullptr;

    const bool inEvent = context.InAnEventArea();
    const bool inChallenge = services.InAChallengeArea();
    // Outside home, event and challenge areas the egg itself is used. Inside them it is replaced
    // by its chest, unless it names none.
    if (!context.InAHomeArea() && !inEvent && !inChallenge) return egg;
    if (egg->LEVEL_EGG_HomeProxy.empty()) return egg;
    const int dragonPower = boardContext.Registries().TotalDragonPower;
    // The chest needs enough dragon power and a plain home area. In events and challenges the loot
    // drop is used whatever the power.
    if (dragonPower >= egg->LEVEL_EGG_Proxy_MinDragonPower && !inEvent && !inChallenge) {
      // The cast drops the fraction: a minimum of 75 with a multiplier of 1.5 gives 112.5, so the
      // threshold is 112. Reaching it only opens the chance of the second-tier chest; when the
      // roll fails, the ordinary one is used.
      const auto tier2Threshold = static_cast<int>(services.MinDragonPowerMultiplierToDropT2ProxyChest(boardContext) *
                                                   static_cast<float>(egg->LEVEL_EGG_Proxy_MinDragonPower));
      if (!egg->LEVEL_EGG_HomeProxy_Tier2.empty() && dragonPower >= tier2Threshold &&
          Globals::Chance(Globals::k_chanceOfTier2HomeEggProxyChest))
        return definitions[egg->LEVEL_EGG_HomeProxy_Tier2];
      return definitions[egg->LEVEL_EGG_HomeProxy];
    }
    return definitionOfDrop();
  }

  const std::string name(prefabName);
  // Unknown names are answered with null before the table is indexed.
  if (!definitions.ContainsKey(name)) return nullptr;
  DefinitionPtr_t definition = definitions[name];
  if (definition && context.InAnEventArea() && definition->HasCategory(CategoryID::NotInEvents))
    return definitionOfDrop();
  return definition;
}

bool DrawnObject::HasCategory(CategoryID category) const {
  return m_definition && m_definition->HasCategory(category);
}

bool DrawnObject::IsLockedStarterBundleObject() const {
  return HasCategory(CategoryID::StarterBundle_1) && !Context().Services().DidPurchaseStarterPack();
}

bool DrawnObject::IsLockedTimedBundleChest() const {
  const std::string& name = PrefabName();
  // The prefix test is case-sensitive on the original name, while the purchase lookup gets the
  // name in lower case.
  if (!name.starts_with("TimedBundleChest_")) return false;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return !Context().Services().IsTimedBundleChestPurchased(lower);
}

// The original definition decides; the object's own flag counts only when there is none.
bool DrawnObject::RequiresCellPlacement() const {
  return m_originalDefinition ? m_originalDefinition->RequiresCellPlacement : _requiresCellPlacement;
}

const std::string& DrawnObject::PrefabName() const {
  // A static empty string lets the method return a reference even without a definition.
  static const std::string kNone;
  return m_definition ? m_definition->PrefabName : kNone;
}

std::int32_t DrawnObject::WidthInTiles() const {
  return m_definition ? m_definition->WidthInTiles : 0;
}

std::int32_t DrawnObject::HeightInTiles() const {
  return m_definition ? m_definition->HeightInTiles : 0;
}

// False when either object lacks a definition, so two undefined objects do not count as the same
// size.
bool DrawnObject::HasSameMetaCellSizeAs(const DrawnObject& other) const {
  return m_definition && other.m_definition && m_definition->IsSameSize(*other.m_definition);
}

// The test is one-way: the requester's recipe names a category and the other object must belong to
// it. Swapping the arguments can change the answer.
bool DrawnObject::IsValidInputCategoryMatch(const DrawnObject& requester, const DrawnObject& other) {
  const MatchObjectDefinition* mine = requester.Definition();
  const MatchObjectDefinition* theirs = other.Definition();
  if (!mine || !theirs || !mine->MatchRecipe || !mine->MatchRecipe->HasInputCategory()) return false;
  return theirs->HasCategory(mine->MatchRecipe->m_inputCategory);
}

// ---------------------------------------------------------------------------------------------
// Dragon power

bool DrawnObject::ShouldCountDragonPower() const {
  // Icons and draw-only objects show a definition without being part of the camp, so they add no
  // power. True also guarantees a definition, which ReduceDragonPower relies on.
  return _matchState != MatchStateID::Icon && _matchState != MatchStateID::DrawOnly && m_definition &&
         m_definition->HasDragonPower();
}

namespace {

// The daily chests and quests follow the camp's power only in the home camp once it has loaded.
void TellDailyFeatures(const BoardContext& context) {
  if (context.Placement().InHomeCamp() && context.Services().CurrentLevelLoadComplete())
    context.Services().DailyFeaturesDragonPowerChanged(context.Registries().TotalDragonPower);
}

}  // namespace

// amount may be negative, as when ReduceDragonPower takes an object's share off. The total is
// changed before anyone is told, so listeners that read the registry see the new sum. Goals are
// not told here; ReduceDragonPower does that itself after the call.
void DrawnObject::AddDragonPower(const BoardContext& context, int amount) {
  int& total = context.Registries().TotalDragonPower;
  const int previous = total;
  total += amount;
  BoardServices& services = context.Services();
  services.OnDragonPowerChanged(previous, total);
  TellDailyFeatures(context);
  services.RaiseSystemEvent(SystemEventType::DragonPowerIncreased, {});
}

int DrawnObject::GetCampDragonPower(const BoardContext& context) {
  const int total = context.Registries().TotalDragonPower;
  // The running total counts only in a home area, after loading and when above zero. In all other
  // cases the saved value is used, or 0 if none was saved, so a half-loaded camp does not report a
  // partial sum.
  if (context.Game().InAHomeArea() && !context.Services().IsLoadingLevel() && total > 0) return total;
  return context.Services().SavedCampDragonPower().value_or(0);
}

// Sets the total outright instead of adding to it, and tells the goals itself.
void DrawnObject::CheatDragonPowerTo(const BoardContext& context, int power) {
  int& total = context.Registries().TotalDragonPower;
  const int previous = total;
  total = power;
  BoardServices& services = context.Services();
  services.OnDragonPowerChanged(previous, total);
  services.GoalsDragonPowerChanged();
  TellDailyFeatures(context);
  services.RaiseSystemEvent(SystemEventType::DragonPowerIncreased, {});
}

// seconds matters only when no timer exists yet; an existing one is just reset. The object is
// woken either way.
void DrawnObject::StartHarvestTimeout(float seconds) {
  if (m_harvestTimeoutTimer) {
    m_harvestTimeoutTimer->Reset();
  } else {
    StartTimer(m_harvestTimeoutTimer, seconds);
  }
  WakeUp(StayAwake::No);
}

void DrawnObject::ReduceDragonPower() {
  // Only power that was tallied in this load may come off, and copies made for save data take
  // nothing.
  if (!m_dragonPowerTalliedThisLoad || !ShouldCountDragonPower() || CreatedForSaveData) return;
  // Counted once: a second destruction path takes nothing more off.
  m_dragonPowerTalliedThisLoad = false;
  AddDragonPower(Context(), -m_definition->DragonPower);
  Context().Services().GoalsDragonPowerChanged();
}

// ---------------------------------------------------------------------------------------------
// Accessors

bool DrawnObject::HasTapsAvailable() const {
  // Objects with infinite taps are available even at zero taps left.
  return m_tapsLeft >= 1 || (m_definition && m_definition->InfiniteTaps);
}

int DrawnObject::SellValue() const {
  const MatchGameContext& context = Context().Game();
  // Objects are worth nothing outside home, event and dragon house areas, even with a dynamic
  // value set.
  if (!context.InAHomeArea() && !context.InAnEventArea() && !context.InADragonHouseArea()) return 0;
  int value = m_hasDynamicSellValue ? m_dynamicSellValue : (m_definition ? m_definition->GetSellValue() : 0);
  // Only positive values are cut, so an object worth 40 drops to 1 while one worth 0 stays at 0.
  if (value > 0) {
    const bool nerfedEvent = context.InAnEventArea() && Context().Services().EventReducesSellValues();
    const bool houseDupe =
        context.InADragonHouseArea() && PrefabName().find("ProgressionDupe_Case") != std::string::npos;
    if (nerfedEvent || houseDupe) value = 1;
  }
  return value;
}

// The separate flag lets a dynamic value of 0 count as set instead of falling back to the
// definition.
void DrawnObject::SetDynamicSellValue(int coins) {
  m_hasDynamicSellValue = true;
  m_dynamicSellValue = coins;
}

// The definition chooses between the object's own dynamic value and its fixed one; without a
// definition the strength is 0.
float DrawnObject::Strength() const {
  if (!m_definition) return 0.0f;
  return m_definition->UsesDynamicStrength ? m_dynamicStrength : m_definition->GetStrength();
}

void DrawnObject::LogAdhoc(std::string_view message) {
  // The time of the engine running the scene (none without one).
  const platform::Engine* engine = platform::Engine::Current();
  LogAdhoc(engine ? &engine->clock() : nullptr, message);
}

void DrawnObject::LogAdhoc(const platform::Clock* clock, std::string_view message) {
  // The game time is a single-precision value, written in general number format ("1.5").
  const float seconds = clock ? static_cast<float>(clock->time()) : 0.0f;
  platform::EngineLog::Log(TextFormat::Format("({0}) [DrawnObject] {1}", seconds, message));
}

std::string DrawnObject::ToString() const {
  return gameObject().Name() + " (DrawnObject)";
}

// ---------------------------------------------------------------------------------------------
// Positions

bool DrawnObject::AtOriginalLocalTransform() const {
  // The position is read from the animated target, but rotation and scale from this component's
  // own transform. Without a target there is nothing to compare and the answer is true. The
  // comparison is exact, so an animation has to restore the very same values.
  const platform::GameObject* target = m_localPositionAnimTarget.Get();
  if (!target) return true;
  const platform::Transform& t = target->transform();
  const platform::Transform& own = transform();
  return t.localPosition() == m_originalPosition && own.localRotationZ() == m_originalRotation &&
         own.localScale() == m_restingScale;
}

float DrawnObject::X() const {
  return Root().transform().position().x;
}

float DrawnObject::Y() const {
  return Root().transform().position().y;
}

float DrawnObject::Z() const {
  return Root().transform().position().z;
}

float DrawnObject::DrawnX() const {
  const platform::GameObject* target = m_localPositionAnimTarget.Get();
  return X() + (target ? target->transform().localPosition().x : 0.0f);
}

float DrawnObject::DrawnY() const {
  const platform::GameObject* target = m_localPositionAnimTarget.Get();
  return Y() + (target ? target->transform().localPosition().y : 0.0f);
}

void DrawnObject::WakeIfRestingWhileClaimed() {
  // Its depth follows its root again from the next late pass on.
  if (RestsWhileClaimed()) WakeUp(StayAwake::No);
}

void DrawnObject::SetRootPosition(float x, float y, float z) {
  WakeIfRestingWhileClaimed();
  // This overload is the one that sets the depth from its argument; the ones taking a point keep
  // the current Z.
  Root().transform().SetPosition(Globals::InfinityAndNaNCheck(platform::Vector3{x, y, z}));
}

void DrawnObject::SetRootPosition(const platform::Vector3& point) {
  WakeIfRestingWhileClaimed();
  const platform::Vector3 safe = Globals::InfinityAndNaNCheck(point);
  // The point's own z is dropped. Callers who want to change the depth have to use the overload
  // with three numbers or UpdateZ.
  Root().transform().SetPosition({safe.x, safe.y, Z()});
}

void DrawnObject::SetRootPosition(float x, float y) {
  SetRootPosition(platform::Vector2{x, y});
}

void DrawnObject::SetRootPosition(const platform::Vector2& point) {
  WakeIfRestingWhileClaimed();
  const platform::Vector2 safe = Globals::InfinityAndNaNCheck(point);
  Root().transform().SetPosition({safe.x, safe.y, Z()});
}

void DrawnObject::SetLocalRootPosition(float x, float y, float z) {
  WakeIfRestingWhileClaimed();
  Root().transform().SetLocalPosition({x, y, z});
}

float DrawnObject::GetProperZDepth() const {
  return ProperZDepthAt(Root().transform().position());
}

// The position is passed in so UpdateZ need not compose it a second time. A carried object takes
// the y of its carrier's topmost ancestor, or 0 without a parent. Otherwise depth follows the
// root's own y plus the definition's push: y 3.5 with a ZPush of 0.25 gives 3.75.
float DrawnObject::ProperZDepthAt(const platform::Vector3& rootPosition) const {
  if (_matchState == MatchStateID::BeingCarried) {
    platform::Transform* parent = Root().transform().parent();
    if (!parent) return 0.0f;
    return parent->root().position().y;
  }
  return rootPosition.y + (m_definition ? m_definition->ZPush : 0.0f);
}

void DrawnObject::UpdateZ(ForceUpdate force) {
  // The root's world position is composed once: it runs for every moving object every frame.
  platform::Transform& root = Root().transform();
  const platform::Vector3 position = root.position();
  if (force == ForceUpdate::No && !ForceUpdateZ) {
    // LastPosition is only compared here, not updated. An object that has not moved in x or y
    // keeps its depth, and so does an idle, unselected one that is not a being. Force or
    // ForceUpdateZ skips both tests.
    if (position.x == LastPosition.x && position.y == LastPosition.y) return;
    if (_matchState == MatchStateID::Idle && !m_selected && !IsABeing()) return;
  }
  const platform::Vector3 placed =
      Globals::InfinityAndNaNCheck(platform::Vector3{position.x, position.y, ProperZDepthAt(position)});
  // An object that leans or bobs in place (a match partner's preview) comes here every frame with
  // its root where it already stands: setting it there again would change nothing.
  if (std::bit_cast<std::array<std::uint32_t, 3>>(placed) == std::bit_cast<std::array<std::uint32_t, 3>>(position))
    return;
  // Reached only when the bits differ. The comparison is by bit pattern, so 0.0 and -0.0 count as
  // different and the root is set.
  root.SetPosition(placed);
}

void DrawnObject::SetRenderer(platform::Renderer* renderer) {
  m_renderer = renderer;
}

// Looks on the object itself before its children and remembers the result. The handle reads null
// once that renderer is destroyed, which starts a new search; when none is found, the next call
// searches again.
platform::Renderer* DrawnObject::Renderer() const {
  if (platform::Renderer* cached = m_renderer.Get()) return cached;
  platform::Renderer* found = gameObject().GetComponent<platform::Renderer>();
  if (!found) found = gameObject().GetComponentInChildren<platform::Renderer>();
  m_renderer = found;
  return found;
}

platform::Vector3 DrawnObject::DrawnCenter() const {
  const platform::Renderer* renderer = Renderer();
  // Without a renderer there are no bounds, so the drawn object's position stands in for the
  // centre.
  return renderer ? renderer->bounds().center : DrawnObjectPosition();
}

// Taken from the renderer's world bounds, so scale and rotation affect it; 0 without a renderer.
float DrawnObject::Width() const {
  const platform::Renderer* renderer = Renderer();
  return renderer ? renderer->bounds().size().x : 0.0f;
}

float DrawnObject::Height() const {
  const platform::Renderer* renderer = Renderer();
  return renderer ? renderer->bounds().size().y : 0.0f;
}

platform::Vector3 DrawnObject::DrawnPivotOffsetFromCenter() const {
  // Added to a wanted centre, this gives the position for the object's transform: a pivot at y 1
  // with its centre at y 3 gives -2, so centring on y 10 needs the pivot at 8.
  return transform().position() - DrawnCenter();
}

// ---------------------------------------------------------------------------------------------
// What the cells, meta cells and dead land below the object ask of it

namespace occupant_calls {

platform::Handle<DrawnObject> HandleTo(DrawnObject* object) {
  return object;
}

// Each add needs a matching ForgetHoldingCell before the cell goes away, because the destructor
// writes through every pointer still in the list. Duplicates are not filtered, and a forget
// removes just one entry.
void AddHoldingCell(DrawnObject& object, Cell& cell) {
  object.m_cellsHoldingThis.push_back(&cell);
}

void ForgetHoldingCell(DrawnObject& object, const Cell& cell) {
  object.ForgetCellHoldingThis(cell);
}

// Definitions are compared by address, so both objects must share the same instance. Failing that,
// the occupant's recipe has to accept the object's category, which makes the argument order
// matter.
bool MayOverlap(const DrawnObject& occupant, const DrawnObject& object) {
  return occupant.Definition() == object.Definition() || DrawnObject::IsValidInputCategoryMatch(occupant, object);
}

std::uint64_t GUIDOf(const DrawnObject& object) {
  return object.GUID();
}

bool IsInADraggableState(const DrawnObject& object) {
  return object.IsInADraggableState();
}

void TryAddDeathComponents(DrawnObject& object) {
  object.TryAddDeathComponents();
}

void TryRemoveDeathComponents(DrawnObject& object) {
  object.TryRemoveDeathComponents();
}

void NeighborCellJustRevived(DrawnObject& object, Cell& cell) {
  object.NeighborCellJustRevived(cell);
}

std::string Describe(const DrawnObject& object) {
  return object.ToString();
}

platform::Vector3 RootPosition(const DrawnObject& object) {
  return object.Root().transform().position();
}

std::int32_t WidthInTiles(const DrawnObject& object) {
  return object.WidthInTiles();
}

std::int32_t HeightInTiles(const DrawnObject& object) {
  return object.HeightInTiles();
}

DrawnObject* ObjectOn(const platform::GameObject& holder) {
  // Looks on the holder alone, unlike BoardOf, which also searches the parents.
  return holder.GetComponent<DrawnObject>();
}

bool IsGemLockedChest(const DrawnObject& object) {
  // An object without a definition is not a locked chest.
  return object.Definition() && object.Definition()->IsGemLockedChest();
}

}  // namespace occupant_calls

}  // namespace ashvale
