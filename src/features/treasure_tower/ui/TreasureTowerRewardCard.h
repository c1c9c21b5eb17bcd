#pragma once

#include <functional>
#include <string>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DrawnObject;
class StateSwitch;

// One earned-reward tile of a list: the reward's icon, name, rarity and amount ("x{0}" from two on),
// scaling in once per data object when asked. A tap opens the reward's item info through the
// tower's action queue.
class TreasureTowerRewardCard final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_RewardCard";

  TreasureTowerRewardCard() = default;

  TreasureTowerUI UI;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardDrawnObjectIcon;
  platform::Handle<platform::RectTransform> Content;
  platform::Handle<platform::TextLabel> NameLabel;
  platform::Handle<platform::TextLabel> AmountLabel;
  platform::Handle<StateSwitch> RarityStateSwitch;
  platform::Handle<StateSwitch> AmountStateSwitch;
  float TweenStartingScale = 0.4f;
  float TweenDuration = 0.35f;

  void Render() override;
  void OnDeactivate() override;
  void PlayCardAppearTween();
  static void FixLayer(DrawnObject& loaded);
  void OnButton();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);
};

// One reward tile of the top floor's popup: its icon and, from two on, its amount.
class TreasureTowerRewardView final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_RewardView";

  TreasureTowerRewardView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<Component_UGUI_DrawnObjectIcon> DrawnObject;
  platform::Handle<platform::GameObject> AmountContainer;
  platform::Handle<platform::TextLabel> AmountLabel;

  void Render(const SaveData_TreasureTowerReward& reward, std::function<void(ashvale::DrawnObject&)> onObjectLoaded);
  void FixLayer(ashvale::DrawnObject& loaded);
  void Cleanup();
  void SetAlpha(float alpha);

  static void RegisterTemplate(platform::Engine& engine);

 private:
  std::function<void(ashvale::DrawnObject&)> _onObjectLoaded;
};

// The tower's small text helpers: "{0}" of a term's text replaced by a value, and the rarity's
// member name as the look's state.
// Puts the sorting group three parents above a loaded icon object onto the HUD's layer.
void MoveIconToHudLayer(ashvale::DrawnObject& loaded);

namespace treasure_tower_text {
std::string Fill(std::string text, const std::string& value);
std::string Term(const char* term);
std::string Term(const char* term, const std::string& value);
std::string RarityState(TreasureTowerRarity rarity);
}  // namespace treasure_tower_text

}  // namespace ashvale
