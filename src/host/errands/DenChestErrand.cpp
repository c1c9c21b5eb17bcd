#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/DrawnObject.h"
#include "features/social/PictovellReportManager.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/DensScreen.h"
#include "host/errands/LookingSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "den chest";
// The den chests delivered to the camp: DenChest_<level> (the premium ones are never delivered).
constexpr const char* kChest = "DenChest_";
constexpr const char* kTab = errand::kDensTab;
constexpr const char* kClose = errand::kDensClose;
constexpr const char* kChestTab = "DensUI(Clone)/RootContent/RootPanel/Tabs/TabChest";
constexpr const char* kClaim =
    "DensUI(Clone)/Dens-Panel-DenChest(Clone)/Canvas/RootPanel/MainPanel/States/ClaimReward/ClaimButton";
constexpr const char* kClaimedDialog = "ModalSeasonCampObjectClaimed";
constexpr const char* kClaimedTap = "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonCampObjectClaimed(Clone)/TapArea";
constexpr const char* kRewardDialog = "ModalDenChestPremium";
// The free opening; the premium one beside it costs gems and is never tapped.
constexpr const char* kNormalOpen = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDenChestPremium(Clone)/Normal/OpenButton";
constexpr const char* kRewardClose = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDenChestPremium(Clone)/CloseButton";

using errand::At;
using errand::Wait;
using errand::DensOpen;

std::optional<std::pair<int, int>> ChestCell() {
  const DrawnObject* chest = errand::FindOnBoard(kChest);
  return chest ? errand::CellOf(*chest) : std::nullopt;
}

// Claims the den's claimable chest on the dens' chest panel (the chest comes to the camp), closes
// the dens, then opens the chest standing in the camp with the free opening of its dialog. Each
// step looks at the screen its touches made; one whose screen does not come goes on to closing.
class DenChestErrand final : public CampErrand {
 public:
  // `claim`: the den's chest waits to be claimed on the dens' chest panel; else one stands in the camp.
  explicit DenChestErrand(bool claim)
      : m_steps(claim ? Step::OpenDens : Step::TapChest, Step::Over, errand::kDensLooks) {}

