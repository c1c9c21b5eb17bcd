// The zomblin: its state machine, its benign and evil choices, the break and kill-tile actions, the
// attack orders its taps give and the scene's list of enemies.

#include "game/creatures/Enemy.h"

#include <algorithm>
#include <limits>
#include <string>

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/EnemySpawnNexus.h"
#include "board/data/CustomCallTable.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ChanceBag.h"
#include "core/Globals.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/EnemyDefinition.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/Shouts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

const MatchGameContext& GameContext(const DrawnObject& object) {
  return object.Context().Game();
}

void PlayBundleAt(SoundBundleId bundle, const DrawnObject& at) {
  const platform::Vector2 p = at.Position2D();
  AudioManager::PlayAt(bundle, SoundBundleMode::Random, &at.RootObject(), {p.x, p.y, 0.0f}, 0);
}

// The nexus calls of the object sheet: each binds the object's nexus to its enemy template.
template <const char* Template>
void InitEnemyNexus(DrawnObject& object) {
  // The template argument travels through the function's type, so each sheet call fits
  // CustomCallTable's plain object signature while carrying its own enemy name. An object without
  // an EnemySpawnNexus is left as it is.
  if (auto* nexus = object.gameObject().GetComponent<EnemySpawnNexus>()) nexus->InitZomblinType_NoPositionChange(Template);
}
// These names are arrays at namespace scope because a template parameter of type const char* needs
// an object with static storage; a string literal written straight into InitEnemyNexus<...> would
// not compile.
constexpr char kZomblin1[] = "Zomblin_1_Root";
constexpr char kZomblin2[] = "Zomblin_2_Root";
constexpr char kZomblin3[] = "Zomblin_3_Root";
constexpr char kZomblin4[] = "Zomblin_4_Root";
constexpr char kZomblin5[] = "Zomblin_5_Root";
constexpr char kZomblinCow[] = "Zomblin_Cow_Root";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The scene's enemies

std::vector<platform::Handle<Enemy>>& Enemy::Enemies() {
  // The list is built on first use, so no static initialisation order matters. Entries are handles
  // and may go empty before they are erased, so readers test Get() before using one.
  static std::vector<platform::Handle<Enemy>> enemies;
  return enemies;
}

std::int32_t Enemy::GetNumLivingEnemies() {
  return static_cast<std::int32_t>(std::count_if(Enemies().begin(), Enemies().end(),
                                                 [](const auto& handle) { return handle.Get() != nullptr; }));
}

std::int32_t Enemy::CountNumInState(EnemyStateID state) {
  return static_cast<std::int32_t>(std::count_if(Enemies().begin(), Enemies().end(), [state](const auto& handle) {
    const Enemy* enemy = handle.Get();
    return enemy != nullptr && enemy->EnemyState == state;
  }));
}

Enemy* Enemy::GetEnemyWithLeastLife() {
  Enemy* least = nullptr;
  float lowest = std::numeric_limits<float>::max();
  for (const auto& handle : Enemies()) {
    Enemy* enemy = handle.Get();
    if (enemy == nullptr || enemy->Killed || !enemy->IsInAKillableState()) continue;
    if (enemy->HP < lowest) {
      lowest = enemy->HP;
      least = enemy;
    }
  }
  return least;
}

void Enemy::TryForceAllEnemiesToIdle() {
  // The loop runs over a copy because forcing a drop runs further game code; if that added or
  // erased an enemy, iterators into the live list would be invalid. A handle that empties
  // meanwhile is skipped.
  const std::vector<platform::Handle<Enemy>> copy = Enemies();
  for (const auto& handle : copy)
    if (Enemy* enemy = handle.Get()) enemy->SetToIdleIfInterruptible(true, false);
}

void Enemy::Enemy_SceneChangeCleanup() {
  Enemies().clear();
}

