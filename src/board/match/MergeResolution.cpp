// Merge resolution: a group found by match detection becomes a merge and plays out. The leader (the
// object dropped, or a merge output that landed next to alike objects) and its claimed partners
// turn Matching; the partners glide into the leader; once all have arrived they vanish with the
// leader and the outputs appear at the merge point and swoop to free cells (into a loot orb when the
// board is full). Extra outputs of large groups, chance drops and leftover inputs follow, then the
// feedback. Every output carries its chain's originator, so that one landing next to alike objects
// merges on its own (a chain reaction).

#include "board/match/MergeResolution.h"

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
// Used both as the depth for DrawnObject::Create and as the particle depth push of a point
// creation; the latter only matters when a particle template is given.
constexpr float k_createDepthPush = -0.5f;

constexpr std::string_view k_matchParticles = "ParticleRoot_MatchLow";
constexpr std::string_view k_shopBuyImpactParticles = "ParticleRoot_ShopBuyImpact";
constexpr std::string_view k_greenArrowTemplate = "GreenDownArrow_Root";
constexpr std::string_view k_match3SoundBundle = "SFX_Bundle_Match3_Object";

// Hands back a shared owner, so the definition stays valid for the caller even if the registry
// entry changes meanwhile; an unknown name gives null.
std::shared_ptr<MatchObjectDefinition> FindDefinition(const BoardContext& context, std::string_view name) {
  const std::shared_ptr<MatchObjectDefinition>* found = context.Definitions().Find(std::string(name));
  return found ? *found : nullptr;
}

// In this mode a merge yields its first output only: the tally stays at zero and the rest of the
// output list is not dropped.
bool InScorePuzzle(const BoardContext& context) {
  return context.Services().InAnEventArea_Type2_ScorePuzzle();
}

// Analytics report merges of rare things always, of common ones only when the setting asks.
bool ShouldReportMerge(const BoardContext& context, const MatchObjectDefinition& definition) {
  // A definition without a rarity counts as common.
  const bool common = !definition.Rarity || definition.Rarity->Rareness == RarityID::Common;
  return context.Merge().CommonItemReportingEnabled() || !common || definition.IsAMonsterDef() || definition.IsEgg;
}

