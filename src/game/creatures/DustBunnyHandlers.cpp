/*
 * Connects dust-bunny events to their results in the camp and in the dragon house. Both handlers
 * subscribe while enabled and let the bunnies out of a destroyed object that still holds some.
 * Once all visible bunnies are found, the camp handler adds a mayhem stamp, turns a full set into
 * a crate and leads into the entry dialog. The house handler instead starts the wait for the next
 * batch, announces it and may start the mayhem that the camp handler later finishes.
 */
#include "game/creatures/DustBunnyHandlers.h"

#include <set>
#include <string>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "core/GlobalsSceneUtils.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DustBunny.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "net/Logger.h"

namespace ashvale {

namespace {

using ObjectListener = DrawnObject::DrawnObjectHandler::Listener;
using Bus = SystemEventManager<SystemEventType>;

DragonHouseServices& Services() { return DragonHouseManager::Services(); }

// Where the handlers make objects: the board being played, else the defaults.
BoardSite CurrentSite() {
  Board* board = Services().CurrentBoard();
  return board != nullptr ? BoardSite(*board) : BoardSite();
}

Logger& CampLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DustBunnyInCampHandler");
  return logger;
}

Logger& HouseLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DustBunnyInHouseHandler");
  return logger;
}

// A destroyed object that still holds bunnies lets them out.
void ReleaseFrom(DrawnObject& object) {
  DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::TryGetInstance();
  // Objects without bunnies, and a game without a spawn handler, pass through with no effect.
  if (spawner && spawner->HasBunnies(object.GUID())) spawner->DoesReleaseBunnyOnTap(object);
}

DrawnObject* EventBunny(const Bus::SystemEvent& event) {
  const auto* handle = event.Data.As<platform::Handle<DrawnObject>>();
  // The result is null both when the event carries no object handle and when the bunny it names is
  // already gone.
  return handle ? handle->Get() : nullptr;
}

}  // namespace

// --- The camp ---

void DustBunnyInCampHandler::Listen(bool on) {
  // Repeated calls with the same state stop here, so a listener is neither added twice nor removed
  // twice.
  if (on == m_listening) return;
  m_listening = on;
  // The listeners are bound afresh on each call. Removal relies on the same method and object
  // giving a listener equal to the one added.
  const auto destroyed = ObjectListener::Bind<&DustBunnyInCampHandler::OnObjectDestroyed>(this);
  const auto found = Bus::SystemEventListener::Bind<&DustBunnyInCampHandler::OnAllVisibleFound>(this);
  const auto batch = Bus::SystemEventListener::Bind<&DustBunnyInCampHandler::OnNewBatch>(this);
  Bus* bus = DragonHouseManager::Services().EventBus();
  if (on) {
    DrawnObject::OnObjectDestroy.AddListener(destroyed);
    if (bus) {
      bus->Subscribe(SystemEventType::AllVisibleDustBunniesDiscovered, found);
      bus->Subscribe(SystemEventType::NewBatchOfDustBunniesAssigned, batch);
    }
  } else {
    DrawnObject::OnObjectDestroy.RemoveListener(destroyed);
    if (bus) {
      bus->Unsubscribe(SystemEventType::AllVisibleDustBunniesDiscovered, found);
      bus->Unsubscribe(SystemEventType::NewBatchOfDustBunniesAssigned, batch);
    }
  }
}

void DustBunnyInCampHandler::OnEnable() { Listen(true); }
void DustBunnyInCampHandler::OnDisable() { Listen(false); }

void DustBunnyInCampHandler::OnObjectDestroyed(DrawnObject& object) { ReleaseFrom(object); }

LootOrb* DustBunnyInCampHandler::LastCrate() const {
  // The crate is held through a handle, so this answers null before the first crate and again once
  // the latest one has gone.
  DrawnObject* object = m_lastCrateObject.Get();
  return object ? object->gameObject().GetComponent<LootOrb>() : nullptr;
}

