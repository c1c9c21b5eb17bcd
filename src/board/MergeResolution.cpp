// Merge resolution: a group found by match detection becomes a merge and plays out. The leader (the
// object dropped, or a merge output that landed next to alike objects) and its claimed partners
// turn Matching; the partners glide into the leader; once all have arrived they vanish with the
// leader and the outputs appear at the merge point and swoop to free cells (into a loot orb when the
// board is full). Extra outputs of large groups, chance drops and leftover inputs follow, then the
// feedback. Every output carries its chain's originator, so that one landing next to alike objects
// merges on its own (a chain reaction).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/ChainMatchInfo.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MergeServices.h"
#include "board/ObjectAnim.h"
#include "board/ObjectPlacement.h"
#include "board/PlacementServices.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Frames the finale waits for a first output name that is no definition (each frame draws the outputs
// anew) before the output goes into a loot orb holding the name.
constexpr int k_maxFinaleRetriesForUnknownOutput = 60;
constexpr float k_createDepthPush = -0.5f;

constexpr std::string_view k_matchParticles = "ParticleRoot_MatchLow";
constexpr std::string_view k_shopBuyImpactParticles = "ParticleRoot_ShopBuyImpact";
constexpr std::string_view k_greenArrowTemplate = "GreenDownArrow_Root";
constexpr std::string_view k_match3SoundBundle = "SFX_Bundle_Match3_Object";

// Returns a shared pointer of its own, so the definition stays alive while the caller uses it; an
// unknown name gives null.
std::shared_ptr<MatchObjectDefinition> FindDefinition(const BoardContext& context, std::string_view name) {
  const std::shared_ptr<MatchObjectDefinition>* found = context.Definitions().Find(std::string(name));
  return found ? *found : nullptr;
}

// In such a level the tally and the chance drops are skipped, so a merge yields its first output
// and nothing for the size of its group.
bool InScorePuzzle(const BoardContext& context) {
  return context.Services().InAnEventArea_Type2_ScorePuzzle();
}

// Analytics report merges of rare things always, of common ones only when the setting asks.
bool ShouldReportMerge(const BoardContext& context, const MatchObjectDefinition& definition) {
  // A definition without a rarity counts as common.
  const bool common = !definition.Rarity || definition.Rarity->Rareness == RarityID::Common;
  return context.Merge().CommonItemReportingEnabled() || !common || definition.IsAMonsterDef() ||
         definition.IsEgg;
}

