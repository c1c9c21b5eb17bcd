/*
 * Decides what one map location stands for and draws its state. Init resolves the level ids to
 * table data first, because everything after it asks for the active level: the challenge while it
 * is unfinished, otherwise the regular one. The unlock rule then decides whether the object stays
 * active. Later refreshes go through UpdateElementVisibility, which rebuilds the death overlay
 * only when its depth changes, and taps are handed to the map in use.
 */
#include "features/worldmap/WorldMapLocation.h"

#include "app/AshvaleAppConfig.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/ObjectTween.h"
#include "core/DebugSwitches.h"
#include "features/worldmap/Component_MapStarSet.h"
#include "features/worldmap/IWorldMap.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

bool EverWon(const LevelData* data) { return data && data->TimesWon > 0; }

bool ChallengesOn() { return AshvaleAppConfig::CHALLENGE_LEVELS_ENABLED(); }

}  // namespace

// Two wins finish a challenge under the first version but not under the second.
bool WorldMapLocation::ChallengeDone(const LevelData& challenge) {
  return AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE() ? challenge.TimesWon >= 3 : challenge.TimesWon > 0;
}

// Returns a reference to a member, so it is valid only while the location lives. The id and
// ActiveLevelData agree because Init_LevelIDs refuses a location whose challenge has no data;
// without that, the id would name the challenge while the data came from the regular level.
const std::string& WorldMapLocation::ActiveLevelID() const {
  if (ChallengesOn() && HasChallengeLevel() && !(m_challengeLevelData && ChallengeDone(*m_challengeLevelData)))
    return m_challengeLevelID;
  return m_levelID;
}

LevelData* WorldMapLocation::ActiveLevelData() const {
  if (!ChallengesOn() || !HasChallengeLevel() || !m_challengeLevelData) return m_regularLevelData;
  return ChallengeDone(*m_challengeLevelData) ? m_regularLevelData : m_challengeLevelData;
}

// The order of the tests is the rule: a level that starts visible or was won, in either form,
// stays open even when it is the locked level.
bool WorldMapLocation::IsUnlocked() const {
  if (!m_regularLevelData) return false;
  if (m_regularLevelData->StartsVisible || DEBUG::UnlockAllLevels || EverWon(m_regularLevelData)) return true;
  if (EverWon(m_challengeLevelData)) return true;
  const std::optional<std::string>& locked = IWorldMap::LockedLevelID;
  // The lock only cuts off opening through a parent. With a won parent, the locked level stays
  // closed while its unlocked siblings open.
  if (locked && *locked == m_levelID) return false;
  // One won parent is enough; a level without parents falls through to false.
  for (const LevelData* parent : m_regularLevelData->Parents)
    if (EverWon(parent)) return true;
  return false;
}

bool WorldMapLocation::IsSecret() const {
  const LevelData* active = ActiveLevelData();
  return active && active->IsSecret;
}

bool WorldMapLocation::IsCamp() const {
  const LevelData* active = ActiveLevelData();
  return active && active->IsAHomeArea;
}

bool WorldMapLocation::ShouldBeVisible() const { return IsUnlocked() || DEBUG::UnlockAllLevels; }

bool WorldMapLocation::Init() {
  // On failure the object is already being destroyed, so nothing else is set up and the manager
  // leaves it out of the registry.
  if (!Init_LevelIDs()) return false;
  Init_ImmuneToDeath();
  // Kept before anything moves the location: the reveal starts a child at its parent's spot and
  // slides it back here, and the camera aims here too.
  m_originalPosition = transform().position();
  m_starSet = gameObject().GetComponentInChildren<Component_MapStarSet>(platform::IncludeInactive::Yes);
  Init_InProgressText();
  Init_NameText();
  UpdateBigHomeStar();
  SetupChallengeLevel();
  UpdateElementVisibility();
  if (!ShouldBeVisible()) gameObject().SetActive(false);
  return true;
}