// The effect's own system wins over one on its children; the result is null when neither has one,
// so callers must check.
platform::ParticleSystem* FindParticleSystem(platform::GameObject& effect) {
  if (auto* system = effect.GetComponent<platform::ParticleSystem>()) return system;
  const auto inChildren = effect.GetComponentsInChildren<platform::ParticleSystem>();
  return inChildren.empty() ? nullptr : inChildren.front();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tally

DrawnObject::MergeTally MergeResolution::TallyMergeOutputs(int numberOfInputs) {
  // Splits the inputs into groups of five and three. Each group gives one triple output and a
  // group of five gives a bonus output besides: 3 inputs give {0, 0, 0}, 4 give {0, 0, 1}, 5 give
  // {0, 1, 0} and 8 give {1, 1, 0}. Below 3 inputs the extra triples come out as -1, on which the
  // loops over them simply do not run.
  int n = numberOfInputs;
  int triples = 0;
  int bonus = 0;
  int remainders = 0;
  while (n >= 1) {
    // The special cases come before the general rule.
    if (n == 6) {
      // Six is two triples with nothing left over. The general rule would take five and hand one
      // input back, giving {0, 1, 1} instead of {1, 0, 0}. This also applies to what remains of a
      // larger group: 11 goes to 5 and 6, giving {2, 1, 0}.
      triples += 2;
      break;
    }
    if (n == 7) {
      // Seven is two triples and one leftover, {1, 0, 1}; the general rule would make it a five
      // with two leftovers. Twelve reaches this case after one five and ends as {2, 1, 1}.
      remainders = 1;
      triples += 2;
      break;
    }
    if (n == 9) {
      // Nine is three clean triples, {2, 0, 0}, where the general rule would split it into five,
      // three and a leftover.
      triples += 3;
      break;
    }
    if (n >= 5) {
      // A five counts as a triple as well as a bonus, so five inputs yield two outputs in all. The
      // loop then looks at the rest afresh, special cases included: 10 becomes two fives, {1, 2,
      // 0}.
      bonus += 1;
      triples += 1;
      n -= 5;
      continue;
    }
    if (n <= 2) {
      // One or two inputs cannot form a group and are given back as they were.
      remainders = n;
      break;
    }
    // Just 3 and 4 get here, since every larger count is caught above; 4 leaves one input for the
    // next round.
    triples += 1;
    n -= 3;
  }
  // The leader's own output is the first triple.
  return {triples - 1, bonus, remainders};
}

// Stores the tally on the leader, where it waits through the glide until
// Update_Matching_HandleExcessInputs spends it in the finale.
void MergeResolution::TryActivateMatch_TallyMergeOutputs_NormalLevel(DrawnObject& self, int numberOfInputs) {
  const DrawnObject::MergeTally tally = DrawnObject::TallyMergeOutputs(numberOfInputs);
  self.m_extraMatchTriples = tally.extraTriples;
  self.m_bonusMatchOutputsFrom5Matches = tally.bonusOutputs;
  self.m_matchObjectRemainders = tally.remainders;
}

// ---------------------------------------------------------------------------------------------
// Starting a merge

bool MergeResolution::TryActivateMatch(DrawnObject& self) {
  // Without partners there is nothing to start, so a detection pass must have filled
  // m_matchPartners before this call.
  if (!self.m_definition || !self.m_definition->Matchable() || DEBUG::DisableMatching || self.m_matchPartners.empty())
    return false;

  // The claims were made when the partners were found; a partner destroyed or moved on since then no
  // longer takes part, and the rest must still be enough for a merge.
  DrawnObject::ObjectList live;
  // Only partners that still hold one of the two reserved states are kept. One that has left them
  // has its highlight removed, unless it is dying, in which case it is left alone.
  for (const auto& handle : self.m_matchPartners) {
    DrawnObject* partner = handle.Get();
    if (!partner) continue;
    const MatchStateID state = partner->State();
    if (state == MatchStateID::ReservedForMatch || state == MatchStateID::ReservedForMatchRecheck) {
      live.push_back(handle);
    } else if (!partner->IsDying()) {
      partner->RemoveHighlight();
    }
  }
  self.m_matchPartners = std::move(live);
  if (!self.EnoughMatchPartners()) {
    // Too few are left, so the remaining claims are given up and no object enters the Matching
    // state.
    self.ClearMatchPartners();
    return false;
  }

  BoardServices& services = self.Context().Services();
  // The leader is its own merge target; its partners get the leader as theirs.
  self.SetToMatchingState(self);
  // A copy: OnMergeStart listeners run while the list is walked.
  const DrawnObject::ObjectList partners = self.m_matchPartners;
  for (const auto& handle : partners) {
    DrawnObject* partner = handle.Get();
    if (!partner) continue;
    // The hint animation has to end before the partner starts to glide, or both would be at work
    // on the same object.
    ObjectAnim::StopPotentialMatch(*partner);
    partner->SetToMatchingState(self);
  }

  // The group size includes the leader, hence the one on top: four partners make a merge of 5,
  // with an overflow of 2 past the basic three.
  const int n = static_cast<int>(partners.size()) + 1;
  self.m_matchInputOverflowPast3 = n - 3;
  // Whole fives are reported, so 5 to 9 inputs count as 1 and 11 count as 2.
  if (n >= 5) services.RegisterGameAction(BoardActionID::Match5Groups, self, n / 5);
  // The leader may carry figures from before, and in a score puzzle the tally below is skipped, so
  // the zeros set here are what the finale then works with.
  self.m_matchObjectRemainders = 0;
  self.m_extraMatchTriples = 0;
  self.m_bonusMatchOutputsFrom5Matches = 0;
  self.m_finaleRetries = 0;

  MergeServices& merge = self.Context().Merge();
  // The setting and the rarity decide only what is sent to analytics; the merge and combo counts
  // below go up for every merge.
  if (ShouldReportMerge(self.Context(), *self.m_definition)) {
    merge.SendMergeEvents(self, n, self.ChainReactionDepth);
    if (self.m_definition->HasMoodPoints())
      merge.SendMoodPointsGain("merge", self.PrefabName() + ": " + std::to_string(n));
  }

  merge.IncrementMergeCount();
  // A depth above zero means the leader came out of an earlier merge. The first merge of a chain
  // has depth 0 and is no combo; one started by its output has depth 1 and is reported with the
  // amount 1.
  if (self.ChainReactionDepth > 0) {
    merge.IncrementComboCount();
    services.RegisterGameAction(BoardActionID::MatchCombo, self, self.ChainReactionDepth);
  }

  if (!InScorePuzzle(self.Context())) self.TryActivateMatch_TallyMergeOutputs_NormalLevel(n);
  return true;
}

// Turns one object, leader or partner, into a member of the merge. The target and flags are set
// before OnMergeStart is raised, so listeners see an object that has already joined, and the event
// is raised once for each member.
void MergeResolution::SetToMatchingState(DrawnObject& self, DrawnObject& leader) {
  self.m_matchTarget = &leader;
  self.m_joinedMerge = true;
  self.m_readyToBeDestroyedOnMatchComplete = false;
  self.SetMatchState(MatchStateID::Matching);
  if (DrawnObject::OnMergeStart.GetListenerCount() > 0)
    DrawnObject::RaiseSafely(DrawnObject::OnMergeStart, self, "OnMergeStart");
}

// ---------------------------------------------------------------------------------------------
// The merge as it plays out

void MergeResolution::UpdateMatching(DrawnObject& self) {
  // The two roles share one state: partners move themselves, while the leader waits for them and
  // runs the finale.
  if (self.IsMatchLeader()) {
    self.Update_Matching_CheckForFinaleReadiness();
  } else {
    self.Update_Matching_MatchSlaveUpdate();
  }
}

// Moves one partner a step towards the leader. It never destroys the partner; it only raises the
// arrival flag, and the leader removes all partners together once every flag is up.
void MergeResolution::Update_Matching_MatchSlaveUpdate(DrawnObject& self) {
  if (self.m_readyToBeDestroyedOnMatchComplete) return;
  const DrawnObject* leader = self.m_matchTarget.Get();
  if (!leader || leader->IsDying()) {
    // The leader is gone without its finale: the partner is a plain object again.
    if (self.m_joinedMerge) {
      // Dropping the flag makes this fallback run once, so a later call without a leader does not
      // force the object back to Idle.
      self.m_joinedMerge = false;
      self.m_matchTarget.Reset();
      self.SetMatchState(MatchStateID::Idle);
    }
    return;
  }
  const platform::Vector2 position = self.Position2D();
  // The gap is measured anew in each update, so the partner follows a leader that is itself
  // moving.
  const platform::Vector2 gap = leader->Position2D() - position;
  const float deltaTime = self.engine().clock().deltaTime();
  // The step is a share of the remaining gap, scaled so that the pace does not hang on the frame
  // rate: a frame of 1/60 s covers the ratio once, one of 1/30 s covers it twice. The partner
  // therefore slows down as it comes closer.
  const platform::Vector2 step = gap * (deltaTime * 60.0f * DrawnObject::k_MatchSwoopDistanceRatioToCoverPer60thSecond);
  // A step that is a share of the gap would never quite close it, so the tolerance decides when
  // the partner has arrived. On a very long frame the step can be longer than the gap; that counts
  // as arrival too, and the partner does not overshoot.
  if (gap.Magnitude() <= step.Magnitude() + DrawnObject::k_SwoopDistanceTolerance) {
    self.m_readyToBeDestroyedOnMatchComplete = true;
    return;
  }
  self.SetRootPosition(position + step);
}

// Runs each update until the finale has happened. Up to the destruction of the leader it may
// return and be called again, so nothing before that point may create outputs or report the match.
void MergeResolution::Update_Matching_CheckForFinaleReadiness(DrawnObject& self) {
  BoardServices& services = self.Context().Services();
  MergeServices& merge = self.Context().Merge();

  if (!self.m_matchPartners.empty()) {
    // A partner destroyed by other means during the glide no longer holds the finale back.
    std::erase_if(self.m_matchPartners, [](const auto& handle) {
      const DrawnObject* partner = handle.Get();
      return !partner || partner->IsDying();
    });
    // One partner still on its way holds back the whole finale. The handles can be used without a
    // check because those of missing partners were erased just above.
    for (const auto& handle : self.m_matchPartners)
      if (!handle->m_readyToBeDestroyedOnMatchComplete) return;
    // Each partner leaves the list before it is destroyed. The empty list also makes later updates
    // skip this block while the finale is still waiting for a known output name.
    while (!self.m_matchPartners.empty()) {
      platform::Handle<DrawnObject> last = self.m_matchPartners.back();
      self.m_matchPartners.pop_back();
      if (DrawnObject* partner = last.Get()) partner->DestroyDrawnObject(DeathReasonID::SlaveMatched);
    }
  }

  // Position, depth and originator are taken before the leader is destroyed, and every output
  // below is given these same values.
  const platform::Vector2 point = self.Position2D();
  const int depth = self.ChainReactionDepth;
  // A leader without an originator starts a chain and lends it its own guid; one that came from an
  // earlier merge passes on the guid it was given.
  const std::uint64_t originator =
      self.MatchChainOriginatorGuid != DrawnObject::k_NO_GUID ? self.MatchChainOriginatorGuid : self.m_guid;

  std::optional<std::vector<std::string>> names =
      self.m_definition ? self.m_definition->GetMatchOutputList() : std::nullopt;
  // With no definition or nothing to produce, the merge ends here. The partners are already gone
  // at this point, and the leader goes with the reason Error.
  if (!names || names->empty()) {
    self.DestroyDrawnObject(DeathReasonID::Error);
    return;
  }
  // A copy, because the front entry is erased from the list further down while this name may still
  // be needed.
  const std::string first = names->front();
  // A name that is known goes straight on, so the retry counter grows only over draws in a row
  // that fail. The first 59 return and wait for the next update; the 60th falls through to the
  // finale.
  if (!self.Context().Definitions().ContainsKey(first)) {
    // Each frame draws the outputs anew; a first output that stays unknown goes into a loot orb
    // holding its name after a while instead of keeping the merge open for ever.
    if (++self.m_finaleRetries < k_maxFinaleRetriesForUnknownOutput) return;
    ErrorReporting::RecordException("MergeFinale", "The merge output '" + first + "' of '" + self.PrefabName() +
                                                       "' has no object definition; it goes into a loot orb");
  }

  services.RegisterGameAction(BoardActionID::Match, self, 1);
  ChainMatchInfo::MasterCreatedAMatch(self, self.PrefabName());
  // The leader leaves its cells (the master output may take them) but stays readable to the end.
  self.DestroyDrawnObject(DeathReasonID::MasterMatched);

  // Both sums start from zero before the first output is made, as every output created from here
  // on adds to them.
  self.m_dragonPowerCreatedInMatch = 0;
  self.m_moodPointsCreatedInMatch = 0;
  ItemSource source = self._source;
  // The flag is set on a copy, so the leader's own source stays as it was.
  source.Merged = true;
  // No orb is passed in, so on a full board, or for a name without a definition, a new one is
  // made. The returned object is then the orb's, and it takes the role of the master output in
  // everything that follows.
  const DrawnObject::PointCreation created = DrawnObject::CreateAtPointAndSwoopToFreeCell_Tracked(
      self.Site(), first, point, nullptr, source, {}, DrawnObject::ShakeCamera::No, k_createDepthPush);
  DrawnObject* output = created.object;
  if (!output) {
    ErrorReporting::RecordException(
        "MergeFinale", "The merge output '" + first + "' of '" + self.PrefabName() + "' could not be made");
    ChainMatchInfo::MatchLeaderRetired(self);
    // Nothing of this merge can go on with the chain.
    if (auto* info = ChainMatchInfo::ChainMatchInfos().Find(originator)) ChainMatchInfo::CheckForChainEnd(**info);
    return;
  }
  // Counted from the definition of the object that was really made, which is not always the one
  // named in the list.
  self.AddCreatedPowerOf(output);

  // One deeper than the merge that made it: if this output starts a merge of its own, that merge
  // counts as a combo.
  output->ChainReactionDepth = depth + 1;
  // What stays in the list are the chance drops; leaving the first name in would create the master
  // output a second time.
  names->erase(names->begin());
  output->MatchChainOriginatorGuid = originator;
  output->CreatedByMatch = true;
  output->WasTheMasterMatchOutput = true;
  ChainMatchInfo::MatchOutputCreated(*output);
  // Creation has already started an appear animation, so the scale is reset before it is played
  // again.
  ObjectAnim::PlayNewObjectAppear(*output, ObjectAnim::ResetScaleFirst::Yes);
  DrawnObject::CreateMatchParticlesFor(*output);
  output->PlayMatchCreatedSound();
  // TryChainReactionMatch looks at this flag. The chance drops do not get it, so they may be
  // partners in a chain merge but never start one.
  output->MasterCreatedByMatch = true;

  if (self.IsMonster() && output->IsMonster()) merge.PassCreatureFirstName(self, *output);
  if (!InScorePuzzle(self.Context())) self.Update_Matching_HandleChanceDrops(originator, depth, *names, point);
  // The definition is the leader's, that is, of the input kind: extra outputs are drawn from its
  // list and leftovers are made under its name.
  self.Update_Matching_HandleExcessInputs(originator, depth, *output, *self.m_definition);
  // The leader is retired after the drops, extras and leftovers have been registered with the
  // chain, so none of them is missing from it at that moment.
  ChainMatchInfo::MatchLeaderRetired(self);
  // The two deltas come after all creation, since extra triples and bonus drops add to the same
  // sums.
  self.HandletDragonPowerDeltaForCurrentMatch(*output);
  self.HandleMoodPointsDeltaForCurrentMatch(*output);
  output->MatchCreated_HandleSpecialCelebrations();
  if (merge.AreDupesAllowed()) merge.CreateDupeCase(*output);
}

// Adds the points of one created object to the leader's running sums; null, or an object without a
// definition, adds nothing.
void MergeResolution::AddCreatedPowerOf(DrawnObject& self, const DrawnObject* created) {
  const MatchObjectDefinition* definition = created ? created->Definition() : nullptr;
  if (!definition) return;
  self.m_dragonPowerCreatedInMatch += definition->DragonPower;
  self.m_moodPointsCreatedInMatch += definition->MoodPoints;
}

// Creates every name in the list at the merge point and ties each object to the chain. Returns the
// first object made, or null if there was none; the bonus outputs use that to find the object to
// mark.
DrawnObject* MergeResolution::Update_Matching_HandleChanceDrops(DrawnObject& self, std::uint64_t originatorGuid,
                                                                int originatorDepth,
                                                                const std::vector<std::string>& outputNames,
                                                                const platform::Vector2& point) {
  LootOrb* lootOrb = nullptr;
  DrawnObject* first = nullptr;
  for (const std::string& name : outputNames) {
    const DrawnObject::PointCreation created = DrawnObject::CreateAtPointAndSwoopToFreeCell_Tracked(
        self.Site(), name, point, lootOrb, ItemSource::Custom(ItemSource::CustomSourceChanceDrop), {},
        DrawnObject::ShakeCamera::No, k_createDepthPush);
    if (DrawnObject* object = created.object) {
      object->ChainReactionDepth = originatorDepth + 1;
      object->MatchChainOriginatorGuid = originatorGuid;
      object->CreatedByMatch = true;
      if (!first) first = object;
      ChainMatchInfo::MatchOutputCreated(*object);
      self.AddCreatedPowerOf(object);
    }
    // Once one drop of the list went into an orb, the later ones join it.
    if (!lootOrb) lootOrb = created.orb;
  }
  return first;
}

void MergeResolution::Update_Matching_HandleExcessInputs(DrawnObject& self, std::uint64_t originatorGuid,
                                                         int originatorDepth, DrawnObject& masterOutput,
                                                         const MatchObjectDefinition& inputDefinition) {
  BoardServices& services = self.Context().Services();
  MergeServices& merge = self.Context().Merge();
  // Extra outputs appear where the master output is now, which is read once for all of them.
  const platform::Vector2 point = masterOutput.Position2D();

  // Each extra triple draws a full output list of its own, chance drops included. A merge of 6 has
  // one extra triple, so two lists are drawn in all.
  for (int i = 0; i < self.m_extraMatchTriples; ++i) {
    const auto names = inputDefinition.GetMatchOutputList();
    if (names) self.Update_Matching_HandleChanceDrops(originatorGuid, originatorDepth, *names, point);
  }
  for (int i = 0; i < self.m_bonusMatchOutputsFrom5Matches; ++i) {
    const auto names = inputDefinition.GetMatchOutputList();
    // A bonus is drawn like an extra triple, but its first object is also marked as a bonus and
    // may get a dupe case. The others in its list are plain drops.
    DrawnObject* bonus =
        names ? self.Update_Matching_HandleChanceDrops(originatorGuid, originatorDepth, *names, point) : nullptr;
    if (!bonus) continue;
    DrawnObject::TreatAsBonusDrop(*bonus);
    if (merge.AreDupesAllowed()) merge.CreateDupeCase(*bonus);
  }
  for (int i = 0; i < self.m_matchObjectRemainders; ++i) {
    // Made under the input's own name, so the player gets back what was not used: a merge of 4
    // returns one input.
    DrawnObject* leftover = DrawnObject::CreateAtPointAndSwoopToFreeCell(
        self.Site(), inputDefinition.PrefabName, point, ItemSource::Custom(ItemSource::CustomSourceMergeExcess));
    if (!leftover) continue;
    // Lets the leftover start a chain reaction without being a merge output. Its points are not
    // added to the sums, as it is not something the merge produced.
    leftover->IsLeftoverFromMatch = true;
    leftover->MatchChainOriginatorGuid = originatorGuid;
    ChainMatchInfo::MatchOutputCreated(*leftover);
  }

  const int inputsUsed = self.NumItemsUsedInMatch();
  // A merge is reported under one of the two actions, never both; the larger one counts whole
  // fives, so 10 inputs used count as 2.
  if (inputsUsed >= 5) {
    services.RegisterGameAction(BoardActionID::Match5Plus, self, inputsUsed / 5);
  } else {
    services.RegisterGameAction(BoardActionID::Match3, self, 1);
  }
}

void MergeResolution::TreatAsBonusDrop(DrawnObject& bonusObject) {
  MergeServices& merge = bonusObject.Context().Merge();
  if (!merge.IsInWishingWellEventLevel()) merge.CreateBonusInfoText(bonusObject);
}

void MergeResolution::HandletDragonPowerDeltaForCurrentMatch(DrawnObject& self, DrawnObject& masterOutput) {
  if (!self.m_definition) return;
  // The gain is what was created less what the used inputs were worth. With inputs of power 2,
  // three of them used and 9 created, the text shows 9 - 2 * 3 = 3. A zero or a loss shows
  // nothing.
  const int delta = self.m_dragonPowerCreatedInMatch - self.m_definition->DragonPower * self.NumItemsUsedInMatch();
  if (delta > 0)
    self.Context().Merge().ThrowPointsDeltaFloatingText(masterOutput, delta, "FloatingTextPro_DragonPower_Up");
}

void MergeResolution::HandleMoodPointsDeltaForCurrentMatch(DrawnObject& self, DrawnObject& masterOutput) {
  if (!self.m_definition) return;
  // The same sum for mood points; both texts can appear for one merge.
  const int delta = self.m_moodPointsCreatedInMatch - self.m_definition->MoodPoints * self.NumItemsUsedInMatch();
  if (delta > 0)
    self.Context().Merge().ThrowPointsDeltaFloatingText(masterOutput, delta, "FloatingTextPro_MoodPoints_Up");
}

// ---------------------------------------------------------------------------------------------
// Celebrations, particles and sounds

void MergeResolution::MatchCreated_HandleSpecialCelebrations(DrawnObject& self) {
  MergeServices& merge = self.Context().Merge();
  if (!self.m_definition || !merge.CanCelebrate()) return;
  // The first case that fits wins, so there is one celebration at most. What the object itself is
  // comes before what its custom loot holds, and wonders come before nests.
  if (self.m_definition->HasCategory(CategoryID::Wonders)) {
    self.MatchCreated_CelebrateSpecialObject(self.m_definition.get(), "MadeWonder", 3.5f,
                                             DrawnObject::AddItemLabel::No);
  } else if (const auto wonder = merge.CustomLootWonder(self)) {
    self.MatchCreated_CelebrateSpecialObject(wonder.get(), "MadeWonder", 3.5f, DrawnObject::AddItemLabel::No);
  } else if (self.m_definition->HasCategory(CategoryID::Nests) && self.m_definition->ItemLevel == 6) {
    self.MatchCreated_CelebrateSpecialObject(self.m_definition.get(), "MadeT2Nest", 2.0f,
                                             DrawnObject::AddItemLabel::Yes);
  } else if (const auto nest = merge.CustomLootTier2Nest(self)) {
    self.MatchCreated_CelebrateSpecialObject(nest.get(), "MadeT2Nest", 2.0f, DrawnObject::AddItemLabel::Yes);
  }
}

void MergeResolution::MatchCreated_CelebrateSpecialObject(DrawnObject& self, const MatchObjectDefinition* celebrated,
                                                          std::string_view victoryText, float zoom,
                                                          DrawnObject::AddItemLabel label) {
  // The celebrated definition can differ from the object's own, as with a find in custom loot, so
  // it is passed in and not read from the object.
  if (!celebrated) return;
  MergeServices& merge = self.Context().Merge();
  if (label == DrawnObject::AddItemLabel::Yes)
    self.SetLabel(celebrated->m_locKey_Name);
  merge.CameraFollow(self);
  merge.CinematicZoom(zoom, 1.0f, 1.5f);

  using Abort = GlobalsSceneUtils::AbortIfSceneChanges;
  // Taken by value now, so the later texts appear where the object stood, even if it has moved on
  // or is gone.
  const platform::Vector3 centre = self.DrawnObjectPosition();
  // The celebration plays on after the object: the steps ask the context it was made with.
  const std::shared_ptr<const BoardContext> kept = self.SharedContext();
  // An object without a shared context falls back to the defaults, so the delayed steps always
  // have a context to ask.
  const auto contextOf = [](const std::shared_ptr<const BoardContext>& context) -> const BoardContext& {
    return context ? *context : BoardContext::Defaults();
  };
  // The text is copied into the step because the view passed in need not outlive the 2.5 seconds.
  GlobalsSceneUtils::WaitThenDo(
      2.5f, [kept, contextOf, text = std::string(victoryText)] { contextOf(kept).Merge().ShowVictoryAnimation(text); },
      Abort::Yes);
  // Three texts, one and a half seconds apart, the last together with the particles on the object.
  for (const float seconds : {5.0f, 6.5f, 8.0f}) {
    GlobalsSceneUtils::WaitThenDo(
        seconds, [kept, contextOf, centre] { contextOf(kept).Merge().CreateCelebrationText(centre); }, Abort::Yes);
  }
  // The particles need the object itself, so the step holds a handle and does nothing if the
  // object is gone after eight seconds.
  const platform::Handle<DrawnObject> alive(&self);
  GlobalsSceneUtils::WaitThenDo(
      8.0f,
      [alive] {
        if (DrawnObject* object = alive.Get()) object->AttachParticles(k_shopBuyImpactParticles, 1.5f);
      },
      Abort::Yes);
}

void MergeResolution::CreateMatchParticlesFor(DrawnObject& object) {
  const platform::Vector3 position = object.Root().transform().position();
  if (platform::GameObject* effect = BoardPrefabs::CreateFromPrefabAt(k_matchParticles, position)) {
    // Higher items make a bigger burst: larger particles and more of them.
    const int level = object.Definition() ? object.Definition()->ItemLevel : 0;
    if (platform::ParticleSystem* system = FindParticleSystem(*effect)) {
      const float size = system->startSize();
      // Each level above the first adds a fifth of the base size: level 1 keeps it, level 3 makes
      // it 1.4 times as large. Without a definition the level is 0 and the size shrinks to 0.8.
      system->SetStartSize(size + size * static_cast<float>(level - 1) * 0.2f);
      // The extra particles grow with the square of the level: none at level 1, 3 at level 2, 8 at
      // level 3. At level 0 the result is -1, which the check below keeps from being emitted.
      const int extra = level * level - 1;
      if (extra >= 1) system->Emit(extra);
    }
  }
  if (object.Context().Game().InAHomeArea() && object.IsMonster()) {
    platform::GameObject* impact = BoardPrefabs::CreateFromPrefabAt(k_shopBuyImpactParticles, position);
    platform::GameObject* anchor = object.LocalPositionAnimTarget();
    // Hung on the animated part so that the effect moves along with the creature; without that
    // part it stays where it was made.
    if (impact && anchor) impact->transform().SetParent(&anchor->transform());
  }
}

void MergeResolution::PlayMatchCreatedSound(DrawnObject& self) {
  if (!self.m_definition) return;
  MergeServices& merge = self.Context().Merge();
  // A sound of the object's own replaces the general match sound, which otherwise depends on the
  // item level.
  if (!self.m_definition->_sfxUniqueAppearByMatchingRef.empty()) {
    merge.PlaySoundAt(self.m_definition->_sfxUniqueAppearByMatchingRef, self.DrawnObjectPosition());
  } else {
    merge.PlaySoundBundleByItemLevelAt(k_match3SoundBundle, self.m_definition->ItemLevel, self.DrawnObjectPosition());
  }
}

// Unlike PlayMatchCreatedSound, this has no fallback: an object without a sound of its own stays
// silent.
void MergeResolution::TryPlayUniqueAppearSound(DrawnObject& self) {
  if (self.m_definition && !self.m_definition->_sfxUniqueAppearByMatchingRef.empty())
    self.Context().Merge().PlaySoundAt(self.m_definition->_sfxUniqueAppearByMatchingRef, self.DrawnObjectPosition());
}

// ---------------------------------------------------------------------------------------------
// Chain reactions

void MergeResolution::TryChainReactionMatch(DrawnObject& self) {
  // Each object is checked once. The flag is set before the search, so a call that comes back here
  // during it ends at once.
  if (self.m_checkedForChainReactions) return;
  self.m_checkedForChainReactions = true;
  // Without an originator the object belongs to no chain, so there is nothing to report and its
  // depth is left alone.
  if (self.MatchChainOriginatorGuid == DrawnObject::k_NO_GUID) return;
  if (self.m_definition && self.m_definition->Matchable()) {
    // Only master outputs and leftovers start a chain reaction; they keep their depth when they do.
    if (self.Idle() && (self.MasterCreatedByMatch || self.IsLeftoverFromMatch) && self.TryFindAndTriggerAnyMerges())
      return;
    // Reached when the object is not idle, is of a kind that may not start a merge, or found too
    // few partners; the chain is told that it ends for this object.
    ChainMatchInfo::ObjectFailedToChain(self);
  } else {
    ChainMatchInfo::PingFromNonMatchableMatchOutput(self);
  }
  // A merge the player makes later with this object then starts at depth 0 and is not counted as a
  // combo.
  self.ChainReactionDepth = 0;
}

// Searches by cell or by distance, depending on how the object is placed, and starts a merge at
// once if the search found enough. The search fills the partner list that TryActivateMatch then
// checks, so the order is fixed.
bool MergeResolution::TryFindAndTriggerAnyMerges(DrawnObject& self) {
  if (self.RequiresCellPlacement()) {
    self.CheckForMatchPartners();
  } else {
    self.CheckForMatchPartners_OffGrid();
  }
  return self.TryActivateMatch();
}

// ---------------------------------------------------------------------------------------------
// Creating at a point and swooping to a free cell

DrawnObject* MergeResolution::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                              const platform::Vector2& point, LootOrb* lootOrb,
                                                              const ItemSource& source,
                                                              std::string_view particleTemplate,
                                                              DrawnObject::ShakeCamera shake, float particleDepthPush) {
  // Drops the orb from the result. A caller that wants later drops to share an orb has to use the
  // tracked form.
  return DrawnObject::CreateAtPointAndSwoopToFreeCell_Tracked(site, prefabName, point, lootOrb, source,
                                                              particleTemplate, shake, particleDepthPush)
      .object;
}

