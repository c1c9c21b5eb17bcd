/*
 * Routes each shop request either to the tabbed shop, reached through the installed hooks, or to
 * the older window registered as s_instance, and does nothing when the one chosen is absent. The
 * choice is made anew at every call, so no state here remembers which shop is open. Opening the
 * older window passes through the legendary showcase check, which may put off the showing until
 * the showcase closes. The time formatters stand apart and share only PartsOf.
 */
#include "ui/UberShop.h"

#include <chrono>
#include <utility>

#include "app/IPersistencyService.h"
#include "core/TextFormat.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Calling an empty std::function throws, so an unset hook is answered as false here.
bool Ask(const std::function<bool()>& hook) { return hook && hook(); }

bool TabbedShopEnabled() { return Ask(UberShop::Hooks().tabbedShopEnabled); }

void OpenTabbedShop(std::int32_t behavior, const std::string* breadcrumb) {
  if (const auto& open = UberShop::Hooks().openTabbedShop) open(behavior, breadcrumb);
}

// The span's parts: whole days, then the hours, minutes and seconds of the day.
struct SpanParts {
  std::int64_t days, hours, minutes, seconds;
};
SpanParts PartsOf(TimeSpan span) {
  using namespace std::chrono;
  // Fractions of a second are cut off. 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds.
  const auto totalSeconds = duration_cast<seconds>(span).count();
  return {totalSeconds / 86400, (totalSeconds / 3600) % 24, (totalSeconds / 60) % 60, totalSeconds % 60};
}

}  // namespace

void UberShop::InstallHooks(UberShopHooks hooks) {
  ContextSlot<UberShopHooks>::Current() = std::move(hooks);
}
const UberShopHooks& UberShop::Hooks() {
  return ContextSlot<UberShopHooks>::Current();
}

std::int32_t UberShop::TabbedShopTab(ShopTabType tab) {
  // Indexed by the number of the ShopTabType, so the two must change together: Egg (1) gives 0,
  // Gem (4) gives 2. The unsigned cast turns a negative value into a large one, so the single test
  // below catches it along with Undefined (999).
  static constexpr std::int32_t k_map[6] = {4, 0, 1, 3, 2, 5};
  const auto index = static_cast<std::uint32_t>(tab);
  return index > 5 ? k_noTabBehavior : k_map[index];
}

void UberShop::OpenShop(const std::string& breadcrumb) {
  // The tabbed shop is opened without the breadcrumb.
  if (TabbedShopEnabled()) {
    OpenTabbedShop(k_noTabBehavior, nullptr);
    return;
  }
  OpenTab(ShopTabType::Undefined, breadcrumb);
}

void UberShop::OpenTab(ShopTabType jumpToTab, const std::string& breadcrumb) {
  if (TabbedShopEnabled()) {
    // The pointer is to the caller's string; a hook that needs the breadcrumb after the call must
    // copy it.
    OpenTabbedShop(TabbedShopTab(jumpToTab), &breadcrumb);
    return;
  }
  IUberShopWindow* window = s_instance;
  if (!window) return;
  if (jumpToTab == ShopTabType::Boutique) window->ClearTabs();
  if (Ask(Hooks().challengeShopTutorialShowsButton)) window->ClearGrid();
  // Stands after the two clearing steps, so they also reach a window that is already open; only
  // the showcase and Show are skipped for it.
  if (window->IsActiveInScene()) return;
  // The continuation may run much later, so it holds its own copy of the breadcrumb and reads
  // s_instance again: the window seen above may be gone by then.
  CheckToShowLegendaryShowcase([jumpToTab, breadcrumb] {
    if (IUberShopWindow* shown = s_instance) shown->Show(jumpToTab, breadcrumb);
  });
}

void UberShop::CloseShop() {
  if (IUberShopWindow* window = s_instance) window->CloseShopClicked();
}