bool WorldMapLocation::Init_LevelIDs() {
  // Both ids must resolve, even when challenges are switched off. The fields are filled only on
  // success, so a registered location has regular data.
  LevelData* regular = m_levelID.empty() ? nullptr : LevelDataManager::Item(m_levelID);
  LevelData* challenge = HasChallengeLevel() ? LevelDataManager::Item(m_challengeLevelID) : nullptr;
  if (!regular || (HasChallengeLevel() && !challenge)) {
    platform::EngineLog::Log("WorldMapLocation: '" + m_levelID + "' is not on this map (its level is not in the level table)");
    engine().Destroy(&gameObject());
    return false;
  }
  m_regularLevelData = regular;
  m_challengeLevelData = challenge;
  return true;
}

// Immunity follows from the set-up and is not recomputed later. A camp, a secret level, a location
// with an active challenge feature, or one without a sprite on its main icon gets no death
// overlay.
void WorldMapLocation::Init_ImmuneToDeath() {
  platform::GameObject* icon = MainIcon.Get();
  if (!icon || IsCamp() || IsSecret()) {
    ImmuneToDeath = true;
  } else {
    ImmuneToDeath = ChallengesOn() && HasChallengeLevel();
  }
  if (icon && !icon->GetComponent<platform::SpriteRenderer>()) ImmuneToDeath = true;
}

void WorldMapLocation::Init_InProgressText() {
  const LevelData* active = ActiveLevelData();
  platform::TextLabel* text = TextToggler_InProgressIndicator.Get();
  if (!text || !active || active->IsAHomeArea) return;
  const bool show = Level::LevelSaveFileExists(ActiveLevelID());
  text->gameObject().SetActive(show);
  if (show) text->SetText(ScriptLocalization::Get(kInProgressTerm));
}

void WorldMapLocation::Init_NameText() {
  platform::TextLabel* text = TextToggler_LevelName.Get();
  const LevelData* active = ActiveLevelData();
  if (!text || !active) return;
  std::string name = ScriptLocalization::Get(active->M_LocKey_OnMap());
  // Only the first marker is replaced: "Meadow {#}" with chain number "3" becomes "Meadow 3".
  if (const auto at = name.find("{#}"); at != std::string::npos) name.replace(at, 3, active->LevelChainNumber);
  text->SetText(std::move(name));
  text->gameObject().SetActive(!IsSecret());
}

void WorldMapLocation::UpdateBigHomeStar() {
  platform::GameObject* star = BigHomeStar.Get();
  if (!star) return;
  const LevelData* active = ActiveLevelData();
  // Missing home stats count the same as zero stars, and both hide the star.
  if (active && active->HomeStats && active->HomeStats->m_starsEarned > 0) {
    if (platform::TextLabel* count = BigHomeStar_StarCount.Get())
      count->SetText(std::to_string(active->HomeStats->m_starsEarned));
  } else {
    star->SetActive(false);
  }
}

void WorldMapLocation::SetupChallengeLevel() {
  platform::GameObject* locator = m_challengeIconLocator.Get();
  if (!ChallengesOn() || !HasChallengeLevel() || !locator || !m_challengeLevelData) return;
  const std::int32_t wins = m_challengeLevelData->TimesWon;
  std::string name;
  // Under the second version one win gives ChallengeTrophy_1, two give ChallengeTrophy_2 and three
  // or more the complete trophy; under the first, one win is already complete. An unwon secret
  // challenge gets no name, so its main icon stays.
  if (wins > 0) {
    name = "ChallengeTrophy_Complete";
    if (AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE() && wins == 1) name = "ChallengeTrophy_1";
    if (AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE() && wins == 2) name = "ChallengeTrophy_2";
  } else if (!IsSecret()) {
    name = "ChallengeTrophy_0";
  }
  if (name.empty()) return;
  m_trophyTemplate = name;
  if (engine().HasTemplate(name)) {
    if (platform::GameObject* trophy = engine().InstantiateTemplate(name, &locator->transform())) {
      // The trophy is a child of the locator, so a zero offset and unit scale make it follow the
      // locator's placement.
      trophy->transform().SetLocalPosition({});
      trophy->transform().SetLocalScale(platform::Vector3::One());
    }
  }
  if (platform::GameObject* icon = MainIcon.Get()) icon->SetActive(false);
}

