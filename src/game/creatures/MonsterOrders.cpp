// What the player tells dragons to do (drops, double taps, send-all and attack orders), the feedback
// of a drag, the work capacity, the dragon lists other features ask for and the merge rules.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObjectPlaceholderManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "game/creatures/DragonIntent.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterWorkTargets.h"

namespace ashvale {
namespace {

constexpr float kBattleCryChance = 0.15f;
constexpr float kUserDirectShoutChance = 0.05f;

bool InAHomeArea(const DrawnObject& object) {
  return object.Context().Game().InAHomeArea();
}

void RegisterDropDragonOn(DrawnObject& target) {
  target.Context().Services().RegisterGameAction(BoardActionID::DropDragonOn, target, 1);
}

// Stays silent when the target already has users or attackers, so a repeated double tap on a
// target being worked on does not report a lack of dragons.
void ShowNoDragonsAvailable(DrawnObject& target) {
  if (MonsterWorkTargets::HasUsers(target) || target.HasDragonAttackers()) return;
  MonsterServices& services = MonsterServices::For(&target);
  services.ShowRedInfoText(target, services.LocalisedTerm(Monster::k_infoNoDragonsAvailable));
}

// Out of a home and back on the board as a free dragon.
bool LeftItsHome(const Monster& monster) {
  return !monster.InAHome() && !monster.Creatures().Homes().IsInsideAHome(monster) && monster.IsActive();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Orders

void Monster::DroppedOnPotentialActionObject(DrawnObject* potentialTarget, ShowFeedback showFeedback) {
  // Only an idle dragon takes an order. The senders below therefore call SetToIdleIfInterruptible
  // on a dragon before dropping it here; one left in another state is ignored without any message.
  if (potentialTarget == nullptr || MonsterState != MonsterStateID::Idle) return;
  DrawnObject& target = *potentialTarget;
  const MatchObjectDefinition* definition = target.Definition();
  // Breaking comes before the capacity check, so a dragon with no actions left can still be sent
  // against a breakable target. The early return also skips the drop sound and particles, since
  // the attack plays its own sound.
  if (definition != nullptr && definition->DragonBreakable && MonsterWorkTargets::AvailableForGeneralUse(target)) {
    RegisterDropDragonOn(target);
    InitiatePlayerDirectedAttackOn(target);
    return;
  }
  if (HasWorkCapacityAvailable()) {
    // The two TryReserve calls claim the target as they answer, so their order decides the job: a
    // target that can be both built and harvested is built. A refused reservation falls through to
    // the next kind. Working on a target needs no reservation and comes last. The action is
    // registered inside the branches, so a refused drop registers nothing.
    if (MonsterWorkTargets::TryReserveForBuild(target, *this)) {
      RegisterDropDragonOn(target);
      InitiateBuildOnReservedObject(target, AutonomyLevelID::UserDirected);
    } else if (MonsterWorkTargets::TryReserveForHarvest(target, *this, AutonomyLevelID::UserDirected)) {
      RegisterDropDragonOn(target);
      InitiateHarvestOnReservedObject(target, AutonomyLevelID::UserDirected);
    } else if (MonsterWorkTargets::WorkOnIsAvailable(target)) {
      RegisterDropDragonOn(target);
      InitiateWorkOnObject(target, AutonomyLevelID::UserDirected);
    } else {
      return;
    }
    PlayUserDirectedFeedback(target);
    return;
  }
  // Reached only without work capacity, which HasWorkCapacityAvailable reports only in a home
  // area. What the target offers is not looked at here.
  if (showFeedback == ShowFeedback::Yes) {
    MonsterServices& services = Creatures();
    services.ShowRedInfoText(*this, services.LocalisedTerm(k_infoTooTired));
  }
}

// Asks the same questions as the drop but through the IsAvailable queries, which unlike TryReserve
// leave the target unclaimed while the dragon is merely held over it. Returns true when a
// highlight is shown.
bool Monster::UpdateDragTargetFeedback(DrawnObject* dropTarget) {
  if (dropTarget != nullptr && MonsterState == MonsterStateID::Idle) {
    const MatchObjectDefinition* definition = dropTarget->Definition();
    std::string_view term;
    if (definition != nullptr && definition->DragonBreakable &&
        MonsterWorkTargets::AvailableForGeneralUse(*dropTarget))
      term = "Script/ActionText_Destroy";
    else if (MonsterWorkTargets::Build_IsAvailable(*dropTarget))
      term = "Script/ActionText_Build";
    else if (MonsterWorkTargets::Harvest_IsAvailable(*dropTarget, AutonomyLevelID::UserDirected))
      term = "Script/ActionText_Harvest";
    if (!term.empty()) {
      // The name label put up by Select makes way for the action text.
      ClearLabel();
      ShowDropTargetHighlight(*dropTarget, Creatures().LocalisedTerm(term));
      return true;
    }
  }
  // Shared by a missing target, a dragon that is not idle and a target with nothing to offer, so a
  // highlight from an earlier target does not linger.
  HideDropTargetHighlightAndInfo();
  return false;
}

void Monster::InitiatePlayerDirectedAttackOn(DrawnObject& target) {
  InitiateAttackOn(target);
  if (Globals::Chance(kBattleCryChance)) Creatures().Shout(*this, "BattleCry");
  Creatures().PlaySoundAt("SFX_TargetEnemy", target.DrawnCenter());
  UserCampIntent().Set(&target, MonsterStateID::Attack);
}

// The caller must already hold the reservation from TryReserveForBuild. The dragon starts en
// route, and the target is kept as a handle whose Get can come back null. An autonomous build
// leaves the player's recorded intent alone.
void Monster::InitiateBuildOnReservedObject(DrawnObject& target, AutonomyLevelID autonomyLevel) {
  m_actionTarget = platform::Handle<DrawnObject>(&target);
  MonsterState = MonsterStateID::Build;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
  AutonomyLevel = autonomyLevel;
  if (autonomyLevel == AutonomyLevelID::UserDirected) UserCampIntent().Set(&target, MonsterStateID::Build);
}

void Monster::InitiateWorkOnObject(DrawnObject& target, AutonomyLevelID autonomyLevel) {
  m_actionTarget = platform::Handle<DrawnObject>(&target);
  MonsterState = MonsterStateID::WorkOn;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
  AutonomyLevel = autonomyLevel;
  if (autonomyLevel == AutonomyLevelID::UserDirected) UserCampIntent().Set(&target, MonsterStateID::WorkOn);
}

// Expects a reservation from TryReserveForHarvest, as building does from its own.
void Monster::InitiateHarvestOnReservedObject(DrawnObject& target, AutonomyLevelID autonomyLevel) {
  m_actionTarget = platform::Handle<DrawnObject>(&target);
  MonsterState = MonsterStateID::Harvest;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
  AutonomyLevel = autonomyLevel;
  if (autonomyLevel == AutonomyLevelID::UserDirected) UserCampIntent().Set(&target, MonsterStateID::Harvest);
  const MatchObjectDefinition* definition = target.Definition();
  // The harvest state is already set at this point, so a target without a prefab name loses just
  // the OnHarvest notice. The exception is recorded, not thrown.
  if (definition == nullptr || definition->PrefabName.empty()) {
    ErrorReporting::RecordException("ArgumentException", "itemId");
    return;
  }
  Creatures().OnHarvest(definition->PrefabName, autonomyLevel);
}

void Monster::PlayUserDirectedFeedback(DrawnObject& target) {
  MonsterServices& services = Creatures();
  // When several dragons are sent in one frame, the first one plays the sound and particles and
  // sets this shared flag for the rest. With five dragons sent there is one sound and one burst,
  // while the shout below is still rolled five times.
  if (!s_playedUserDirectedFeedbackThisFrame) {
    services.PlaySoundAt("SFX_MonsterUserDirectedActionDrop", DrawnObjectPosition());
    BoardPrefabs::CreateFromPrefabAt("ParticleRoot_UserDirectedAction", target.DrawnCenter());
    s_playedUserDirectedFeedbackThisFrame = true;
  }
  if (Globals::Chance(kUserDirectShoutChance)) services.Shout(*this, "UserDirect");
}

void Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& target) {
  // Checked before looking for a dragon, because FindAvailableDragon interrupts the one it returns
  // or takes it out of its home. A tap on a target with nothing to do must not disturb anyone.
  if (!MonsterWorkTargets::HasActionsAvailable(target, AutonomyLevelID::UserDirected)) return;
  Monster* dragon = FindAvailableDragon();
  if (dragon == nullptr) {
    ShowNoDragonsAvailable(target);
    return;
  }
  dragon->DroppedOnPotentialActionObject(&target, ShowFeedback::Yes);
  if (target.Selected()) target.Deselect();
  dragon->Creatures().CountOrder();
}

// Tries four sources in turn: idle or wandering dragons, then busy ones that can be interrupted,
// then relaxers in homes, then sleepers. The search has side effects, since the dragon found has
// been stopped or moved out, so call it only when an order follows. Null means that no source gave
// a dragon.
Monster* Monster::FindAvailableDragon() {
  // Registry order; a copy, since interrupting a dragon may change the lists.
  std::vector<Monster*> dragons;
  for (const auto& handle : Monsters())
    if (Monster* monster = handle.Get()) dragons.push_back(monster);
  // Requiring autonomy keeps a dragon that is carrying out a player's order from being pulled away
  // by the next one.
  const auto free = [](const Monster& monster) {
    return monster.AutonomyLevel == AutonomyLevelID::Autonomous && monster.HasWorkCapacityAvailable() &&
           LeftItsHome(monster);
  };
  // SetToIdleIfInterruptible stands last in the condition because it changes the dragon: the tests
  // before it must have passed, or a dragon that is not chosen would lose its work.
  for (Monster* monster : dragons) {
    if ((monster->MonsterState == MonsterStateID::Idle || monster->MonsterState == MonsterStateID::Wander) &&
        free(*monster) && monster->SetToIdleIfInterruptible(true))
      return monster;
  }
  for (Monster* monster : dragons) {
    if (monster->MonsterState != MonsterStateID::Attack && free(*monster) && monster->SetToIdleIfInterruptible(true))
      return monster;
  }
  // The dragons' register as a whole: the services of the board the dragons are on.
  if (dragons.empty()) return nullptr;
  MonsterServices& services = dragons.front()->Creatures();
  MonsterHomeServices& homes = services.Homes();
  // Out of the homes: a dragon counts only once it is back on the board.
  if (services.DragonPauseEnabled()) {
    for (Monster* monster : dragons) {
      if (!monster->InAHome() || !homes.IsInsideAHome(*monster)) continue;
      Monster* ejected = homes.EjectARelaxer(*monster);
      // The home may hand back a different dragon from the one asked about, so the returned one is
      // tested. It is then set idle, since DroppedOnPotentialActionObject refuses other states.
      if (ejected != nullptr && LeftItsHome(*ejected)) {
        ejected->SetToIdle();
        return ejected;
      }
    }
  }
  if (services.ManualWakeSleepEnabled()) {
    for (Monster* monster : dragons) {
      if (!monster->InAHome() || !homes.IsInsideAHome(*monster)) continue;
      Monster* woken = homes.WakeOneSleeper(*monster);
      if (woken == nullptr) continue;
      if (homes.ForceDragonOutOfHome(*woken, HomeExitMovementID::SwoopToAnywhere, false, false) &&
          LeftItsHome(*woken))
        return woken;
    }
  }
  return nullptr;
}

// The target must offer work-on for anything to be sent, yet each dragon goes through the ordinary
// drop, which tries breaking, building and harvesting first.
void Monster::SendAllAvailableToWorkOn(DrawnObject& target) {
  if (!MonsterWorkTargets::WorkOnIsAvailable(target)) return;
  std::vector<Monster*> dragons;
  for (const auto& handle : Monsters())
    if (Monster* monster = handle.Get()) dragons.push_back(monster);
  bool sent = false;
  for (Monster* monster : dragons) {
    const MonsterStateID state = monster->MonsterState;
    // Harvesting dragons and those dropping an item are called off for this, while a dragon in
    // another busy state, such as building or attacking, keeps its task.
    if (state != MonsterStateID::Idle && state != MonsterStateID::Harvest && state != MonsterStateID::DropItem &&
        state != MonsterStateID::Wander)
      continue;
    if (monster->AutonomyLevel != AutonomyLevelID::Autonomous || !monster->HasWorkCapacityAvailable()) continue;
    if (!monster->SetToIdleIfInterruptible(true)) continue;
    monster->DroppedOnPotentialActionObject(&target, ShowFeedback::Yes);
    if (target.Selected()) target.Deselect();
    monster->Creatures().CountOrder();
    sent = true;
  }
  if (!sent) ShowNoDragonsAvailable(target);
}

// Takes the first dragon in registry order that is not attacking and can be interrupted. Neither
// work capacity nor autonomy is asked for, so a tired dragon or one under a player's order can be
// sent.
bool Monster::TrySendAttackerToTarget(DrawnObject& target) {
  for (const auto& handle : Monsters()) {
    Monster* monster = handle.Get();
    if (monster == nullptr || monster->MonsterState == MonsterStateID::Attack) continue;
    if (!monster->SetToIdleIfInterruptible(true)) continue;
    monster->InitiatePlayerDirectedAttackOn(target);
    return true;
  }
  return false;
}

// Dragons already attacking keep their present target; the others are redirected if they can be
// interrupted.
void Monster::TrySendAllAttackersToTarget(DrawnObject& enemy) {
  std::vector<Monster*> dragons;
  for (const auto& handle : Monsters())
    if (Monster* monster = handle.Get()) dragons.push_back(monster);
  for (Monster* monster : dragons)
    if (monster->MonsterState != MonsterStateID::Attack && monster->SetToIdleIfInterruptible(true))
      monster->InitiatePlayerDirectedAttackOn(enemy);
}

void Monster::Select() {
  if (IsSilhouette() && !IsIcon) {
    // A dragon without its art is explained, not picked up.
    DrawnObjectPlaceholderManager::ShowTemporaryObjectPopupFor(*this);
    return;
  }
  DrawnObject::Select();
  // A held dragon has to be idle, because both the drag feedback and the drop ignore other states.
  SetToIdleIfInterruptible(true);
  SetLabel(FirstName);
}

void Monster::Deselect() {
  DrawnObject::Deselect();
  ClearLabel();
}

std::string Monster::GetDescriptionForInfoBar() const {
  MonsterServices& services = Creatures();
  const MonsterDefinition* definition = MonsterDef();
  std::string text;
  if (InAHomeArea(*this)) {
    text = services.LocalisedTerm("Script/Dragon_ActionsLeft_Counted");
    // Replaces the first occurrence of a token and leaves the text unchanged when a translation
    // lacks it. With 3 actions left of 5, "{0}/{1}" becomes "3/{1}" and then "3/5".
    const auto replace = [&text](std::string_view token, const std::string& value) {
      if (const std::size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), value);
    };
    replace("{0}", std::to_string(m_workCapacityLeft));
    replace("{1}", std::to_string(definition != nullptr ? definition->WorkCapacity : 0));
  } else {
    text = services.LocalisedTerm("Script/Dragon_ActionsLeft_Unlimited");
  }
  if (const MatchObjectDefinition* base = Definition()) text += " " + base->DescriptionShort_Base();
  return text;
}

// ---------------------------------------------------------------------------------------------
// Work capacity

bool Monster::HasWorkCapacityAvailable() const {
  // Capacity limits dragons only in a home area. With 0 left the answer is false there and true in
  // any other level.
  return !(m_workCapacityLeft < 1 && InAHomeArea(*this));
}

// Spends an action in a home area and stops at 0, so 1 becomes 0 and stays 0. Elsewhere nothing is
// spent, and a negative count is merely lifted to 0.
void Monster::TryUseAWorkCapacity() {
  if (InAHomeArea(*this))
    m_workCapacityLeft = std::max(m_workCapacityLeft - 1, 0);
  else if (m_workCapacityLeft < 0)
    m_workCapacityLeft = 0;
}

// Replaces what was left instead of adding to it: with a defined capacity of 5, a bonus of 2 and 3
// actions left, both counts become 7. Without a definition the bonus alone counts.
void Monster::RefreshWorkCapacity(std::int32_t bonusEnergy) {
  const MonsterDefinition* definition = MonsterDef();
  m_workCapacityLeft = m_workCapacityInitial = (definition != nullptr ? definition->WorkCapacity : 0) + bonusEnergy;
}

std::int32_t Monster::GetTotalWorkCapacity() {
  std::int32_t total = 0;
  for (const auto& handle : Monsters())
    if (const Monster* monster = handle.Get()) total += monster->m_workCapacityInitial;
  return total;
}

std::int32_t Monster::GetTotalRemainingWorkCapacity() {
  std::int32_t total = 0;
  for (const auto& handle : Monsters())
    if (const Monster* monster = handle.Get()) total += monster->m_workCapacityLeft;
  return total;
}

// ---------------------------------------------------------------------------------------------
// Dragon lists

namespace {

// A dragon without a definition counts as speed 0 and so sorts behind those with a positive speed.
float BuildSpeedOf(const Monster& monster) {
  const MonsterDefinition* definition = monster.MonsterDef();
  return definition != nullptr ? definition->BuildSpeedMultiplier() : 0.0f;
}

}  // namespace

// Keeps the list in falling order of build speed, which GetMostEligibleBuilder relies on. The
// newcomer goes before the first live entry that is not faster: adding 2 to 3, 2, 1 gives 3, new
// 2, 2, 1. It does not look for an existing entry, so call it once per dragon, as
// MainInitialization does behind its IsInitialized check.
void Monster::InsertInBestBuildersList() {
  auto& builders = BestBuilders();
  const float own = BuildSpeedOf(*this);
  const auto at = std::find_if(builders.begin(), builders.end(), [own](const platform::Handle<Monster>& handle) {
    const Monster* other = handle.Get();
    return other != nullptr && BuildSpeedOf(*other) <= own;
  });
  builders.insert(at, platform::Handle<Monster>(this));
}

// The first pass wants the fastest builder with nothing to do; the second accepts one that must
// stop something else. A slow idle dragon is thus preferred to a fast busy one. The dragon
// returned has already been set idle.
Monster* Monster::GetMostEligibleBuilder() {
  for (const auto& handle : BestBuilders()) {
    Monster* monster = handle.Get();
    if (monster != nullptr && monster->IsFreeToBuild() && monster->SetToIdleIfInterruptible(false)) return monster;
  }
  for (const auto& handle : BestBuilders()) {
    Monster* monster = handle.Get();
    if (monster != nullptr && monster->CanInterruptToBuild() && monster->SetToIdleIfInterruptible(false))
      return monster;
  }
  return nullptr;
}

bool Monster::IsFreeToBuild() const {
  return MatchState() == MatchStateID::Idle &&
         (MonsterState == MonsterStateID::Idle || MonsterState == MonsterStateID::Wander);
}

bool Monster::CanInterruptToBuild() const {
  return MatchState() == MatchStateID::Idle && !InAHome();
}

// Removes the winner from the pool so that repeated calls give the next best. Powers 4, 7, 7 leave
// a coin flip between the two sevens. Null entries and dragons without a definition are passed
// over and stay in the pool; null is returned when nothing else is left.
Monster* Monster::GetAndRemoveBestDragonFrom(std::vector<Monster*>& pool) {
  auto best = pool.end();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    const Monster* monster = *it;
    if (monster == nullptr || monster->Definition() == nullptr) continue;
    if (best == pool.end()) {
      best = it;
      continue;
    }
    const std::int32_t power = monster->Definition()->DragonPower;
    const std::int32_t bestPower = (*best)->Definition()->DragonPower;
    if (power > bestPower || (power == bestPower && Globals::CoinFlip())) best = it;
  }
  if (best == pool.end()) return nullptr;
  Monster* winner = *best;
  pool.erase(best);
  return winner;
}

