/*
 * Draws an island from the missions manager's current data and draws it again when something
 * changes. Init stores what the island needs, runs a full Render and subscribes to the manager's
 * event bus; after that a tap or an earned badge leads back to Render. The manager is fetched anew
 * on each call, and without one Render changes nothing while Refresh hides the arrow. The bus
 * pointer stored by Subscribe is what OnDestroy checks when it unsubscribes.
 */
#include "features/dragon_missions/ui/DragonMissionsWorldMap_Island.h"

#include <utility>

#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
using Island = DragonMissionsWorldMap_Island;

// The search resumes after the inserted value, so a value that contains the token is not replaced
// again. The token must not be empty, as an empty one matches everywhere.
std::string ReplaceAll(std::string text, const std::string& token, const std::string& value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
  return text;
}

}  // namespace

DragonMissionsManager* Island::Manager() {
  return DragonMissionsBeacon::Services().manager ? DragonMissionsBeacon::Services().manager() : nullptr;
}

void Island::Init(const std::string& worldId, TapCallback onTap, int index, MapHooks map) {
  _worldId = worldId;
  _onTap = std::move(onTap);
  _index = index;
  _map = std::move(map);
  gameObject().SetName("Island_" + worldId);
  // Render reads the id, the index and the hooks, so it has to follow the assignments above.
  Render();
  Subscribe();
}

void Island::Render() {
  DragonMissionsManager* manager = Manager();
  const DragonMissionWorld* world = manager ? manager->GetWorldById(_worldId) : nullptr;
  if (!world) return;
  const bool unlocked = manager->IsWorldUnlocked(_worldId);
  const auto& localise = DragonMissionsBeacon::Services().localise;
  UIUtils::SafeSetActive(LockedContainer, !unlocked);
  UIUtils::SafeSetText(WorldNameLabel, localise ? localise(world->NameLocKey) : world->NameLocKey);
  if (platform::TextLabel* locked = LockedLabel.Get())
    locked->gameObject().SetActive(manager->IsWorldNextToBeUnlocked(_worldId));
  // The badges still needed; zero or less once the player has them.
  const std::string unlockText = localise ? localise(kUnlockTextTerm) : std::string(kUnlockTextTerm);
  // With UnlockBadges at 12 and 5 badges held, the token becomes "7".
  UIUtils::SafeSetLiteralText(UnlockText, ReplaceAll(unlockText, kUnlockTextToken,
                                                     std::to_string(world->UnlockBadges - manager->GetNumBadges())));
  UIUtils::SafeSetColor(Images, unlocked ? platform::Color::White() : kLockedScrimColor);
  UIUtils::SafeSetActive(MasteredContainer, manager->HasMasteredWorld(_worldId));
  UIUtils::SafeSetActive(NewBadgeContainer, manager->ShouldBadgeWorld(_worldId));
  RenderActiveMissions();
  Refresh();
  ApplyYOffset();
}

void Island::RenderActiveMissions() {
  DragonMissionsManager* manager = Manager();
  if (!manager) return;
  int running = 0;
  for (const SaveData_DragonMissionInstance& instance : manager->GetActiveMissions()) {
    // An instance without a mission id is looked up as ""; one whose mission is not found is not
    // counted.
    const DragonMission* mission = manager->GetMissionById(instance.MissionId.value_or(""));
    if (mission && mission->WorldId == _worldId) ++running;
  }
  UIUtils::SafeSetActive(ActiveMissionContainer, running > 0);
  UIUtils::SafeSetLiteralText(ActiveMissionsLabel, std::to_string(running));
  UIUtils::SafeSetState(StateSwitchRef, manager->WorldHasActiveMission(_worldId) ? "Active" : "Inactive");
}

void Island::Refresh() {
  const DragonMissionsManager* manager = Manager();
  UIUtils::SafeSetActive(TapArrow,
                         manager && manager->IsFTUEStepActive(FTUE::SelectWorld) && manager->IsWorldUnlocked(_worldId));
}

void Island::ApplyYOffset() {
  if (!_didCalculateYOffset) {
    const std::optional<float> offset = _map.yOffset ? _map.yOffset(static_cast<float>(_index)) : std::nullopt;
    // Returning with the flag unset lets a later call ask again; once an offset is found it is
    // kept and the hook is not called any more.
    if (!offset) return;
    _yOffset = *offset;
    _didCalculateYOffset = true;
  }
  platform::GameObject* content = Content.Get();
  if (!content) return;
  if (auto* rect = content->GetComponent<platform::RectTransform>()) {
    rect->SetAnchoredPosition({rect->anchoredPosition().x, _yOffset});
    return;
  }
  // Without a RectTransform the body is moved in local space: x is kept and z is set to 0.
  const platform::Vector3 at = content->transform().localPosition();
  content->transform().SetLocalPosition({at.x, _yOffset, 0.0f});
}

// Live update puts the stored offset back on the body each frame. It also gives an island that got
// no offset in Render another try.
void Island::Update() {
  if (_map.liveUpdate && _map.liveUpdate()) ApplyYOffset();
}

void Island::BT_OnTapIsland() {
  DragonMissionsManager* manager = Manager();
  const DragonMissionWorld* world = manager ? manager->GetWorldById(_worldId) : nullptr;
  ServicesOf(UIServices).sendUIEvent("world_select");
  if (const auto& send = ServicesOf(UIServices).map.sendWorldFunnel; send && manager)
    send("click", _worldId, world ? world->UnlockBadges : 0, manager->GetNumBadges());
  if (_onTap) _onTap(_worldId);
  // Drawn after the handler has run, so that what it changed in the manager shows at once.
  Render();
}

void Island::Subscribe() {
  // A stored bus means the island already listens, so a second Init does not subscribe twice.
  if (m_events) return;
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events)
    m_events->Subscribe(SystemEventType::DragonMissionsMasteryBadgeEarned,
                        Listener::Bind<&Island::OnBadgeEarned>(this));
}

void Island::Unsubscribe() {
  DragonMissionsManager* manager = Manager();
  // The bus is used only if the manager still hands out the same one; otherwise the stored pointer
  // may be stale and is just dropped.
  if (m_events && manager && manager->EventBus() == m_events)
    m_events->Unsubscribe(SystemEventType::DragonMissionsMasteryBadgeEarned,
                          Listener::Bind<&Island::OnBadgeEarned>(this));
  m_events = nullptr;
}

void Island::OnBadgeEarned(SystemEventManager<SystemEventType>::SystemEvent) {
  Render();
}

void Island::OnDestroy() {
  Unsubscribe();
}

}  // namespace ashvale
