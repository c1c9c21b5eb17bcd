/*
 * Connects merging on the board to the rest of the game: level statistics, analytics, sounds,
 * floating texts, celebrations and questions about live events. The methods mostly forward to one
 * shared helper each and act at once. Those that depend on the current game read it through the
 * root link at each call. The dragon-power text is the exception in timing: it waits some seconds
 * and then checks the place again.
 */
#include "game/GameMergeServices.h"

#include <string>
#include <utility>

#include "assets/audio/NamedSound.h"
#include "board/DrawnObject.h"
#include "app/AshvaleAppConfig.h"
#include "core/GlobalsSceneUtils.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameContext.h"
#include "game/GameDialogs.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "game/PopupFactory.h"
#include "game/QVCinematicController.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/effects/FloatingText.h"
#include "game/offers/QVProgressionDupeController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

bool GameMergeServices::AreDupesAllowed() const { return QVProgressionDupeController::AreDupesAllowed(); }

void GameMergeServices::CreateDupeCase(DrawnObject& output) { QVProgressionDupeController::Instance().CreateCase(output); }

void GameMergeServices::IncrementMergeCount() {
  LevelStats& stats = LevelUtils::Stats();
  // Stops at INT32_MAX, because one more increment would overflow a signed integer, which is
  // undefined in C++.
  if (stats.mergeCount < INT32_MAX) ++stats.mergeCount;
}

void GameMergeServices::IncrementComboCount() {
  LevelStats& stats = LevelUtils::Stats();
  // Capped in the same way. Combos and merges are counted apart, so neither call moves the other's
  // number.
  if (stats.comboCount < INT32_MAX) ++stats.comboCount;
}

bool GameMergeServices::CommonItemReportingEnabled() const {
  return AshvaleAppConfig::Settings().CommonItemReportingEnabled;
}

void GameMergeServices::SendMergeEvents(DrawnObject& leader, int numberOfInputs, int chainReactionDepth) {
  GameBoardAnalytics::SendMergeEvents(Root(), leader, numberOfInputs, chainReactionDepth);
}

// A merge's gain names the merged items as text; it has no item list.
void GameMergeServices::SendMoodPointsGain(std::string_view reason, std::string_view details) {
  QVAnalyticsHelper::SendMoodPointsGain(std::string(reason), std::nullopt, std::string(details));
}

bool GameMergeServices::IsMergeComboEventLive() const {
  const GameRoot* game = Root();
  // The hook may be unset, and calling an empty one would throw. No root or no hook means the
  // event is not live.
  return game && game->LiveEvents().mergeComboEventLive && game->LiveEvents().mergeComboEventLive();
}

void GameMergeServices::PlaySound(std::string_view clip) {
  NamedSound::Play(clip);
}

void GameMergeServices::PlaySoundAt(std::string_view clip, const platform::Vector3& position) {
  NamedSound::PlayAt(clip, nullptr, position);
}

void GameMergeServices::PlaySoundBundleByItemLevelAt(std::string_view bundle, int itemLevel,
                                                     const platform::Vector3& position) {
  NamedSound::PlayAt(bundle, nullptr, position, SoundBundleMode::BasedOnItemLevel, itemLevel);
}

void GameMergeServices::CreateChainText(std::string_view term, int chainCount, const platform::Vector3& position) {
  FloatingText::CreateChainText(term, chainCount, position);
}

void GameMergeServices::CreateBonusInfoText(DrawnObject& object) {
  FloatingText::InfoTextFlags flags;
  // Tied to the object, unlike the chain and celebration texts, which get only a position.
  flags.parentToObject = true;
  FloatingText::CreateInfoText(ScriptLocalization::Script::Bonus(), InfoTextColorID::Green, object, flags,
                               TextAppearLocationID::Above);
}

void GameMergeServices::CreateCelebrationText(const platform::Vector3& position) {
  FloatingText::CreateCelebrationText(position);
}

void GameMergeServices::ThrowPointsDeltaFloatingText(DrawnObject& object, int delta, std::string_view textTemplate) {
  Specific_ThrowDragonPowerFloatingText(&object, delta, textTemplate);
}

void GameMergeServices::Specific_ThrowDragonPowerFloatingText(DrawnObject* dragonPowerOwnerToShowOver, int deltaToShow,
                                                              std::string_view templateName) const {
  // Holds a copy of m_root and not this, so the delayed call below does not need this object. The
  // root is fetched anew at each call, so the answer is for the place at that moment.
  const auto inHome = [root = m_root] {
    const GamePlace place(root ? root->Get() : nullptr);
    return place.InAHomeArea() || place.InADragonHouseArea();
  };
  if (dragonPowerOwnerToShowOver == nullptr || !dragonPowerOwnerToShowOver->Verify() || !inHome()) return;
  // Taken before the wait, for the case that the object is gone when the text is due.
  const platform::Vector3 fallback = dragonPowerOwnerToShowOver->DrawnObjectPosition();
  // Monsters get 4 seconds, other objects 2.
  const float wait = dragonPowerOwnerToShowOver->IsAMonster() ? 4.0f : 2.0f;
  // A handle, because the object can be destroyed during the wait and a raw pointer would then
  // dangle. The template name is copied into a string for the same reason: its view may not last
  // that long.
  const platform::Handle<DrawnObject> owner(dragonPowerOwnerToShowOver);
  GlobalsSceneUtils::WaitThenDo(
      wait,
      [owner, fallback, deltaToShow, name = std::string(templateName), inHome] {
        // The wait is not aborted by a scene change, so the player may have left the home or
        // dragon-house area by now; then no text appears.
        if (!inHome()) return;
        const DrawnObject* still = owner.Get();
        FloatingText::CreateDragonPowerUpAtLocation(still ? still->DrawnObjectPosition() : fallback, deltaToShow,
                                                    name);
      },
      GlobalsSceneUtils::AbortIfSceneChanges::No);
}

bool GameMergeServices::CanCelebrate() const {
  // Both must hold: the game state is InLevel and the place is a level or a home.
  return GameRoot::GameState() == GameStateID::InLevel && GamePlace(Root()).InLevelOrHome();
}

void GameMergeServices::ShowVictoryAnimation(std::string_view term) {
  PopupFactory::ShowVictoryAnimation(GameDialogs::LocalisedTerm(term), nullptr);
}

void GameMergeServices::CinematicZoom(float zoom, float transitionSeconds, float endAfterSeconds) {
  // The end is scheduled only if this zoom started, so a refused zoom does not end a cinematic
  // that is already running. The controller takes the transition before the zoom: CinematicZoom(2,
  // 0.5, 3) passes 0.5 and then 2, and asks for the end with 3.
  if (QVCinematicController::TryStartCinematicZoom({}, transitionSeconds, zoom))
    QVCinematicController::EndCinematic(endAfterSeconds, true, {});
}

bool GameMergeServices::DragonHouseMergeRequiresOverlap() const { return DragonHouseManager::MergeRequiresOverlap(); }

bool GameMergeServices::IsInWishingWellEventLevel() const {
  // An unset hook counts as not being in such a level.
  const auto& inLevel = GameContext::FeaturesOf(Root()).wishingWell.inWishingWellEventLevel;
  return inLevel && inLevel();
}

}  // namespace ashvale
