#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/widgets/odds/LootInfoItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonHouseMenu_GachaItemData;
class MatchObjectDefinition;

// The odds tooltip of the house's gacha tab: a header with the tier's reward count and one row per
// possible reward, ItemHeight apart downwards, replaced at every SetItems.
class Component_UGUI_DHOddsTooltip final : public platform::Component {
 public:
  Component_UGUI_DHOddsTooltip() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> GuaranteedReward;
  platform::Handle<platform::TextLabel> ItemsLabel;
  platform::Handle<platform::GameObject> ItemContainer;
  // The engine template of a row; its root carries Component_UGUI_OddsTooltipItem.
  std::string ItemTemplate;
  float ItemHeight = 0.0f;
  std::vector<platform::Handle<platform::GameObject>> items;

  void SetItemCount(const std::string& text);
  void SetItems(const std::vector<LootInfoItem>& odds);
  void BackClicked();
  // Hides the panel when the primary pointer is down outside its screen rectangle.
  void HideIfClickedOutside(platform::GameObject& panel);
};

// A gacha tier of the gacha tab: the tier's box with its cost (dust in white or the unaffordable
// colour), up to four prize icons of the highest display weights, the tutorial's purchase arrow and
// the odds button. Buying charges the tier's price once, puts one box into the house basket and
// saves the player data with both.
class DragonHouseMenu_GachaItemView final : public DragonHouseMenu_BaseItemView {
 public:
  static constexpr const char* k_chargedKillPoint = "dh_gacha.charged";
  static constexpr const char* k_savedKillPoint = "dh_gacha.saved";

  using InfoListener = std::function<void(DragonHouseMenu_GachaItemView&)>;
  // Told when any gacha element's info button is pressed; removed by the owner token.
  static void AddInfoButtonListener(const void* owner, InfoListener listener);
  static void RemoveInfoButtonListener(const void* owner);

  platform::Handle<platform::GameObject> PurchaseArrow;
  std::vector<platform::Handle<Component_UGUI_DrawnObjectIcon>> PrizesIcons;
  std::vector<platform::Handle<platform::TextLabel>> PrizesTexts;
  platform::Handle<platform::TextLabel> _restockedTime;
  platform::Handle<platform::GameObject> _infoButton;

  DragonHouseMenu_GachaItemData* GachaData() const;
  void Render() override;
  void OnViewportVisibilityChanged() override;
  void BT_Tap();
  void BT_ItemInfoPressed();
  // The prizes shown: min(4, entries) rewards by falling display weight, the earlier on a tie.
  static std::vector<std::shared_ptr<const MatchObjectDefinition>> PrizesOf(const DragonHouseGachaTierR0& tier);
  const std::vector<std::shared_ptr<const MatchObjectDefinition>>& CachedItems();

 protected:
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  void RefreshItemState() override;
  std::string GetAnalyticsStoreType() const override { return "dh_gacha"; }
  bool WorldIconKillTweens() const override { return true; }
  void RenderCost() override;
  void RenderItemLabels(const MatchObjectDefinition& definition) override;
  void ExecutePurchase() override;
  void OnCannotAfford(const MatchObjectDefinition& definition) override;

 private:
  void RenderPrizeIcons();
  std::optional<std::vector<std::shared_ptr<const MatchObjectDefinition>>> _cachedItemsList;
};

// The gacha tab's content: one element template per gacha level and the odds tooltip, shown at the
// pressed element's info button.
class DragonHouseMenu_GachaTabContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  // Small, medium, large and extra large.
  std::array<std::string, 4> ElementTemplates;
  platform::Handle<Component_UGUI_DHOddsTooltip> _oddsTooltip;

  std::string GetStoreType() const override { return "dh_gacha"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
  void ShowOddsTip(DragonHouseMenu_GachaItemView& element);

  // The odds of a tier: with entries 1 - (1 - w)^a for each (a the mean draw count); else the tap
  // loot of its box without rewards that earn live-event points; highest first by whole points.
  static std::vector<LootInfoItem> GetGachaLootInfo(const DragonHouseGachaTierR0& tier);
  // The reward count of a tier: "min-max" with entries, else from its box's tap ranges; none
  // without either.
  static std::optional<std::string> GachaItemCountText(const DragonHouseGachaTierR0& tier);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ashvale
