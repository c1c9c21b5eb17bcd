#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "board/BoardSceneUtils.h"
#include "board/DrawnObject.h"
#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "platform/engine/Camera.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "shrine";
constexpr const char* kButton = "InLevel_UI/DragonShrineHUD(Clone)/ButtonContainer";
constexpr const char* kScreen = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDragonShrine(Clone)";
// The board object a wish comes in: tapped before its own tap runs out, it gives twice its wishes.
constexpr const char* kSpark = "Wish_Spark";
// The spark's wishes are counted once its trail has reached the HUD button.
constexpr double kSparkSettleSeconds = 2.5;
// A spark still lying on its cell after a tap that collected nothing is tapped once more, as a
// player does.
constexpr int kMostSparkTaps = 2;
// The dialogs of something else closed on the way, and the seconds waited for one without a close.
constexpr int kMostCloses = 3;
constexpr int kMostWaits = 4;

DragonShrineManager* Shrine() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.manager ? ui.manager() : nullptr;
}

std::int32_t RewardsAt(const DragonShrineManager& shrine, std::int32_t wishes) {
  const auto progress = shrine.GetDragonShrineProgress(wishes);
  return progress ? progress->Level : 0;
}

// Wishes the shrine's screen has not shown yet: the screen shows them go to the track's rewards.
bool UnseenWishes(const DragonShrineManager& shrine) {
  return shrine.WishCount() > shrine.WishCountSinceLastChecked();
}

// The cell of the wish spark lying in the camp, in the view and not under an object of the board
// that takes the tap (a beacon placed over it later does). A button of the interface may still lie
// over it (the shrine's own HUD button, as the view may stand): SparkToTap says when a finger's
// tap reaches it.
std::optional<std::pair<int, int>> SparkInReach(std::string& whyNot) {
  const DrawnObject* spark = errand::FindOnBoard(kSpark);
  const std::optional<std::pair<int, int>> cell = spark ? errand::CellOf(*spark) : std::nullopt;
  if (!cell) return std::nullopt;
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const platform::Camera* camera = platform::Camera::Main();
  const std::optional<platform::Vector2> point =
      level ? level->ScreenPointOfCell(cell->first, cell->second) : std::nullopt;
  if (!point || !camera || point->x < 0.0f || point->y < 0.0f || point->x >= static_cast<float>(camera->pixelWidth()) ||
      point->y >= static_cast<float>(camera->pixelHeight())) {
    whyNot = "its spark is out of view";
    return std::nullopt;
  }
  if (const DrawnObject* hit = BoardSceneUtils::GetObjectUnderScreenPoint(level->GetBoard(), point->x, point->y);
      hit != spark) {
    whyNot = "its spark lies under " + (hit ? hit->PrefabName() : std::string("the screen's UI"));
    return std::nullopt;
  }
  return cell;
}

// The spark's cell while a finger's tap there collects it: in reach and with no interface over it
// (a tap there would press the button over it instead).
std::optional<std::pair<int, int>> SparkToTap() {
  std::string whyNot;
  const std::optional<std::pair<int, int>> cell = SparkInReach(whyNot);
  return cell && errand::CellReachable(cell->first, cell->second) ? cell : std::nullopt;
}

// Taps the wish spark lying in the camp, if one does, and waits for its wishes; then opens the
// shrine's screen from the HUD button, watches the rewards the new wishes unlocked fly into the
// chest, and closes the screen. The chest itself is bought for gems (the screen's pay button): that
// button is never touched. A spark with a button over it is first dragged clear of it, and the view
// put back at the end.
class MakeAWishErrand final : public CampErrand {
 public:
  MakeAWishErrand(std::optional<std::pair<int, int>> spark, const DragonShrineManager& shrine)
      : m_spark(spark),
        m_wishesBefore(shrine.WishCount()),
        m_rewardsSeenBefore(RewardsAt(shrine, shrine.WishCountSinceLastChecked())) {}

  std::optional<std::string> NextTouches() override {
    DragonShrineManager* shrine = Shrine();
    if (!shrine) return std::nullopt;
    if (m_stage != Stage::Back)
      if (std::optional<std::string> clear = ClearTheWay()) return clear;
    switch (m_stage) {
      case Stage::Spark:
        if (std::optional<std::string> touches = TowardTheSpark()) return touches;
        m_stage = Stage::Open;
        [[fallthrough]];
      case Stage::Open: {
        m_stage = Stage::Back;
        if (!UnseenWishes(*shrine) || !errand::Shown(kButton)) return m_view.Back();
        // Each reward unlocked since the screen was last opened flies to the chest in turn, the
        // completion bonus a second after the last; the close button is tapped once they have landed.
        const std::int32_t newRewards = std::max(
            0, RewardsAt(*shrine, shrine->WishCount()) - RewardsAt(*shrine, shrine->WishCountSinceLastChecked()));
        const double watch = 2.5 + 0.4 * newRewards;
        m_opened = true;
        return errand::Tap(kButton, 0.0) + errand::AwaitAndTap(std::string(kScreen) + "/CloseBox", 0.2, watch);
      }
      case Stage::Back:
        return m_view.Back();
    }
    return std::nullopt;
  }

