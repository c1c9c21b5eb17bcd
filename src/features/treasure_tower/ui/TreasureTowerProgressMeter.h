/*
 * Declares the data and view of a floor row, and the meter that puts the rows in a strip. The
 * meter creates the data objects, keeps them in a map and shares them with the scroll view, whose
 * row elements draw themselves from them. Init has to run before SetFloor, which can only reach
 * floors already in that map.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace platform {
class Engine;
}

namespace ashvale {

class QVScrollView;
class StateSwitch;

// One floor of the meter: its 1-based number and type.
class TreasureTowerProgressMeterFloorViewData final : public QVScrollViewElementData {
 public:
  TreasureTowerProgressMeterFloorViewData(TreasureTowerFloorType type, std::int32_t number)
      : FloorNumber(number), FloorType(type) {}
  bool Equals(const QVScrollViewElementData& other) const override;
  std::int32_t FloorNumber = 0;
  TreasureTowerFloorType FloorType = TreasureTowerFloorType::Invalid;
};

// Keeps no floor state of its own: each Render works out the look from the row's data and the
// manager's current floor.
class TreasureTowerProgressMeterFloorView final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_ProgressMeterFloor";
  TreasureTowerUI UI;
  std::vector<platform::Handle<platform::TextLabel>> Label;
  platform::Handle<StateSwitch> StateSwitchRef;

  void Render() override;
};

// The strip of all floors of the run, the current one highlighted, under a header naming the next
// goal (the next super treasure room, else the top floor).
class TreasureTowerProgressMeter final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_ProgressMeter";

  TreasureTowerProgressMeter() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  platform::Handle<platform::TextLabel> ProgressLabel;
  std::string FloorViewPrefab = TreasureTowerProgressMeterFloorView::kTemplateName;
  platform::Handle<QVScrollView> FloorScrollView;
  float FloorTransitionTweenDuration = 2.0f;
  // Counted from the SetFloor call, not from the end of the tween.
  float FloorTransitionRefreshDelay = 0.5f;

  void Init(const TreasureTowerRunConfig* runConfig);
  void PopulateFloors();
  void RefreshLabel();
  void SetFloor(std::int32_t floorIndex, bool tween);

  const std::map<std::int32_t, std::shared_ptr<TreasureTowerProgressMeterFloorViewData>>& Floors() const { return _floors; }

  static void RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  // Borrowed, not owned. PopulateFloors reads it on every call, so the config must stay alive
  // until another Init replaces it.
  const TreasureTowerRunConfig* _runConfig = nullptr;
  // Keyed by 0-based floor index, one below the row's FloorNumber, with the top floor at the
  // number of configured floors. The scroll view gets these same objects, which lets SetFloor pass
  // one back as the scroll target.
  std::map<std::int32_t, std::shared_ptr<TreasureTowerProgressMeterFloorViewData>> _floors;
  platform::Handle<platform::CanvasGroup> _canvasGroup;
};

}  // namespace ashvale
