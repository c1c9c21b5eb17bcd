// What a cell asks of the cloud dungeon's keyholes: whether an object fits the keyhole, and the
// key silhouette shown in it, told of a fitting object put in or taken out and of the land's death
// and revival.

#include "board/Board.h"
#include "board/Cell.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyObject.h"

namespace ashvale {

bool Cell::FitsKeyhole(const DrawnObject& object) const {
  return CloudDungeon::FitsKeyhole(object, *this);
}

void Cell::SilhouetteUnlockPending() {
  if (Component_KeyObject* silhouette = KeyObjectSilhoutte.Get()) silhouette->ValidUnlockPending();
}

void Cell::SilhouetteUnlockPendingEnded() {
  if (Component_KeyObject* silhouette = KeyObjectSilhoutte.Get()) silhouette->ValidUnlockPending_Ended();
}

void Cell::SilhouetteLandDied() {
  if (Component_KeyObject* silhouette = KeyObjectSilhoutte.Get()) silhouette->MakeDead();
}

void Cell::SilhouetteLandRevived() {
  if (Component_KeyObject* silhouette = KeyObjectSilhoutte.Get()) silhouette->MakeAlive();
}

bool Cell::AnyFoggedCellDead(const Board& board) {
  return CloudDungeon::IsThereAnyCellWithFogAndDead(board);
}

}  // namespace ashvale
