// The camp's den castle, frame by frame: the locked meter of the camp's dragon power, the unlock's
// celebration (after a paused game, its banner and texts at 1, 4, 5.5 and 7 seconds, dropped by a
// scene change), and, unlocked, the den's emblem following the den service's successful group
// events and the chest pip by the claimable level and the moderation state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DensFixture.h"
#include "board/Component_ProgressMeter.h"
#include "features/dens/DensViewCastle.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::ElementsAre;
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})";

class DensCastleTest : public DensScreensFixture {
 protected:
  void SetUp() override {
    DensScreensFixture::SetUp();
    DensViewCastle::Services services;
    services.densUnlocked = [this] { return unlocked; };
    services.unlockProgress = [this] { return static_cast<float>(power) / 5000.0f; };
    services.campDragonPower = [this] { return power; };
    services.unlockThreshold = [] { return 5000; };
    services.simulationPaused = [this] { return paused; };
    services.playerBanned = [this] { return banned; };
    services.claimableChestLevel = [this] { return claimable; };
    services.swoopTo = [this](float x, float y) { shown.push_back("swoop " + Point(x, y)); };
    services.cinematicZoom = [this](float zoom) { shown.push_back("zoom " + Number(zoom)); };
    services.showVictory = [this](const std::string& text) { shown.push_back(Number(Elapsed()) + " banner " + text); };
    services.celebrationText = [this](const platform::Vector3&, const std::string& text) {
      shown.push_back(Number(Elapsed()) + " text " + (text.empty() ? "<default>" : text));
    };
    DensViewCastle::SetServices(std::move(services));
    QVDenUtils::IsDensFeatureUnlocked(false);
    engine.RegisterTemplate(DensViewCastle::kImpactEffect, [](platform::GameObject&) {});
    DensViewCastle::RegisterTemplate(engine,
        +[]() -> QVNakamaGroupService& { return QVNakamaGroupService::Current(); });
  }
  void TearDown() override {
    DensViewCastle::SetServices({});
    DensScreensFixture::TearDown();
  }

  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
  }
  static std::string Point(float x, float y) { return Number(x) + "," + Number(y); }
  double Elapsed() const { return engine.clock().time() - celebrationStart; }

  DensViewCastle& Castle() {
    platform::GameObject* object = engine.InstantiateTemplate(DensViewCastle::kTemplateName);
    object->transform().SetPosition({3.0f, 2.0f, 0.0f});
    engine.RunFrames(1, 0.016);
    return *object->GetComponent<DensViewCastle>();
  }
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
  static std::string Label(const DensViewCastle& castle) {
    const platform::UILabel* label = castle.ProgressLabel();
    return label ? label->text() : std::string("<none>");
  }

  bool unlocked = false;
  bool paused = false;
  bool banned = false;
  std::optional<std::int32_t> claimable;
  std::int32_t power = 4999;
  double celebrationStart = 0.0;
  std::vector<std::string> shown;
};

TEST_F(DensCastleTest, TheLockedMeterCountsTowardTheThresholdAndTheUnlockCelebratesOnItsSchedule) {
  DensViewCastle& castle = Castle();
  EXPECT_TRUE(Shown(castle._lockedParent));
  EXPECT_FALSE(Shown(castle._unlockedParent));
  ASSERT_NE(castle.ProgressMeter(), nullptr);
  EXPECT_NEAR(castle.ProgressMeter()->ProgressBarSlider()->value(), 0.9998f, 1e-4);
  EXPECT_EQ(Label(castle), "4999/5000 Dragon Power");

  // A full bar reported without the unlock asks for the tap.
  QVDenUtils::OnDensUnlockProgress().Invoke(1.0f, false);
  EXPECT_EQ(Label(castle), Term("Script/TapToUnlock"));

  // The unlock behind a paused game: the looks switch and the meter goes at once, the camera waits.
  paused = true;
  power = 5000;
  QVDenUtils::OnDensUnlockProgress().Invoke(1.0f, true);
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(castle.ProgressMeter(), nullptr);
  EXPECT_FALSE(Shown(castle._lockedParent));
  EXPECT_TRUE(Shown(castle._unlockedParent));
  engine.RunFrames(20, 0.1);
  EXPECT_TRUE(shown.empty()) << "nothing while the game is paused";
  paused = false;
  engine.RunFrames(1, 0.25);
  celebrationStart = engine.clock().time();
  const std::string swoop = "swoop 3.0,2.2";
  EXPECT_THAT(shown, ElementsAre(swoop, "zoom 3.5"));
  for (int i = 0; i < 32; ++i) engine.RunFrames(1, 0.25);
  std::string banner = Term("Script/Info_ObjectDiscovered");
  banner.replace(banner.find("{0}"), 3, Term("Script/Dens"));
  EXPECT_THAT(shown,
              ElementsAre(swoop, "zoom 3.5", "1.0 banner " + banner, "4.0 text " + Term("Script/Den_UnlockDialog_Why1"),
                          "5.5 text " + Term("Script/Den_UnlockDialog_Why2"), "7.0 text <default>"));
  // The impact effect at the castle, attached to it.
  bool impact = false;
  for (platform::Transform* child : castle.transform().children())
    impact = impact || child->gameObject().Name().find(DensViewCastle::kImpactEffect) != std::string::npos;
  EXPECT_TRUE(impact);

  // The unlock is heard once: a later progress report changes nothing.
  QVDenUtils::OnDensUnlockProgress().Invoke(0.5f, false);
  EXPECT_EQ(castle.ProgressMeter(), nullptr);
}