DrawnObject* MergeResolution::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                              const platform::Vector2& point,
                                                              const ItemSource& source) {
  // The short form: no orb to join, no extra particles and no camera shake.
  return DrawnObject::CreateAtPointAndSwoopToFreeCell(site, prefabName, point, nullptr, source, {},
                                                      DrawnObject::ShakeCamera::No, k_createDepthPush);
}

DrawnObject::PointCreation MergeResolution::CreateAtPointAndSwoopToFreeCell_Tracked(
    const BoardSite& site, std::string_view prefabName, const platform::Vector2& point, LootOrb* lootOrb,
    const ItemSource& source, std::string_view particleTemplate, DrawnObject::ShakeCamera shake,
    float particleDepthPush) {
  // An empty name creates nothing, not even an orb.
  if (prefabName.empty()) return {};
  // Returns the orb together with its object, so callers can treat that object like any other; if
  // no orb could be made, both are null.
  const auto newOrb = [&]() -> DrawnObject::PointCreation {
    LootOrb* orb = LootOrb::Create(site, prefabName, source, LootOrb::LootOrbSource::Player);
    return {orb ? orb->Object() : nullptr, orb};
  };

  const BoardContext& context = site.Context();
  DrawnObject::PointCreation created;
  const std::shared_ptr<MatchObjectDefinition> definition = FindDefinition(context, prefabName);
  const Board* board = site.GetBoard();
  if (!definition) {
    // A name without a definition cannot be put on the board, but the orb can still hold it.
    created = newOrb();
  } else if (board && board->BoardTooFullFor(*definition)) {
    // The treasure joins an orb that is already out, so the call returns here: the orb must not be
    // moved back to the point and swooped a second time.
    if (lootOrb) {
      lootOrb->AddTreasure(prefabName, source);
      return {lootOrb->Object(), lootOrb};
    }
    created = newOrb();
  } else if (definition->RequiresCellPlacement || definition->IsAMonsterDef() ||
             DrawnObject::CanCreateObjectPrefab(context, prefabName)) {
    // On this path the orb in the result stays null, which tells callers that the object itself is
    // on its way to the board.
    created.object = DrawnObject::Create(site, prefabName, source, {}, k_createDepthPush);
    // An object whose template cannot be made still reaches the player, in an orb.
    if (!created.object) created = newOrb();
  } else {
    // A definition is there, but it needs no cell, is no monster and has no template that can be
    // made, so the player gets it in an orb.
    created = newOrb();
  }

  DrawnObject* object = created.object;
  if (!object) return created;
  // The position is set before the particles and the swoop, since both start from where the object
  // is.
  object->SetRootPosition(point);
  // At its depth from the start: an object that lands where it appears never moves to get it.
  object->UpdateZ(ForceUpdate::Yes);
  ObjectAnim::PlayNewObjectAppear(*object);
  DrawnObject::CreateMatchParticlesFor(*object);

  // The definition the object was made with decides on its placement, as its current one may
  // differ; the object's own answer is used only when there is none.
  const MatchObjectDefinition* madeAs = object->OriginalDefinition();
  const bool madeForCells = madeAs ? madeAs->RequiresCellPlacement : object->RequiresCellPlacement();
  // Only a monster that was not made for cells stays off the grid, landing within a radius of 2
  // around the point. Everything else looks for a free cell.
  if (!object->IsMonster() || madeForCells) {
    ObjectPlacement::SwoopDropToFreeMetaCell(*object);
  } else {
    ObjectPlacement::SwoopOffGridObjectToLocationInCellRadius(*object, 2.0f, point);
  }
  if (!particleTemplate.empty()) object->AttachParticles(particleTemplate, particleDepthPush);
  if (shake == DrawnObject::ShakeCamera::Yes) context.Placement().ShakeCameraVerticalImpact();
  return created;
}

