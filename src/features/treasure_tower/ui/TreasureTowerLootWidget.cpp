/*
 * Shows the jackpot floors of the active run as a scrolling list, with one row for the tower's top
 * floor at its head. Init readies the scroll view and has InitJackpotFloors turn the run into row
 * data; GetScrollViewElement then names the template for each piece of data, and the row's Render
 * draws it. Rows read progress from the manager at render time, so a row's look depends on the run
 * as well as on its own data. RegisterTemplates has to run before the view can build a row from
 * these templates.
 */
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;

// Gives null when no manager getter is set or when the getter itself returns null, so each caller
// tests the result.
TreasureTowerManager* ManagerOf(const TreasureTowerUI& ui) { return ui.manager ? ui.manager() : nullptr; }

// The order matters: Build pairs entry i here with entry i of its colour table, so a rarity added
// here needs a colour at the same place there.
constexpr TreasureTowerRarity kRarities[] = {TreasureTowerRarity::Common, TreasureTowerRarity::Uncommon,
                                             TreasureTowerRarity::Rare,   TreasureTowerRarity::Epic,
                                             TreasureTowerRarity::Legendary, TreasureTowerRarity::Event};

constexpr int kRowJars = 4;

}  // namespace

// --- Jar

void TreasureTowerLootWidgetJarView::Render(bool claimed, TreasureTowerRarity rarity, bool floorComplete) {
  // Event jars have their own pair of looks; the other rarities share Claimed and Unclaimed and
  // differ only by tint.
  const bool event = rarity == TreasureTowerRarity::Event;
  UIUtils::SafeSetState(StateSwitchRef, claimed ? (event ? "ClaimedEvent" : "Claimed") : (event ? "UnclaimedEvent" : "Unclaimed"));
  const auto mapping = std::find_if(RarityColorMappings.begin(), RarityColorMappings.end(),
                                    [rarity](const TreasureTowerRarityColorMapping& m) { return m.Rarity == rarity; });
  // A rarity without a mapping leaves the icons in the colour they already had.
  if (mapping == RarityColorMappings.end()) return;
  // The dimmed tint follows the floor, not the jar: an unclaimed jar on a completed floor is
  // dimmed too, while a claimed jar on the current floor keeps its full colour.
  UIUtils::SafeSetColor(JarIcons, floorComplete ? mapping->ClaimedColor : mapping->Color);
}

TreasureTowerLootWidgetJarView* TreasureTowerLootWidgetJarView::Build(platform::GameObject& parent, const char* name, float x,
                                                                      float y) {
  platform::GameObject& root = EngineChild(parent, name, x, y, 60.0f, 60.0f);
  auto* jar = root.AddComponent<TreasureTowerLootWidgetJarView>();
  // These names must match the strings Render passes to the switch.
  jar->StateSwitchRef = template_pieces::EngineStateSwitch(root, "StateSwitch", {"Claimed", "Unclaimed", "ClaimedEvent", "UnclaimedEvent"});
  jar->JarIcons.emplace_back(EngineChild(root, "JarIcon", 0.0f, 0.0f, 60.0f, 60.0f).AddComponent<platform::Image>());
  // Each rarity its own tint, dimmed once its floor is behind the player.
  const platform::Color colours[] = {{0.8f, 0.8f, 0.8f, 1.0f}, {0.4f, 0.9f, 0.4f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f},
                                     {0.7f, 0.4f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.2f, 1.0f}, {1.0f, 0.4f, 0.6f, 1.0f}};
  // Halves red, green and blue but keeps alpha at 1, so {0.3, 0.6, 1.0} dims to {0.15, 0.3, 0.5}
  // and stays opaque.
  for (std::size_t i = 0; i < std::size(kRarities); ++i) {
    const platform::Color& c = colours[i];
    jar->RarityColorMappings.push_back({kRarities[i], c, {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.0f}});
  }
  return jar;
}