  std::optional<std::string> NextTouches() override {
    for (;;) {
      switch (m_steps.Now()) {
        case Step::OpenDens:
          if (DensOpen()) {
            m_steps.Go(Step::Claim);
            break;
          }
          if (!errand::Shown(kTab)) return m_steps.Over();
          m_steps.Go(Step::Opening);
          return errand::Tap(kTab, 0.0) + Wait(1.0);
        case Step::Opening:
          if (errand::Shown(kClose)) {
            m_steps.Go(Step::Claim);
            break;
          }
          if (std::optional<std::string> again = errand::TapTheDensTabAgain(m_steps.Looks())) {
            m_steps.CountLook();
            return again;
          }
          if (auto wait = m_steps.Look(Step::CloseDens)) return wait;
          break;
        case Step::Claim:
          if (errand::Shown(kClaim)) {
            m_steps.Go(Step::Claimed);
            return errand::Tap(kClaim, 0.0) + Wait(1.5);
          }
          // The dens open on the chest panel for a member; its tab brings it back otherwise.
          if (m_steps.Looks() == 4 && errand::Shown(kChestTab)) {
            m_steps.CountLook();
            return errand::Tap(kChestTab, 0.0) + Wait(1.0);
          }
          if (auto wait = m_steps.Look(Step::CloseDens)) return wait;
          break;
        case Step::Claimed:
          // The claimed chest's dialog takes a tap once it has come in: tapped now and then until
          // it goes.
          if (PopupManager::IsShowing(kClaimedDialog)) {
            if (!QVDenUtils::DoesUserHaveClaimableDenChest()) m_claimed = true;
            std::optional<std::string> wait = m_steps.Look(Step::CloseDens);
            if (!wait) break;
            if (m_steps.Looks() % 2 == 0 && errand::Shown(kClaimedTap)) return errand::Tap(kClaimedTap, 0.0) + *wait;
            return wait;
          }
          if (!QVDenUtils::DoesUserHaveClaimableDenChest()) {
            m_claimed = true;
            m_steps.Go(Step::CloseDens);
            break;
          }
          if (auto wait = m_steps.Look(Step::CloseDens)) return wait;
          break;
        case Step::CloseDens:
          if (!DensOpen()) {
            m_steps.Go(m_claimed ? Step::TapChest : Step::Over);
            break;
          }
          if (errand::Shown(kClose)) {
            m_steps.Go(Step::Closing);
            return errand::Tap(kClose, 0.0) + Wait(1.0);
          }
          if (auto wait = m_steps.Look(Step::Over)) return wait;
          break;
        case Step::Closing:
          if (!DensOpen()) {
            m_steps.Go(m_claimed ? Step::TapChest : Step::Over);
            break;
          }
          if (auto wait = m_steps.Look(Step::CloseDens)) return wait;
          break;
        case Step::TapChest: {
          // The camp back at rest, the chest's cell is tapped.
          if (!errand::InTheCamp()) {
            if (auto wait = m_steps.Look(Step::Over)) return wait;
            break;
          }
          const std::optional<std::pair<int, int>> chest = ChestCell();
          if (!chest) return m_steps.Over();
          m_steps.Go(Step::Reward);
          m_tapped = chest;
          return errand::TapCell(chest->first, chest->second, 0.0) + Wait(1.0);
        }
        case Step::Reward:
          if (errand::Shown(kNormalOpen)) {
            m_steps.Go(Step::Opened);
            return errand::Tap(kNormalOpen, 0.0) + Wait(1.5);
          }
          if (auto wait = m_steps.Look(Step::Over)) return wait;
          break;
        case Step::Opened:
          if (!PopupManager::IsShowing(kRewardDialog)) {
            m_opened = ChestCell() != m_tapped;
            return m_steps.Over();
          }
          if (auto wait = m_steps.Look(Step::CloseReward)) return wait;
          break;
        case Step::CloseReward:
          m_steps.Go(Step::Over);
          if (errand::Shown(kRewardClose)) return errand::Tap(kRewardClose, 0.0) + Wait(1.0);
          break;
        case Step::Over:
          return std::nullopt;
      }
    }
  }

  std::string Outcome() const override {
    std::string told;
    if (m_claimed) told = "claimed the den chest";
    if (m_opened) told += told.empty() ? "opened the den chest" : " and opened it";
    // An errand given up midway may leave the dens over the camp: said, so the summary shows it.
    if (DensOpen()) told += told.empty() ? "left the dens open" : ", left the dens open";
    return told;
  }

 private:
  enum class Step {
    OpenDens,
    Opening,
    Claim,
    Claimed,
    CloseDens,
    Closing,
    TapChest,
    Reward,
    Opened,
    CloseReward,
    Over
  };

  errand::LookingSteps<Step> m_steps;
  std::optional<std::pair<int, int>> m_tapped;
  bool m_claimed = false;
  bool m_opened = false;
};

}  // namespace

CampFeatureOffer DenChestProbe() {
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED() || !QVDenUtils::IsDensFeatureUnlocked())
    return CampFeatureOffer::Skipped(kFeature, "locked");
  if (PictovellReportManager::Instance().IsBanned()) return CampFeatureOffer::Skipped(kFeature, "the player is banned");
  const bool claimable = QVNakamaGroupService::MyGroup() && QVDenUtils::DoesUserHaveClaimableDenChest();
  if (claimable && errand::Shown(kTab))
    return CampFeatureOffer::Errand(kFeature, "claim the den chest and open it", std::make_unique<DenChestErrand>(true),
                                    120.0);
  // A chest claimed earlier waits in the camp (in a den or not).
  if (ChestCell())
    return CampFeatureOffer::Errand(kFeature, "open the den chest", std::make_unique<DenChestErrand>(false), 60.0);
  if (claimable) return CampFeatureOffer::Skipped(kFeature, "the dens' tab is not on the screen");
  if (!QVNakamaGroupService::MyGroup()) return CampFeatureOffer::Skipped(kFeature, "not in a den");
  return CampFeatureOffer::Skipped(kFeature, "no chest to claim or open");
}

}  // namespace ashvale::host
