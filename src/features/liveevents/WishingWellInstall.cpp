/*
 * Wires the wishing well to the running game through function objects. Install fills the seams of
 * the well's logic (competition records, wind loot, score events) and the scene hooks of its
 * component, while InstallHooks fills a hook table owned by the caller, which passes board objects
 * on to the well component. The lambdas look up the game, level, HUD and camera when they are
 * called, not when they are installed, so a missing one turns the call into a no-op or a false,
 * null or empty answer. Scored points travel the other way, from the game's event manager through
 * a plain function here into the well's logic.
 */
#include "features/liveevents/WishingWellInstall.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/QVServices.h"
#include "assets/audio/NamedSound.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/Component_BoonPlinth.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventType.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/ui/Component_WishingWell.h"
#include "features/liveevents/ui/WishingWellScreens.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/Level.h"
#include "game/PopupFactory.h"
#include "game/QVCinematicController.h"
#include "game/WindLoot.h"
#include "game/WishingWellHooks.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// True only when the player is in the event level, the event is playable and the current event has
// a wishing well. The playable test alone is not enough, because an event without a well passes it
// too. It serves both as a hook and as the gate before a throw.
bool InWellLevel() {
  const auto& event = QVEventManager::GetCurrentEvent();
  return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() && event && event->HasWishingWell();
}

// Null when the occupant carries no well component, so callers test the result before using it.
Component_WishingWell* WellOf(DrawnObject& occupant) {
  return occupant.gameObject().GetComponent<Component_WishingWell>();
}

Level* CurrentLevel() {
  Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

// Copies the event's wind settings into the level's own form. Speeds and delays become float
// ranges, while the count per wave stays an integer range. The result always holds a value.
std::optional<WindLoot> WindLootOf(const QVEventWishingWell::WindLootConfig& config) {
  WindLoot wind;
  wind.LootTable = config.LootTable;
  wind.SpeedRange = RangeF(config.SpeedRangeMin, config.SpeedRangeMax);
  wind.SpawnDelayRangeSeconds = RangeF(static_cast<float>(config.SpawnDelayMin), static_cast<float>(config.SpawnDelayMax));
  wind.CountPerWaveRange = RangeI(config.WaveCountMin, config.WaveCountMax);
  wind.WaveDelayRangeSeconds = RangeF(static_cast<float>(config.WaveDelayMin), static_cast<float>(config.WaveDelayMax));
  return wind;
}

// A plain function rather than a capturing lambda, so that subscribing and unsubscribing can name
// the same listener. An event whose data is not a score result is ignored.
void OnPointsScored(SystemEventManager<SystemEventType>::SystemEvent event) {
  if (const auto* result = event.Data.As<EventScoreResult>()) QVEventWishingWell::EventPointsScored(*result);
}

std::string Localize(const std::string& term) { return TermTable::Get(term); }

// The den rewards unlocked by the player's own score: every live well celebrates.
void OnUnlockRewards(const std::string& userId) {
  // The player's id stays empty without a session or account. Both ids are handed on, and the
  // comparison between them is not made here.
  const auto& session = QVServices::nakamaSession();
  const std::string own = session && session->account() ? session->account()->user.Id : std::string();
  Component_WishingWell::OnUnlockRewardsForAll(userId, own);
}

// The well's view of the competitions: the tournament id of the event's competition, keyed by the
// event's id, and the player's record on the tournament's cached board.
QVEventWishingWell::CompetitionSeam CompetitionOfTheWell() {
  QVEventWishingWell::CompetitionSeam seam;
  seam.tryGetTournamentId = [](const QVEventDefinition& event, std::int32_t category,
                               std::int32_t type) -> std::optional<std::string> {
    // An event without a competition block has no tournament, so there is no id to look a record
    // up by.
    const auto& competition = event.GetCompetitionConfig();
    if (!competition) return std::nullopt;
    // The config holds its own copy of the competition, so filling in the event id below leaves
    // the event's data untouched. Type comes before category here, the reverse of the lambda's
    // parameters; both are 32-bit integers, so the compiler would not notice a swap.
    QVNakamaCompetitionApi::TournamentConfig config{*competition, type, category};
    // An event id set in the competition block wins; only a missing or empty one is replaced by
    // the id of the event itself.
    if (!config.Competition.EventId || config.Competition.EventId->empty())
      config.Competition.EventId = QVEventManager::GetEventID(&event);
    std::string id;
    // The last argument tells whether the player belongs to a group at the moment of the call, so
    // the outcome is worked out afresh each time rather than stored.
    if (!QVNakamaCompetitionApi::TryGetTournamentId(config, id, QVNakamaGroupService::MyGroup() != nullptr))
      return std::nullopt;
    return id;
  };
  seam.cachedRecord = [](const std::string& tournamentId) -> QVEventWishingWell::Record {
    QVNakamaCompetition::BoardPtr board;
    // Only the cached board is consulted. Null therefore means either that no board is cached for
    // the tournament or that the board has no record for this player.
    if (!QVNakamaCompetition::TryGetCachedLeaderboard(tournamentId, board)) return nullptr;
    const auto& session = QVServices::nakamaSession();
    const std::string own = session && session->account() ? session->account()->user.Id : std::string();
    QVEventWishingWell::Record record;
    return board->TryGetRecord(own, record) ? record : nullptr;
  };
  return seam;
}

}  // namespace

