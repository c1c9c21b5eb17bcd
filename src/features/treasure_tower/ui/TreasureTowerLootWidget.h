#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_TreasureTower.h"
#include "ui/scroll/IQVScrollViewDelegate.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace platform {
class Engine;
}

namespace ashvale {

class QVScrollView;
class StateSwitch;

// The tints of a jar of one rarity: before and after its floor is complete.
struct TreasureTowerRarityColorMapping {
  TreasureTowerRarity Rarity = TreasureTowerRarity::Unset;
  platform::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color ClaimedColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// A small jar of a treasure-room row (and of the rarity help): claimed or not, event or not, tinted
// by its rarity's mapping.
class TreasureTowerLootWidgetJarView final : public platform::Component {
 public:
  TreasureTowerLootWidgetJarView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<StateSwitch> StateSwitchRef;
  std::vector<platform::Handle<platform::Image>> JarIcons;
  std::vector<TreasureTowerRarityColorMapping> RarityColorMappings;

  void Render(bool claimed, TreasureTowerRarity rarity, bool floorComplete);

  // A jar view under the parent with the four states, one icon and a mapping per rarity.
  static TreasureTowerLootWidgetJarView* Build(platform::GameObject& parent, const char* name, float x, float y);
};

// A treasure-room row: the floor (0-based) and its instance.
class TreasureTowerLootWidgetScrollViewElementData final : public QVScrollViewElementData {
 public:
  TreasureTowerLootWidgetScrollViewElementData(std::int32_t floorIndex, SaveData_TreasureTowerFloorInstance floor)
      : FloorIndex(floorIndex), FloorInstance(std::move(floor)) {}
  bool Equals(const QVScrollViewElementData& other) const override;
  std::int32_t FloorIndex = 0;
  SaveData_TreasureTowerFloorInstance FloorInstance;
};

// The top-floor row.
class TreasureTowerLootWidgetTopFloorScrollViewElementData final : public QVScrollViewElementData {
 public:
  explicit TreasureTowerLootWidgetTopFloorScrollViewElementData(std::string id) : TopFloorConfigID(std::move(id)) {}
  bool Equals(const QVScrollViewElementData& other) const override;
  std::string TopFloorConfigID;
};

class TreasureTowerLootWidgetScrollViewElement final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_LootWidgetRow";
  TreasureTowerUI UI;
  std::vector<platform::Handle<TreasureTowerLootWidgetJarView>> Jars;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::GameObject> SuperJackpotContainer;
  platform::Handle<StateSwitch> SuperJackpotStateSwitch;
  std::vector<platform::Handle<platform::TextLabel>> FloorLabel;

  void Render() override;

 private:
  std::vector<TreasureTowerRarity> _tmpRarities;
};

class TreasureTowerLootWidgetTopFloorScrollViewElement final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_LootWidgetTopFloorRow";
  TreasureTowerUI UI;
  platform::Handle<platform::TextLabel> FloorLabel;

  void Render() override;
};

// The list of the run's treasure rooms with the rarity of every jar and which were won, topped by the
// top floor; it scrolls to the next treasure room after each floor change.
class TreasureTowerLootWidget final : public platform::Component, public IQVScrollViewDelegate {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_LootWidget";
  static constexpr float kScrollSeconds = 0.35f;

  TreasureTowerLootWidget() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  platform::Handle<platform::TextLabel> PossibleRewardsLabel;
  platform::Handle<QVScrollView> ScrollView;
  std::string ScrollViewElementPrefab = TreasureTowerLootWidgetScrollViewElement::kTemplateName;
  std::string TopFloorScrollViewElementPrefab = TreasureTowerLootWidgetTopFloorScrollViewElement::kTemplateName;
  std::int32_t JackpotScrollViewOffset = 2;

  void Init();
  void InitJackpotFloors();
  void Refresh();
  void OnTransitionFloor();
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;

  const std::vector<std::shared_ptr<QVScrollViewElementData>>& Rows() const { return _scrollViewElements; }

  static void RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  std::vector<std::shared_ptr<QVScrollViewElementData>> _scrollViewElements;
};

}  // namespace ashvale
