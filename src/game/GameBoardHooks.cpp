#include "game/GameBoardHooks.h"

#include <utility>

#include "board/BoardContext.h"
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

std::shared_ptr<const BoardContext> GameBoardHooks::Context() {
  static const std::shared_ptr<const BoardContext> context = [] {
    auto filled = std::make_shared<BoardContext>();
    filled->dragAndDropDriver = &MasterObjectMover::Instance();
    return filled;
  }();
  return context;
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