TEST_F(DensCastleTest, ASceneChangeDropsTheCelebrationsPendingSteps) {
  Castle();
  QVDenUtils::OnDensUnlockProgress().Invoke(1.0f, true);
  engine.RunFrames(1, 0.25);
  celebrationStart = engine.clock().time();
  for (int i = 0; i < 18; ++i) engine.RunFrames(1, 0.25);
  ASSERT_EQ(shown.size(), 4u) << "the banner and the first text by 4.5 s";
  engine.RegisterScene("Level_Other", [](platform::Engine&) {});
  engine.LoadScene("Level_Other");
  for (int i = 0; i < 20; ++i) engine.RunFrames(1, 0.25);
  EXPECT_EQ(shown.size(), 4u) << "nothing after the scene changed";
}

// An unlocked castle hears the den service of the game it was made in and leaves that one when it
// goes, also while another game's den service is in use.
TEST_F(DensCastleTest, TheCastleLeavesTheDenServiceItWasMadeWithWhenItGoes) {
  unlocked = true;
  QVDenUtils::IsDensFeatureUnlocked(true);
  QVNakamaGroupService& made = **groupService;
  const std::size_t before = made.Event_LoadedService.Count();
  DensViewCastle& castle = Castle();
  EXPECT_EQ(made.Event_LoadedService.Count(), before + 1);
  {
    testing_support::OwnSlot<QVNakamaGroupService> other;
    engine.Destroy(&castle.gameObject());
    engine.RunFrames(1, 0.016);
    EXPECT_EQ(other->Event_LoadedService.Count(), 0u);
  }
  EXPECT_EQ(made.Event_LoadedService.Count(), before);
  made.Event_LeftGroup.Invoke(RpcResponseCode::Success, "den-1");  // reaches no castle gone
}

TEST_F(DensCastleTest, UnlockedTheEmblemFollowsSuccessfulGroupEventsAndThePipTheClaimableChest) {
  unlocked = true;
  QVDenUtils::IsDensFeatureUnlocked(true);
  const std::string den = server.AddDen(OtherPlayer("device-lead", 50), "Hollow", kMeta);
  server.AddDenMember(den, playerId, 2);
  Initialize();
  DensViewCastle& castle = Castle();
  EXPECT_TRUE(Shown(castle._unlockedParent));
  EXPECT_EQ(castle.ProgressMeter(), nullptr) << "a castle made unlocked has no meter and no celebration";
  EXPECT_FALSE(castle.CelebrationRunning());
  ASSERT_NE(castle._emblemContainer.Get(), nullptr);
  EXPECT_NE(castle._emblemContainer.Get()->Emblem(), nullptr) << "the den's emblem";

  // A failed leave keeps it; a leave removes it.
  QVNakamaGroupService::Current().Event_LeftGroup.Invoke(RpcResponseCode::NetworkNotReachable, den);
  EXPECT_NE(castle._emblemContainer.Get()->Emblem(), nullptr);
  Keep(QVNakamaGroupService::LeaveGroupAsync(den));
  ASSERT_TRUE(Pump([] { return QVNakamaGroupService::MyGroup() == nullptr; }));
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(castle._emblemContainer.Get()->Emblem(), nullptr);

  // The pip: the claimable level above 0, never for a banned player.
  struct Case {
    const char* name;
    std::optional<std::int32_t> level;
    bool banned;
    bool pip;
  };
  const Case cases[] = {
      {"none", std::nullopt, false, false}, {"level 0", 0, false, false},   {"level 2", 2, false, true},
      {"banned", 2, true, false},           {"ban lifted", 2, false, true},
  };
  DensCastleChestPip* pip = castle._denChestNotificationPip.Get();
  ASSERT_NE(pip, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    claimable = c.level;
    const bool banChanged = banned != c.banned;
    banned = c.banned;
    if (banChanged) {
      PictovellReportManager::OnUserStateChange().Invoke();
    } else {
      castle.RefreshChestPip();
    }
    EXPECT_EQ(pip->IsShown(), c.pip);
  }
  EXPECT_EQ(pip->_levelLabel.Get()->text(), "2");

  // The pip shows the chest of the level, the last chest for a level beyond the sprites.
  const struct {
    std::int32_t level;
    const char* sprite;
  } sprites[] = {{1, "DenChest_1"}, {5, "DenChest_5"}, {9, "DenChest_5"}};
  for (const auto& c : sprites) {
    claimable = c.level;
    castle.RefreshChestPip();
    ASSERT_NE(pip->_denChestImage.Get(), nullptr);
    EXPECT_EQ(pip->_denChestImage.Get()->sprite(), c.sprite) << c.level;
  }
}

}  // namespace
}  // namespace ashvale::testing_dens