void Enemy::RegisterNexusCalls() {
  // The chain stops at the first Bind that returns false, so the names after it are not bound and
  // a single error covers them all. The spawn hook below is installed either way.
  const bool bound = CustomCallTable::Bind("Created_EnemyNexus_Zomblin1", &InitEnemyNexus<kZomblin1>) &&
                     CustomCallTable::Bind("Created_EnemyNexus_Zomblin2", &InitEnemyNexus<kZomblin2>) &&
                     CustomCallTable::Bind("Created_EnemyNexus_Zomblin3", &InitEnemyNexus<kZomblin3>) &&
                     CustomCallTable::Bind("Created_EnemyNexus_Zomblin4", &InitEnemyNexus<kZomblin4>) &&
                     CustomCallTable::Bind("Created_EnemyNexus_Zomblin5", &InitEnemyNexus<kZomblin5>) &&
                     CustomCallTable::Bind("Created_EnemyNexus_ZomblinCow", &InitEnemyNexus<kZomblinCow>);
  if (!bound) platform::EngineLog::LogError("Enemy: the nexus calls could not be bound");
  EnemySpawnNexus::s_spawnInit = [](DrawnObject& created) {
    if (Enemy* enemy = created.AsEnemy()) enemy->SpawnInit();
  };
}

// ---------------------------------------------------------------------------------------------
// Life cycle

Enemy::Enemy() : m_spawnTimer(k_spawnIdleTimeRange) {}

const EnemyDefinition* Enemy::EnemyDef() const {
  // The result is null both when there is no definition and when it is of another kind, so callers
  // test it before reading a limit or a weight.
  return dynamic_cast<const EnemyDefinition*>(Definition());
}

float Enemy::FrameSeconds() const {
  return static_cast<float>(engine().clock().deltaTime());
}

void Enemy::Awake() {
  // Each enemy gets a size of its own; the drawing rests at that size.
  const float s = k_scaleVariation.Random();
  // One factor scales x and y, so the proportions stay: with s = 1.1, a scale of (2, 3) becomes
  // (2.2, 3.3). The depth scale is set to 1 whatever it was.
  const platform::Vector3 scale = transform().localScale();
  transform().SetLocalScale({s * scale.x, s * scale.y, 1.0f});
  for (int i = 0; i < transform().childCount(); ++i) {
    // Only direct children are searched. A template without this child leaves the handle empty,
    // and ShowEvilEyes and EyesEvilShown then treat the eyes as absent.
    platform::GameObject& child = transform().GetChild(i)->gameObject();
    if (child.Name() == k_eyesEvilName) m_EyesEvil = &child;
  }
  Being::Awake();
  ShowEvilEyes(false);
}

void Enemy::MainInitialization() {
  // The flag is raised before the work, so a repeated call returns here and cannot put the same
  // enemy into the list twice.
  if (m_enemyInitialized) return;
  m_enemyInitialized = true;
  Being::MainInitialization();
  if (const EnemyDefinition* definition = EnemyDef()) m_idleTimer = Timer(definition->IdleTimeRange);
  // An enemy that fails Verify stays out of the list, so the counts, the least-life search and the
  // forced idle pass it over.
  if (!Verify()) return;
  Enemies().emplace_back(this);
}

void Enemy::SpawnInit() {
  EnemyState = EnemyStateID::Spawning;
  m_spawnTimer = Timer(k_spawnIdleTimeRange);
}

void Enemy::DestroyDrawnObject(DeathReasonID deathReason) {
  // The actions are stopped before the base destroys the object, while the launcher, the
  // particles' holder and the targets can still be reached. Otherwise the sound loop could play on
  // and a broken-off target could stay reserved. EnemyState picks the clean-up, so it must still
  // name the running action here.
  if (EnemyState == EnemyStateID::KillTile) KillTile_StopAndCleanUp();
  if (EnemyState == EnemyStateID::BreakSomething) BreakObject_StopAndCleanUp();
  // Erasing by handle also sweeps out entries that have already gone empty, so the list does not
  // collect them during a long scene.
  std::erase_if(Enemies(), [this](const auto& handle) { return handle.Get() == this || handle.Get() == nullptr; });
  Being::DestroyDrawnObject(deathReason);
}