void UberShop::RefreshShop() {
  IUberShopWindow* window = s_instance;
  if (!window) return;
  std::int32_t count = 0;
  std::int32_t newCount = 0;
  // Only the source of the counts depends on the shop in use. The HUD button is reached through
  // the older window, so without one nothing is refreshed even when the tabbed shop is enabled.
  if (TabbedShopEnabled())
    GetShopV2ButtonPipCount(count, newCount);
  else
    window->GetShopButtonPipCount(count, newCount);
  window->RefreshAllPips();
  window->SetHudButtonPips(count, newCount > 0);
}

bool UberShop::IsVisible() {
  if (Ask(Hooks().tabbedShopOpen)) return true;
  return s_instance && s_instance->IsActiveInScene();
}

bool UberShop::IsAnyShopShowing() {
  if (s_instance && s_instance->IsAnyTabVisible()) return true;
  return PopupManager::IsInQueue(std::string_view(k_premiumShopDialog)) ||
         PopupManager::IsInQueue(std::string_view(k_tabbedShopDialog));
}

void UberShop::ClearGrid() {
  if (IUberShopWindow* window = s_instance) window->ClearGrid();
}

void UberShop::GetShopV2ButtonPipCount(std::int32_t& count, std::int32_t& newCount) {
  const auto& badges = Hooks().tabbedShopBadgeCount;
  count = badges ? badges() : 0;
  // Every badge counts as new, so RefreshShop shows the sash whenever this count is above zero.
  newCount = count;
}

void UberShop::CheckToShowLegendaryShowcase(std::function<void()> continuation) {
  const UberShopHooks& hooks = Hooks();
  const std::int32_t stars = hooks.totalStarsEarned ? hooks.totalStarsEarned() : 0;
  IPersistencyService* store = hooks.preferences ? hooks.preferences() : nullptr;
  // The store is tested before it is read, and the showcase hook before the preference is set, so
  // a missing hook doesn't use up the one showing.
  if (stars >= k_showcaseStars && Ask(hooks.inHomeCampArea) && store && hooks.showLegendaryShowcase &&
      !store->GetBool(k_showcasePreference, false)) {
    // Written and flushed before the showcase opens, so a program that ends during it doesn't show
    // it again.
    store->SetBool(k_showcasePreference, true, PreferenceFlush::Now);
    if (hooks.sendShowcaseEvent) hooks.sendShowcaseEvent();
    hooks.showLegendaryShowcase(std::move(continuation));
    return;
  }
  if (continuation) continuation();
}

std::string UberShop::FormatTime(TimeSpan span) {
  // Must come before the split into parts, which would carry the minus sign into each of them.
  if (span < TimeSpan::zero()) return ScriptLocalization::Get("Script/ComingSoon");
  const SpanParts parts = PartsOf(span);
  const std::string secondUnit = ScriptLocalization::Get("Script/Time_Second_Unit");
  // Every positive span shows hours, minutes and seconds; whole days are not shown.
  if (span > TimeSpan::zero()) {
    std::string text = TextFormat::Format(ScriptLocalization::Get("Script/Time_Hour_Unit"), parts.hours);
    text += ' ';
    text += TextFormat::Format(ScriptLocalization::Get("Script/Time_Minute_Unit"), parts.minutes);
    text += ' ';
    text += TextFormat::Format(secondUnit, parts.seconds);
    return text;
  }
  return TextFormat::Format(secondUnit, parts.seconds);
}

std::string UberShop::FormatTimeShort(TimeSpan span) {
  const SpanParts parts = PartsOf(span);
  const std::string hours = ScriptLocalization::Get("Script/Time_Abbreviation_Hours");
  const std::string minutes = ScriptLocalization::Get("Script/Time_Abbreviation_Minutes");
  // The day letter is part of the pattern; the hour and minute units are arguments 3 and 4. 93784
  // seconds fill it with 1, 2 and 3, and the 4 seconds are left out.
  if (parts.days >= 1) return TextFormat::Format("{0}d {1}{3} {2}{4}", parts.days, parts.hours, parts.minutes, hours, minutes);
  if (span > TimeSpan::zero()) return TextFormat::Format("{0}{2} {1}{3}", parts.hours, parts.minutes, hours, minutes);
  return TextFormat::Format("{0}{1}", parts.seconds, ScriptLocalization::Get("Script/Time_Abbreviation_Seconds"));
}

}  // namespace ashvale