void DustBunnyInCampHandler::OnNewBatch(Bus::SystemEvent /*event*/) {
  if (!DragonHouseManager::IsLoaded()) {
    CampLog().Error("Tried to get new bunnies in camp but feature is not active!");
    return;
  }
  platform::GameObject* beacon = DustBunny::s_beaconInstance.Get();
  // The trails start at the beacon, so without one there is nothing to show.
  if (beacon == nullptr) return;
  const platform::Vector3 from = beacon->transform().position();
  const Board* board = Services().CurrentBoard();
  std::set<std::uint64_t> holders;
  for (const SaveData_DustBunnyItem& item : DragonHouseManager::GetCampBunniesSave().o_bunniesData) {
    // Several bunnies can share one holder, which gets a single trail: items with object ids 7, 7
    // and 9 send two trails. Holders not found on the board are skipped.
    if (!holders.insert(item.objectId).second) continue;
    if (DrawnObject* holder = board != nullptr ? board->Registries().TryGetFromGuidMap(item.objectId) : nullptr)
      DustBunny::SpawnDustVFX(&holder->Root(), false, from, {});
  }
}

void DustBunnyInCampHandler::OnAllVisibleFound(Bus::SystemEvent event) {
  if (!DragonHouseManager::IsLoaded()) {
    CampLog().Error("Collected all dust bunnies in Camp but DH feature is not active!");
    return;
  }
  // The reward is fetched before any stamp is counted, so a missing or empty id leaves the save
  // and the running mayhem untouched.
  const std::optional<std::string> rewardId = DragonHouseManager::GetNextMayhemRewardId();
  if (!rewardId || rewardId->empty()) {
    CampLog().Error("Mayhem reward ID is null! Mayhem feature is disabled.");
    return;
  }
  DrawnObject* bunny = EventBunny(event);
  // Without the bunny, the camera's position stands in as the place where a crate appears.
  const platform::Vector3 position = bunny ? bunny->Root().transform().position() : DragonHouseManager::Services().MainCameraPosition();

  SaveData_DragonHouse& save = DragonHouseManager::SaveData();
  // The local copy keeps the count reached, because a full set resets the saved one below. If the
  // maximum were 3, a saved 2 would become 3, the save would return to 0 and the dialog would
  // still be given 3.
  const std::int32_t stamps = ++save.MayhemStampCount;
  CampLog().Debug("Collected a Mayhem Stamp, count={0}", stamps);
  DragonHouseManager::Services().SendMayhemFunnelEvent("finish", "");
  DragonHouseManager::Services().TryRegisterMayhemFtueEvent("camp_dialogue", "success");
  if (stamps >= DragonHouseManager::MaxMayhemStampCount) DragonHouseManager::Services().SendMayhemFunnelEvent("crate", "");
  DragonHouseManager::StopMayhem();

  LootOrb* crate = nullptr;
  if (stamps >= DragonHouseManager::MaxMayhemStampCount) {
    save.MayhemStampCount = 0;
    save.MayhemCrateCollectedCount += 1;
    save.MayhemCrateCollectedDay = DragonHouseManager::UtcDate(DragonHouseManager::Now());
    CampLog().Debug("Collected a Mayhem Crate, count={0}, day={1}, reward={2}", save.MayhemCrateCollectedCount,
                    save.MayhemCrateCollectedDay, *rewardId);
    crate = LootOrb::Create(CurrentSite(), *rewardId, ItemSource::FromBunnyMayhem(), LootOrb::LootOrbSource::BunnyMayhem);
    if (crate != nullptr) {
      // The orb, its bundle and its board object are each checked, as any of them may be absent.
      if (LootBundle* bundle = crate->Bundle()) bundle->IsMayhemReward = true;
      if (DrawnObject* orbObject = crate->Object()) {
        platform::Transform& root = orbObject->Root().transform();
        root.SetPosition(position);
        // Remembered for LastCrate.
        m_lastCrateObject = orbObject;
      }
    }
    DragonHouseManager::Services().SendMayhemCrateEvent(*rewardId);
  }

  const std::string reward = *rewardId;
  // With no bunny to look at, the cinematic is left out and the dialog is queued immediately. The
  // stamp, and a crate if one was due, have already been counted.
  if (bunny == nullptr) {
    CampLog().Error("Failed to release a dust bunny!");
    DragonHouseManager::Services().QueueDragonHouseEntryDialog(stamps, reward);
    return;
  }
  DragonHouseManager::Services().StartCinematicToPosition(position, k_cinematicTransition, k_cinematicZoom, k_cinematicSeconds);
  // The camera follows the crate if one was made, otherwise the bunny.
  DrawnObject* follow = crate && crate->Object() ? crate->Object() : bunny;
  DragonHouseManager::Services().SetCameraFollowTarget(follow);
  // The delay equals the cinematic's own length, so the follow target is released and the dialog
  // queued as it ends. The count and reward are captured by value because this method has long
  // returned by then.
  GlobalsSceneUtils::WaitThenDo(
      k_cinematicSeconds,
      [stamps, reward] {
        DragonHouseServices& services = DragonHouseManager::Services();
        services.SetCameraFollowTarget(nullptr);
        // The state may have changed during the wait, so the dialog is queued only if the game is
        // still in a level.
        if (services.InLevelState()) services.QueueDragonHouseEntryDialog(stamps, reward);
      },
      GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

// --- The dragon house ---

void DustBunnyInHouseHandler::Listen(bool on) {
  // The same guard as in the camp handler: only a change of state touches the subscriptions.
  if (on == m_listening) return;
  m_listening = on;
  const auto destroyed = ObjectListener::Bind<&DustBunnyInHouseHandler::OnObjectDestroyed>(this);
  const auto found = Bus::SystemEventListener::Bind<&DustBunnyInHouseHandler::OnAllVisibleFound>(this);
  Bus* bus = DragonHouseManager::Services().EventBus();
  if (on) {
    DrawnObject::OnObjectDestroy.AddListener(destroyed);
    if (bus) bus->Subscribe(SystemEventType::AllVisibleDustBunniesDiscovered, found);
  } else {
    DrawnObject::OnObjectDestroy.RemoveListener(destroyed);
    if (bus) bus->Unsubscribe(SystemEventType::AllVisibleDustBunniesDiscovered, found);
  }
}

void DustBunnyInHouseHandler::OnEnable() { Listen(true); }
void DustBunnyInHouseHandler::OnDisable() { Listen(false); }

void DustBunnyInHouseHandler::OnObjectDestroyed(DrawnObject& object) { ReleaseFrom(object); }

std::string DustBunnyInHouseHandler::FormatHours(std::string text, long long hours) {
  const std::string placeholder = "{0}";
  // Only the first placeholder is replaced, and a text without one comes back unchanged: "{0} h"
  // with 3 hours gives "3 h".
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), std::to_string(hours));
  return text;
}

