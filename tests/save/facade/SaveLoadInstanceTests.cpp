#include <gtest/gtest.h>

#include "save/facade/QVSaveLoad.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// The facade's hooks and switches belong to the instance in use: a fresh one starts with saves off
// and nothing installed, and what it was given never reaches the instance before it.
TEST(SaveLoadInstanceTest, HooksAndSwitchesStayWithTheirInstance) {
  testing_support::OwnSlot<QVSaveLoad::State> outer;
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  QVSaveLoad::SetSaveAccessor(QVSaveLoad::kPlayerDataFile, [] { return QVSaveLoad::Record{}; });
  ASSERT_FALSE(QVSaveLoad::SAVE_DISABLED());
  ASSERT_TRUE(QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile));
  {
    testing_support::OwnSlot<QVSaveLoad::State> inner;
    EXPECT_TRUE(QVSaveLoad::SAVE_DISABLED());
    EXPECT_FALSE(QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile));
    EXPECT_EQ(QVSaveLoad::LocalManager(), nullptr);
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
    QVSaveLoad::DISABLE_SAVE_FOR_SAVE_DELETION = true;
    QVSaveLoad::SetSaveAccessor(QVSaveLoad::kTutorialFile, [] { return QVSaveLoad::Record{}; });
    EXPECT_TRUE(QVSaveLoad::SAVE_DISABLED());
  }
  EXPECT_FALSE(QVSaveLoad::SAVE_DISABLED());
  EXPECT_FALSE(QVSaveLoad::DISABLE_SAVE_FOR_SAVE_DELETION);
  EXPECT_TRUE(QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile));
  EXPECT_FALSE(QVSaveLoad::HasSaveAccessor(QVSaveLoad::kTutorialFile));
}

}  // namespace
}  // namespace ashvale
