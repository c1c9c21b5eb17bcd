/*
 * Fills a scrolling strip with a row for each known floor of a run plus a closing top-floor row,
 * and moves that strip to a given floor. Init stores the run's config, readies the scroll view,
 * then has PopulateFloors build the rows and RefreshLabel write the header. SetFloor later finds
 * its target in _floors, the map PopulateFloors filled. Map keys and SetFloor's argument are
 * 0-based, while the numbers shown to the player are one higher. A row asks the manager for the
 * current floor as it renders, so the highlight follows a floor change only once the rows render
 * again.
 */
#include "features/treasure_tower/ui/TreasureTowerProgressMeter.h"

#include <utility>

#include "core/GlobalsSceneUtils.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;

// The returned names double as states of the row's StateSwitch, so they must match the list handed
// to EngineStateSwitch in RegisterTemplates. Invalid leaves the switch and shares the last return
// with values outside the enum.
const char* FloorTypeName(TreasureTowerFloorType type) {
  switch (type) {
    case TreasureTowerFloorType::Default: return "Default";
    case TreasureTowerFloorType::Jackpot: return "Jackpot";
    case TreasureTowerFloorType::SuperJackpot: return "SuperJackpot";
    case TreasureTowerFloorType::TopFloor: return "TopFloor";
    case TreasureTowerFloorType::Invalid: break;
  }
  return "Invalid";
}

}  // namespace

// Two rows are equal when their floor numbers match; the floor type is not compared. Data of
// another class fails the cast and counts as different.
bool TreasureTowerProgressMeterFloorViewData::Equals(const QVScrollViewElementData& other) const {
  const auto* floor = dynamic_cast<const TreasureTowerProgressMeterFloorViewData*>(&other);
  return floor && floor->FloorNumber == FloorNumber;
}

void TreasureTowerProgressMeterFloorView::Render() {
  const auto* data = dynamic_cast<const TreasureTowerProgressMeterFloorViewData*>(Data().get());
  if (!data) return;
  UIUtils::SafeSetText(Label, std::to_string(data->FloorNumber));
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  // The manager's index is 0-based and the row's number 1-based: index 4 marks the row numbered 5.
  // Without a manager no row is current.
  const bool current = manager && data->FloorNumber == manager->GetIndexOfCurrentFloor() + 1;
  // Being current wins over the type, so a jackpot floor shows "Current" while the player is on it
  // and "Jackpot" otherwise.
  UIUtils::SafeSetState(StateSwitchRef, current ? "Current" : FloorTypeName(data->FloorType));
}

void TreasureTowerProgressMeter::Init(const TreasureTowerRunConfig* runConfig) {
  _runConfig = runConfig;
  if (QVScrollView* view = FloorScrollView.Get()) {
    // Init may run again for another run: the view is initialised just once, and PopulateFloors
    // clears the old rows. This has to come before PopulateFloors, which adds elements to the
    // view.
    if (!view->IsInitialized()) view->Initialize(FloorViewPrefab);
    view->SetEnabled(false);
  }
  PopulateFloors();
  RefreshLabel();
  _canvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
}

// Rebuilds the view's rows and _floors together. Both are emptied before the config and manager
// are checked, so a missing one leaves an empty strip rather than the rows of the last run.
void TreasureTowerProgressMeter::PopulateFloors() {
  QVScrollView* view = FloorScrollView.Get();
  if (view) view->Clear();
  _floors.clear();
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!_runConfig || !manager) return;
  const auto& ids = _runConfig->FloorConfigs;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const TreasureTowerFloorConfig* floor = manager->GetFloorConfig(ids[k]);
    // A config the manager doesn't know gets no row, but the later floors keep their own index and
    // number. If the second of three is unknown, the keys are 0 and 2 and the numbers 1 and 3.
    if (!floor) continue;
    auto data = std::make_shared<TreasureTowerProgressMeterFloorViewData>(floor->FloorType, static_cast<std::int32_t>(k) + 1);
    _floors[static_cast<std::int32_t>(k)] = data;
    if (view) view->AddElement(data);
  }
  // Counted from the config's ids and not from the rows added, so skipped floors don't shift the
  // top floor. Ten ids put it at key 10 with the number 11.
  const auto count = static_cast<std::int32_t>(ids.size());
  auto top = std::make_shared<TreasureTowerProgressMeterFloorViewData>(TreasureTowerFloorType::TopFloor, count + 1);
  _floors[count] = top;
  if (view) view->AddElement(top);
  // Starts at the first floor with no tween. It must follow the loop and the top row, since
  // SetFloor can only reach floors already in the map; with no ids, key 0 is the top floor itself.
  SetFloor(0, false);
}

