#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/EconTypes.h"
#include "features/royal_pass/ui/RoyalPassIconWidgets.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The icon block of one boost type with its value: only that type's content and value label show,
// the label only for a value of at least 0.
class Component_UGUI_SeasonBoostToggler final : public platform::Component {
 public:
  Component_UGUI_SeasonBoostToggler() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> ContentSpeed, ContentEnergy, ContentStorage;
  platform::Handle<platform::TextLabel> LabelSpeedValue, LabelEnergyValue, LabelStorageValue;

  void Show(SeasonQuestRewardType type, std::int32_t value);
};

// The scale of one boost (speed, energy or storage) from its least to its most this season with the
// player's value on it, and a way to the purchase dialog. A second tap on the same boost hides it;
// another boost switches it without hiding.
class Component_UGUI_BoostInfoTooltip final : public UGUITooltip {
 public:
  static constexpr const char* kTemplateName = "TooltipBoostInfo";

  RoyalPassUI UI;
  platform::Handle<platform::TextLabel> LabelDescription, LabelBoostName;
  std::vector<platform::Handle<platform::TextLabel>> LabelBoostPercent;
  platform::Handle<Component_UGUI_SeasonBoostToggler> BoostToggler;
  platform::Handle<platform::Image> ProgressBarSpeed, ProgressBarEnergy, ProgressBarStorage;
  std::vector<platform::Handle<platform::GameObject>> ContentGoldPassActive, ContentGoldPassInactive;
  // The fraction of the bar left empty at each end.
  float ProgressBarPadding = 0.313f;

  using UGUITooltip::Show;
  void Show(SeasonQuestRewardType boostType, const platform::Vector3& position, RectTransformPresets anchor);
  void OnClickGoldPass();

  std::int32_t LastShownTooltipId() const { return _lastShownTooltipId; }
  float Fill() const { return _fill; }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 private:
  std::int32_t _lastShownTooltipId = -1;
  float _fill = 0.0f;
};

// A boost reward of a quest with the boost before and after it.
class Component_UGUI_BoostRewardTooltip final : public UGUITooltip {
 public:
  static constexpr const char* kTemplateName = "TooltipBoostReward";

  RoyalPassUI UI;
  platform::Handle<RoyalPassQuestRewardItem> RewardItem;
  platform::Handle<platform::TextLabel> LabelTitle, LabelDescription, LabelAmountFrom, LabelAmountTo;
  platform::Handle<platform::GameObject> ContainerRequiresGoldPass;
  std::vector<platform::Handle<platform::GameObject>> GoldPassObjects;

  using UGUITooltip::Show;
  void Show(SeasonQuestRewardType type, const std::string& templateName, const std::string& title, const std::string& body,
            const std::string& from, const std::string& to, bool gold, std::int32_t amount);
  void OnCloseClicked() { Hide(); }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);
};

// A reward's details: title, subtext (hidden for coins, stones and gems), body and picture, and the
// note that a gold reward needs the gold pass while the player has none. The den event's rewards
// show it too, under a template of their own.
class Component_UGUI_ItemRewardTooltip final : public UGUITooltip {
 public:
  static constexpr const char* kTemplateName = "TooltipItemReward";
  static constexpr const char* kDenEventTemplateName = "TooltipDenEventReward";

  RoyalPassUI UI;
  platform::Handle<platform::TextLabel> LabelTitle, LabelDescription, LabelLevel;
  platform::Handle<RoyalPassQuestRewardItem> RewardItem;
  platform::Handle<platform::GameObject> ContainerRequiresGoldPass;
  std::vector<platform::Handle<platform::GameObject>> GoldPassObjects;

  using UGUITooltip::Show;
  void Show(const std::string& templateName, const std::string& title, const std::string& subtext, const std::string& body,
            bool isGold, SeasonQuestRewardType type, std::int32_t amount);
  void SetSubtextColor(const platform::Color& color);
  void OnCloseClicked();

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);
};

}  // namespace ashvale