// A system on the effect's root wins over one in its children; null means the effect has none and
// callers must leave it as it is.
platform::ParticleSystem* FindParticleSystem(platform::GameObject& effect) {
  if (auto* system = effect.GetComponent<platform::ParticleSystem>()) return system;
  const auto inChildren = effect.GetComponentsInChildren<platform::ParticleSystem>();
  return inChildren.empty() ? nullptr : inChildren.front();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tally

DrawnObject::MergeTally DrawnObject::TallyMergeOutputs(int numberOfInputs) {
  int n = numberOfInputs;
  int triples = 0;
  int bonus = 0;
  int remainders = 0;
  while (n >= 1) {
    // The special cases come before the general rule.
    if (n == 6) {
      triples += 2;
      break;
    }
    // Two triples and one remainder, {1, 0, 1}, where 5 and 2 would leave two inputs over.
    if (n == 7) {
      remainders = 1;
      triples += 2;
      break;
    }
    // Three triples, {2, 0, 0}; taking five first would leave 4, and so a remainder.
    if (n == 9) {
      triples += 3;
      break;
    }
    if (n >= 5) {
      bonus += 1;
      triples += 1;
      n -= 5;
      continue;
    }
    if (n <= 2) {
      remainders = n;
      break;
    }
    triples += 1;
    n -= 3;
  }
  // The leader's own output is the first triple.
  return {triples - 1, bonus, remainders};
}

void DrawnObject::TryActivateMatch_TallyMergeOutputs_NormalLevel(int numberOfInputs) {
  const MergeTally tally = TallyMergeOutputs(numberOfInputs);
  m_extraMatchTriples = tally.extraTriples;
  m_bonusMatchOutputsFrom5Matches = tally.bonusOutputs;
  m_matchObjectRemainders = tally.remainders;
}

// ---------------------------------------------------------------------------------------------
// Starting a merge

bool DrawnObject::TryActivateMatch() {
  // Refusing here changes nothing: the claims and the partner list stay as they were.
  if (!m_definition || !m_definition->Matchable() || DEBUG::DisableMatching || m_matchPartners.empty()) return false;

  // The claims were made when the partners were found; a partner destroyed or moved on since then no
  // longer takes part, and the rest must still be enough for a merge.
  ObjectList live;
  for (const auto& handle : m_matchPartners) {
    DrawnObject* partner = handle.Get();
    if (!partner) continue;
    const MatchStateID state = partner->State();
    if (state == MatchStateID::ReservedForMatch || state == MatchStateID::ReservedForMatchRecheck) {
      live.push_back(handle);
    } else if (!partner->IsDying()) {
      // A partner that has gone on to another state keeps that state; only the highlight of this
      // match is taken off.
      partner->RemoveHighlight();
    }
  }
  // From here on the list holds only partners whose claim still stood, and EnoughMatchPartners
  // judges that shorter list.
  m_matchPartners = std::move(live);
  if (!EnoughMatchPartners()) {
    ClearMatchPartners();
    return false;
  }

  BoardServices& services = Context().Services();
  // The leader takes itself as its match target and turns Matching before its partners do, so
  // their listeners already find it in the merge.
  SetToMatchingState(*this);
  // A copy: OnMergeStart listeners run while the list is walked.
  const ObjectList partners = m_matchPartners;
  for (const auto& handle : partners) {
    // A listener of an earlier partner may have destroyed this one, so the handle is resolved
    // again on each turn.
    DrawnObject* partner = handle.Get();
    if (!partner) continue;
    ObjectAnim::StopPotentialMatch(*partner);
    partner->SetToMatchingState(*this);
  }

  // The leader is not in its own partner list, hence the one added. The count comes from the copy,
  // so listeners that change the member list do not alter it.
  const int n = static_cast<int>(partners.size()) + 1;
  m_matchInputOverflowPast3 = n - 3;
  // Integer division counts whole fives: a group of 12 registers 2.
  if (n >= 5) services.RegisterGameAction(BoardActionID::Match5Groups, *this, n / 5);
  // Cleared for each merge because the tally below is skipped in a score puzzle; counts left from
  // an earlier merge would otherwise produce outputs in the finale.
  m_matchObjectRemainders = 0;
  m_extraMatchTriples = 0;
  m_bonusMatchOutputsFrom5Matches = 0;
  m_finaleRetries = 0;

  MergeServices& merge = Context().Merge();
  if (ShouldReportMerge(Context(), *m_definition)) {
    merge.SendMergeEvents(*this, n, ChainReactionDepth);
    if (m_definition->HasMoodPoints()) merge.SendMoodPointsGain("merge", PrefabName() + ": " + std::to_string(n));
  }

  merge.IncrementMergeCount();
  // Depth 0 is a merge that no chain led to. An output that merges on its own carries 1 or more,
  // and that depth is the combo count registered.
  if (ChainReactionDepth > 0) {
    merge.IncrementComboCount();
    services.RegisterGameAction(BoardActionID::MatchCombo, *this, ChainReactionDepth);
  }

  if (!InScorePuzzle(Context())) TryActivateMatch_TallyMergeOutputs_NormalLevel(n);
  return true;
}

// Used for the leader and its partners alike. Target and flags are set before the state changes
// and the event is raised, so a listener sees an object that has fully joined but has not yet
// arrived.
void DrawnObject::SetToMatchingState(DrawnObject& leader) {
  m_matchTarget = &leader;
  m_joinedMerge = true;
  m_readyToBeDestroyedOnMatchComplete = false;
  SetMatchState(MatchStateID::Matching);
  if (OnMergeStart.GetListenerCount() > 0) RaiseSafely(OnMergeStart, *this, "OnMergeStart");
}

// ---------------------------------------------------------------------------------------------
// The merge as it plays out

void DrawnObject::UpdateMatching() {
  if (IsMatchLeader()) {
    Update_Matching_CheckForFinaleReadiness();
  } else {
    Update_Matching_MatchSlaveUpdate();
  }
}

void DrawnObject::Update_Matching_MatchSlaveUpdate() {
  // An arrived partner stays where it is until the leader's finale destroys it; it no longer
  // checks whether the leader is still there.
  if (m_readyToBeDestroyedOnMatchComplete) return;
  const DrawnObject* leader = m_matchTarget.Get();
  if (!leader || leader->IsDying()) {
    // The leader is gone without its finale: the partner is a plain object again.
    if (m_joinedMerge) {
      // Clearing the flag makes the return to Idle happen once; a later call finds it false and
      // leaves the state alone.
      m_joinedMerge = false;
      m_matchTarget.Reset();
      SetMatchState(MatchStateID::Idle);
    }
    return;
  }
  const platform::Vector2 position = Position2D();
  const platform::Vector2 gap = leader->Position2D() - position;
  const float deltaTime = engine().clock().deltaTime();
  // The step is a share of the remaining gap, scaled by time: at 60 frames a second the factor
  // deltaTime * 60 is 1, at 30 it is 2. The partner therefore slows down as it nears the leader.
  const platform::Vector2 step = gap * (deltaTime * 60.0f * k_MatchSwoopDistanceRatioToCoverPer60thSecond);
  // A step that is a fraction of the gap would never close it, so the tolerance ends the glide.
  // The same test catches a long frame whose step would carry the partner past the leader.
  if (gap.Magnitude() <= step.Magnitude() + k_SwoopDistanceTolerance) {
    m_readyToBeDestroyedOnMatchComplete = true;
    return;
  }
  SetRootPosition(position + step);
}

// Runs on each update of a Matching leader and returns early until the merge can end. Once the
// partners are gone the list is empty, so a later call goes straight to the outputs.
void DrawnObject::Update_Matching_CheckForFinaleReadiness() {
  BoardServices& services = Context().Services();
  MergeServices& merge = Context().Merge();

  if (!m_matchPartners.empty()) {
    // A partner destroyed by other means during the glide no longer holds the finale back.
    std::erase_if(m_matchPartners, [](const auto& handle) {
      const DrawnObject* partner = handle.Get();
      return !partner || partner->IsDying();
    });
    for (const auto& handle : m_matchPartners)
      if (!handle->m_readyToBeDestroyedOnMatchComplete) return;
    while (!m_matchPartners.empty()) {
      // The handle is copied and taken off the list before the partner is destroyed, so code that
      // runs during the destruction does not find the partner in the leader's list.
      platform::Handle<DrawnObject> last = m_matchPartners.back();
      m_matchPartners.pop_back();
      if (DrawnObject* partner = last.Get()) partner->DestroyDrawnObject(DeathReasonID::SlaveMatched);
    }
  }

  // Position, depth and originator are taken while the leader is still on the board; the outputs
  // need them after it has been destroyed.
  const platform::Vector2 point = Position2D();
  const int depth = ChainReactionDepth;
  // A leader without an originator starts the chain, and its own guid then stands for the whole
  // chain. Later leaders pass on the one they were given.
  const std::uint64_t originator = MatchChainOriginatorGuid != k_NO_GUID ? MatchChainOriginatorGuid : m_guid;

  std::optional<std::vector<std::string>> names = m_definition ? m_definition->GetMatchOutputList() : std::nullopt;
  // Without any output name there is nothing to wait for, so the leader is removed with the Error
  // reason and the finale stops.
  if (!names || names->empty()) {
    DestroyDrawnObject(DeathReasonID::Error);
    return;
  }
  const std::string first = names->front();
  if (!Context().Definitions().ContainsKey(first)) {
    // Each frame draws the outputs anew; a first output that stays unknown goes into a loot orb
    // holding its name after a while instead of keeping the merge open for ever.
    if (++m_finaleRetries < k_maxFinaleRetriesForUnknownOutput) return;
    ErrorReporting::RecordException("MergeFinale", "The merge output '" + first + "' of '" + PrefabName() +
                                                       "' has no object definition; it goes into a loot orb");
  }

  // The action and the chain record are made while the leader is still in its cells, before the
  // next call removes it.
  services.RegisterGameAction(BoardActionID::Match, *this, 1);
  ChainMatchInfo::MasterCreatedAMatch(*this, PrefabName());
  // The leader leaves its cells (the master output may take them) but stays readable to the end.
  DestroyDrawnObject(DeathReasonID::MasterMatched);

  // Both sums must start at zero here: AddCreatedPowerOf adds to them for the first output, the
  // chance drops, the extra triples and the bonus drops, and the two delta methods read them at
  // the end.
  m_dragonPowerCreatedInMatch = 0;
  m_moodPointsCreatedInMatch = 0;
  ItemSource source = _source;
  // The first output inherits the leader's own source, marked as merged; chance drops and
  // leftovers get custom sources instead.
  source.Merged = true;
  const PointCreation created =
      CreateAtPointAndSwoopToFreeCell_Tracked(Site(), first, point, nullptr, source, {}, ShakeCamera::No, k_createDepthPush);
  DrawnObject* output = created.object;
  if (!output) {
    ErrorReporting::RecordException("MergeFinale",
                                    "The merge output '" + first + "' of '" + PrefabName() + "' could not be made");
    // The leader is retired before the chain is checked for its end, in that order, since no
    // output exists that could carry the chain on.
    ChainMatchInfo::MatchLeaderRetired(*this);
    // Nothing of this merge can go on with the chain.
    if (auto* info = ChainMatchInfo::ChainMatchInfos().Find(originator)) ChainMatchInfo::CheckForChainEnd(**info);
    return;
  }
  AddCreatedPowerOf(output);

  // A player's merge at depth 0 gives an output of depth 1; if that output merges on its own,
  // MatchCombo is registered with 1 and the next output gets 2.
  output->ChainReactionDepth = depth + 1;
  // The first name has been made, so only the rest of this draw is left for the chance drops.
  names->erase(names->begin());
  output->MatchChainOriginatorGuid = originator;
  output->CreatedByMatch = true;
  output->WasTheMasterMatchOutput = true;
  ChainMatchInfo::MatchOutputCreated(*output);
  ObjectAnim::PlayNewObjectAppear(*output, ObjectAnim::ResetScaleFirst::Yes);
  CreateMatchParticlesFor(*output);
  output->PlayMatchCreatedSound();
  // This mark lets TryChainReactionMatch look for partners; chance drops do not get it, so they do
  // not start a merge by themselves.
  output->MasterCreatedByMatch = true;

  if (IsMonster() && output->IsMonster()) merge.PassCreatureFirstName(*this, *output);
  if (!InScorePuzzle(Context())) Update_Matching_HandleChanceDrops(originator, depth, *names, point);
  // Also called in a score puzzle, where the tally is all zeros: the loops then do nothing and
  // only the action for the group's size is registered.
  Update_Matching_HandleExcessInputs(originator, depth, *output, *m_definition);
  // Comes after the first output, the drops and the leftovers have been reported to
  // ChainMatchInfo, so the chain knows its new members before it loses its leader.
  ChainMatchInfo::MatchLeaderRetired(*this);
  // The two deltas need the complete sums, so they follow the last creation of the merge.
  HandletDragonPowerDeltaForCurrentMatch(*output);
  HandleMoodPointsDeltaForCurrentMatch(*output);
  output->MatchCreated_HandleSpecialCelebrations();
  if (merge.AreDupesAllowed()) merge.CreateDupeCase(*output);
}

// A null object or one without a definition adds nothing. Leftovers are not passed in, as they are
// inputs handed back and not a gain.
void DrawnObject::AddCreatedPowerOf(const DrawnObject* created) {
  const MatchObjectDefinition* definition = created ? created->Definition() : nullptr;
  if (!definition) return;
  m_dragonPowerCreatedInMatch += definition->DragonPower;
  m_moodPointsCreatedInMatch += definition->MoodPoints;
}

// Makes each name of the list as given. The finale passes the rest of its first draw, while
// HandleExcessInputs passes whole new draws. The first object made is returned so that a bonus
// draw can be marked by it.
DrawnObject* DrawnObject::Update_Matching_HandleChanceDrops(std::uint64_t originatorGuid, int originatorDepth,
                                                            const std::vector<std::string>& outputNames,
                                                            const platform::Vector2& point) {
  LootOrb* lootOrb = nullptr;
  DrawnObject* first = nullptr;
  for (const std::string& name : outputNames) {
    const PointCreation created = CreateAtPointAndSwoopToFreeCell_Tracked(
        Site(), name, point, lootOrb, ItemSource::Custom(ItemSource::CustomSourceChanceDrop), {}, ShakeCamera::No,
        k_createDepthPush);
    if (DrawnObject* object = created.object) {
      object->ChainReactionDepth = originatorDepth + 1;
      // Set before the object is reported to ChainMatchInfo below, which needs to know the chain
      // it belongs to.
      object->MatchChainOriginatorGuid = originatorGuid;
      object->CreatedByMatch = true;
      if (!first) first = object;
      ChainMatchInfo::MatchOutputCreated(*object);
      AddCreatedPowerOf(object);
    }
    // Once one drop of the list went into an orb, the later ones join it.
    if (!lootOrb) lootOrb = created.orb;
  }
  return first;
}

// Pays out the tally in three loops: a full draw of outputs for each extra triple and each bonus,
// and the input object itself for each remainder. A group of 8 makes one draw for its extra triple
// and one for its bonus.
void DrawnObject::Update_Matching_HandleExcessInputs(std::uint64_t originatorGuid, int originatorDepth,
                                                     DrawnObject& masterOutput,
                                                     const MatchObjectDefinition& inputDefinition) {
  BoardServices& services = Context().Services();
  MergeServices& merge = Context().Merge();
  const platform::Vector2 point = masterOutput.Position2D();

  for (int i = 0; i < m_extraMatchTriples; ++i) {
    // Drawn again on each turn, so two triples of one merge can give different outputs.
    const auto names = inputDefinition.GetMatchOutputList();
    if (names) Update_Matching_HandleChanceDrops(originatorGuid, originatorDepth, *names, point);
  }
  for (int i = 0; i < m_bonusMatchOutputsFrom5Matches; ++i) {
    const auto names = inputDefinition.GetMatchOutputList();
    DrawnObject* bonus =
        names ? Update_Matching_HandleChanceDrops(originatorGuid, originatorDepth, *names, point) : nullptr;
    if (!bonus) continue;
    // Only the first object of a bonus draw gets the bonus text and, where allowed, a dupe case;
    // the others of that draw count as ordinary drops.
    TreatAsBonusDrop(*bonus);
    if (merge.AreDupesAllowed()) merge.CreateDupeCase(*bonus);
  }
  for (int i = 0; i < m_matchObjectRemainders; ++i) {
    // The prefab is that of the input and not of the output: with 4 inputs, one comes back
    // unchanged.
    DrawnObject* leftover = CreateAtPointAndSwoopToFreeCell(Site(), inputDefinition.PrefabName, point,
                                                            ItemSource::Custom(ItemSource::CustomSourceMergeExcess));
    if (!leftover) continue;
    // The mark lets the leftover search for partners in TryChainReactionMatch, just as the first
    // output may.
    leftover->IsLeftoverFromMatch = true;
    leftover->MatchChainOriginatorGuid = originatorGuid;
    ChainMatchInfo::MatchOutputCreated(*leftover);
  }

  const int inputsUsed = NumItemsUsedInMatch();
  // Each finale that gets this far registers exactly one of the two actions; for 10 items used,
  // Match5Plus gets 10 / 5 = 2.
  if (inputsUsed >= 5) {
    services.RegisterGameAction(BoardActionID::Match5Plus, *this, inputsUsed / 5);
  } else {
    services.RegisterGameAction(BoardActionID::Match3, *this, 1);
  }
}

void DrawnObject::TreatAsBonusDrop(DrawnObject& bonusObject) {
  MergeServices& merge = bonusObject.Context().Merge();
  if (!merge.IsInWishingWellEventLevel()) merge.CreateBonusInfoText(bonusObject);
}

void DrawnObject::HandletDragonPowerDeltaForCurrentMatch(DrawnObject& masterOutput) {
  if (!m_definition) return;
  // What the merge created less what it used up: with 3 items of 2 points each and 7 points
  // created, the text shows 7 - 6 = 1. A gain of zero or a loss shows nothing.
  const int delta = m_dragonPowerCreatedInMatch - m_definition->DragonPower * NumItemsUsedInMatch();
  if (delta > 0)
    Context().Merge().ThrowPointsDeltaFloatingText(masterOutput, delta, "FloatingTextPro_DragonPower_Up");
}

void DrawnObject::HandleMoodPointsDeltaForCurrentMatch(DrawnObject& masterOutput) {
  if (!m_definition) return;
  // Reckoned like the dragon power, but on its own sum, so one merge can show both texts, one or
  // neither.
  const int delta = m_moodPointsCreatedInMatch - m_definition->MoodPoints * NumItemsUsedInMatch();
  if (delta > 0)
    Context().Merge().ThrowPointsDeltaFloatingText(masterOutput, delta, "FloatingTextPro_MoodPoints_Up");
}

// ---------------------------------------------------------------------------------------------
// Celebrations, particles and sounds

void DrawnObject::MatchCreated_HandleSpecialCelebrations() {
  MergeServices& merge = Context().Merge();
  if (!m_definition || !merge.CanCelebrate()) return;
  // The first case that fits wins, so an object gets at most one celebration. Its own category is
  // tried before the custom loot, and wonders before nests.
  if (m_definition->HasCategory(CategoryID::Wonders)) {
    MatchCreated_CelebrateSpecialObject(m_definition.get(), "MadeWonder", 3.5f, AddItemLabel::No);
  } else if (const auto wonder = merge.CustomLootWonder(*this)) {
    MatchCreated_CelebrateSpecialObject(wonder.get(), "MadeWonder", 3.5f, AddItemLabel::No);
  } else if (m_definition->HasCategory(CategoryID::Nests) && m_definition->ItemLevel == 6) {
    MatchCreated_CelebrateSpecialObject(m_definition.get(), "MadeT2Nest", 2.0f, AddItemLabel::Yes);
  } else if (const auto nest = merge.CustomLootTier2Nest(*this)) {
    MatchCreated_CelebrateSpecialObject(nest.get(), "MadeT2Nest", 2.0f, AddItemLabel::Yes);
  }
}

void DrawnObject::MatchCreated_CelebrateSpecialObject(const MatchObjectDefinition* celebrated,
                                                      std::string_view victoryText, float zoom, AddItemLabel label) {
  if (!celebrated) return;
  MergeServices& merge = Context().Merge();
  if (label == AddItemLabel::Yes) SetLabel(Context().Services().LocalisedTerm(celebrated->m_locKey_Name));
  merge.CameraFollow(*this);
  merge.CinematicZoom(zoom, 1.0f, 1.5f);

  using Abort = GlobalsSceneUtils::AbortIfSceneChanges;
  // Taken now and copied into the steps, so the later texts appear here even if the object has
  // moved or is gone.
  const platform::Vector3 centre = DrawnObjectPosition();
  // The celebration plays on after the object: the steps ask the context it was made with.
  const std::shared_ptr<const BoardContext> kept = SharedContext();
  const auto contextOf = [](const std::shared_ptr<const BoardContext>& context) -> const BoardContext& {
    return context ? *context : BoardContext::Defaults();
  };
  GlobalsSceneUtils::WaitThenDo(
      2.5f, [kept, contextOf, text = std::string(victoryText)] { contextOf(kept).Merge().ShowVictoryAnimation(text); },
      Abort::Yes);
  for (const float seconds : {5.0f, 6.5f, 8.0f}) {
    GlobalsSceneUtils::WaitThenDo(
        seconds, [kept, contextOf, centre] { contextOf(kept).Merge().CreateCelebrationText(centre); }, Abort::Yes);
  }
  // The particles need the object itself, which may be destroyed within the 8 seconds; the handle
  // is asked when the step runs, and nothing happens if it is empty.
  const platform::Handle<DrawnObject> self(this);
  GlobalsSceneUtils::WaitThenDo(
      8.0f,
      [self] {
        if (DrawnObject* object = self.Get()) object->AttachParticles(k_shopBuyImpactParticles, 1.5f);
      },
      Abort::Yes);
}

void DrawnObject::CreateMatchParticlesFor(DrawnObject& object) {
  const platform::Vector3 position = object.Root().transform().position();
  if (platform::GameObject* effect = BoardPrefabs::CreateFromPrefabAt(k_matchParticles, position)) {
    // Higher items make a bigger burst: larger particles and more of them.
    const int level = object.Definition() ? object.Definition()->ItemLevel : 0;
    if (platform::ParticleSystem* system = FindParticleSystem(*effect)) {
      const float size = system->startSize();
      // Each level above 1 adds a fifth of the template's size: level 1 keeps it, level 6 doubles
      // it.
      system->SetStartSize(size + size * static_cast<float>(level - 1) * 0.2f);
      // Grows with the square of the level: none at level 1, 8 at level 3, 35 at level 6. Level 0,
      // used when there is no definition, gives -1, which the check below keeps from being
      // emitted.
      const int extra = level * level - 1;
      if (extra >= 1) system->Emit(extra);
    }
  }
  if (object.Context().Game().InAHomeArea() && object.IsMonster()) {
    platform::GameObject* impact = BoardPrefabs::CreateFromPrefabAt(k_shopBuyImpactParticles, position);
    platform::GameObject* anchor = object.LocalPositionAnimTarget();
    // As a child of the animated part, the effect moves along with the creature instead of staying
    // where it appeared.
    if (impact && anchor) impact->transform().SetParent(&anchor->transform());
  }
}

void DrawnObject::PlayMatchCreatedSound() {
  if (!m_definition) return;
  MergeServices& merge = Context().Merge();
  // A sound of the object's own replaces the shared bundle, so only one of the two is played.
  if (!m_definition->_sfxUniqueAppearByMatchingRef.empty()) {
    merge.PlaySoundAt(m_definition->_sfxUniqueAppearByMatchingRef, DrawnObjectPosition());
  } else {
    merge.PlaySoundBundleByItemLevelAt(k_match3SoundBundle, m_definition->ItemLevel, DrawnObjectPosition());
  }
}

// Unlike PlayMatchCreatedSound this has no fallback: an object without a sound of its own stays
// silent.
void DrawnObject::TryPlayUniqueAppearSound() {
  if (m_definition && !m_definition->_sfxUniqueAppearByMatchingRef.empty())
    Context().Merge().PlaySoundAt(m_definition->_sfxUniqueAppearByMatchingRef, DrawnObjectPosition());
}

// ---------------------------------------------------------------------------------------------
// Chain reactions

void DrawnObject::TryChainReactionMatch() {
  if (m_checkedForChainReactions) return;
  // Set before anything else is tried, so each object gets a single attempt, even when it fails or
  // the object did not come from a merge.
  m_checkedForChainReactions = true;
  if (MatchChainOriginatorGuid == k_NO_GUID) return;
  if (m_definition && m_definition->Matchable()) {
    // Only master outputs and leftovers start a chain reaction; they keep their depth when they do.
    if (Idle() && (MasterCreatedByMatch || IsLeftoverFromMatch) && TryFindAndTriggerAnyMerges()) return;
    // The chain is told of an object that will not carry it on, whether it found no partners, was
    // not idle or may not start a merge.
    ChainMatchInfo::ObjectFailedToChain(*this);
  } else {
    ChainMatchInfo::PingFromNonMatchableMatchOutput(*this);
  }
  // Reached only when no merge began. Back at depth 0, the object does not count as a combo if the
  // player merges it later.
  ChainReactionDepth = 0;
}

// The search fills the partner list that TryActivateMatch then checks and uses, so the two must
// run in this order.
bool DrawnObject::TryFindAndTriggerAnyMerges() {
  if (RequiresCellPlacement()) {
    CheckForMatchPartners();
  } else {
    CheckForMatchPartners_OffGrid();
  }
  return TryActivateMatch();
}

// ---------------------------------------------------------------------------------------------
// Creating at a point and swooping to a free cell

DrawnObject* DrawnObject::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName, const platform::Vector2& point,
                                                          LootOrb* lootOrb, const ItemSource& source,
                                                          std::string_view particleTemplate, ShakeCamera shake,
                                                          float particleDepthPush) {
  // For callers that do not need to know whether the object went into an orb: the object returned
  // may then be the orb's own.
  return CreateAtPointAndSwoopToFreeCell_Tracked(site, prefabName, point, lootOrb, source, particleTemplate, shake,
                                                 particleDepthPush)
      .object;
}

