// The drawn object's set-up on creation, its one-time initialisation and the dead-land hooks.

#include <cmath>
#include <optional>
#include <string>
#include <typeinfo>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_DragMomentum.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_Spawner.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/TapServices.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "core/SystemEventsDataModels.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr std::string_view kWinObjectParticles = "ParticleRoot_WinObject";
constexpr std::string_view kLifeParticle1 = "Life_Particle_1_Root";
constexpr std::string_view kLifeParticle2 = "Life_Particle_2_Root";
constexpr double kCreationDialogDelaySeconds = 2.5;

// A plain scene object from the template "Root", or an empty one named so when there is no such
// template.
platform::GameObject* CreateRootObject(platform::Engine& engine) {
  if (platform::GameObject* made = BoardPrefabs::CreateFromPrefab(DrawnObject::k_rootTemplateName)) return made;
  return engine.CreateGameObject(std::string(DrawnObject::k_rootTemplateName));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void DrawnObject::Awake() {
  // Awake runs on a fully built object, so typeid gives its dynamic type: the flag is true for a
  // plain DrawnObject and false for an instance of a derived class. The same test in the base
  // constructor would come out true for both.
  m_ownClaimsAndWakeUps = typeid(*this) == typeid(DrawnObject);
  instantiationFrame = engine().clock().frameCount();
  m_spriteRenderer = gameObject().GetComponent<platform::SpriteRenderer>();
  if (FitsCell) {
    if (platform::SpriteRenderer* sprite = m_spriteRenderer.Get()) sprite->SetSortingOrder(LayerOrder_SmallObject);
  }

  // The collider check sits behind a slow debug switch and comes before the root and the animation
  // target are made. An object that fails it is marked as an error death and leaves Awake without
  // either.
  if (DEBUG::CheckErrors_ThisIsASlowOperation && !gameObject().GetComponent<platform::Collider2D>()) {
    m_deathReason = DeathReasonID::Error;
    m_destroyedImmediately = true;
    DestroyDrawnObject(DeathReasonID::Error);
    return;
  }

  // Builds the chain former parent, root, animation target, object. The world position is read
  // first, because the re-parenting below changes what the object hangs from; both new nodes are
  // placed at that position. The root can then hold the board position while the animation
  // target's local position is shifted on its own.
  platform::Transform& own = transform();
  const platform::Vector3 worldPosition = own.position();
  // A root that is the object itself would put the object under its own child.
  if (m_root.Get() == &gameObject()) m_root.Reset();
  if (!m_root) {
    platform::GameObject* root = CreateRootObject(engine());
    root->transform().SetPosition(worldPosition);
    if (platform::Transform* parent = own.parent()) root->transform().SetParent(parent);
    own.SetParent(&root->transform());
    m_root = root;
  }
  platform::GameObject* animTarget = CreateRootObject(engine());
  animTarget->SetName(std::string(k_posAnimTargetName));
  animTarget->transform().SetPosition(worldPosition);
  animTarget->transform().SetParent(&m_root->transform());
  own.SetParent(&animTarget->transform());
  m_localPositionAnimTarget = animTarget;

  // These are the resting values that later changes are measured from, so they are taken after the
  // chain is complete. The shrink code multiplies m_originalScale, not the current scale, so
  // repeated shrinking does not compound.
  m_originalPosition = animTarget->transform().localPosition();
  m_restingScale = own.localScale();
  m_originalScale = own.localScale();
  m_originalRotation = own.localRotationZ();
  if (const platform::Renderer* renderer = Renderer()) {
    m_originalSortingLayerName = renderer->sortingLayerName();
    // Distance from the root's y up to the top edge of the drawing. With the root at y 2 and the
    // renderer's top at 3.5 the offset is 1.5. Without a renderer this field and the sorting layer
    // name are left as they were.
    m_originalHeightOffsetToTop = renderer->bounds().max().y - Root().transform().position().y;
  }
}

void DrawnObject::Start() {
  // An object already on its way out takes no place on the board.
  if (IsDestroyPending() || gameObject().IsDestroyPending()) return;
  MainInitialization();
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void DrawnObject::MainInitialization() {
  // The flag is set before any work, so a second call returns at once, even when the first one
  // stopped early at one of the returns below. A step skipped by such a return is not made up by
  // calling this again.
  if (m_initialized) return;
  m_initialized = true;
  initializationFrame = engine().clock().frameCount();

  SetGuid();
  if (_matchState == MatchStateID::Death) return;

  if (!m_definition) {
    auto& definitions = Context().Definitions();
    const std::string& name = gameObject().Name();
    // The definition is looked up by the scene object's name, then by that name with "_Root"
    // added: "Bush" is tried first, then "Bush_Root". If neither is known the whole root is
    // destroyed, which takes the animation target and this object with it.
    DefinitionPtr_t found = definitions[name];
    if (!found) found = definitions[name + "_Root"];
    if (!found) {
      platform::GameObject& root = Root();
      root.engine().Destroy(&root);
      return;
    }
    SetDefinition(std::move(found));
  }
  // Icons and draw-only objects need a definition but no counters, cell or rewards, so they stop
  // here.
  if (_matchState == MatchStateID::Icon || _matchState == MatchStateID::DrawOnly) return;

  // Comes before the level check, so the counters, timers and HP are set even when there is no
  // current level.
  InitLocalDataFromDefinition_Universal();

  BoardServices& services = Context().Services();
  if (!services.HasCurrentLevel()) return;

  if (RequiresCellPlacement()) {
    // A cell is searched for here while the level is still loading, and not for an object that
    // already has one or is being carried. Both failures, no cell found and cell already occupied,
    // turn the object into a loot orb and end the initialisation before it enters the category
    // lists.
    if (!m_metaCell && _matchState != MatchStateID::BeingCarried && !services.CurrentLevelLoadComplete()) {
      const Board* board = GetBoard();
      const std::optional<MetaCell> place =
          board ? board->GetMetaCell_CenteredOn(X(), Y(), WidthInTiles(), HeightInTiles(), ErrorIfOverNullCell::Yes)
                : std::nullopt;
      if (!place) {
        platform::EngineLog::Log("Could not get meta cell for: " + ToString() +
                                 ". Board is too full. Putting it into a loot orb intead.");
        ShoveIntoLootOrbAndDestroy();
        return;
      }
      SetRootPosition(place->Center());
      if (place->Occupied()) {
        platform::EngineLog::Log(Root().Name() + " is trying to occupy a cell that's already occupied, at " +
                                 place->ToString());
        ShoveIntoLootOrbAndDestroy();
        return;
      }
      OccupyMetaCell(*place);
    }
  } else if (!MakeImmuneToDeathOnCreation && (!LoadedFromSave || WasDeadWhenSaved)) {
    TryAddDeathComponents();
  }

  AddToCategoryLists();
  InitLocalDataFromDefinition_InLevelOnly();
  // Must follow the universal step, which sets the starting and remaining charges that the scale
  // is worked out from.
  RefreshShrinkScaleFromTapOrHarvest();
  Init_TrySatisfyGoals();

  // Loose objects the player may drag keep moving a little after release; their drawing sits one
  // unit in front of the root.
  if (m_definition->Draggable && !RequiresCellPlacement() && !m_dragMomentum) {
    m_dragMomentum = gameObject().AddComponent<Component_DragMomentum>();
    if (platform::GameObject* animTarget = m_localPositionAnimTarget.Get()) {
      platform::Vector3 local = animTarget->transform().localPosition();
      local.z -= 1.0f;
      animTarget->transform().SetLocalPosition(local);
    }
  }

  // The definition's own hook runs once the object has its place, counters and list entries, but
  // before the creation rewards below.
  if (m_definition->Event_CreatedFunction) m_definition->Event_CreatedFunction(*this);

  if (_matchState != MatchStateID::Keyhole) {
    TryGiveCreationPoints();
    TryCreateChainBonusEssence();
    TryAddLock();
    TryAddTapArrow(EvenIfTappedBefore::No);
    TryAddWinObjectParticles();
    TryShowCreationDialog();
    TryTrackNewDragonPower();
  }
  if (m_definition->IsFog) {
    // The forced z update is done before the fog object is put to sleep.
    UpdateZ(ForceUpdate::Yes);
    Sleep();
  }
  if (!IsMonster()) TriggerObjSpawnEvent();
  // Marks the counters as established. When an object is loaded with this flag set,
  // InitLocalDataFromDefinition_Universal keeps its saved values; a placeholder does not set it.
  if (!m_isPlaceholder) isOriginalObjectInitialized = true;

  // Raised for a new chest in an Arcadia level whose source is untracked, or custom with any id
  // but the shop basket's. The event gets its own copy of the source, so it does not depend on
  // this object staying alive.
  if (!LoadedFromSave && Context().Game().InArcadiaLevel() &&
      (_source.Type == ItemSource::SourceType::Untracked ||
       (_source.Type == ItemSource::SourceType::Custom && _source.Id != ItemSource::CustomSourceShopV2Basket)) &&
      services.IsArcaneChestTemplate(PrefabName())) {
    services.RaiseSystemEvent(SystemEventType::OnArcaneChestClaimed,
                              BoxedValue::Box(SystemEventsDataModels::OnArcaneChestClaimedData(
                                  m_definition.get(), std::make_shared<const ItemSource>(_source))));
  }
}

void DrawnObject::TriggerObjSpawnEvent() {
  if (OnObjectSpawn.GetListenerCount() > 0) RaiseSafely(OnObjectSpawn, *this, "OnObjectSpawn");
}

void DrawnObject::ShoveIntoLootOrbAndDestroy() {
  // The orb is made from the live instance, so this must come before the object is destroyed.
  LootOrb::CreateFromInstance(*this, OrbSound::Play, LootOrb::LootOrbSource::Player);
  m_deathReason = DeathReasonID::Error;
  m_destroyedImmediately = true;
  DestroyDrawnObject(DeathReasonID::Error);
}

void DrawnObject::InitLocalDataFromDefinition_Universal() {
  const MatchObjectDefinition* definition = m_definition.get();
  if (!definition) return;
  // The spawner is attached before the early return for loaded objects, so a loaded object gets
  // one too. An existing spawner is kept and not initialised again.
  if (definition->SpawnsObjects() && !m_spawnComponent.Get()) {
    m_spawnComponent = gameObject().AddComponent<Component_Spawner>();
    m_spawnComponent->Init(*this);
  }
  // A loaded object keeps its saved counters.
  if (LoadedFromSave && isOriginalObjectInitialized) return;
  if (m_spawnComponent.Get() && !definition->SpawnDefinition->HasInfiniteSpawns())
    m_spawnChargesLeft = definition->SpawnDefinition->SpawnCycleCharges;
  m_tapsLeft = m_startingTaps = definition->NumTaps.Random();
  if (definition->TapBehavior && definition->TapBehavior->RechargesTaps)
    StartTimer(m_tapRechargeTimer, definition->TapBehavior->OnTapRechargeEveryNSeconds);
  if (definition->HarvestIsExhaustible()) m_harvestChargesLeft = m_startingHarvestCharges = definition->HarvestCharges;
  if (definition->DiesAfterTimeout()) StartTimer(m_deathTimer, *definition->LifetimeRange);
  HP = static_cast<float>(definition->StartingHP);
}

void DrawnObject::InitLocalDataFromDefinition_InLevelOnly() {
  // The dragon-home and projectile-launcher parts of an object come with those components.
  const OnTapBehaviorDefinition* behavior = m_definition ? m_definition->TapBehavior.get() : nullptr;
  if (behavior && behavior->Has_AutoTap) {
    // Dust bunnies may have their own time-out from the tap services. When that gives no value, or
    // the object is of another category, the definition's auto-tap interval is used.
    const std::optional<float> bunnyTimeOut = HasCategory(CategoryID::House_DustBunnies)
                                                  ? Context().Taps().DragonHouseBunnyTimeOutSeconds()
                                                  : std::nullopt;
    StartTimer(m_autoTapTimer, bunnyTimeOut.value_or(behavior->AutoTap_Seconds));
  }
  if (behavior) Context().Taps().TapAmountChanged(*this);
}

// Scales the object by the share of harvests and taps it has left. Charges count towards the sums
// only if their starting number is above zero and the definition shrinks for that kind. For
// example, 3 of 4 harvests and 3 of 6 taps left give 6 of 10, a share of 0.6.
void DrawnObject::RefreshShrinkScaleFromTapOrHarvest() {
  if (_matchState == MatchStateID::BeingCarried || _matchState == MatchStateID::Icon ||
      _matchState == MatchStateID::DrawOnly)
    return;
  const MatchObjectDefinition* definition = m_definition.get();
  const bool shrinkOnTap = definition && definition->TapBehavior && definition->TapBehavior->ShrinkOnTap;
  if (!definition || !(definition->ShrinkWithHarvest || shrinkOnTap)) return;
  int total = 0;
  int left = 0;
  if (m_startingHarvestCharges == 0) {
    if (m_startingTaps == 0) return;
  } else if (m_startingHarvestCharges > 0 && definition->ShrinkWithHarvest) {
    total = m_startingHarvestCharges;
    left = m_harvestChargesLeft;
  }
  if (m_startingTaps > 0 && shrinkOnTap) {
    left += m_tapsLeft;
    total += m_startingTaps;
  }
  // The last remaining sum is remembered, so calls that find no change do not start the easing
  // again.
  if (left == m_lastHarvestTapChargeTotalForShrink) return;
  m_lastHarvestTapChargeTotalForShrink = left;
  // No counted charges: nothing to shrink by.
  if (total <= 0) return;
  // The factor runs from the constant itself with nothing left to twice the constant with
  // everything left; a share of 0.6 gives 1.6 times the constant. Depth is not scaled.
  const float factor = k_MIN_SHRINK_SCALE_FROM_TAP_AND_HARVEST +
                       (static_cast<float>(left) / static_cast<float>(total)) * k_MIN_SHRINK_SCALE_FROM_TAP_AND_HARVEST;
  m_restingScale = {m_originalScale.x * factor, m_originalScale.y * factor, m_originalScale.z};
  Context().Services().EaseBackToRestingScale(*this);
}

// Reports the new object to goals and discovery. Keyholes and objects taken from the inventory are
// left out, and loaded ones skip the creation part unless ForceSatisfyGoalOnCreate is set. Objects
// made during a fresh map load are not registered as created or discovered, but still count
// through HaveObjects.
void DrawnObject::Init_TrySatisfyGoals() {
  if (_matchState == MatchStateID::Keyhole || CreatedFromInventory || !m_definition) return;
  BoardServices& services = Context().Services();
  if (!LoadedFromSave || ForceSatisfyGoalOnCreate) {
    if (!CreatedDuringFreshMapLoad) {
      // Read before the calls below, since the discovery event is meant for the step from
      // undiscovered to just discovered. Read afterwards, the earlier state would be lost.
      const DiscoveryItemStateID before = m_definition->DiscoveryState();
      services.RegisterGameAction(BoardActionID::Create, *this, 1);
      services.TryItemDiscovered(*this);
      if (before == DiscoveryItemStateID::Undiscovered && !m_definition->IsFog &&
          m_definition->DiscoveryState() == DiscoveryItemStateID::JustDiscoveredAndUnlockable) {
        services.SendDiscoverAnalyticsEvent(*this);
        if (services.IsRelicTemplate(PrefabName())) {
          services.TryToSatisfyRelicFogGoal(PrefabName());
          services.RaiseSystemEvent(
              SystemEventType::OnRelicDiscovered,
              BoxedValue::Box(SystemEventsDataModels::OnRelicDiscoveredData(platform::Handle<DrawnObject>(this))));
        }
      }
    }
    services.HaveObjects(*this);
  }
  const std::string completion = services.LevelCompletionPrefabName();
  if (!completion.empty() && PrefabName() == completion) {
    const ObjectList* list = Registries().drawnObjectLists.Find(m_definition);
    services.CheckForLevelCompletion(list ? *list : ObjectList{});
  }
}

void DrawnObject::TryGiveCreationPoints() {
  if (!CreatedByMatch || !m_definition || m_definition->CreationScore < 1) return;
  const int score = m_definition->CreationScore;
  // Each step of a chain beyond the first adds 80 percent of the base score, and the fraction is
  // cut off. A score of 10 at depth 3 gives 10 + 16 = 26; a score of 3 at depth 2 gives 3 + 2 = 5.
  const int points =
      score + static_cast<int>(static_cast<float>(ChainReactionDepth - 1) * 0.8f * static_cast<float>(score));
  BoardServices& services = Context().Services();
  if (!services.EventHidesMergePoints()) services.ShowMergePointsText(*this, points);
  services.UpdatePointsCount(points, false);
  // The chance grows with the chain: 0.30 at depth 1, 0.55 at depth 2, 0.80 at depth 3.
  if (Globals::Chance(static_cast<float>(ChainReactionDepth) * 0.25f + 0.05f)) services.DropBonusPoints(*this);
}

void DrawnObject::TryCreateChainBonusEssence() {
  BoardServices& services = Context().Services();
  if (services.InAnEventArea_Type2_ScorePuzzle()) return;
  const Board* board = GetBoard();
  if (!board || !board->HasDeadCells()) return;
  if (!CreatedByMatch || ChainReactionDepth <= 1 || !WasTheMasterMatchOutput) return;

  // Depths 2 and 3 give the first particle and longer chains the second. The count starts low
  // again at depth 4, where the particle changes. The default case is reached from depth 5 up, as
  // depths of 1 and below have already returned.
  const std::string_view particle = ChainReactionDepth <= 3 ? kLifeParticle1 : kLifeParticle2;
  int count = 1;
  switch (ChainReactionDepth) {
    case 2:
      count = Globals::RandomInt(2, 5);
      break;
    case 3:
      count = Globals::RandomInt(6, 9);
      break;
    case 4:
      count = 1;
      break;
    default:
      count = Globals::RandomInt(2, 3);
      break;
  }
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceChainBonus);
  LootOrb* orb = LootOrb::Create(Site(), particle, source, LootOrb::LootOrbSource::Player);
  if (!orb) return;
  if (DrawnObject* orbObject = orb->Object()) orbObject->SetRootPosition(Position2D());
  // Starts at 1 because the orb was created holding the first unit. With a count of 1 nothing is
  // added.
  for (int unit = 1; unit < count; ++unit) orb->AddTreasure(particle, source);
}

void DrawnObject::TryAddWinObjectParticles() {
  BoardServices& services = Context().Services();
  const std::string completion = services.LevelCompletionPrefabName();
  if (completion.empty() || PrefabName() != completion || HasCategory(CategoryID::AlreadyHasWinParticles)) return;
  if (platform::GameObject* particles = BoardPrefabs::CreateFromPrefabAt(kWinObjectParticles, DrawnObjectPosition()))
    particles->transform().SetParent(&Root().transform());
  services.PlaySound(BoardSoundId::SFX_MakeWinMatch);
}

void DrawnObject::TryShowCreationDialog() {
  if (!m_definition || m_definition->OnCreatedDialogID.empty()) return;
  if (!Context().Services().HasCurrentLevel() || Context().Game().InAnEventArea()) return;
  std::string dialogId = m_definition->OnCreatedDialogID;
  // The id and the context are passed as parameters, not captured: parameters are copied into the
  // coroutine's frame, while the lambda itself is gone before the wait ends. The shared pointer
  // keeps the context alive until the dialog is shown, and the defaults stand in when there is
  // none.
  StartRoutine([](std::string id, std::shared_ptr<const BoardContext> context) -> platform::Routine {
    co_await platform::WaitForSeconds{kCreationDialogDelaySeconds};
    (context ? *context : BoardContext::Defaults()).Services().ShowTomeTipDialog(id);
  }(std::move(dialogId), SharedContext()));
}

void DrawnObject::TryTrackNewDragonPower() {
  if (m_dragonPowerTalliedThisLoad) return;
  if (ShouldCountDragonPower()) {
    BoardServices& services = Context().Services();
    // An object made only for its record (a dragon packed into an orb) stands on no camp: its power
    // is not counted, so no threshold is crossed by it.
    if (!CreatedForSaveData) {
      AddDragonPower(Context(), m_definition->DragonPower);
      services.GoalsDragonPowerChanged();
    }
    services.RaiseSystemEvent(SystemEventType::OnDragonCreated,
                              BoxedValue::Box(SystemEventsDataModels::OnDragonCreatedData(
                                  m_definition->DragonPower, platform::Handle<DrawnObject>(this))));
  }
  // Set even when the object did not count, so the question is settled once and later calls do
  // nothing.
  m_dragonPowerTalliedThisLoad = true;
}

void DrawnObject::InitAsKeyhole() {
  SetMatchState(MatchStateID::Keyhole);
}

void DrawnObject::InitAsDrawOnly() {
  // Must be set before the initialisation runs, which reads the state to stop ahead of counters
  // and placement.
  SetMatchState(MatchStateID::DrawOnly);
  IsIcon = true;
}

// ---------------------------------------------------------------------------------------------
// Dead land

Component_FilledWithDeath* DrawnObject::DeathComponent() const {
  Component_FilledWithDeath* death = m_deathComponent.Get();
  // A component that is destroyed or waiting to be destroyed counts as none, so the object does
  // not look dead during the delay before the engine removes it.
  return death && !death->Destroyed() && !death->IsDestroyPending() ? death : nullptr;
}

bool DrawnObject::OnAnyDeadCell() const {
  return m_metaCell && m_metaCell->Dead();
}

// Gives the object a dead state matching the ground. A placed object takes the average level of
// its meta cell, where 0 means no death; a loose one takes the level of the single cell under it,
// and nothing happens off the board or on a living cell. An object that already has the component
// is left alone.
void DrawnObject::TryAddDeathComponents() {
  const MatchObjectDefinition* definition = m_definition.get();
  if (!definition || definition->ImmuneToDeathComponent || Dead()) return;
  std::int32_t level = 0;
  if (RequiresCellPlacement()) {
    if (!m_metaCell) return;
    level = m_metaCell->GetAverageDeathLevel();
    if (level == 0 || gameObject().GetComponent<Component_FilledWithDeath>()) return;
  } else {
    const Board* board = GetBoard();
    const Cell* cell = board ? board->GetCell(X(), Y()) : nullptr;
    const Component_FilledWithDeath* cellDeath = cell ? cell->DeathComponent() : nullptr;
    if (!cellDeath || gameObject().GetComponent<Component_FilledWithDeath>()) return;
    level = cellDeath->Level();
  }
  auto* death = gameObject().AddComponent<Component_FilledWithDeath>();
  m_deathComponent = death;
  // The level is set before the event is raised, so listeners receive a component that is ready to
  // use.
  death->InitDeadLevel(level, Root(), RevivalScore::None);
  OnDeathComponentAdded.Invoke(*this, *death);
  if (definition->DragonBreakable) {
    auto& living = Registries().livingDragonBreakables;
    // Dead objects must not stay in the list of living breakables. TryRemoveDeathComponents puts
    // them back on revival.
    std::erase_if(living, [this](const auto& h) { return h.Get() == this; });
  }
}

void DrawnObject::TryRemoveDeathComponents() {
  // An object stays dead while its meta cell is still dead, so this can be called on each change
  // of the ground.
  if (!Dead() || OnAnyDeadCell()) return;
  for (Component_FilledWithDeath* death : gameObject().GetComponents<Component_FilledWithDeath>())
    engine().Destroy(death);
  // The handle is cleared before the events, so listeners that ask for the death component already
  // find none.
  m_deathComponent.Reset();
  OnDeathComponentRemoved.Invoke(*this);
  // An object that has not been initialised is not added to the list here.
  if (m_definition && m_definition->DragonBreakable && m_initialized) Registries().livingDragonBreakables.emplace_back(this);
  RaiseSafely(OnBecomeAlive, *this, "OnBecomeAlive");
}

void DrawnObject::NeighborCellJustRevived(Cell& /*cell*/) {
  if (m_definition && m_definition->Event_AdjacentTileRestored) m_definition->Event_AdjacentTileRestored(*this);
}

}  // namespace ashvale