// --- Row data

bool TreasureTowerLootWidgetScrollViewElementData::Equals(const QVScrollViewElementData& other) const {
  // The cast gives null for a top floor row, so rows of different kinds are never equal. Two floor
  // rows count as the same by index alone, whatever rewards they carry.
  const auto* row = dynamic_cast<const TreasureTowerLootWidgetScrollViewElementData*>(&other);
  return row && row->FloorIndex == FloorIndex;
}

bool TreasureTowerLootWidgetTopFloorScrollViewElementData::Equals(const QVScrollViewElementData& other) const {
  const auto* row = dynamic_cast<const TreasureTowerLootWidgetTopFloorScrollViewElementData*>(&other);
  return row && row->TopFloorConfigID == TopFloorConfigID;
}

// --- Rows

void TreasureTowerLootWidgetScrollViewElement::Render() {
  const auto* data = dynamic_cast<const TreasureTowerLootWidgetScrollViewElementData*>(Data().get());
  TreasureTowerManager* manager = ManagerOf(UI);
  if (!data || !manager) return;
  const SaveData_TreasureTowerRunInstance* run = manager->GetActiveRunInstance();
  // Without a run nothing counts as completed, which makes floor 0 the current one.
  const std::int32_t completed = run ? run->CompletedFloors : 0;
  // FloorIndex is zero-based: with 3 floors completed, floors 0 to 2 are complete and floor 3 is
  // the current one.
  const bool floorComplete = completed > data->FloorIndex;
  const TreasureTowerFloorConfig* floor = manager->GetFloorConfig(data->FloorInstance.ConfigID);
  const bool isSuper = floor && floor->FloorType == TreasureTowerFloorType::SuperJackpot;
  UIUtils::SafeSetActive(SuperJackpotContainer, isSuper);
  // The normal switch and the super jackpot container are shown in turn, never together, and the
  // state below goes to the one that is visible.
  if (StateSwitch* normal = StateSwitchRef.Get()) normal->gameObject().SetActive(!isSuper);
  // The order of the tests decides: a current floor that is also the next jackpot floor shows
  // Current, and Next is tested before Complete.
  const char* state = data->FloorIndex == completed                          ? "Current"
                      : data->FloorIndex == manager->GetIndexOfNextJackpotFloor() ? "Next"
                      : floorComplete                                          ? "Complete"
                                                                               : "Incomplete";
  UIUtils::SafeSetState(isSuper ? SuperJackpotStateSwitch : StateSwitchRef, state);
  UIUtils::SafeSetText(FloorLabel, std::to_string(data->FloorIndex + 1));
  // Working list of the rarities won on this floor, emptied first because the member outlives a
  // single render.
  _tmpRarities.clear();
  for (const SaveData_TreasureTowerReward& won : data->FloorInstance.ConfirmedRewards) _tmpRarities.push_back(won.Rarity);
  // The label and state above need no config, but the jars do: their rarities come from its reward
  // slots.
  if (!floor) return;
  for (std::size_t j = 0; j < Jars.size() && j < floor->RewardSlots.size(); ++j) {
    const TreasureTowerRarity rarity = floor->RewardSlots[j].Rarity;
    const auto found = std::find(_tmpRarities.begin(), _tmpRarities.end(), rarity);
    const bool claimed = found != _tmpRarities.end();
    // Each win is used up by one slot. With slots Common, Common, Rare and a single Common won,
    // the first slot takes it and shows claimed; the second finds none left and shows unclaimed.
    if (claimed) _tmpRarities.erase(found);
    if (TreasureTowerLootWidgetJarView* jar = Jars[j].Get()) jar->Render(claimed, rarity, floorComplete);
  }
}