void WorldMapLocation::UpdateElementVisibility() {
  UpdateDeadState();
  if (Component_MapStarSet* stars = m_starSet.Get()) stars->UpdateVisibility();
}

namespace {

// The map's scale counts the table's levels; a table with a gap (immune land is level 10) has no
// level for the deepest steps, which then take the deepest level below them. 0: none.
std::int32_t ShownDeadLevel(std::int32_t target) {
  // Relies on the list running from low to high, as the last match wins. With levels 1 to 8 and
  // 10, a target of 9 gives 8.
  std::int32_t shown = 0;
  for (const DeadLevel* level : Component_FilledWithDeath::LowToHighDeadLevels())
    if (level && level->Level() <= target) shown = level->Level();
  return shown;
}

}  // namespace

void WorldMapLocation::UpdateDeadState() {
  if (ImmuneToDeath) return;
  const LevelData* active = ActiveLevelData();
  if (!active) return;
  const std::int32_t target = active->GetMapLocationDeadLevel();
  Component_FilledWithDeath* death = m_death.Get();
  if (target < 1 && !death) return;
  // Compares with the level that can be shown, not the raw target. In a table without level 9, a
  // target of 9 shows 8, and comparing 8 with 9 would rebuild the overlay on every refresh.
  if (death && death->Level() == ShownDeadLevel(target)) return;
  if (death) {
    engine().Destroy(death);
    // Cleared here because TryMakeDead can return without setting a new overlay.
    m_death = nullptr;
    if (target < 1) return;
  }
  TryMakeDead(target);
}

void WorldMapLocation::TryMakeDead(std::int32_t target) {
  platform::GameObject* icon = MainIcon.Get();
  if (target <= 0 || ImmuneToDeath || !icon) return;
  const std::int32_t shown = ShownDeadLevel(target);
  if (shown <= 0) return;
  auto* death = icon->AddComponent<Component_FilledWithDeath>();
  death->InitDeadLevel(shown, *icon, RevivalScore::None);
  m_death = death;
  // The particles depend on the raw target reaching the number of table levels, so with nine
  // levels a target of 9 earns them even if the overlay shows 8.
  const auto deepest = static_cast<std::int32_t>(Component_FilledWithDeath::LowToHighDeadLevels().size());
  if (!IsSecret() && target == deepest && engine().HasTemplate(kDeadLevelParticles)) {
    if (platform::GameObject* particles = engine().InstantiateTemplate(kDeadLevelParticles, &transform()))
      particles->transform().SetPosition(transform().position());
  }
}

void WorldMapLocation::HideInProgressText() {
  if (platform::TextLabel* text = TextToggler_InProgressIndicator.Get()) text->gameObject().SetActive(false);
}

void WorldMapLocation::AddNewlyCompletedParticles() {
  if (!engine().HasTemplate(kUnlockedParticles)) return;
  platform::GameObject* particles = engine().InstantiateTemplate(kUnlockedParticles, &transform());
  if (!particles) return;
  platform::Vector3 at = transform().position();
  at.z -= 1.0f;
  particles->transform().SetPosition(at);
}

bool WorldMapLocation::ShouldActivateChildrenOnMap() const {
  return (ChallengesOn() && HasChallengeLevel() && EverWon(m_challengeLevelData)) ||
         (HasRegularLevel() && EverWon(m_regularLevelData));
}

// Does not test m_buttonInteractable itself; the manager's TapAt does that before calling. The
// punch plays even when no map is in use.
void WorldMapLocation::OnClick() {
  if (IWorldMap* map = IWorldMap::InUse()) map->LevelClicked(ActiveLevelID());
  ObjectTween::PunchScale(gameObject(), "LevelTapped", kTapPunchSeconds, kTapPunchGrowth, kTapPunchGrowth);
}

}  // namespace ashvale