void TreasureTowerProgressMeter::RefreshLabel() {
  if (!ProgressLabel.Get()) return;
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager) return;
  // A negative index means no super jackpot floor is ahead, and the header then names the top
  // floor. Both indices are raised by one for display, so index 14 reads as 15.
  const std::int32_t super = manager->GetIndexOfNextSuperJackpotFloor();
  if (super >= 0)
    UIUtils::SafeSetText(ProgressLabel,
                         treasure_tower_text::Term("Dialogs/TreasureTower_Header_SuperTreasureRooms", std::to_string(super + 1)));
  else
    UIUtils::SafeSetText(ProgressLabel,
                         treasure_tower_text::Term("Dialogs/TreasureTower_Header_Top", std::to_string(manager->GetIndexOfTopFloor() + 1)));
}

void TreasureTowerProgressMeter::SetFloor(std::int32_t floorIndex, bool tween) {
  QVScrollView* view = FloorScrollView.Get();
  if (!view) return;
  const auto found = _floors.find(floorIndex);
  // An index without a row is reported through logError when that is set, and the strip stays
  // where it is.
  if (found == _floors.end()) {
    if (UI.logError) UI.logError("Cannot scroll to invalid floor number " + std::to_string(floorIndex));
    return;
  }
  view->GoToElement(found->second, tween ? FloorTransitionTweenDuration : 0.0f);
  (void)GlobalsSceneUtils::WaitThenDo(
      FloorTransitionRefreshDelay,
      [handle = platform::Handle<QVScrollView>(view)] {
        // The handle is resolved again once the delay is over, because the view may be gone by
        // then. With the default 0.5 delay and 2.0 tween, this refresh falls during the scroll and
        // not after it.
        if (QVScrollView* list = handle.Get()) list->Refresh();
      },
      GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

// Registers the row and the meter under their names, skipping a name the engine already has. The
// meter's FloorViewPrefab refers to the row by that name. Each builder holds its own copy of ui,
// as it runs after this call has returned.
void TreasureTowerProgressMeter::RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (!engine.HasTemplate(TreasureTowerProgressMeterFloorView::kTemplateName)) {
    engine.RegisterTemplate(TreasureTowerProgressMeterFloorView::kTemplateName, [ui](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({90.0f, 70.0f});
      root.AddComponent<platform::LayoutElement>()->minHeight = 70.0f;
      auto* floor = root.AddComponent<TreasureTowerProgressMeterFloorView>();
      floor->UI = ui;
      floor->StateSwitchRef =
          template_pieces::EngineStateSwitch(root, "StateSwitch", {"Current", "Default", "Jackpot", "SuperJackpot", "TopFloor"});
      floor->Label.emplace_back(EngineChild(root, "Label", 0.0f, 0.0f, 80.0f, 50.0f).AddComponent<platform::TextLabel>());
    });
  }
  if (!engine.HasTemplate(kTemplateName)) {
    engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 900.0f});
      root.AddComponent<platform::CanvasGroup>();
      auto* meter = root.AddComponent<TreasureTowerProgressMeter>();
      meter->UI = ui;
      meter->ProgressLabel = EngineChild(root, "ProgressLabel", 0.0f, 430.0f, 300.0f, 50.0f).AddComponent<platform::TextLabel>();
      meter->FloorScrollView = treasure_tower_pieces::VerticalList(root, "FloorScrollView", 0.0f, -20.0f, 110.0f, 840.0f);
    });
  }
}

}  // namespace ashvale
