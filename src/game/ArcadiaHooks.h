#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ashvale {

class BaseFogArea;
class DrawnObject;
class MatchObjectDefinition;

// What the game asks of the realm, which lives in a feature library above the game: the arcane
// power that the realm's orbs add when tapped, and reading the realm's record again after a cloud
// install, opening an arcane chest and taking season rewards, the orbs' effects, the fog dialogs of its
// board and its tutorial. Until the realm fills them the power counts as at its
// maximum, nothing is earned and a chest's tap finds no pack system.
struct ArcadiaHooks {
  std::function<bool()> arcanePowerAtMax;
  std::function<void(std::int32_t amount, DrawnObject& orb)> earnArcanePower;
  std::function<void()> reloadFromSave;
  // Opens the tapped arcane chest; false when the realm has no pack system.
  std::function<bool(DrawnObject& chest)> openArcanePack;
  // Opens the realm's shop on its gem tab, after the not-enough-gems dialog (which it replaces) or
  // from the HUD; unset: the next gem shop of the place is used.
  std::function<void(bool fromCannotAfford)> openGemShop;
  // Sends a season reward of amount objects of the definition to the realm and counts them for its
  // call to action; false when none could be sent. Unset: nothing is sent.
  std::function<bool(const std::string& definition, std::int32_t amount, const std::string& seasonId)> sendSeasonReward;
  // The tapped orb's burst and, when trailToBar, its trail to the HUD's power bar. Unset: none.
  std::function<void(DrawnObject& orb, bool trailToBar)> playArcaneOrbEffects;
  // The realm board's fog dialogs: an arcane or relic area opened (onFinished runs once the player
  // has closed the dialog), and a locked relic area's relic. Unset: the unlock goes on at once and
  // the locked area shows nothing.
  std::function<void(std::int32_t levelCount, std::function<void()> onFinished)> openArcaneFogUnlockedDialog;
  std::function<void(std::string_view relicName, std::string_view relicPrefabName, std::function<void()> onFinished)>
      openRelicFogUnlockedDialog;
  std::function<void(const MatchObjectDefinition& relic)> openRelicFogLockedDialog;
  // The realm's tutorial hears that an arcane area can now be opened. Unset: nothing.
  std::function<void(BaseFogArea& area)> arcaneFogIsUnlockable;
  // Whether the realm's level may keep the player now (its level guard's rule): a player it sends
  // home gets nothing of the realm's entry, its background bundle included. Unset: it may.
  std::function<bool()> admitsPlayer;
};

}  // namespace ashvale