void Monster::SetBestDragons(std::string& bestDragon1, std::string& bestDragon2, std::string& bestDragon3) {
  std::vector<Monster*> pool;
  for (const auto& handle : Monsters())
    if (Monster* monster = handle.Get()) pool.push_back(monster);
  // The pool shrinks with each pick, so one dragon cannot fill two places, though two dragons of a
  // kind can give the same name. With fewer than three dragons the remaining names are emptied,
  // overwriting what the caller passed in.
  for (std::string* out : {&bestDragon1, &bestDragon2, &bestDragon3}) {
    const Monster* best = GetAndRemoveBestDragonFrom(pool);
    *out = best != nullptr && best->MonsterDef() != nullptr ? best->MonsterDef()->PrefabName : std::string();
  }
}

// Considers dragons on the board and leaves out placeholders. The stable sort keeps equally tired
// dragons in list order. Capacities 4, 1, 3 with a count of 2 give the dragons with 1 and 3; a
// count above the number of dragons gives them all.
std::vector<Monster*> Monster::GetLowestEnergyDragons(std::size_t count) {
  std::vector<Monster*> dragons;
  for (const auto& handle : ActiveMonsters())
    if (Monster* monster = handle.Get(); monster != nullptr && !monster->IsPlaceholder()) dragons.push_back(monster);
  std::stable_sort(dragons.begin(), dragons.end(),
                   [](const Monster* a, const Monster* b) { return a->m_workCapacityLeft < b->m_workCapacityLeft; });
  if (dragons.size() > count) dragons.resize(count);
  return dragons;
}

