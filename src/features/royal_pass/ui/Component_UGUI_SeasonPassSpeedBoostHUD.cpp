/*
 * Shows the speed boost of the gold pass as a percentage tag. Start and the season button's
 * refresh call SetGoldPassStatus, which decides anew whether the tag shows, while the static
 * Refresh only hides the shared tag.
 */
#include "features/royal_pass/ui/Component_UGUI_SeasonPassSpeedBoostHUD.h"

#include <cmath>
#include <string>

#include "features/royal_pass/RoyalPassManager.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

platform::Handle<Component_UGUI_SeasonPassSpeedBoostHUD>& SharedTag() {
  static platform::Handle<Component_UGUI_SeasonPassSpeedBoostHUD> shared;
  return shared;
}

}  // namespace

Component_UGUI_SeasonPassSpeedBoostHUD* Component_UGUI_SeasonPassSpeedBoostHUD::Shared() { return SharedTag().Get(); }

void Component_UGUI_SeasonPassSpeedBoostHUD::Awake() { SharedTag() = this; }

void Component_UGUI_SeasonPassSpeedBoostHUD::SetGoldPassStatus() {
  // Hidden first, so the early return below leaves no old tag standing.
  UIUtils::SafeSetActive(ContainerBuff, false);
  if (!RoyalPassManager::IsFeatureUnlocked() || !RoyalPassManager::IsConfigLoaded() || RoyalPassManager::IsSeasonEnded() ||
      !RoyalPassManager::HasGoldPass())
    return;
  UIUtils::SafeSetActive(ContainerBuff, true);
  // A boost of 1.25 gives 25. Rounding matters: 1.15 held as a float comes out near 14.999998,
  // which a plain cast would cut to 14.
  const double percent = (static_cast<double>(RoyalPassManager::GetBoost(SeasonQuestRewardType::SpeedBoost)) - 1.0) * 100.0;
  if (platform::TextLabel* label = LabelBuff.Get())
    label->SetText(std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%");
}

void Component_UGUI_SeasonPassSpeedBoostHUD::Refresh() {
  Component_UGUI_SeasonPassSpeedBoostHUD* shared = Shared();
  // Never shows the tag again; that takes a SetGoldPassStatus call.
  if (!shared || !shared->UI.levelComplete || !shared->UI.levelComplete()) return;
  UIUtils::SafeSetActive(shared->ContainerBuff, false);
}

void Component_UGUI_SeasonPassSpeedBoostHUD::OnClick() {
  if (!UI.showBoostInfoAt) return;
  const platform::Vector3 at = LabelBuff.Get() ? LabelBuff.Get()->transform().position() : transform().position();
  UI.showBoostInfoAt(SeasonQuestRewardType::SpeedBoost, at);
}

}  // namespace ashvale
