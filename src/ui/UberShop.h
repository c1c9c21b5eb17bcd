#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// The shop screen as the level flow sees it: whether any shop is showing, and its item grid. The
// shops come with their own subsystem, which sets the showing flag; until then none shows.
class UberShop {
 public:
  static bool IsAnyShopShowing() { return s_showing; }
  static void SetShowing(bool showing) { s_showing = showing; }
  // Closes the shop screen; nothing when it is not open.
  static void CloseShop() {
    if (!s_showing) return;
    s_showing = false;
    ++s_closes;
  }
  static int Closes() { return s_closes; }
  // Opens the shop on the named tab; until the shop screens exist it only records the tab.
  static void OpenShop(std::string_view tab) { s_lastOpenedTab = std::string(tab); }
  static const std::string& LastOpenedTab() { return s_lastOpenedTab; }
  // Empties the shop's item grid.
  static void ClearGrid() { ++s_gridClears; }
  static int GridClears() { return s_gridClears; }
  static void Reset() {
    s_showing = false;
    s_gridClears = 0;
    s_closes = 0;
    s_lastOpenedTab.clear();
  }

 private:
  static inline bool s_showing = false;
  static inline int s_gridClears = 0;
  static inline int s_closes = 0;
  static inline std::string s_lastOpenedTab;
};

}  // namespace ashvale
