/*
 * Asks the installed hooks how rewards go to the realm, and keeps the orb records that wait for a
 * save. Each question checks that its hook is set before calling it, so an unset one gives false,
 * nullopt or 0. SendToRealm passes the held list to the send hook, which may add to it;
 * TakeHeldForSave later hands the list over and leaves it empty.
 */
#include "features/liveevents/QVEventArcadiaRewards.h"

#include <utility>

#include "core/ContextSlot.h"

namespace ashvale {
namespace {

// The hooks in use: the game context's, else the process ones.
QVEventArcadiaRewards::Hooks& Installed() {
  return ContextSlot<QVEventArcadiaRewards::Hooks>::Current();
}

std::vector<SaveData_DrawnObject>& Held() {
  static std::vector<SaveData_DrawnObject> held;
  return held;
}

}  // namespace

void QVEventArcadiaRewards::InstallHooks(Hooks hooks) { Installed() = std::move(hooks); }

const QVEventArcadiaRewards::Hooks& QVEventArcadiaRewards::GetHooks() { return Installed(); }

bool QVEventArcadiaRewards::ShouldSendTierToRealm(std::int32_t tierIndex, std::int32_t beaconLevel) {
  // A yes also needs sendObject, since without it SendToRealm would send nothing and return 0.
  return Installed().sendTierToRealm && Installed().sendObject && Installed().sendTierToRealm(tierIndex, beaconLevel);
}

bool QVEventArcadiaRewards::ShouldSendEventOverToRealm(std::int32_t tierIndex, const SaveData_Event* record) {
  return Installed().sendEventOverToRealm && Installed().sendObject &&
         Installed().sendEventOverToRealm(tierIndex, record);
}

bool QVEventArcadiaRewards::HasRealmRewardForIndex(std::int32_t tierIndex) {
  return Installed().hasRealmRewardForIndex && Installed().hasRealmRewardForIndex(tierIndex);
}

std::optional<QVEventArcadiaRewards::TierOverride> QVEventArcadiaRewards::GetTierOverride(std::int32_t tierIndex,
                                                                                         std::int32_t beaconLevel) {
  if (!Installed().tierOverride) return std::nullopt;
  return Installed().tierOverride(tierIndex, beaconLevel);
}

std::int32_t QVEventArcadiaRewards::SendToRealm(const std::string& templateName, std::int32_t count,
                                                const std::string& eventId) {
  if (!Installed().sendObject) return 0;
  std::int32_t sent = 0;
  // A refused object is skipped, not retried: count 3 with one refusal gives sent 2 and a single
  // rewardsSent(2). A zero or negative count sends nothing.
  for (std::int32_t n = 0; n < count; ++n)
    if (Installed().sendObject(templateName, eventId, Held())) ++sent;
  if (sent > 0 && Installed().rewardsSent) Installed().rewardsSent(sent);
  return sent;
}

std::vector<SaveData_DrawnObject> QVEventArcadiaRewards::TakeHeldForSave() {
  std::vector<SaveData_DrawnObject> taken = std::move(Held());
  // A moved-from vector has no guaranteed content; the clear makes HasHeldForSave answer false
  // afterwards.
  Held().clear();
  return taken;
}

bool QVEventArcadiaRewards::HasHeldForSave() { return !Held().empty(); }

}  // namespace ashvale