void WishingWellInstall::Install(PlayedBoard board) {
  QVEventWishingWell::Install();
  QVEventWishingWell::InstallCompetition(CompetitionOfTheWell());
  const auto unlock = QVNakamaCompetition::CompetitionUnlockRewardsDelegate::Handler::FromFunction(&OnUnlockRewards);
  // Removing before adding keeps a single subscription when Install runs again; otherwise one
  // unlock would start the celebration twice.
  QVNakamaCompetition::Event_UnlockRewards().Remove(unlock);
  QVNakamaCompetition::Event_UnlockRewards().Add(unlock);

  QVEventWishingWell::GameSeam game;
  game.startWindLoot = [](const QVEventWishingWell::WindLootConfig* config) {
    Level* level = CurrentLevel();
    if (!level) return;
    // The running wind loot is stopped before the new one starts. A null config is thus the way to
    // stop it without a successor.
    level->StopWindLoot();
    if (config) level->StartWindLoot(WindLootOf(*config));
  };
  // The callback passed in is left unnamed and unused: OnPointsScored is subscribed instead and
  // calls the well's logic directly. The unsubscribe below must name that same function to find
  // the listener.
  game.subscribePointsScored = [](std::function<void(const EventScoreResult&)>) {
    if (Game* current = Game::Instance())
      current->SystemEventManager().Subscribe(SystemEventType::EventPointsScored,
                                              SystemEventManager<SystemEventType>::SystemEventListener::FromFunction(&OnPointsScored));
  };
  game.unsubscribePointsScored = [] {
    if (Game* current = Game::Instance())
      current->SystemEventManager().Unsubscribe(SystemEventType::EventPointsScored,
                                                SystemEventManager<SystemEventType>::SystemEventListener::FromFunction(&OnPointsScored));
  };
  QVEventWishingWell::InstallGame(std::move(game));

  Component_WishingWell::Scene& scene = Component_WishingWell::Hooks();
  scene.playableWishingWellLevel = InWellLevel;
  // The board handle is captured by copy because this lambda outlives Install. An unknown name, or
  // a definition with no list on the board, gives an empty result. Objects that are gone, dying or
  // dead are left out, so an item already being used up is not offered again. The pointers are
  // borrowed from the board.
  scene.liveObjectsOf = [board](const std::string& name) {
    std::vector<platform::GameObject*> live;
    const auto* definition = MatchObjectDefinition::Definitions.Find(name);
    if (!definition || !*definition) return live;
    const auto* list = board.Registries().drawnObjectLists.Find(*definition);
    if (!list) return live;
    for (const auto& object : *list)
      if (DrawnObject* drawn = object.Get(); drawn && !drawn->IsDying() && !drawn->Dead())
        live.push_back(&drawn->gameObject());
    return live;
  };
  // An object that is not a drawn object answers with an empty name.
  scene.templateOf = [](platform::GameObject& object) {
    const DrawnObject* drawn = object.GetComponent<DrawnObject>();
    return drawn ? drawn->PrefabName() : std::string();
  };
  scene.consume = [](platform::GameObject& object) {
    if (DrawnObject* drawn = object.GetComponent<DrawnObject>()) drawn->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  };
  scene.isGachaUnlocked = [] {
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    return hud && hud->IsGachaUnlocked();
  };
  scene.swoopCamera = [](float x, float y) {
    if (CameraManager* camera = CameraManager::Instance()) camera->SwoopTo(x, y);
  };
  scene.cinematicZoom = [](float zoom) {
    // In over 1 s; the cinematic ends after 1.5 s and keeps the zoom.
    if (QVCinematicController::TryStartCinematicZoom({}, 1.0f, zoom)) QVCinematicController::EndCinematic(1.5f, false, {});
  };
  scene.showVictoryAnimation = [](const std::string& text) { PopupFactory::ShowVictoryAnimation(text, nullptr); };
  scene.showCelebrationText = [](const platform::Vector3& at) { FloatingText::CreateCelebrationText(at); };
  scene.createEffect = [](const std::string& effect, const platform::Vector3& at) {
    (void)BoardPrefabs::CreateFromPrefabAt(effect, at);
  };
  scene.openGacha = [] {
    if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->OpenGacha();
  };
  scene.showBoonPointsBanner = [](std::int32_t points) {
    if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowBoonPointsBanner(points);
  };
  scene.canAffordGems = [](std::int32_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
  scene.showNotEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(false); };
  // The dialog's picture is optional: when the definition is not found, focal stays null and the
  // dialog is shown all the same. This dialog replaces the current popup, unlike the boon purchase
  // confirmation in InstallHooks, which stacks on top.
  scene.confirmGemWish = [](std::int32_t cost, std::function<void()> onConfirm) {
    std::shared_ptr<const MatchObjectDefinition> focal;
    if (const auto* found = MatchObjectDefinition::Definitions.Find("Event_WW_ConfirmBoonPurchase")) focal = *found;
    PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                           Localize("Script/Dialog_ConfirmPurchase_Header"), Localize("Dialogs/Den_Event_WW_Context_Coin"),
                           CurrencyID::Premium, cost, true, focal, true, std::move(onConfirm), nullptr, nullptr),
                       PopupAdditionMode::REPLACE);
  };
  scene.isSimulationPaused = [] {
    const Game* current = Game::Instance();
    return current && Game::IsSimulationPaused();
  };
  scene.localize = Localize;
  scene.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
  // The scene's boon plinth sells the goal's item while the boon runs.
  scene.setPlinthActive = [](const QVEventWishingWell::GoalConfig* goal,
                             const std::optional<LeaderboardRecordMetadata>& record) {
    // Without an engine or a plinth in the scene nothing happens. A null goal becomes a wish with
    // an empty item name, and of the record only its presence is passed on, not its contents.
    platform::Engine* engine = platform::Engine::Current();
    Component_BoonPlinth* plinth = engine ? engine->FindObjectOfType<Component_BoonPlinth>() : nullptr;
    if (plinth) plinth->SetActive(BoonWish{goal ? goal->ShoppableItem : std::string(), record.has_value()});
  };
  scene.setPlinthInactive = [] {
    platform::Engine* engine = platform::Engine::Current();
    if (Component_BoonPlinth* plinth = engine ? engine->FindObjectOfType<Component_BoonPlinth>() : nullptr)
      plinth->SetInactive();
  };
  scene.stopWindLoot = [] {
    if (Level* level = CurrentLevel()) level->StopWindLoot();
  };

  // The chooser given back by the goal chooser's cancel button glides to a free cell.
  Component_MergeGoals_Modal::ReturnChooser() = [board](const std::string& name, const platform::Vector3& at) {
    // Only x and y of the position are used; depth is dropped because the board places objects in
    // two dimensions.
    DrawnObject::CreateAtPointAndSwoopToFreeCell(board.Site(), name, platform::Vector2(at.x, at.y),
                                                 ItemSource::FromRedeem());
  };
  Component_WishingWell_Anchor::InLevel() = [] { return GameRoot::GameState() == GameStateID::InLevel; };
}

