#include <cstdint>
#include <set>
#include <string>

#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "host/errands/CampFeatures.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "royal pass";
constexpr const char* kButton = "InLevel_UI/SeasonPassHUD(Clone)/ContainerAll/IconContainer";
constexpr const char* kModals = "UIPanelManager/UI Canvas/UGUI_Modal/";
constexpr const char* kScreen = "UIPanelManager/UI Canvas/UGUI_Modal/RoyalPassMainUI(Clone)";
// The dialogs a claimed reward shows, each closed by a tap anywhere.
constexpr const char* kClaimedDialogs[] = {"ModalSeasonRewardClaimed", "ModalSeasonCampObjectClaimed",
                                           "ModalSeasonPortraitClaimed"};

std::string ClaimButton(std::int32_t quest) {
  return std::string(kScreen) + "/MainContainer/ScrollView/Content/QuestRewardContainer/Quest" + std::to_string(quest) +
         "/FreeReward/CanClaim/ClaimButton";
}

// A touch-script line that waits at `at` s for the screen's close button (the screen is up).
std::string Await(double at) {
  return errand::At(at) + " await " + std::string(kScreen) + "/MainContainer/CloseButton\n";
}

// The first quest done whose free reward waits to be claimed; 0 when there is none.
std::int32_t QuestToClaim() {
  for (const std::int32_t quest : RoyalPassProgressManager::GetCompletedQuestIds())
    if (!RoyalPassProgressManager::IsRewardClaimed(quest, false)) return quest;
  return 0;
}

// Opens the screen, claims each finished quest's free reward whose claim button is on the screen,
// one at a time; the screen opens scrolled to the quest under way, so the list is dragged to show
// the rewards left of it. Then the screen is closed.
class RoyalPassErrand final : public CampErrand {
 public:
  std::optional<std::string> NextTouches() override {
    if (!m_opened) {
      m_opened = true;
      // The claim buttons answer once the screen's highlight of what can be claimed is over.
      return errand::Tap(kButton, 0.0) + Await(0.1) + Await(2.0);
    }
    // A claimed reward's dialog (over the screen, or in its place until it comes back) is read and
    // tapped away.
    for (const char* claimed : kClaimedDialogs) {
      const std::string tapArea = std::string(kModals) + claimed + "(Clone)/TapArea";
      if (errand::Shown(tapArea)) return errand::Tap(tapArea, 1.5) + Await(1.6) + Await(2.5);
    }
    for (const std::int32_t quest : RoyalPassProgressManager::GetCompletedQuestIds()) {
      if (RoyalPassProgressManager::IsRewardClaimed(quest, false) || m_tried.contains(quest)) continue;
      if (!errand::Shown(ClaimButton(quest))) continue;
      m_tried.insert(quest);
      // The claim may close the screen for the reward's dialog: the piece ends after a second.
      return errand::Tap(ClaimButton(quest), 0.0) + errand::Wait(1.0);
    }
    // A reward left of the quest under way lies off the screen: the list is dragged to the right.
    if (QuestToClaim() != 0 && m_drags < kMaxDrags) {
      ++m_drags;
      const std::string drag = errand::DragAcross(std::string(kScreen) + "/MainContainer/ScrollView", 0.2f, 0.8f, 0.0);
      if (!drag.empty()) return drag + Await(1.5);
    }
    if (m_closed) return std::nullopt;
    m_closed = true;
    return errand::AwaitAndTap(std::string(kScreen) + "/MainContainer/CloseButton", 0.0);
  }
  std::string Outcome() const override {
    std::string claimed;
    for (const std::int32_t quest : m_tried)
      if (RoyalPassProgressManager::IsRewardClaimed(quest, false))
        claimed += (claimed.empty() ? "" : ", ") + std::to_string(quest);
    return claimed.empty() ? std::string() : "claimed the reward of quest " + claimed;
  }

 private:
  bool m_opened = false;
  bool m_closed = false;
  int m_drags = 0;
  static constexpr int kMaxDrags = 6;
  std::set<std::int32_t> m_tried;
};

}  // namespace

CampFeatureOffer RoyalPassProbe() {
  if (!RoyalPassManager::IsFeatureUnlocked()) return CampFeatureOffer::Skipped(kFeature, "locked");
  if (QuestToClaim() == 0) return CampFeatureOffer::Skipped(kFeature, "no quest reward to claim");
  if (!errand::Shown(kButton)) return CampFeatureOffer::Skipped(kFeature, "its button is not on the screen");
  return CampFeatureOffer::Errand(kFeature, "claim the quest rewards waiting", std::make_unique<RoyalPassErrand>(), 30.0);
}

}  // namespace ashvale::host
