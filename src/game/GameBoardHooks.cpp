#include "game/GameBoardHooks.h"

#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/DrawnObjectManager.h"
#include "core/GlobalsSceneHooks.h"
#include "core/GlobalsSceneUtils.h"
#include "core/IBoardQueries.h"
#include "game/Game.h"
#include "game/InputManager.h"
#include "game/MasterObjectMover.h"

namespace ashvale {
namespace {

bool InLevel() {
  return Game::Instance() != nullptr && Game::GameState() == GameStateID::InLevel;
}

// The current board as the scene hit tests see it.
class CurrentBoardQueries final : public IBoardQueries {
 public:
  DrawnObjectBase* GetCellOccupant(float worldX, float worldY) const override {
    const Cell* cell = Board::Exists() ? Board::Instance()->GetCell(worldX, worldY) : nullptr;
    return cell ? cell->Occupant() : nullptr;
  }
  bool InWideBounds_WorldSpace(const platform::Vector3& position) const override {
    return Board::Exists() && Board::Instance()->InWideBounds_WorldSpace(position);
  }
  platform::Vector3 GetRandomPointOnInternalGridJoint() override {
    if (!Board::Exists()) return {};
    const platform::Vector2 joint = Board::Instance()->GetRandomPointOnInternalGridJoint();
    return {joint.x, joint.y, 0.0f};
  }
};

CurrentBoardQueries s_boardQueries;

}  // namespace

void GameBoardHooks::Install() {
  GlobalsSceneHooks hooks;
  hooks.inLevelOrHome = [] { return InLevel(); };
  hooks.currentBoard = []() -> IBoardQueries* { return Board::Exists() ? &s_boardQueries : nullptr; };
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