void WishingWellInstall::InstallHooks(WishingWellHooks& hooks) {
  // The level test comes first, so outside the well's level the occupant is not even searched for
  // a well and the answer is false. The throw below repeats the same gate instead of relying on an
  // earlier call to this one.
  hooks.canThrow = [](DrawnObject& occupant, DrawnObject& item) {
    Component_WishingWell* well = InWellLevel() ? WellOf(occupant) : nullptr;
    return well && well->CanThrowItemIntoWishingWell(item.gameObject());
  };
  hooks.tryThrow = [](DrawnObject& occupant, DrawnObject& item) {
    Component_WishingWell* well = InWellLevel() ? WellOf(occupant) : nullptr;
    return well && well->TryThrowItemIntoWishingWell(&item.gameObject());
  };
  // Not gated by the level test: it answers whenever a well with a drawn object exists.
  hooks.wellObject = []() -> platform::GameObject* {
    Component_WishingWell* well = Component_WishingWell::GetWishingWellWithDrawnObject();
    return well ? &well->gameObject() : nullptr;
  };
  hooks.inWishingWellEventLevel = InWellLevel;
  // Wider than the hook above: it asks only whether the current event has a well, wherever the
  // player is and whether or not the event is playable.
  hooks.eventHasWishingWell = [] {
    const auto& event = QVEventManager::GetCurrentEvent();
    return event && event->HasWishingWell();
  };
  // The wish itself is not examined. Any wish counts as expired as soon as no goal is active; the
  // goal and record are fetched only because the call needs somewhere to put them.
  hooks.isWishExpired = [](const BoonWish&) {
    const QVEventWishingWell::GoalConfig* goal = nullptr;
    std::optional<LeaderboardRecordMetadata> record;
    return !QVEventWishingWell::TryGetActiveGoalConfig(goal, record);
  };
  // The comparison is strict: with a threshold of 70, 70 healed cells keep the shop locked and 71
  // open it. Without an event or an installed cell counter it stays locked.
  hooks.isEventItemShopUnlocked = [] {
    const auto& event = QVEventManager::GetCurrentEvent();
    const auto& services = QVEventManager::GetServices();
    return event && services.healedCellCount && services.healedCellCount() > event->GetShopUnlockThreshold();
  };
  hooks.showBoonPurchaseConfirmation = [](BoonPurchaseConfirmation confirmation) {
    std::shared_ptr<const MatchObjectDefinition> focal;
    // The focus is optional, and so is its definition; with either one missing the dialog gets a
    // null picture.
    if (confirmation.focus)
      if (const auto* found = MatchObjectDefinition::Definitions.Find(confirmation.focus->PrefabName)) focal = *found;
    // The callbacks are moved out of the confirmation, which this lambda owns by value, so it must
    // not be used after this call.
    PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                           Localize(confirmation.titleTerm), Localize(confirmation.bodyTerm), CurrencyID::Premium,
                           confirmation.cost, true, focal, true, std::move(confirmation.onConfirm),
                           std::move(confirmation.onCancel), std::move(confirmation.onCantAfford)),
                       PopupAdditionMode::STACK);
  };
  hooks.wellTapped = [] {
    if (Component_WishingWell* well = Component_WishingWell::GetWishingWellWithDrawnObject()) well->OnClick_WishingWell();
  };
  hooks.sceneExitCleanup = [] { QVEventWishingWell::SceneExitCleanup(); };
}

}  // namespace ashvale