// ---------------------------------------------------------------------------------------------
// Off-grid swoops and the green arrow

void MergeResolution::SwoopOffGridTo(DrawnObject& self, float x, float y, GreenArrow showGreenArrow,
                                     UserDirected userDirected) {
  // Records the state, the target and who asked for the move; the object does not change its
  // position here.
  self.SetMatchState(MatchStateID::SwoopingToOffGridLocation);
  self.m_userDirectedOffGridSwoop = userDirected == UserDirected::Yes;
  self.m_offGridSwoopTarget = {x, y};
  if (showGreenArrow == GreenArrow::Yes) self.AddGreenArrow(x, y);
}

void MergeResolution::AddGreenArrow(DrawnObject& self, float x, float y) {
  // The arrow is made on first use and kept in m_greenDownArrow, so later calls move the same one
  // and do not pile up new ones.
  if (!self.m_greenDownArrow) {
    // The arrow is a template of its own; a game without it shows none.
    if (!self.Context().Definitions().ContainsKey(std::string(k_greenArrowTemplate))) return;
    self.m_greenDownArrow =
        DrawnObject::Create(self.Site(), k_greenArrowTemplate, ItemSource::Untracked, {}, k_createDepthPush);
  }
  DrawnObject* arrow = self.m_greenDownArrow.Get();
  // Creation can fail even though the template is known; the swoop then goes on without an arrow.
  if (!arrow) return;
  arrow->SetRootPosition(x, y);
  ObjectAnim::PlayGreenArrowAppear(arrow->Root());
}