DrawnObject* DrawnObject::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName, const platform::Vector2& point,
                                                          const ItemSource& source) {
  return CreateAtPointAndSwoopToFreeCell(site, prefabName, point, nullptr, source, {}, ShakeCamera::No,
                                         k_createDepthPush);
}

// Tries to make the object itself and falls back to a loot orb when the name is unknown, the board
// is too full or the template cannot be made. The result names the orb as well as the object, so
// that a caller can fill the same orb again.
DrawnObject::PointCreation DrawnObject::CreateAtPointAndSwoopToFreeCell_Tracked(const BoardSite& site, 
    std::string_view prefabName, const platform::Vector2& point, LootOrb* lootOrb, const ItemSource& source,
    std::string_view particleTemplate, ShakeCamera shake, float particleDepthPush) {
  if (prefabName.empty()) return {};
  const auto newOrb = [&]() -> PointCreation {
    // If no orb can be made either, both pointers are null and the caller gets an empty result.
    LootOrb* orb = LootOrb::Create(site, prefabName, source, LootOrb::LootOrbSource::Player);
    return {orb ? orb->Object() : nullptr, orb};
  };

  const BoardContext& context = site.Context();
  PointCreation created;
  const std::shared_ptr<MatchObjectDefinition> definition = FindDefinition(context, prefabName);
  // A site may have no board; the test for a full board is then skipped.
  const Board* board = site.GetBoard();
  if (!definition) {
    created = newOrb();
  } else if (board && board->BoardTooFullFor(*definition)) {
    if (lootOrb) {
      lootOrb->AddTreasure(prefabName, source);
      // An orb passed in is already on the board, so it returns before the placing, the swoop and
      // the effects below, which would move it again.
      return {lootOrb->Object(), lootOrb};
    }
    created = newOrb();
  } else if (definition->RequiresCellPlacement || definition->IsAMonsterDef() ||
             CanCreateObjectPrefab(context, prefabName)) {
    created.object = Create(site, prefabName, source, {}, k_createDepthPush);
    // An object whose template cannot be made still reaches the player, in an orb.
    if (!created.object) created = newOrb();
  } else {
    created = newOrb();
  }

  DrawnObject* object = created.object;
  if (!object) return created;
  // The swoop starts from the current position, so the object must be at the point before it is
  // sent to its cell.
  object->SetRootPosition(point);
  // At its depth from the start: an object that lands where it appears never moves to get it.
  object->UpdateZ(ForceUpdate::Yes);
  ObjectAnim::PlayNewObjectAppear(*object);
  CreateMatchParticlesFor(*object);

  // The definition the object was first made from decides how it is placed; its present one is
  // asked only when there is no original.
  const MatchObjectDefinition* madeAs = object->OriginalDefinition();
  const bool madeForCells = madeAs ? madeAs->RequiresCellPlacement : object->RequiresCellPlacement();
  // Only a monster that was not made for cells goes to a free spot within a radius of 2 around the
  // point. Everything else, orbs included unless they are such monsters, swoops to a free cell.
  if (!object->IsMonster() || madeForCells) {
    ObjectPlacement::SwoopDropToFreeMetaCell(*object);
  } else {
    ObjectPlacement::SwoopOffGridObjectToLocationInCellRadius(*object, 2.0f, point);
  }
  if (!particleTemplate.empty()) object->AttachParticles(particleTemplate, particleDepthPush);
  if (shake == ShakeCamera::Yes) context.Placement().ShakeCameraVerticalImpact();
  return created;
}

