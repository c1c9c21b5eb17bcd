/*
 * Keeps a running price increase per tag and carries it in and out of the player data. Calls go
 * through Live(), which finds the manager of the current context, so totals belong to that manager
 * rather than to the static functions. Purchases add to the dictionary, the hook exports it on
 * save and puts a loaded one in its place.
 */
#include "game/shop/PermaCostIncManager.h"

#include <algorithm>
#include <limits>

#include "core/ContextSlot.h"
#include "platform/engine/EngineLog.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

std::shared_ptr<PermaCostIncManager::Increments> NewIncrements() {
  return std::make_shared<PermaCostIncManager::Increments>("PermaIncrements", "PermaCostIncManager");
}

class PermaCostIncsHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override {
    record.m_permaCostIncs = PermaCostIncManager::GetSaveDataObject().Export();
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    // A player record without this part leaves the current totals alone.
    if (record.m_permaCostIncs) PermaCostIncManager::InitFromSaveData(SaveData_PermaCostIncs(*record.m_permaCostIncs));
  }
};

}  // namespace

PermaCostIncManager::PermaCostIncManager() : m_live(NewIncrements()) {}

// Returns the pointer by reference so that loading and Reset can swap the whole dictionary.
std::shared_ptr<PermaCostIncManager::Increments>& PermaCostIncManager::Live() {
  return ContextSlot<PermaCostIncManager>::Current().m_live;
}

std::int32_t PermaCostIncManager::GetIncrementValue(const std::string& tag) {
  const std::int32_t* total = Live()->Find(tag);
  return total ? *total : 0;
}

void PermaCostIncManager::ItemPurchasedWithIncrementTag(const std::string& tag, std::int32_t amount) {
  // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483647 plus 5 becomes
  // 2147483652, then is held at 2147483647.
  const std::int64_t total = static_cast<std::int64_t>(GetIncrementValue(tag)) + amount;
  Live()->Set(tag, static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                                      std::numeric_limits<std::int32_t>::max())));
}

SaveData_PermaCostIncs PermaCostIncManager::GetSaveDataObject() {
  SaveData_PermaCostIncs record;
  // The record shares the dictionary, so purchases made before it is exported still show in it.
  record.PermaIncrements = Live();
  return record;
}

void PermaCostIncManager::InitFromSaveData(const SaveData_PermaCostIncs& record) {
  if (!record.PermaIncrements) return;
  Live() = record.PermaIncrements;
  platform::EngineLog::Log("PermaCostIncManager: the permanent increases of " + std::to_string(Live()->Count()) +
                           " tags loaded");
}

void PermaCostIncManager::InstallPlayerDataHook() {
  PlayerDataHooks::Install(PlayerDataPart::PermanentCostIncreases, std::make_shared<PermaCostIncsHook>());
}

void PermaCostIncManager::Reset() {
  // A fresh dictionary is put in rather than the old one emptied, so a record still holding the
  // old one keeps its totals.
  Live() = NewIncrements();
}

}  // namespace ashvale
