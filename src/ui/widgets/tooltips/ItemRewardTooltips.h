#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ashvale {

// A reward's details tooltip: the tooltip's template, the reward's picture (a template name), title,
// subtext, body, whether it is a gold-pass reward, the reward's kind (a season reward type) and
// amount.
struct ItemRewardTooltipRequest {
  std::string tooltip;
  std::string picture, title, subtext, body;
  bool gold = false;
  std::int32_t type = 1;
  std::int32_t amount = 1;
};

// The item reward tooltip is the season's; its screens install how it is shown, and other features
// (the den event's rewards and merge goals) ask for it here. Main thread only.
class ItemRewardTooltips {
 public:
  using Shower = std::function<void(const ItemRewardTooltipRequest&)>;
  static void Install(Shower show) { Slot() = std::move(show); }
  // False when no tooltip is installed (nothing shows).
  static bool Show(const ItemRewardTooltipRequest& request) {
    if (!Slot()) return false;
    Slot()(request);
    return true;
  }

 private:
  static Shower& Slot() {
    static Shower show;
    return show;
  }
};

}  // namespace ashvale