// ---------------------------------------------------------------------------------------------
// Off-grid swoops and the green arrow

void DrawnObject::SwoopOffGridTo(float x, float y, GreenArrow showGreenArrow, UserDirected userDirected) {
  // This only records the state and the target; the object does not move within this call.
  SetMatchState(MatchStateID::SwoopingToOffGridLocation);
  m_userDirectedOffGridSwoop = userDirected == UserDirected::Yes;
  m_offGridSwoopTarget = {x, y};
  if (showGreenArrow == GreenArrow::Yes) AddGreenArrow(x, y);
}

void DrawnObject::AddGreenArrow(float x, float y) {
  // The arrow is made on first need and kept in a handle, so later swoops move the same arrow
  // instead of adding another.
  if (!m_greenDownArrow) {
    // The arrow is a template of its own; a game without it shows none.
    if (!Context().Definitions().ContainsKey(std::string(k_greenArrowTemplate))) return;
    m_greenDownArrow = Create(Site(), k_greenArrowTemplate, ItemSource::Untracked, {}, k_createDepthPush);
  }
  DrawnObject* arrow = m_greenDownArrow.Get();
  // Creating the arrow can fail, which leaves the handle empty; the swoop goes on without it.
  if (!arrow) return;
  arrow->SetRootPosition(x, y);
  ObjectAnim::PlayGreenArrowAppear(arrow->Root());
}

}  // namespace ashvale
