/*
 * Keeps the stack of places the player can go back to and walks it when back is pressed. Both the
 * stack and the hooks come from the current context, so every static call here works on the same
 * game's path. Entries are pushed unless the top already names that place, trimmed when a level
 * ends, and cleared of the current location before a step back. The hooks tell where the player is
 * and carry out the move; each may be unset and is tested before use.
 */
#include "ui/AndroidBackPathItem.h"

#include <algorithm>
#include <utility>

#include "core/ContextSlot.h"
#include "core/DebugSwitches.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalDialogCounter.h"

namespace ashvale {
namespace {

// Looks the slot up on each call; a reference kept across a change of context would still point to
// the former game's stack.
std::vector<AndroidBackPathItem>& Stack() {
  return ContextSlot<AndroidBackPath>::Current().stack;
}

AndroidBackPathHooks& Installed() {
  return ContextSlot<AndroidBackPath>::Current().hooks;
}

// Every type other than LoadWorldMap reads as "LoadLevel".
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

std::vector<AndroidBackPathItem>& AndroidBackPathItem::BackButtonStack() {
  return Stack();
}

void AndroidBackPathItem::InstallHooks(AndroidBackPathHooks hooks) {
  // Replaces the whole set: a hook left empty in the argument is unset afterwards, even if it was
  // installed before.
  Installed() = std::move(hooks);
}

const AndroidBackPathHooks& AndroidBackPathItem::Hooks() {
  return Installed();
}

void AndroidBackPathItem::ResetAndInitStack() {
  Stack().clear();
}

void AndroidBackPathItem::AddWorldMap() {
  // Only the top is compared, so map, level A, map is a valid path, while a second map straight
  // after the first is not pushed.
  if (!IsLastItemWorldMap()) Stack().emplace_back(AndroidBackPathItemTypeID::LoadWorldMap, std::string());
  TryPrintDebugBackButtonStack();
}

void AndroidBackPathItem::AddLevel(const std::string& levelId) {
  if (!IsLastItemLevelId(levelId)) Stack().emplace_back(AndroidBackPathItemTypeID::LoadLevel, levelId);
  TryPrintDebugBackButtonStack();
}

bool AndroidBackPathItem::IsLastItemWorldMap() {
  return !Stack().empty() && Stack().back().Type == AndroidBackPathItemTypeID::LoadWorldMap;
}

bool AndroidBackPathItem::IsLastItemLevelId(const std::string& levelId) {
  return !Stack().empty() && Stack().back().Type == AndroidBackPathItemTypeID::LoadLevel &&
         Stack().back().TargetLevelID == levelId;
}

// With [map, A, B, map] and A ended, the top map goes first and then A, leaving [map, B]. Only one
// map entry is taken from the top, but entries of the level go wherever they stand.
void AndroidBackPathItem::LevelJustWonOrLost(const std::string& levelId) {
  if (Stack().empty()) return;
  if (Stack().back().Type == AndroidBackPathItemTypeID::LoadWorldMap) Stack().pop_back();
  std::erase_if(Stack(), [&levelId](const AndroidBackPathItem& item) {
    return item.Type == AndroidBackPathItemTypeID::LoadLevel && item.TargetLevelID == levelId;
  });
}

void AndroidBackPathItem::CleanLastItemsIfDupesOfCurrentLocation() {
  // Asked once before the loop, since trimming the stack does not move the player.
  const std::string level = LoadedLevelId();
  const bool inWorld = InWorld();
  // A loop, because removing a level can leave equal neighbours: [map, A, map] without A is [map,
  // map], and both must go when the player is on the map.
  while (!Stack().empty()) {
    const AndroidBackPathItem& top = Stack().back();
    // An empty id means no level is loaded, so a level entry cannot match then.
    const bool here = top.Type == AndroidBackPathItemTypeID::LoadLevel ? !level.empty() && top.TargetLevelID == level
                                                                        : inWorld;
    if (!here) break;
    Stack().pop_back();
  }
}

void AndroidBackPathItem::AndroidBackButtonPressed() {
  const AndroidBackPathHooks& hooks = Installed();
  // An open popup or a loaded level that is not being played swallows the press and leaves the
  // stack as it is.
  if (ModalDialogCounter::AreAnyPopupsShowing()) return;
  if (hooks.levelLoadedAndNotPlaying && hooks.levelLoadedAndNotPlaying()) return;
  // Must come before the empty test: if only the current place is left on the path, the press has
  // to quit and not reload that place.
  CleanLastItemsIfDupesOfCurrentLocation();
  if (Stack().empty()) {
    if (hooks.quit) hooks.quit();
    return;
  }
  // A copy, since pop_back destroys the element and the id is still needed. The entry is off the
  // stack before a hook runs, so the hook sees the path without it.
  const AndroidBackPathItem top = Stack().back();
  Stack().pop_back();
  if (top.Type == AndroidBackPathItemTypeID::LoadLevel) {
    const bool entered = hooks.tryEnterLevel && hooks.tryEnterLevel(top.TargetLevelID);
    // A refused or unhooked entry puts the step back, so the next press tries the same level
    // again.
    if (!entered) Stack().push_back(top);
  } else if (hooks.loadWorldMap) {
    hooks.loadWorldMap();
  }
  TryPrintDebugBackButtonStack();
}

void AndroidBackPathItem::TryPrintDebugBackButtonStack() {
  // Tested first, so the text is not built while the switch is off.
  if (!DEBUG::PrintBackButtonStack) return;
  platform::EngineLog::Log("BACK BUTTON STACK:\n" + GetAsString());
}

// A map entry followed by the home level gives "[0] - LoadWorldMap    [1] - LoadLevel-->
// ---HOME---    "; any other level shows its banner text in place of the home mark.
std::string AndroidBackPathItem::GetAsString() {
  const AndroidBackPathHooks& hooks = Installed();
  std::string text;
  for (std::size_t i = 0; i < Stack().size(); ++i) {
    const AndroidBackPathItem& item = Stack()[i];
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
