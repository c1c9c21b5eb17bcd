#pragma once

// The content's dragon kinds are rows of the dragon sheet, not of the object sheet: a test of the
// built-in content loads both, in the order of the game's data load (the crimson chain starts with
// its egg in the object sheet).

#include <gtest/gtest.h>

#include "game/creatures/MonsterDefinition.h"

namespace ashvale::board_test {

inline void LoadContentDragonSheet() {
  const MatchDataLoadResult dragons = MonsterDefinition::LoadAllMonsterDefinitions();
  EXPECT_TRUE(dragons.Ok()) << dragons.message;
}

}  // namespace ashvale::board_test