void DustBunnyInHouseHandler::OnAllVisibleFound(Bus::SystemEvent /*event*/) {
  // The wait is marked and its start time set before the remaining seconds are asked for, so that
  // the answer belongs to the new wait.
  DragonHouseManager::SetBunniesWaitingToRespawn(true);
  DragonHouseManager::SetDustBunniesSpawnTimeStarted();
  const DragonHouseConfig* config = DragonHouseManager::Config();
  const std::int64_t seconds = DragonHouseManager::GetHouseBunniesSave().GetSecondsUntilNextSpawn(
      config ? std::optional<std::int64_t>(static_cast<std::int64_t>(config->DragonDustTimeDelta)) : std::nullopt);
  // With less than a second left, neither the banner nor the attempt to start a mayhem follows.
  if (seconds < 1) return;
  // Integer division rounds down to whole hours: 7199 s gives 1, and anything under 3600 s gives
  // 0.
  const long long hours = (seconds / 60) / 60;
  DragonHouseServices& services = DragonHouseManager::Services();
  // Availability is asked before TryStartMayhem runs below. The mayhem text is shown as it is,
  // without the hours.
  m_lastBanner = DragonHouseManager::IsMayhemAvailable()
                     ? services.LocalisedTerm("Script/DH_BM_Notif_Body")
                     : FormatHours(services.LocalisedTerm("Script/DH_Bunnies_Collect_Body"), hours);
  services.ShowBannerDustBunnies(m_lastBanner);
  // The tip is requested only after the mayhem has started. If the tip does not show, the mayhem
  // keeps running and just the first-time event and the exit arrow are left out.
  if (DragonHouseManager::TryStartMayhem() && services.ShowGameTip(k_mayhemTip)) {
    services.TryRegisterMayhemFtueEvent("dh_dialogue", "start");
    services.EnableHelpArrow(k_exitArrow);
  }
  HouseLog().Debug("All visible bunnies found; the next batch in {0} s", seconds);
}

}  // namespace ashvale
