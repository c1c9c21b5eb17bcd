// Hit points of board objects (damage, the health meter, death by damage) and the claims enemies
// make on the objects they attack.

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
  if (!name || name->empty()) return;
  DrawnObject::CreateAtPointAndSwoopToFreeCell(site, *name, at, source);
}

// Defeat loot: one roll placed in a free cell near the object (no radius limit), gliding out of it;
// nothing drops when the board is too full.
void DropDefeatLoot(LootTable& table, DrawnObject& object, const ItemSource& source) {
  LootTableDrop::TryDropWithinRadius(table, object, -1, LootTableDrop::UseSwoop::Yes, source);
}

}  // namespace

// Returns true when this hit kills the object. The flash comes first because UpdateHP may destroy
// the object before it returns.
bool DrawnObject::DoDamage(float amount) {
  Context().Taps().FlashWhite(*this);
  return UpdateHP(-amount);
}

// Adds delta, so damage comes in negative, and returns true just for the change that brings death.
// No upper limit is applied here: healing may lift HP above the definition's StartingHP.
bool DrawnObject::UpdateHP(float delta) {
  // Once Killed is set further hits do nothing, so defeat loot cannot drop twice; changes smaller
  // than 0.001 do not even bring up the meter.
  if (Killed || std::fabs(delta) < 0.001f) return false;
  HP += delta;
  TryShowHealthMeter();
  // The margin absorbs float residue: 5 HP less 4.995 leaves about 0.005, which counts as dead and
  // is set to exactly 0.
  if (HP <= 0.01f) {
    HP = 0.0f;
    DieFromNoHP();
    return true;
  }
  UpdateHealthMeter();
  // TryShowHealthMeter returns early while a meter is up, so the countdown is restarted here on a
  // further hit.
  if (m_meterTimeout) m_meterTimeout->Reset();
  return false;
}

int DrawnObject::DynamicMeterWidth(int templateWidth, int startingHP, int maxStartingHP) {
  const float share = maxStartingHP > 0 ? static_cast<float>(startingHP) / static_cast<float>(maxStartingHP) : 0.0f;
  // A template narrower than the minimum gives no extra, so the result is then the minimum itself.
  const int extra = static_cast<int>(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(std::max(0, templateWidth - k_minDynamicMeterWidth)));
  return k_minDynamicMeterWidth + extra;
}

int DrawnObject::WholeHitPointsForLabel(float hp) {
  const int whole = static_cast<int>(hp);
  return whole < 1 && hp > 0.001f ? 1 : whole;
}

void DrawnObject::TryShowHealthMeter() {
  if (m_meter) return;
  if (m_meterTimeout) {
    m_meterTimeout->Reset();
  } else {
    m_meterTimeout.emplace(k_secondsToTimeoutHPMeter);
  }
  IProgressMeter* meter = AttachProgressBar(k_hpMeterTemplate, true, 0.0f);
  if (meter == nullptr) return;
  const MatchObjectDefinition* definition = Definition();
  const int startingHP = definition != nullptr ? definition->StartingHP : 0;
  meter->SetWidth(DynamicMeterWidth(meter->Width(), startingHP, MatchObjectDefinition::s_maxStartingHPFound));
  WakeUp(StayAwake::No);
}

void DrawnObject::UpdateHealthMeter() {
  const MatchObjectDefinition* definition = Definition();
  if (!m_meter || definition == nullptr || definition->StartingHP <= 0) return;
  const float value = HP / static_cast<float>(definition->StartingHP);
  if (std::fabs(value - m_meter->Value()) > 1e-5f) m_meter->SetValue(value);
  if (m_meter->HasLabel()) {
    m_meter->SetLabel(Context().Services().LocalisedTerm(k_lifeLabelTerm) + " " +
                      std::to_string(WholeHitPointsForLabel(HP)) + "/" + std::to_string(definition->StartingHP));
  }
}

