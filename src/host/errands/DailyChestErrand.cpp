#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/DrawnObject.h"
#include "features/daily/QVDailyChestsManager.h"
#include "features/daily/ui/QVDailyChestView.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "daily chest";

// Taps the plinth: the chest of the cycle flies from it to a free cell, and its meter counts
// down to the next one. Nothing opens on the screen. The plinth may stand out of the view (as after
// another errand left the camp and came back): the view is dragged to it first, and back after.
class DailyChestErrand final : public CampErrand {
 public:
  explicit DailyChestErrand(std::string chest)
      : m_chest(std::move(chest)), m_chestsBefore(QVDailyChestsManager::GetTotalChestsCollected()) {}

  std::optional<std::string> NextTouches() override {
    // A second tap when the first only let go of what the camp's merging had picked up; the chest
    // is counted a moment after the tap.
    if (m_taps < 2 && QVDailyChestsManager::GetTotalChestsCollected() == m_chestsBefore) {
      DrawnObject* plinth = errand::FindOnBoard(QVDailyChestView::kPrefabName);
      if (!plinth) return std::nullopt;
      if (const std::optional<std::pair<int, int>> cell = errand::CellToTap(plinth->gameObject())) {
        ++m_taps;
        return errand::TapCell(cell->first, cell->second, 0.0) + errand::Wait(1.0);
      }
      if (std::optional<std::string> drag = m_view.Toward(plinth->gameObject())) return drag;
    }
    return m_view.Back();
  }

  std::string Outcome() const override {
    if (QVDailyChestsManager::GetTotalChestsCollected() == m_chestsBefore) return {};
    return "opened the daily chest (" + m_chest + ")";
  }

 private:
  std::string m_chest;
  std::int32_t m_chestsBefore = 0;
  int m_taps = 0;
  errand::ViewMover m_view;
};

}  // namespace

CampFeatureOffer DailyChestProbe() {
  if (!QVDailyChestsManager::IsDailyChestEnabled()) return CampFeatureOffer::Skipped(kFeature, "off while the daily streak is on");
  if (!QVDailyChestsManager::IsUnlockedByDP()) return CampFeatureOffer::Skipped(kFeature, "locked");
  if (!QVDailyChestsManager::IsDailyChestUnlocked()) return CampFeatureOffer::Skipped(kFeature, "no chest ready");
  const std::optional<std::string> chest = QVDailyChestsManager::GetIdOfNextDailyChest();
  if (!chest) return CampFeatureOffer::Skipped(kFeature, "no chest in the cycle");
  if (!errand::FindOnBoard(QVDailyChestView::kPrefabName))
    return CampFeatureOffer::Skipped(kFeature, "its plinth is not on the board");
  return CampFeatureOffer::Errand(kFeature, "open the daily chest on its plinth", std::make_unique<DailyChestErrand>(*chest),
                                  30.0);
}

}  // namespace ashvale::host
