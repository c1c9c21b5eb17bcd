/*
 * Takes the place of the older shop window behind UberShop, so code that goes through the hub
 * reaches this object. Calls change a few public fields or raise counters, and the queries answer
 * from fields the test can set beforehand.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/UberShop.h"

namespace testing_support {

// The older shop window as a recording double: registers itself as the hub while it lives; Show
// opens it, closing hides it.
class ShopWindowDouble final : public ashvale::IUberShopWindow {
 public:
  ShopWindowDouble() { ashvale::UberShop::SetInstance(this); }
  ~ShopWindowDouble() override { ashvale::UberShop::ClearInstance(this); }
  // The hub is given this object's address, so a copy would be a second window the hub does not
  // know.
  ShopWindowDouble(const ShopWindowDouble&) = delete;
  ShopWindowDouble& operator=(const ShopWindowDouble&) = delete;

  bool IsActiveInScene() const override { return active; }
  void Show(ashvale::ShopTabType tab, const std::string& breadcrumb) override {
    active = true;
    shownTabs.push_back(tab);
    breadcrumbs.push_back(breadcrumb);
  }
  void ClearTabs() override { ++tabClears; }
  void CloseShopClicked() override {
    active = false;
    // Closing hides the tab as well, but Show does not bring it back; a test that needs a visible
    // tab sets tabVisible itself.
    tabVisible = false;
    ++closes;
  }
  bool IsAnyTabVisible() const override { return tabVisible; }
  void RefreshAllPips() override { ++pipRefreshes; }
  void ClearGrid() override { ++gridClears; }
  void GetShopButtonPipCount(std::int32_t& count, std::int32_t& newCount) const override {
    count = legacyCount;
    newCount = legacyNewCount;
  }
  void SetHudButtonPips(std::int32_t count, bool newItems) override {
    hudCount = count;
    hudNew = newItems;
  }

  bool active = false;
  bool tabVisible = false;
  std::vector<ashvale::ShopTabType> shownTabs;
  std::vector<std::string> breadcrumbs;
  int tabClears = 0, closes = 0, pipRefreshes = 0, gridClears = 0;
  std::int32_t legacyCount = 0, legacyNewCount = 0;
  // Starts at -1 so that a reported count of 0 differs from no report at all.
  std::int32_t hudCount = -1;
  bool hudNew = false;
};

}  // namespace testing_support
