#pragma once

#include <cstdint>
#include <string>

#include "economy/EconTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// Picks the icon of a season reward's kind (speed, energy, storage, gems, coins, stone) and its
// value text: the boost's formatted value, or "x" and the amount for the others. A negative amount
// shows the icon alone. Every member is optional.
class RoyalPassRewardIconToggler final : public platform::Component {
 public:
  RoyalPassRewardIconToggler() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> ContentSpeed, ContentEnergy, ContentStorage, ContentGems, ContentCoins,
      ContentStone;
  platform::Handle<platform::TextLabel> LabelSpeedValue, LabelEnergyValue, LabelStorageValue, LabelAmount;

  void Show(SeasonQuestRewardType type, std::int32_t amount);
};

// Picks the icon of a quest's task from its game action type and object category (merge anything,
// merge eggs or dragons, harvest anything, harvest life flowers, earn stars, heal land; several may
// show at once) and its progress "current/target", hidden for a target below 1.
class RoyalPassQuestIconToggler final : public platform::Component {
 public:
  RoyalPassQuestIconToggler() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> ContentMergeAnything, ContentAshvale, ContentHarvestAnything,
      ContentHarvestLifeFlowers, ContentEarnStars, ContentHealLand;
  platform::Handle<platform::TextLabel> LabelQuestProgress;

  void Show(std::int32_t questType, std::int32_t category, std::int32_t current, std::int32_t target);

  // Made under the parent as a square of `size` at (x, y): the six quest pictures (hidden) and the
  // progress label at `labelY`.
  static RoyalPassQuestIconToggler* Build(platform::GameObject& parent, const char* name, float x, float y, float size,
                                          float labelY);
};

// One season reward drawn: the free or gold border, the realm badge, the amount from two up and the
// reward's picture.
class RoyalPassQuestRewardItem final : public platform::Component {
 public:
  RoyalPassQuestRewardItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> ImageFreeBorder, ImageGoldBorder, ArcadiaBadge, ContainerAmount;
  platform::Handle<RoyalPassRewardIconToggler> RewardAmountToggler;
  platform::Handle<Component_UGUI_DrawnObjectIcon> ImageRewardIcon;
  // The plain picture, used when there is no layered icon.
  platform::Handle<platform::Image> ImageRewardItem;

  void Show(SeasonQuestRewardType type, bool gold, const std::string& templateName, std::int32_t amount);
  // The picture last asked for (none while neither picture is there or the name is empty).
  const std::string& ShownPicture() const { return _shownPicture; }

 private:
  std::string _shownPicture;
};

}  // namespace ashvale
