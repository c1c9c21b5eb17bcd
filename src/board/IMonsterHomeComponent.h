#pragma once

#include "board/data/SaveData_MonsterHome.h"

namespace ashvale {

// The dragon-home part of a board object, as the drawn object sees it: the creatures' home
// component implements it on the home's scene object, and the drawn object writes and restores the
// home record of its save record through it, and hands it the player's taps.
class IMonsterHomeComponent {
 public:
  virtual ~IMonsterHomeComponent() = default;
  virtual SaveData_MonsterHome GetSaveDataObject() const = 0;
  virtual void InitFromSaveData(const SaveData_MonsterHome& data) = 0;
  // The player tapped the home.
  virtual void Tapped() = 0;
};

}  // namespace ashvale
