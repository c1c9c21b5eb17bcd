#include "ui/AndroidBackPathItem.h"

#include <algorithm>
#include <utility>

#include "core/DebugSwitches.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalDialogCounter.h"

namespace ashvale {
namespace {

AndroidBackPathHooks& Installed() {
  static AndroidBackPathHooks hooks;
  return hooks;
}

const char* TypeName(AndroidBackPathItemTypeID type) {
  return type == AndroidBackPathItemTypeID::LoadWorldMap ? "LoadWorldMap" : "LoadLevel";
}

std::string LoadedLevelId() {
  const auto& hook = Installed().loadedLevelId;
  return hook ? hook() : std::string();
}

bool InWorld() {
  const auto& hook = Installed().inWorld;
  return hook && hook();
}

}  // namespace

void AndroidBackPathItem::InstallHooks(AndroidBackPathHooks hooks) {
  Installed() = std::move(hooks);
}

const AndroidBackPathHooks& AndroidBackPathItem::Hooks() {
  return Installed();
}

void AndroidBackPathItem::ResetAndInitStack() {
  s_stack.clear();
}

void AndroidBackPathItem::AddWorldMap() {
  if (!IsLastItemWorldMap()) s_stack.emplace_back(AndroidBackPathItemTypeID::LoadWorldMap, std::string());
  TryPrintDebugBackButtonStack();
}

void AndroidBackPathItem::AddLevel(const std::string& levelId) {
  if (!IsLastItemLevelId(levelId)) s_stack.emplace_back(AndroidBackPathItemTypeID::LoadLevel, levelId);
  TryPrintDebugBackButtonStack();
}

bool AndroidBackPathItem::IsLastItemWorldMap() {
  return !s_stack.empty() && s_stack.back().Type == AndroidBackPathItemTypeID::LoadWorldMap;
}

bool AndroidBackPathItem::IsLastItemLevelId(const std::string& levelId) {
  return !s_stack.empty() && s_stack.back().Type == AndroidBackPathItemTypeID::LoadLevel &&
         s_stack.back().TargetLevelID == levelId;
}

void AndroidBackPathItem::LevelJustWonOrLost(const std::string& levelId) {
  if (s_stack.empty()) return;
  if (s_stack.back().Type == AndroidBackPathItemTypeID::LoadWorldMap) s_stack.pop_back();
  std::erase_if(s_stack, [&levelId](const AndroidBackPathItem& item) {
    return item.Type == AndroidBackPathItemTypeID::LoadLevel && item.TargetLevelID == levelId;
  });
}

void AndroidBackPathItem::CleanLastItemsIfDupesOfCurrentLocation() {
  const std::string level = LoadedLevelId();
  const bool inWorld = InWorld();
  while (!s_stack.empty()) {
    const AndroidBackPathItem& top = s_stack.back();
    const bool here = top.Type == AndroidBackPathItemTypeID::LoadLevel ? !level.empty() && top.TargetLevelID == level
                                                                        : inWorld;
    if (!here) break;
    s_stack.pop_back();
  }
}

void AndroidBackPathItem::AndroidBackButtonPressed() {
  const AndroidBackPathHooks& hooks = Installed();
  if (ModalDialogCounter::AreAnyPopupsShowing()) return;
  if (hooks.levelLoadedAndNotPlaying && hooks.levelLoadedAndNotPlaying()) return;
  CleanLastItemsIfDupesOfCurrentLocation();
  if (s_stack.empty()) {
    if (hooks.quit) hooks.quit();
    return;
  }
  const AndroidBackPathItem top = s_stack.back();
  s_stack.pop_back();
  if (top.Type == AndroidBackPathItemTypeID::LoadLevel) {
    const bool entered = hooks.tryEnterLevel && hooks.tryEnterLevel(top.TargetLevelID);
    if (!entered) s_stack.push_back(top);
  } else if (hooks.loadWorldMap) {
    hooks.loadWorldMap();
  }
  TryPrintDebugBackButtonStack();
}

void AndroidBackPathItem::TryPrintDebugBackButtonStack() {
  if (!DEBUG::PrintBackButtonStack) return;
  platform::EngineLog::Log("BACK BUTTON STACK:\n" + GetAsString());
}

std::string AndroidBackPathItem::GetAsString() {
  const AndroidBackPathHooks& hooks = Installed();
  std::string text;
  for (std::size_t i = 0; i < s_stack.size(); ++i) {
    const AndroidBackPathItem& item = s_stack[i];
    text += "[" + std::to_string(i) + "] - " + TypeName(item.Type);
    if (item.Type == AndroidBackPathItemTypeID::LoadLevel) {
      const bool home = hooks.isHomeArea && hooks.isHomeArea(item.TargetLevelID);
      text += home ? "--> ---HOME---" : (hooks.levelBanner ? hooks.levelBanner(item.TargetLevelID) : std::string());
    }
    text += "    ";
  }
  return text;
}

}  // namespace ashvale