// ---------------------------------------------------------------------------------------------
// Merging

bool Monster::TryClaimForMatch(const DrawnObject* requesterToIgnore) {
  // Only a dragon on the board joins a merge: not one inside or on its way into a home, on a
  // mission, away from its home area, or taken off the board.
  if (!IsActive() || AwayFromHome() || InAHome() || MonsterState == MonsterStateID::OnDragonMission) return false;
  return Being::TryClaimForMatch(requesterToIgnore);
}

// Looser than TryClaimForMatch: a dragon inside a home passes here but cannot be claimed until it
// is out on the board.
bool Monster::CanMergeMonster() const {
  return !AwayFromHome() && MonsterState != MonsterStateID::OnDragonMission;
}

bool Monster::IsMergeableFromDragonBookUI() const {
  const MatchObjectDefinition* definition = Definition();
  if (definition == nullptr || !definition->Matchable() || !MatchPartners().empty()) return false;
  if (MonsterState == MonsterStateID::OnDragonMission) return false;
  // A dragon in a home qualifies at once; the draggable state is asked only of one outside.
  if (Creatures().Homes().IsInsideAHome(*this)) return true;
  return IsInADraggableState();
}

void Monster::TryEjectFromHome(bool ignoreBoardLimit) {
  MonsterHomeServices& homes = Creatures().Homes();
  if (homes.IsInsideAHome(*this))
    homes.ForceDragonOutOfHome(*this, HomeExitMovementID::SwoopNearby, false, ignoreBoardLimit);
}

}  // namespace ashvale