// DrawnObject's calls, kept under their names.

DrawnObject::MergeTally DrawnObject::TallyMergeOutputs(int numberOfInputs) {
  return MergeResolution::TallyMergeOutputs(numberOfInputs);
}

void DrawnObject::TryActivateMatch_TallyMergeOutputs_NormalLevel(int numberOfInputs) {
  MergeResolution::TryActivateMatch_TallyMergeOutputs_NormalLevel(*this, numberOfInputs);
}

// True means that the leader and its partners are now Matching; on false no merge has begun.
bool DrawnObject::TryActivateMatch() {
  return MergeResolution::TryActivateMatch(*this);
}

void DrawnObject::SetToMatchingState(DrawnObject& leader) {
  MergeResolution::SetToMatchingState(*this, leader);
}

// Meant for an object in the Matching state, as it takes its role from the merge target set when
// the merge began.
void DrawnObject::UpdateMatching() {
  MergeResolution::UpdateMatching(*this);
}

void DrawnObject::Update_Matching_MatchSlaveUpdate() {
  MergeResolution::Update_Matching_MatchSlaveUpdate(*this);
}

void DrawnObject::Update_Matching_CheckForFinaleReadiness() {
  MergeResolution::Update_Matching_CheckForFinaleReadiness(*this);
}

