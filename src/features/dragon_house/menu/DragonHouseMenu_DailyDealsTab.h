#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonHouseMenu_DailyDealsItemData;

// One daily deal of the house: locked behind its slot's mood points (the mystery deal behind the
// three paid ones selling out), revealed by one tap, then bought up to its sale limit. A purchase
// charges the price once (the mystery deal is free: no sound, no confirmation), books it on the
// deal's saved entry, puts the item into the basket and saves the player data with all of it.
class DragonHouseMenu_DailyDealsItemView final : public DragonHouseMenu_BaseItemView {
 public:
  static constexpr const char* k_chargedKillPoint = "dh_dailydeals.charged";
  static constexpr const char* k_savedKillPoint = "dh_dailydeals.saved";

  // One check per paid slot on the mystery deal's template.
  std::vector<platform::Handle<StateSwitch>> MysteryItemSoldChecks;

  DragonHouseMenu_DailyDealsItemData* DailyDealsItemData() const;
  bool IsMysteryItem() const;
  std::int32_t QuantityRemaining() const;

  bool CheckForViewportVisibility() const override { return false; }
  void Render() override;
  void BT_Tap();
  void BT_ItemInfoPressed();

 protected:
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  void RefreshItemState() override;
  std::string GetAnalyticsStoreType() const override { return "dh_dailydeals"; }
  void ExecutePurchase() override;
  void OnCannotAfford(const MatchObjectDefinition& definition) override;
};

// The daily-deals tab: the three paid deals in the list, the mystery deal anchored above it, the
// countdown to the next refresh (once a second) and the tab's world icon. Every enabling rebuilds
// the list, first drawing new deals when the refresh time has passed.
class DragonHouseMenu_DailyDealsContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  static constexpr const char* k_worldIconTemplate = "Vavu_Idle";

  DragonHouseMenu_DailyDealsContentView() : DragonHouseMenu_BaseTabContentView(platform::Ticks::Update) {}

  std::string NormalTemplate;
  std::string MysteryTemplate;
  platform::Handle<Component_UGUI_DrawnObjectIcon> DailyDealsWorldIcon;
  platform::Handle<platform::TextLabel> TimerText;

  std::string GetStoreType() const override { return "dh_dailydeals"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
  // The countdown label for the seconds left.
  static std::string TimerLabel(std::int64_t secondsRemaining);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnInit() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void Tick();
  void OnItemPurchased(Events::SystemEvent event);
  void OnDealsUpdated(Events::SystemEvent event);
  void SubscribePurchases();
  void UnsubscribePurchases();

  std::int64_t _timeRemaining = 0;
  std::int64_t _lastUpdate = -1;
  Events* m_purchaseBus = nullptr;
};

}  // namespace ashvale
