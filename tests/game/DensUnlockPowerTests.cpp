// The dens' unlock follows the camp's dragon power wherever the player is: in the camp the board's
// tally is the camp's; in a level away from it the level's own tally does not count, the saved
// camp's does.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "LevelFlowTestSupport.h"
#include "app/AVConsts.h"
#include "app/Context.h"
#include "backend/dens/QVDenUtils.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "game/GameBoardHooks.h"
#include "game/LevelDataManager.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// Runs one test body over five cases, each pairing a level with a saved camp's dragon power and a
// target tally. The fixture switches the den feature on and sets its threshold before a level is
// entered; the body then plants the camp's saved stats, raises the board's tally and checks both
// the unlock flag and what the progress listeners heard. The stats must be in place before the
// tally changes, because that change sets off the unlock check.
constexpr int kThreshold = 10;

struct Unlock {
  const char* what;
  const char* level;
  // The saved camp's dragon power; none without a saved camp.
  std::optional<int> savedCamp;
  // The board's tally once the dragon power changes.
  int tally;
  bool unlocked;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's sentence instead of the
// struct's raw bytes.
void PrintTo(const Unlock& c, std::ostream* out) {
  *out << c.what;
}

class DensUnlockPower : public LevelFlowFixture, public ::testing::WithParamInterface<Unlock> {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_FEATURE_ENABLED, true,
                                         IfExists::Update);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD,
                                         kThreshold, IfExists::Update);
  }
  void TearDown() override {
    Context::Destroy();
    LevelFlowFixture::TearDown();
  }

  testing_support::OwnSlot<QVDenUtils> denUtils;  // the test's own unlock flag and listeners
};

TEST_P(DensUnlockPower, TheDensUnlockOnTheCampsDragonPower) {
  const Unlock& c = GetParam();
  Enter(c.level);
  // A fatal failure inside Enter returns only from Enter, so the body has to stop itself before
  // using the level.
  if (HasFatalFailure()) return;
  LevelData* camp = LevelDataManager::Item(std::string(Level::k_homeLevelId));
  ASSERT_NE(camp, nullptr);
  if (c.savedCamp) {
    SaveData_HomeStats stats;
    stats.m_dragonPower = *c.savedCamp;
    camp->HomeStats = stats;
  } else {
    camp->HomeStats.reset();
  }
  const BoardContext& context = game->CurrentLevel()->GetBoard()->Context();
  // The dens must still be locked after entry, or an expected unlock below would prove nothing.
  ASSERT_FALSE(QVDenUtils::IsDensFeatureUnlocked());
  const int before = context.Registries().TotalDragonPower;
  ASSERT_LT(before, c.tally) << "the level's tally grows";
  std::optional<std::pair<float, bool>> heard;
  QVDenUtils::OnDensUnlockProgress().Add(
      QVDenUtils::UnlockProgressEvent::Handler([&heard](float progress, bool didUnlock) {
        heard = std::pair{progress, didUnlock};
      }));
  // The call takes a difference, so the tally lands on c.tally whatever the level started with.
  DrawnObject::AddDragonPower(context, c.tally - before);
  EXPECT_EQ(QVDenUtils::IsDensFeatureUnlocked(), c.unlocked);
  ASSERT_TRUE(heard.has_value()) << "the listeners hear of the camp's power";
  EXPECT_EQ(heard->second, c.unlocked);
  // In the first case the tally is 10 but the saved power 4, so progress is 4 / 10 = 0.4; the last
  // case, in the camp, ignores the saved 10 and expects 9 / 10 = 0.9.
  const int campPower = std::string(c.level) == Level::k_homeLevelId ? c.tally : c.savedCamp.value_or(0);
  if (!c.unlocked) EXPECT_FLOAT_EQ(heard->first, static_cast<float>(campPower) / kThreshold);
}

std::string CaseName(const ::testing::TestParamInfo<Unlock>& info) {
  // Looked up by position, so the order must match the Values list below; GoogleTest allows no
  // spaces or punctuation in these names, which rules out the sentences in `what`.
  static const char* const names[] = {"LevelTallyAtThreshold", "LevelWithoutSavedCamp", "LevelSavedCampAtThreshold",
                                      "CampAtThreshold", "CampBelowThreshold"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Places, DensUnlockPower,
    ::testing::Values(Unlock{"in a level the level's tally reaches the threshold, the saved camp's power does not",
                             "Level_Start_1", 4, kThreshold, false},
                      Unlock{"in a level without a saved camp", "Level_Start_1", std::nullopt, kThreshold + 5, false},
                      Unlock{"in a level the saved camp's power is at the threshold", "Level_Start_1", kThreshold, 6,
                             true},
                      Unlock{"in the camp the tally reaches the threshold", "Level_Home", 0, kThreshold, true},
                      Unlock{"in the camp the tally stays below it", "Level_Home", kThreshold, kThreshold - 1, false}),
    CaseName);

}  // namespace
}  // namespace ashvale::game_test