void DrawnObject::AddCreatedPowerOf(const DrawnObject* created) {
  MergeResolution::AddCreatedPowerOf(*this, created);
}

// The result may be null, when the list is empty or nothing could be made.
DrawnObject* DrawnObject::Update_Matching_HandleChanceDrops(std::uint64_t originatorGuid, int originatorDepth,
                                                            const std::vector<std::string>& outputNames,
                                                            const platform::Vector2& point) {
  return MergeResolution::Update_Matching_HandleChanceDrops(*this, originatorGuid, originatorDepth, outputNames, point);
}

void DrawnObject::Update_Matching_HandleExcessInputs(std::uint64_t originatorGuid, int originatorDepth,
                                                     DrawnObject& masterOutput,
                                                     const MatchObjectDefinition& inputDefinition) {
  MergeResolution::Update_Matching_HandleExcessInputs(*this, originatorGuid, originatorDepth, masterOutput,
                                                      inputDefinition);
}

void DrawnObject::TreatAsBonusDrop(DrawnObject& bonusObject) {
  MergeResolution::TreatAsBonusDrop(bonusObject);
}

void DrawnObject::HandletDragonPowerDeltaForCurrentMatch(DrawnObject& masterOutput) {
  MergeResolution::HandletDragonPowerDeltaForCurrentMatch(*this, masterOutput);
}

