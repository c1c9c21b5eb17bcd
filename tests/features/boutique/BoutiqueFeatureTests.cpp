// The boutique's front door: each game context it installs into makes and owns its own manager.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "features/boutique/BoutiqueFeature.h"
#include "features/boutique/QVBoutiqueManager.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"

namespace ashvale {
namespace {

// Two contexts, each installed into while in use as a root's is: each reaches its own manager, made
// with the feature's services, and each one's open request stays its own; the process manager, made
// before either, is neither's and keeps its state.
TEST(BoutiqueFeature, EachContextMakesAndOwnsItsOwnManagerAndTheProcessOneStaysAsItWas) {
  QVBoutiqueManager& process = QVBoutiqueManager::Current();
  process.ForcePromoPopUp = true;
  std::array<std::unique_ptr<GameContext>, 2> contexts;
  std::array<QVBoutiqueManager*, 2> managers{};
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    contexts[i] = std::make_unique<GameContext>(GameContext::Services{});
    GameContext::Use use(*contexts[i]);
    BoutiqueFeature::Install(*contexts[i]);
    managers[i] = contexts[i]->Feature<QVBoutiqueManager>();
    ASSERT_NE(managers[i], nullptr);
    EXPECT_EQ(&QVBoutiqueManager::Current(), managers[i]) << "reached as soon as it is made";
    EXPECT_FALSE(managers[i]->ForcePromoPopUp) << "a fresh manager";
    EXPECT_TRUE(QVBoutiqueManager::Services().experimentData) << "made with the feature's services";
  }
  EXPECT_NE(managers[0], managers[1]);
  EXPECT_EQ(&QVBoutiqueManager::Current(), &process);
  EXPECT_FALSE(QVBoutiqueManager::Services().experimentData) << "the process manager keeps its defaults";

  managers[0]->OpenBoutiqueShopInCamp = true;
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    GameContext::Use use(*contexts[i]);
    EXPECT_EQ(&QVBoutiqueManager::Current(), managers[i]);
    EXPECT_EQ(contexts[i]->Features().boutique.takeOpenRequest(), i == 0) << "context " << i;
  }
  EXPECT_FALSE(managers[0]->OpenBoutiqueShopInCamp) << "the request was taken";
  EXPECT_TRUE(process.ForcePromoPopUp);
  process.ForcePromoPopUp = false;
}

}  // namespace
}  // namespace ashvale