void DrawnObject::UpdateHealthMeterTimeout(float deltaTime) {
  if (!m_meterTimeout) return;
  m_meterTimeout->Update(deltaTime);
  if (!m_meterTimeout->Done()) return;
  // Timer and bar go together, so the next hit finds neither and builds a fresh bar with a full
  // countdown.
  m_meterTimeout.reset();
  DetachProgressBar();
}

IProgressMeter* DrawnObject::AttachProgressBar(std::string_view barTemplate, bool searchForLabelToUpdate,
                                               float verticalOffset, platform::GameObject* overrideRelativePosition) {
  // One bar at a time: while one is attached it is returned unchanged and the arguments are
  // ignored. The pointer is borrowed from m_meter.
  if (!m_meter) {
    platform::GameObject& relative = overrideRelativePosition != nullptr ? *overrideRelativePosition : RootObject();
    m_meter = Context().Services().AttachProgressMeter(
        relative, barTemplate, m_originalHeightOffsetToTop + verticalOffset,
        searchForLabelToUpdate ? LabelSearch::On : LabelSearch::Off);
  }
  return m_meter.get();
}

void DrawnObject::DieFromNoHP() {
  // Set before loot, effects and destruction run, so an UpdateHP call made during them returns at
  // once.
  Killed = true;
  BoardServices& services = Context().Services();
  services.RegisterGameAction(BoardActionID::DestroyFromNoHP, *this, 1);
  const MatchObjectDefinition* definition = Definition();
  if (definition != nullptr) {
    const ItemSource source = ItemSource::FromLoot(GetOriginalPrefabName());
    const platform::Vector2 at = Position2D();
    if (const std::shared_ptr<LootTable> breaks = definition->BreaksInto()) {
      // The count is rolled once, then each drop rolls the table anew, and a roll that yields no
      // name drops nothing.
      const std::int32_t count = definition->BreakIntoCountRange.Random();
      for (std::int32_t i = 0; i < count; ++i) DropLootOnce(Site(), *breaks, at, source);
    }
    if (const std::shared_ptr<LootTable> first = definition->OnDefeated_Loot1()) DropDefeatLoot(*first, *this, source);
    if (const std::shared_ptr<LootTable> second = definition->OnDefeated_Loot2()) {
      const std::int32_t count = definition->OnDefeated_Loot2CountRange.Random();
      for (std::int32_t i = 0; i < count; ++i) DropDefeatLoot(*second, *this, source);
    }
    if (!definition->DieVFXPrefabName.empty())
      BoardPrefabs::CreateFromPrefabAt(definition->DieVFXPrefabName, DrawnObjectPosition());
  }
  // Sound and position are copied while the object still stands; the playback after its
  // destruction uses these copies alone.
  const std::string destroyedSound = definition != nullptr ? definition->_sfxDestroyedRef : std::string();
  const platform::Vector3 position = DrawnObjectPosition();
  DetachProgressBar();
  if (!TrySetToSetToDying(DeathReasonID::NoHPLeft, Instakill::No, 0.5f)) DestroyDrawnObject(DeathReasonID::NoHPLeft);
  if (!destroyedSound.empty()) {
    const AudioClipBundleRef sound(destroyedSound);
    if (sound.IsBundle)
      AudioManager::PlayAt(sound.SoundBundleId, SoundBundleMode::Random, nullptr, position, 0);
    else
      AudioManager::PlayAt(sound.SoundClipId, nullptr, position);
  }
}

bool DrawnObject::TryClaimForEnemyAction() {
  // A false result leaves the state untouched; on true the object is reserved until UnclaimByEnemy
  // or another state change.
  if (!EnemeyCanTargetForUse()) return false;
  SetMatchState(MatchStateID::ReservedByEnemy);
  return true;
}

void DrawnObject::UnclaimByEnemy() {
  SetMatchState(MatchStateID::Idle);
}

}  // namespace ashvale