void DrawnObject::HandleMoodPointsDeltaForCurrentMatch(DrawnObject& masterOutput) {
  MergeResolution::HandleMoodPointsDeltaForCurrentMatch(*this, masterOutput);
}

void DrawnObject::MatchCreated_HandleSpecialCelebrations() {
  MergeResolution::MatchCreated_HandleSpecialCelebrations(*this);
}

void DrawnObject::MatchCreated_CelebrateSpecialObject(const MatchObjectDefinition* celebrated,
                                                      std::string_view victoryText, float zoom, AddItemLabel label) {
  MergeResolution::MatchCreated_CelebrateSpecialObject(*this, celebrated, victoryText, zoom, label);
}

void DrawnObject::CreateMatchParticlesFor(DrawnObject& object) {
  MergeResolution::CreateMatchParticlesFor(object);
}

void DrawnObject::PlayMatchCreatedSound() {
  MergeResolution::PlayMatchCreatedSound(*this);
}

// Does nothing for an object without a sound of its own.
void DrawnObject::TryPlayUniqueAppearSound() {
  MergeResolution::TryPlayUniqueAppearSound(*this);
}

void DrawnObject::TryChainReactionMatch() {
  MergeResolution::TryChainReactionMatch(*this);
}

// On true the object has become the leader of a new merge, so callers should no longer treat it as
// idle.
bool DrawnObject::TryFindAndTriggerAnyMerges() {
  return MergeResolution::TryFindAndTriggerAnyMerges(*this);
}

