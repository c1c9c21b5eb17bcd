#pragma once

#include "game/GameRoot.h"
#include "save/records/PlayerDataHooks.h"

namespace ashvale {

// The game's part of the player data: where the player left the game. A save made while a level or
// the camp is running (and no scene change is under way) records that level; loading the record
// gives the game the level to reopen at the next start (GamePreviouslyExitedOnLevelID). The drawn
// objects' GUID counter and the dragons' extra harvesters earned in play are saved and read back
// the same way. The other
// fields of the part, whose owners are not in the game yet, are kept and written back unchanged.
class GamePlayerDataHook final : public IPlayerDataHook {
 public:
  explicit GamePlayerDataHook(GameRootLink root) : m_root(std::move(root)) {}
  void OnSave(SaveData_PlayerData& record) override;
  void OnLoad(const SaveData_PlayerData& record) override;

  // Installs the hook as the owner of the game's part; it answers for that root while it lives
  // (once it is gone, the root's fields are neither recorded nor restored).
  static void Install(GameRoot& root);

 private:
  PassThroughPlayerDataHook m_rest{PlayerDataPart::Game};
  GameRootLink m_root;
};

}  // namespace ashvale