void TreasureTowerLootWidgetTopFloorScrollViewElement::Render() {
  if (!dynamic_cast<const TreasureTowerLootWidgetTopFloorScrollViewElementData*>(Data().get())) return;
  TreasureTowerManager* manager = ManagerOf(UI);
  // Turns the zero-based index into a floor number; without a manager the label reads 0.
  UIUtils::SafeSetText(FloorLabel, std::to_string((manager ? manager->GetIndexOfTopFloor() : -1) + 1));
}

// --- Widget

void TreasureTowerLootWidget::Init() {
  UIUtils::SafeSetText(PossibleRewardsLabel, "");
  QVScrollView* view = ScrollView.Get();
  if (!view) return;
  // The view is initialized once, so calling Init again only rebuilds the rows.
  if (!view->IsInitialized()) view->Initialize(*this);
  InitJackpotFloors();
}

void TreasureTowerLootWidget::InitJackpotFloors() {
  QVScrollView* view = ScrollView.Get();
  if (!view) return;
  // The view and the row list are emptied together before the run is checked, so without a run the
  // list ends up empty rather than showing old floors.
  view->Clear();
  _scrollViewElements.clear();
  TreasureTowerManager* manager = ManagerOf(UI);
  const SaveData_TreasureTowerRunInstance* run = manager ? manager->GetActiveRunInstance() : nullptr;
  if (!run) return;
  for (std::size_t i = 0; i < run->FloorInstances.size(); ++i) {
    const SaveData_TreasureTowerFloorInstance& floor = run->FloorInstances[i];
    // A floor with a missing or empty config ID gets no config and so no row.
    const TreasureTowerFloorConfig* config =
        floor.ConfigID && !floor.ConfigID->empty() ? manager->GetFloorConfig(floor.ConfigID) : nullptr;
    if (config && IsJackpotFloor(config->FloorType))
      _scrollViewElements.push_back(
          std::make_shared<TreasureTowerLootWidgetScrollViewElementData>(static_cast<std::int32_t>(i), floor));
  }
  const std::string topFloor = run->TopFloorInstance ? run->TopFloorInstance->TopFloorID.value_or("") : std::string();
  _scrollViewElements.push_back(std::make_shared<TreasureTowerLootWidgetTopFloorScrollViewElementData>(topFloor));
  // Puts the highest floor first: jackpot floors 4, 9 and 14 followed by the top floor become top,
  // 14, 9, 4. OnTransitionFloor relies on the top floor row being at the front.
  std::reverse(_scrollViewElements.begin(), _scrollViewElements.end());
  for (const auto& row : _scrollViewElements) view->AddElement(row);
  view->JumpToEnd();
}

void TreasureTowerLootWidget::Refresh() {
  // Keeps the existing row data; a different set of floors needs InitJackpotFloors.
  if (QVScrollView* view = ScrollView.Get()) view->Refresh();
}

void TreasureTowerLootWidget::OnTransitionFloor() {
  QVScrollView* view = ScrollView.Get();
  TreasureTowerManager* manager = ManagerOf(UI);
  if (!view || !manager || _scrollViewElements.empty()) return;
  const std::int32_t next = manager->GetIndexOfNextJackpotFloor();
  const auto found = std::find_if(_scrollViewElements.begin(), _scrollViewElements.end(), [next](const auto& row) {
    const auto* floor = dynamic_cast<const TreasureTowerLootWidgetScrollViewElementData*>(row.get());
    return floor && floor->FloorIndex == next;
  });
  // With no row for the next jackpot floor, the list goes to the top floor row with a duration of
  // zero.
  if (found == _scrollViewElements.end()) {
    view->GoToElement(_scrollViewElements.front(), 0.0f);
    return;
  }
  const int count = static_cast<int>(_scrollViewElements.size());
  const int at = static_cast<int>(found - _scrollViewElements.begin());
  // Stays put when the target is one of the last two rows and the scroll position is zero or
  // below; the limit is the smallest positive float.
  if (at >= count - 2 && view->verticalNormalizedPosition() < std::numeric_limits<float>::denorm_min()) return;
  // A larger offset moves the target towards the higher floors. With 5 rows, the floor at 3 and an
  // offset of 1, the sum is 5 and is clamped to 4, the last row.
  const int target = std::clamp(at + 3 - JackpotScrollViewOffset, 0, count - 1);
  view->GoToElement(_scrollViewElements[static_cast<std::size_t>(target)], kScrollSeconds);
}

