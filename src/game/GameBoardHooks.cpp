#include "game/GameBoardHooks.h"

#include <utility>

#include "board/DrawnObject.h"
#include "board/DrawnObjectManager.h"
#include "core/GlobalsSceneHooks.h"
#include "core/GlobalsSceneUtils.h"
#include "game/Game.h"
#include "game/InputManager.h"
#include "game/MasterObjectMover.h"

namespace ashvale {
namespace {

bool InLevel() {
  return Game::Instance() != nullptr && Game::GameState() == GameStateID::InLevel;
}

}  // namespace

void GameBoardHooks::Install() {
  GlobalsSceneHooks hooks;
  hooks.inLevelOrHome = [] { return InLevel(); };
  GlobalsSceneUtils::InstallHooks(std::move(hooks));
}

void GameBoardHooks::Update() {
  DrawnObject::Manager().Update();
}

void GameBoardHooks::LateUpdate() {
  if (InLevel()) InputManager::LateUpdate_PlayingState();
}

void GameBoardHooks::OnSceneChanged() {
  MasterObjectMover::Instance().SceneChangeCleanup();
}

}  // namespace ashvale
