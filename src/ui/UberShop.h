#pragma once

// A shops file: the entry point of the older shop window belongs to the shops, not to the dialogs,
// tips and widgets of src/ui. It is kept here beside the UI layer it builds on, where the HUD, which
// owns the window, reaches it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"

namespace ashvale {

class IPersistencyService;

// The tabs of the older shop window, in the order their buttons stand.
enum class ShopTabType : std::int32_t {
  Vavu = 0,
  Egg = 1,
  Chest = 2,
  Build = 3,
  Gem = 4,
  Boutique = 5,
  Undefined = 999,
};

// The older shop window as the entry point drives it; the HUD's window implements it.
class IUberShopWindow {
 public:
  virtual ~IUberShopWindow() = default;
  virtual bool IsActiveInScene() const = 0;
  virtual void Show(ShopTabType jumpToTab, const std::string& breadcrumb) = 0;
  // Deselects the tabs Vavu to Build.
  virtual void ClearTabs() = 0;
  virtual void CloseShopClicked() = 0;
  // One of the window's menu containers shows.
  virtual bool IsAnyTabVisible() const = 0;
  virtual void RefreshAllPips() = 0;
  // Empties the item menu's grid.
  virtual void ClearGrid() = 0;
  // The counts of the tabs for the HUD button: (pips, new items).
  virtual void GetShopButtonPipCount(std::int32_t& count, std::int32_t& newCount) const = 0;
  // The HUD shop button's pip and new-item sash; nothing without a button.
  virtual void SetHudButtonPips(std::int32_t count, bool newItems) = 0;
};

// What the entry point asks of the game, read at every call. An unset hook answers as without that
// part: the tabbed shop off and closed, no stars, not in the camp, no preference store, no dialog.
// The set read is the one of the game context in use, else the process set (which the game's root
// adopts); a new set is empty.
struct UberShopHooks {
  std::function<bool()> tabbedShopEnabled;
  // Opens the tabbed shop on a tab behaviour (7: no tab given).
  std::function<void(std::int32_t behavior, const std::string* breadcrumb)> openTabbedShop;
  std::function<bool()> tabbedShopOpen;
  std::function<std::int32_t()> tabbedShopBadgeCount;
  // The challenge level's shop tutorial waits for the shop button.
  std::function<bool()> challengeShopTutorialShowsButton;
  std::function<std::int32_t()> totalStarsEarned;
  std::function<bool()> inHomeCampArea;
  std::function<IPersistencyService*()> preferences;
  std::function<void()> sendShowcaseEvent;
  // Stacks the legendary showcase, which runs the continuation when it closes.
  std::function<void(std::function<void()> onClose)> showLegendaryShowcase;
};

// The one shop entry point: chooses the tabbed shop or the older window at every call, and answers
// whether a shop shows. Static; the live window is the scene's, registered and let go by the window
// itself; the hooks are the set in use. Main thread only.
class UberShop {
 public:
  static constexpr const char* k_showcasePreference = "has_legendary_showcase_shown";
  static constexpr const char* k_premiumShopDialog = "Modal_Premium_Shop";
  static constexpr const char* k_tabbedShopDialog = "ModalShopV2";
  static constexpr std::int32_t k_showcaseStars = 65;
  static constexpr std::int32_t k_noTabBehavior = 7;

  static void InstallHooks(UberShopHooks hooks);
  static const UberShopHooks& Hooks();
  // The live window (the hub of the scene); none outside a scene with the older shop.
  static void SetInstance(IUberShopWindow* window) { s_instance = window; }
  static void ClearInstance(IUberShopWindow* window) {
    if (s_instance == window) s_instance = nullptr;
  }
  static IUberShopWindow* Instance() { return s_instance; }

  // The tabbed shop's tab behaviour of a tab: six entries; any other value (compared unsigned) 7.
  static std::int32_t TabbedShopTab(ShopTabType tab);

  static void OpenShop(const std::string& breadcrumb);
  static void OpenTab(ShopTabType jumpToTab, const std::string& breadcrumb);
  static void CloseShop();
  static void RefreshShop();
  static bool IsVisible();
  static bool IsAnyShopShowing();
  static void ClearGrid();
  static void GetShopV2ButtonPipCount(std::int32_t& count, std::int32_t& newCount);
  // Once per install, from the 65th star in the home camp: the legendary showcase first, the
  // continuation when it closes; otherwise the continuation at once.
  static void CheckToShowLegendaryShowcase(std::function<void()> continuation);

  // "5h 3m 2s" without days; below zero the coming-soon text; a zero span only its seconds.
  static std::string FormatTime(TimeSpan span);
  static std::string FormatTimeShort(TimeSpan span);

 private:
  static inline IUberShopWindow* s_instance = nullptr;
};

}  // namespace ashvale