void Enemy::DieFromNoHP() {
  // The kill is reported before the base handles the death. DestroyDrawnObject makes no such
  // report itself, so a removal that does not pass through here is not counted by this call.
  Creatures().ZomblinKilled();
  Being::DieFromNoHP();
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Enemy::Update() {
  Being::Update();
  const BoardServices& services = Context().Services();
  if (!services.HasCurrentLevel() || services.IsSimulationPaused()) return;
  // The state machine runs only while the match state is Idle. In any other match state, as under
  // a pause or without a level, the spawn, idle and attack timers stand still and resume where
  // they stopped.
  if (MatchState() != MatchStateID::Idle) return;
  EnemyUpdate();
}

void Enemy::EnemyUpdate() {
  switch (EnemyState) {
    case EnemyStateID::Idle:
      m_idleTimer.Update(FrameSeconds());
      if (m_idleTimer.Done()) ChooseAnAction();
      return;
    case EnemyStateID::Spawning:
      m_spawnTimer.Update(FrameSeconds());
      if (m_spawnTimer.Going()) return;
      // The shout is rolled once, on the frame the spawn wait ends, because ChooseAnAction then
      // leaves the Spawning state. With 0.2, about one enemy in five shouts.
      if (Globals::Chance(k_appearShoutChance))
        Shouts::Shout(ShoutCategoryID::EnemyAppear, ShoutPrefabID::FloatingTextPro_ShoutRed, *this);
      ChooseAnAction();
      return;
    case EnemyStateID::DropItem:
      BeingUpdate_DropItem();
      return;
    case EnemyStateID::Wander:
      BeingUpdate_Wander();
      return;
    case EnemyStateID::KillTile:
      EnemyUpdate_KillTile();
      return;
    case EnemyStateID::StealSomething:
      return;
    case EnemyStateID::BreakSomething:
      EnemyUpdate_BreakSomething();
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// Choices

void Enemy::ChooseAnAction() {
  const EnemyDefinition* definition = EnemyDef();
  // The tests run in order, so a home area or a missing definition gives a benign choice without a
  // roll. Elsewhere a Chance_EvilAction of 0.25 sends about one choice in four to
  // ChooseEvilAction, which may still fall back to a benign one.
  if (GameContext(*this).InAHomeArea() || definition == nullptr || !Globals::Chance(definition->Chance_EvilAction)) {
    ChooseBenignAction();
    return;
  }
  ChooseEvilAction();
}

void Enemy::ChooseBenignAction() {
  // Over a dead tile the enemy wanders in about 80 of 100 choices and otherwise idles; anywhere
  // else it wanders without a roll.
  if (IsOverDeadTile()) {
    if (Globals::Chance(k_wanderChanceIfOverDeadTiles))
      SetToWander();
    else
      SetToIdle();
    return;
  }
  SetToWander();
}

void Enemy::ChooseEvilAction() {
  const EnemyDefinition* definition = EnemyDef();
  if (definition == nullptr) {
    ChooseBenignAction();
    return;
  }
  // The bag holds only the actions this kind has. An action that cannot start is removed and
  // another is drawn from the rest: with Break at 3 and KillTile at 1, a failed Break leaves
  // KillTile as the sole draw. Each failed pass shrinks the bag, so the loop ends, at worst in a
  // benign choice.
  ChanceBag<EnemyStateID> bag;
  if (definition->Steals) bag.Add(EnemyStateID::StealSomething, definition->Weight_Steal);
  if (definition->Breaks) bag.Add(EnemyStateID::BreakSomething, definition->Weight_Break);
  if (definition->KillsTiles) {
    const Board* board = GetBoard();
    // The comparison is strict: 30 living cells are too few in an event area and 31 are enough,
    // provided a dragon is active too. Outside event areas neither condition counts.
    const bool manyLiving = board != nullptr && static_cast<std::int32_t>(board->LivingCells().size()) >
                                                    k_LIVING_CELLS_NEEDED_TO_KILL_IN_EVENT_LEVEL;
    if (!GameContext(*this).InAnEventArea() || (manyLiving && Creatures().AnyDragonActive()))
      bag.Add(EnemyStateID::KillTile, definition->Weight_KillTile);
  }
  while (bag.HasElements()) {
    const ChanceBagPair<EnemyStateID>* pair = bag.RandomPair();
    // Rounding can leave a draw past every running sum: the last pair takes it.
    if (pair == nullptr) pair = bag.At(static_cast<std::size_t>(bag.Count() - 1));
    bool started = false;
    switch (pair->Item) {
      case EnemyStateID::KillTile:
        started = TrySetToKillTile();
        break;
      case EnemyStateID::BreakSomething:
        started = TrySetToBreakSomething();
        break;
      case EnemyStateID::StealSomething:
        started = TrySetToStealSomething();
        break;
      default:
        break;
    }
    if (started) {
      // The eyes light up only once an action has really started. Both evil actions end through
      // SetToIdle, which puts them out, so a new way out of an action must go through it as well.
      ShowEvilEyes(true);
      return;
    }
    // The pair points into the bag, so it must not be read after this call.
    bag.Remove(pair);
  }
  ChooseBenignAction();
}

// ---------------------------------------------------------------------------------------------
// Idle, wander, carry

void Enemy::SetToIdle() {
  Being::SetToIdle();
  EnemyState = EnemyStateID::Idle;
  ShowEvilEyes(false);
}

void Enemy::SetToWander() {
  Being::SetToWander();
  EnemyState = EnemyStateID::Wander;
}

void Enemy::CarryAndDrop(DrawnObject& carryObject) {
  // The state is set before the base call, so if the base switches to idle or wandering while it
  // runs, that newer state stands. Setting it afterwards would overwrite it with DropItem.
  EnemyState = EnemyStateID::DropItem;
  Being::CarryAndDrop(carryObject);
}

bool Enemy::SetToIdleIfInterruptible(bool allowForceDropOfItem, bool allowDestructionOfDropItem) {
  // True means the enemy is now idle. Idle and wandering yield at once, and a carrier yields only
  // if the caller allows the drop and it succeeds; without that permission no drop is tried.
  // Spawning and evil actions are left running and give false.
  switch (EnemyState) {
    case EnemyStateID::Idle:
    case EnemyStateID::Wander:
      SetToIdle();
      return true;
    case EnemyStateID::DropItem:
      if (allowForceDropOfItem && TryForceDropCarriedItem(allowDestructionOfDropItem)) {
        SetToIdle();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Enemy::ShowEvilEyes(bool shown) {
  if (platform::GameObject* eyes = m_EyesEvil.Get()) eyes->SetActive(shown);
}

bool Enemy::EyesEvilShown() const {
  const platform::GameObject* eyes = m_EyesEvil.Get();
  return eyes != nullptr && eyes->activeSelf();
}

// ---------------------------------------------------------------------------------------------
// Breaking an object

bool Enemy::TrySetToBreakSomething() {
  const EnemyDefinition* definition = EnemyDef();
  const Board* board = GetBoard();
  if (definition == nullptr || board == nullptr || Registries().enemyBreakables.empty() ||
      board->BoardTooFullForBeingToMakeNewObjects())
    return false;
  // The shuffled copy makes the choice random, and the first object that passes wins. The level
  // limit is inclusive: with Break_UpToLevel at 3, an object of level 3 qualifies and one of level
  // 4 is skipped.
  for (const auto& handle : Globals::RandomizedListCopy(Registries().enemyBreakables)) {
    DrawnObject* object = handle.Get();
    if (object == nullptr || !object->EnemeyCanTargetForUse() || object->Definition() == nullptr) continue;
    if (object->Definition()->ItemLevel > definition->Break_UpToLevel) continue;
    InitiateBreak(*object);
    return true;
  }
  return false;
}

void Enemy::InitiateBreak(DrawnObject& target) {
  // The target is stored before the attack position is chosen, since ChooseDesiredAttackPosition
  // is handed nothing. The object is not claimed yet; that waits until the enemy has arrived, so
  // it can still be lost on the way.
  m_actionTarget = platform::Handle<DrawnObject>(&target);
  EnemyState = EnemyStateID::BreakSomething;
  BeingSubstate_InBattleState = BeingSubstate_InBattleID::GetIntoPosition;
  ChooseDesiredAttackPosition();
  if (Component_ProjectileLauncher* launcher = ProjectileLauncher()) launcher->StartShootingAt(target);
  if (Globals::Chance(k_laughChance)) PlayBundleAt(SoundBundleId::SFX_Bundle_EnemyLaugh, *this);
}

void Enemy::EnemyUpdate_BreakSomething() {
  DrawnObject* target = ActionTarget();
  // The target is checked anew each frame, before any substate uses it, because it can vanish or
  // become unfit between frames. Clean-up comes before SetToIdle so that the launcher stops first.
  if (BadActionTarget() || target == nullptr) {
    BreakObject_StopAndCleanUp();
    SetToIdle();
    return;
  }
  const EnemyDefinition* definition = EnemyDef();
  switch (BeingSubstate_InBattleState) {
    case BeingSubstate_InBattleID::GetIntoPosition:
      BeingUpdate_Attack_GetIntoPosition(*target, definition != nullptr ? definition->FastSpeed() : 0.0f);
      return;
    case BeingSubstate_InBattleID::JustArrivedAtTarget: {
      const Board* board = GetBoard();
      // Room on the board is tested again because it may have filled up during the approach. The
      // test stands before the claim, so a full board ends the attempt with nothing to release.
      const bool tooFull = board == nullptr || board->BoardTooFullForBeingToMakeNewObjects();
      if (tooFull || !target->TryClaimForEnemyAction()) {
        // The launcher stops too (an enemy that gave up its target does not go on shooting at it);
        // the claim was never taken, so it is not released.
        if (Component_ProjectileLauncher* launcher = ProjectileLauncher()) launcher->StopShootingAt(*target);
        ClearFlipTarget();
        SetToIdle();
        return;
      }
      // The length of the attack is drawn once, on arrival, and then counted down in Attacking. A
      // range of 2 to 4 seconds gives one value between them, and the attack ends earlier if the
      // target is killed.
      m_usageTimer.Set(definition != nullptr ? definition->SecondsToAttackForRange.Random() : 0.0f);
      SetFlipTarget(target);
      BeingSubstate_InBattleState = BeingSubstate_InBattleID::Attacking;
      return;
    }
    case BeingSubstate_InBattleID::Attacking:
      m_usageTimer.Update(FrameSeconds());
      if (m_usageTimer.Done() || target->Killed) {
        BreakObject_StopAndCleanUp();
        SetToIdle();
      }
      return;
    case BeingSubstate_InBattleID::NONE:
      return;
  }
}

void Enemy::BreakObject_StopAndCleanUp() {
  // The bar and the flip target belong to the enemy, so they are cleared even when the target has
  // gone; only the launcher and the claim need a live target.
  DetachProgressBar();
  ClearFlipTarget();
  DrawnObject* target = ActionTarget();
  if (target == nullptr) return;
  if (Component_ProjectileLauncher* launcher = ProjectileLauncher()) launcher->StopShootingAt(*target);
  // Only a claim this enemy holds is released: a target that is dying or was taken by a merge keeps
  // its own state.
  if (target->MatchState() == MatchStateID::ReservedByEnemy) target->UnclaimByEnemy();
}

// ---------------------------------------------------------------------------------------------
// Killing a cell

bool Enemy::TrySetToKillTile() {
  Board* board = GetBoard();
  if (board == nullptr || board->LivingCells().empty()) return false;
  Cell* cell = board->GetRandomLivingCell(PreferEmpty::No);
  if (cell == nullptr) return false;
  InitiateKillTile(*cell);
  return true;
}

void Enemy::InitiateKillTile(Cell& cell) {
  // The cell is remembered but not reserved, so it may die or disappear before the enemy gets
  // there. EnemyUpdate_KillTile checks for both.
  m_targetCell = platform::Handle<Cell>(&cell);
  EnemyState = EnemyStateID::KillTile;
  BeingSubState_InteractingWithCellState = BeingSubState_InteractWithCellID::EnRoute;
  if (Globals::Chance(k_laughChance)) PlayBundleAt(SoundBundleId::SFX_Bundle_EnemyLaugh, *this);
}

platform::GameObject& Enemy::ChannelTarget() const {
  // The spell's particles hang on the launcher's object if there is one, else on the enemy itself.
  // Adding and removing both go through here with the same effect name and GUID, so that the
  // removal finds what was added.
  if (Component_ProjectileLauncher* launcher = ProjectileLauncher()) return launcher->gameObject();
  return gameObject();
}

void Enemy::EnemyUpdate_KillTile() {
  Cell* cell = m_targetCell.Get();
  const EnemyDefinition* definition = EnemyDef();
  if (cell == nullptr || definition == nullptr) {
    KillTile_StopAndCleanUp();
    SetToIdle();
    return;
  }
  switch (BeingSubState_InteractingWithCellState) {
    case BeingSubState_InteractWithCellID::EnRoute:
      Update_InteractWithCell_EnRoute(definition->AttackObjectRange, definition->FastSpeed());
      return;
    case BeingSubState_InteractWithCellID::JustArrived: {
      // A cell that died during the approach needs no clean-up: neither the particles nor the
      // sound loop has started yet.
      if (cell->Dead()) {
        SetToIdle();
        return;
      }
      if (!definition->ChannelSpellPrefabEffectName.empty())
        Context().Services().AddLoopedParticlesTo(definition->ChannelSpellPrefabEffectName,
                                                              ChannelTarget(), GUID_String());
      // The flag is set even when the definition names no effect; it records that channelling
      // began, and the clean-up tests the name again before it removes particles.
      m_channelling = true;
      BeingSubState_InteractingWithCellState = BeingSubState_InteractWithCellID::Interacting;
      PlayBundleAt(SoundBundleId::SFX_Bundle_EnemyChamberDarkMagic, *this);
      m_darkMagicAudioLoopID = AudioManager::LoopAt(SoundClipId::SFX_EnemyChannelMagic_LOOP, &RootObject());
      return;
    }
    case BeingSubState_InteractWithCellID::Interacting: {
      // A spell of no length kills the cell at once.
      const float progress =
          definition->KillTile_Seconds > 0.0f ? FrameSeconds() / definition->KillTile_Seconds : 1.0f;
      // Progress is this frame's share of the whole spell: with KillTile_Seconds at 5 and a frame
      // of 0.02 s, each call adds 0.004, which sums to 1 after 250 such frames.
      if (!cell->Dead()) cell->AddDeadeningProgress(progress, definition->KillTile_UpToLevel);
      // The handle is read again because the added progress may have removed the cell. It must be
      // tested first: the raw pointer is only used while the handle still resolves.
      if (m_targetCell.Get() == nullptr || cell->Dead()) {
        KillTile_StopAndCleanUp();
        SetToIdle();
      }
      return;
    }
    case BeingSubState_InteractWithCellID::NONE:
      return;
  }
}

void Enemy::KillTile_StopAndCleanUp() {
  if (m_channelling) {
    if (const EnemyDefinition* definition = EnemyDef(); definition && !definition->ChannelSpellPrefabEffectName.empty())
      Context().Services().RemoveLoopedParticlesFrom(definition->ChannelSpellPrefabEffectName,
                                                                 ChannelTarget(), GUID_String());
    m_channelling = false;
  }
  AudioManager::StopLoop(m_darkMagicAudioLoopID);
  // With the id back at -1, a second clean-up, for example on destruction, does not hand over the
  // id of a loop that has already been stopped.
  m_darkMagicAudioLoopID = -1;
}

// ---------------------------------------------------------------------------------------------
// Taps

void Enemy::Tapped() {
  Being::Tapped();
  // Whether the enemy can be attacked is asked after the base has handled the tap, so the answer
  // reflects any change the tap made.
  if (BeingIsAttackable()) Creatures().SendAttackerTo(*this);
}

void Enemy::DoubleTapped() {
  Being::DoubleTapped();
  if (BeingIsAttackable()) Creatures().SendAllAttackersTo(*this);
}

}  // namespace ashvale
