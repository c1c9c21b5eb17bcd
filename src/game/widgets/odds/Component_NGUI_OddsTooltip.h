#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>

#include "game/widgets/odds/OddsTooltipRows.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/hooks/UIGameHooks.h"

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

namespace ashvale {

// One odds row of the older toolkit: the chance and the reward's name with its level, coloured by
// rarity.
class Component_NGUI_OddsTooltipItem final : public platform::Component {
 public:
  Component_NGUI_OddsTooltipItem()
      : platform::Component(platform::Ticks::None), COLOR_MAP(OddsTooltipRows::MakeColorMap()) {}

  platform::Handle<platform::UILabel> Probability;
  platform::Handle<platform::UILabel> Label;
  const std::map<RarityID, platform::Color> COLOR_MAP;

  void SetData(float value_Probability, const MatchObjectDefinition* value_Reward);
};

// The older toolkit's odds tooltip, filled once after it is made like the engine-UI one. At start
// it puts a nearly invisible scrim twice the screen's size beside itself; a tap on anything that is
// not the tooltip (the scrim among others) closes it, though never in its first frame, and the scrim
// goes with it.
class Component_NGUI_OddsTooltip final : public platform::Component {
 public:
  static constexpr int kScrimDepth = 199;
  static constexpr float kScrimAlpha = 0.01f;

  Component_NGUI_OddsTooltip() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> GuaranteedReward;
  platform::Handle<platform::UILabel> ItemsLabel;
  platform::Handle<platform::GameObject> ItemContainer;
  // The engine template of a row; its root carries the row component.
  std::string ItemPrefab;
  float ItemHeight = 0.0f;
  // The game's hooks the taps are read through, given by the maker; without them no tap is seen.
  std::shared_ptr<const UIGameHooks> GameHooks;

  void SetGuaranteedReward(const std::string& value);
  void SetItemCount(const std::string& value);
  void SetItems(std::span<const LootInfoItem> value);

  bool JustCreated() const { return _justCreated; }
  platform::GameObject* ScreenBackdrop() const { return _screenBackdrop.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool _justCreated = true;
  platform::Handle<platform::GameObject> _screenBackdrop;
};

}  // namespace ashvale