std::string TreasureTowerLootWidget::GetScrollViewElement(const QVScrollViewElementData& item) {
  if (dynamic_cast<const TreasureTowerLootWidgetTopFloorScrollViewElementData*>(&item)) return TopFloorScrollViewElementPrefab;
  return ScrollViewElementPrefab;
}

void TreasureTowerLootWidget::RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui) {
  // Each template is registered once. The builder keeps its own copy of ui, so a later call with
  // other services does not change a template already registered.
  if (!engine.HasTemplate(TreasureTowerLootWidgetScrollViewElement::kTemplateName)) {
    engine.RegisterTemplate(TreasureTowerLootWidgetScrollViewElement::kTemplateName, [ui](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({420.0f, 90.0f});
      root.AddComponent<platform::LayoutElement>()->minHeight = 90.0f;
      auto* row = root.AddComponent<TreasureTowerLootWidgetScrollViewElement>();
      row->UI = ui;
      // Both switches take the same four names because Render picks one state name and sends it to
      // either switch.
      const std::initializer_list<const char*> states = {"Current", "Next", "Complete", "Incomplete"};
      row->StateSwitchRef = template_pieces::EngineStateSwitch(root, "StateSwitch", states);
      platform::GameObject& super = EngineChild(root, "SuperJackpotContainer", 0.0f, 0.0f, 420.0f, 90.0f);
      row->SuperJackpotStateSwitch = template_pieces::EngineStateSwitch(super, "SuperJackpotStateSwitch", states);
      super.SetActive(false);
      row->FloorLabel.emplace_back(EngineChild(root, "FloorLabel", -170.0f, 0.0f, 70.0f, 50.0f).AddComponent<platform::TextLabel>());
      for (int j = 0; j < kRowJars; ++j) {
        const std::string name = "Jar" + std::to_string(j);
        // Centres the jars at x = -60, 15, 90 and 165, to the right of the floor label.
        row->Jars.emplace_back(TreasureTowerLootWidgetJarView::Build(root, name.c_str(), -60.0f + 75.0f * static_cast<float>(j), 0.0f));
      }
    });
  }
  if (!engine.HasTemplate(TreasureTowerLootWidgetTopFloorScrollViewElement::kTemplateName)) {
    engine.RegisterTemplate(TreasureTowerLootWidgetTopFloorScrollViewElement::kTemplateName, [ui](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({420.0f, 90.0f});
      root.AddComponent<platform::LayoutElement>()->minHeight = 90.0f;
      auto* row = root.AddComponent<TreasureTowerLootWidgetTopFloorScrollViewElement>();
      row->UI = ui;
      row->FloorLabel = EngineChild(root, "FloorLabel", -170.0f, 0.0f, 70.0f, 50.0f).AddComponent<platform::TextLabel>();
    });
  }
  if (!engine.HasTemplate(kTemplateName)) {
    engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({440.0f, 520.0f});
      auto* widget = root.AddComponent<TreasureTowerLootWidget>();
      widget->UI = ui;
      widget->PossibleRewardsLabel =
          EngineChild(root, "PossibleRewardsLabel", 0.0f, 240.0f, 420.0f, 40.0f).AddComponent<platform::TextLabel>();
      // Only creates the list; Init has to run on the widget before it holds rows.
      widget->ScrollView = treasure_tower_pieces::VerticalList(root, "ScrollView", 0.0f, -20.0f, 440.0f, 480.0f);
    });
  }
}

}  // namespace ashvale