  std::string Outcome() const override {
    const DragonShrineManager* shrine = Shrine();
    if (!shrine) return {};
    std::string told;
    if (const std::int32_t wishes = shrine->WishCount() - m_wishesBefore; wishes > 0)
      told = "collected a spark's " + std::to_string(wishes) + " wishes (" + std::to_string(shrine->WishCount()) +
             " in all)";
    const std::int32_t seen = RewardsAt(*shrine, shrine->WishCountSinceLastChecked());
    if (m_opened && !UnseenWishes(*shrine)) {
      told += told.empty() ? "" : ", ";
      told += "made a wish at the shrine: " + std::to_string(seen) + " of " +
              std::to_string(DragonShrineManager::DRAGON_SHRINE_REWARD_COUNT) + " rewards unlocked";
      if (seen > m_rewardsSeenBefore) told += " (" + std::to_string(seen - m_rewardsSeenBefore) + " new)";
      if (!errand::Shown(std::string(kScreen) + "/CloseBox")) told += ", closed its screen";
    }
    return told;
  }

 private:
  enum class Stage { Spark, Open, Back };

  // A dialog of something else that came up over the camp meanwhile (one the camp's merges opened)
  // is closed as a player does, or waited for a while; none once the camp is played again.
  std::optional<std::string> ClearTheWay() {
    if (errand::InTheCamp()) return std::nullopt;
    if (m_closes < kMostCloses)
      if (const std::optional<std::string> close = errand::CloseOfTheDialogInTheWay()) {
        ++m_closes;
        return errand::Tap(*close, 0.0) + errand::Wait(1.0);
      }
    if (m_waits >= kMostWaits) return std::nullopt;
    ++m_waits;
    return errand::Wait(1.0);
  }

  // The next piece toward the spark's wishes: a tap on its cell when a finger's tap there collects
  // it, else a drag that brings it clear of what lies over it; none once its wishes came, the spark
  // is gone, or nothing more brings it to a tap.
  std::optional<std::string> TowardTheSpark() {
    const DragonShrineManager* shrine = Shrine();
    if (!m_spark || !shrine || shrine->WishCount() > m_wishesBefore || m_taps >= kMostSparkTaps) return std::nullopt;
    const DrawnObject* spark = errand::FindOnBoard(kSpark);
    if (!spark) return std::nullopt;
    if (const std::optional<std::pair<int, int>> cell = SparkToTap()) {
      ++m_taps;
      // The piece lasts while the spark's trail flies to the HUD button, and holds until the
      // button is there to open the screen.
      return errand::TapCell(cell->first, cell->second, 0.0) + AwaitAt(kButton, kSparkSettleSeconds);
    }
    const std::optional<std::pair<int, int>> cell = errand::CellOf(*spark);
    return cell ? m_view.TowardCell(cell->first, cell->second) : std::nullopt;
  }

  // A touch-script line that waits, from `at` s, for the UI object at the path.
  static std::string AwaitAt(std::string_view path, double at) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", at);
    return std::string(time) + " await " + std::string(path) + "\n";
  }

  Stage m_stage = Stage::Spark;
  std::optional<std::pair<int, int>> m_spark;
  int m_taps = 0;
  int m_closes = 0;
  int m_waits = 0;
  errand::ViewMover m_view;
  std::int32_t m_wishesBefore = 0;
  std::int32_t m_rewardsSeenBefore = 0;
  bool m_opened = false;
};

}  // namespace

CampFeatureOffer ShrineWishProbe() {
  DragonShrineManager* shrine = Shrine();
  if (!shrine || !shrine->DragonShrineFeatureEnabled()) return CampFeatureOffer::Skipped(kFeature, "off");
  if (!shrine->Unlocked()) return CampFeatureOffer::Skipped(kFeature, "locked");
  std::string sparkOutOfReach;
  const std::optional<std::pair<int, int>> spark = SparkInReach(sparkOutOfReach);
  if (!spark && !UnseenWishes(*shrine))
    return CampFeatureOffer::Skipped(kFeature, sparkOutOfReach.empty() ? "no wish to make" : sparkOutOfReach);
  if (!errand::Shown(kButton)) return CampFeatureOffer::Skipped(kFeature, "its button is not on the screen");
  return CampFeatureOffer::Errand(kFeature, spark ? "collect a wish spark and make the wish" : "make a wish",
                                  std::make_unique<MakeAWishErrand>(spark, *shrine), 40.0);
}

}  // namespace ashvale::host
