// Hit points of board objects (damage, the health meter, death by damage) and the claims enemies
// make on the objects they attack.

#include "board/ObjectHitPoints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "assets/audio/AudioClipRef.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/LootTableDrop.h"
#include "board/TapServices.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/LootTable.h"

namespace ashvale {
namespace {

// The defeat loot of a table dropped once next to the object, swooping to a free place.
void DropLootOnce(const BoardSite& site, const LootTable& table, const platform::Vector2& at,
                  const ItemSource& source) {
  std::optional<std::string> name = const_cast<LootTable&>(table).DropPrefab();
  // A roll can yield no name or an empty one, and both mean that this roll drops nothing.
  if (!name || name->empty()) return;
  DrawnObject::CreateAtPointAndSwoopToFreeCell(site, *name, at, source);
}

// Defeat loot: one roll placed in a free cell near the object (no radius limit), gliding out of it;
// nothing drops when the board is too full.
void DropDefeatLoot(LootTable& table, DrawnObject& object, const ItemSource& source) {
  LootTableDrop::TryDropWithinRadius(table, object, -1, LootTableDrop::UseSwoop::Yes, source);
}

}  // namespace

// Takes a positive amount and negates it for UpdateHP, so its result is true only when this very
// hit killed the object. The flash comes first and does not depend on the outcome: a hit too small
// to count, or one on an object already killed, still flashes.
bool ObjectHitPoints::DoDamage(DrawnObject& self, float amount) {
  self.Context().Taps().FlashWhite(self);
  return self.UpdateHP(-amount);
}

// Applies a signed change, negative for damage, and returns true only if it brought about the
// death. Killed objects and changes smaller than 0.001 are left untouched, without showing the
// meter or restarting its timeout.
bool ObjectHitPoints::UpdateHP(DrawnObject& self, float delta) {
  if (self.Killed || std::fabs(delta) < 0.001f) return false;
  self.HP += delta;
  self.TryShowHealthMeter();
  // The small margin keeps float remainders from leaving an object barely alive: 5.005 HP less 5
  // leaves about 0.005, which counts as dead and is set to exactly 0.
  if (self.HP <= 0.01f) {
    self.HP = 0.0f;
    self.DieFromNoHP();
    return true;
  }
  self.UpdateHealthMeter();
  // TryShowHealthMeter returns early when a meter is already up, so this reset is what keeps that
  // meter visible while hits continue.
  if (self.m_meterTimeout) self.m_meterTimeout->Reset();
  return false;
}

// Scales the width between the minimum and the template's own by the object's share of the highest
// starting HP. If the minimum were 40, a template of 100 with 50 of 200 HP would give a share of
// 0.25, 15 extra and a width of 55. A zero maximum, or a template narrower than the minimum, gives
// the minimum.
int ObjectHitPoints::DynamicMeterWidth(int templateWidth, int startingHP, int maxStartingHP) {
  const float share = maxStartingHP > 0 ? static_cast<float>(startingHP) / static_cast<float>(maxStartingHP) : 0.0f;
  const int extra =
      static_cast<int>(std::clamp(share, 0.0f, 1.0f) *
                       static_cast<float>(std::max(0, templateWidth - DrawnObject::k_minDynamicMeterWidth)));
  return DrawnObject::k_minDynamicMeterWidth + extra;
}

// Drops the fraction, but shows at least 1 while a visible amount of life remains: 7.9 gives 7,
// 0.4 gives 1 and 0 gives 0.
int ObjectHitPoints::WholeHitPointsForLabel(float hp) {
  const int whole = static_cast<int>(hp);
  return whole < 1 && hp > 0.001f ? 1 : whole;
}

void ObjectHitPoints::TryShowHealthMeter(DrawnObject& self) {
  if (self.m_meter) return;
  if (self.m_meterTimeout) {
    self.m_meterTimeout->Reset();
  } else {
    self.StartTimer(self.m_meterTimeout, DrawnObject::k_secondsToTimeoutHPMeter);
  }
  IProgressMeter* meter = self.AttachProgressBar(DrawnObject::k_hpMeterTemplate, true, 0.0f);
  if (meter == nullptr) return;
  const MatchObjectDefinition* definition = self.Definition();
  const int startingHP = definition != nullptr ? definition->StartingHP : 0;
  // The freshly attached meter still has its template width, which the scaling needs as input. An
  // object without a definition counts as 0 starting HP and gets the minimum width.
  meter->SetWidth(
      DrawnObject::DynamicMeterWidth(meter->Width(), startingHP, MatchObjectDefinition::s_maxStartingHPFound));
  self.WakeUp(StayAwake::No);
}

void ObjectHitPoints::UpdateHealthMeter(DrawnObject& self) {
  const MatchObjectDefinition* definition = self.Definition();
  // A positive StartingHP is required because it is the divisor of the meter value below.
  if (!self.m_meter || definition == nullptr || definition->StartingHP <= 0) return;
  const float value = self.HP / static_cast<float>(definition->StartingHP);
  // The bar is only touched when its value really changes, while the label is rebuilt on each
  // call. With 7.9 HP of 20 the value is 0.395 and the label ends in "7/20".
  if (std::fabs(value - self.m_meter->Value()) > 1e-5f) self.m_meter->SetValue(value);
  if (self.m_meter->HasLabel()) {
    self.m_meter->SetLabel(self.Context().Services().LocalisedTerm(DrawnObject::k_lifeLabelTerm) + " " +
                           std::to_string(DrawnObject::WholeHitPointsForLabel(self.HP)) + "/" +
                           std::to_string(definition->StartingHP));
  }
}

// Needs the elapsed time in seconds, matching the constant the timer was started with. Without a
// running timer it does nothing, so a bar attached directly through AttachProgressBar is not timed
// out here.
void ObjectHitPoints::UpdateHealthMeterTimeout(DrawnObject& self, float deltaTime) {
  if (!self.m_meterTimeout) return;
  self.m_meterTimeout->Update(deltaTime);
  if (!self.m_meterTimeout->Done()) return;
  self.StopTimer(self.m_meterTimeout);
  self.DetachProgressBar();
}

IProgressMeter* ObjectHitPoints::AttachProgressBar(DrawnObject& self, std::string_view barTemplate,
                                                   bool searchForLabelToUpdate, float verticalOffset,
                                                   platform::GameObject* overrideRelativePosition) {
  // An object has one meter at a time: if one exists it is returned as it is and the arguments are
  // ignored. The result is a plain pointer into m_meter, which keeps ownership, and is null if no
  // meter could be attached.
  if (!self.m_meter) {
    platform::GameObject& relative =
        overrideRelativePosition != nullptr ? *overrideRelativePosition : self.RootObject();
    // The height comes from this object's own top even when the bar is positioned relative to
    // another game object.
    self.m_meter = self.Context().Services().AttachProgressMeter(
        relative, barTemplate, self.m_originalHeightOffsetToTop + verticalOffset,
        searchForLabelToUpdate ? LabelSearch::On : LabelSearch::Off);
  }
  return self.m_meter.get();
}

void ObjectHitPoints::DieFromNoHP(DrawnObject& self) {
  // Set before anything else, so that an HP change triggered by the steps below is refused by
  // UpdateHP and cannot start a second death. This method does not test the flag itself; calling
  // it directly twice would repeat the loot.
  self.Killed = true;
  BoardServices& services = self.Context().Services();
  services.RegisterGameAction(BoardActionID::DestroyFromNoHP, self, 1);
  const MatchObjectDefinition* definition = self.Definition();
  if (definition != nullptr) {
    const ItemSource source = ItemSource::FromLoot(self.GetOriginalPrefabName());
    const platform::Vector2 at = self.Position2D();
    if (const std::shared_ptr<LootTable> breaks = definition->BreaksInto()) {
      // Each count is rolled once, then every drop rolls the table anew: a count of 3 means three
      // independent results, and 0 means none. The first defeat loot below has no count and gets a
      // single roll.
      const std::int32_t count = definition->BreakIntoCountRange.Random();
      for (std::int32_t i = 0; i < count; ++i) DropLootOnce(self.Site(), *breaks, at, source);
    }
    if (const std::shared_ptr<LootTable> first = definition->OnDefeated_Loot1()) DropDefeatLoot(*first, self, source);
    if (const std::shared_ptr<LootTable> second = definition->OnDefeated_Loot2()) {
      const std::int32_t count = definition->OnDefeated_Loot2CountRange.Random();
      for (std::int32_t i = 0; i < count; ++i) DropDefeatLoot(*second, self, source);
    }
    if (!definition->DieVFXPrefabName.empty())
      BoardPrefabs::CreateFromPrefabAt(definition->DieVFXPrefabName, self.DrawnObjectPosition());
  }
  // Sound and position are copied while the object is still intact, because the sound is played
  // after the object may have been destroyed.
  const std::string destroyedSound = definition != nullptr ? definition->_sfxDestroyedRef : std::string();
  const platform::Vector3 position = self.DrawnObjectPosition();
  self.DetachProgressBar();
  // If the object cannot enter its dying state, it is destroyed at once, so death by damage goes
  // through either way.
  if (!self.TrySetToSetToDying(DeathReasonID::NoHPLeft, Instakill::No, 0.5f))
    self.DestroyDrawnObject(DeathReasonID::NoHPLeft);
  if (!destroyedSound.empty()) {
    const AudioClipBundleRef sound(destroyedSound);
    // A bundle reference plays a random clip of its bundle, any other reference its one clip.
    if (sound.IsBundle)
      AudioManager::PlayAt(sound.SoundBundleId, SoundBundleMode::Random, nullptr, position, 0);
    else
      AudioManager::PlayAt(sound.SoundClipId, nullptr, position);
  }
}

// The claim is the match state itself, so it is only taken when the object can currently be
// targeted; false leaves the state unchanged.
bool ObjectHitPoints::TryClaimForEnemyAction(DrawnObject& self) {
  if (!self.EnemeyCanTargetForUse()) return false;
  self.SetMatchState(MatchStateID::ReservedByEnemy);
  return true;
}

// Goes to Idle without looking at the current state, so call it only for a claim that
// TryClaimForEnemyAction granted, or another state would be overwritten.
void ObjectHitPoints::UnclaimByEnemy(DrawnObject& self) {
  self.SetMatchState(MatchStateID::Idle);
}

// DrawnObject's calls, kept under their names.

bool DrawnObject::DoDamage(float amount) {
  return ObjectHitPoints::DoDamage(*this, amount);
}

// DoDamage in ObjectHitPoints comes back through this call, as the other steps do through theirs,
// so behaviour is changed there and not in these forwarders.
bool DrawnObject::UpdateHP(float delta) {
  return ObjectHitPoints::UpdateHP(*this, delta);
}

int DrawnObject::DynamicMeterWidth(int templateWidth, int startingHP, int maxStartingHP) {
  return ObjectHitPoints::DynamicMeterWidth(templateWidth, startingHP, maxStartingHP);
}

int DrawnObject::WholeHitPointsForLabel(float hp) {
  return ObjectHitPoints::WholeHitPointsForLabel(hp);
}

void DrawnObject::TryShowHealthMeter() {
  ObjectHitPoints::TryShowHealthMeter(*this);
}

void DrawnObject::UpdateHealthMeter() {
  ObjectHitPoints::UpdateHealthMeter(*this);
}

void DrawnObject::UpdateHealthMeterTimeout(float deltaTime) {
  ObjectHitPoints::UpdateHealthMeterTimeout(*this, deltaTime);
}

IProgressMeter* DrawnObject::AttachProgressBar(std::string_view barTemplate, bool searchForLabelToUpdate,
                                               float verticalOffset, platform::GameObject* overrideRelativePosition) {
  return ObjectHitPoints::AttachProgressBar(*this, barTemplate, searchForLabelToUpdate, verticalOffset,
                                            overrideRelativePosition);
}

void DrawnObject::DieFromNoHP() {
  ObjectHitPoints::DieFromNoHP(*this);
}

bool DrawnObject::TryClaimForEnemyAction() {
  return ObjectHitPoints::TryClaimForEnemyAction(*this);
}

void DrawnObject::UnclaimByEnemy() {
  ObjectHitPoints::UnclaimByEnemy(*this);
}

}  // namespace ashvale