DrawnObject* DrawnObject::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                          const platform::Vector2& point, LootOrb* lootOrb,
                                                          const ItemSource& source, std::string_view particleTemplate,
                                                          ShakeCamera shake, float particleDepthPush) {
  return MergeResolution::CreateAtPointAndSwoopToFreeCell(site, prefabName, point, lootOrb, source, particleTemplate,
                                                          shake, particleDepthPush);
}

DrawnObject* DrawnObject::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                          const platform::Vector2& point, const ItemSource& source) {
  return MergeResolution::CreateAtPointAndSwoopToFreeCell(site, prefabName, point, source);
}

// The orb in the result is set only when the item went into one; passing it to the next call lets
// further drops share it while the board is full.
DrawnObject::PointCreation DrawnObject::CreateAtPointAndSwoopToFreeCell_Tracked(
    const BoardSite& site, std::string_view prefabName, const platform::Vector2& point, LootOrb* lootOrb,
    const ItemSource& source, std::string_view particleTemplate, ShakeCamera shake, float particleDepthPush) {
  return MergeResolution::CreateAtPointAndSwoopToFreeCell_Tracked(site, prefabName, point, lootOrb, source,
                                                                  particleTemplate, shake, particleDepthPush);
}

void DrawnObject::SwoopOffGridTo(float x, float y, GreenArrow showGreenArrow, UserDirected userDirected) {
  MergeResolution::SwoopOffGridTo(*this, x, y, showGreenArrow, userDirected);
}

void DrawnObject::AddGreenArrow(float x, float y) {
  MergeResolution::AddGreenArrow(*this, x, y);
}

}  // namespace ashvale
