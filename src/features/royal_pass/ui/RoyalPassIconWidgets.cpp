/*
 * Turns season reward and quest data into what is drawn, by switching prepared child objects on or
 * off and writing their labels. The reward item hands type and amount to the reward toggler, then
 * draws the picture through its layered icon if it has one, or else loads a plain sprite
 * asynchronously. The name kept in _shownPicture ties a request to its answer. Build assembles a
 * quest toggler in code and leaves its pictures off until Show picks among them.
 */
#include "features/royal_pass/ui/RoyalPassIconWidgets.h"

#include "game/widgets/TemplatePieces.h"

#include "assets/PrefabDB.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "game/GameActionTypeID.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

using RT = SeasonQuestRewardType;

// At most one Content object ends up on, since a reward has one type; portraits, camp objects and
// Arcadia rewards match none of the six and leave them all off.
void RoyalPassRewardIconToggler::Show(SeasonQuestRewardType type, std::int32_t amount) {
  UIUtils::SafeSetActive(ContentSpeed, type == RT::SpeedBoost);
  UIUtils::SafeSetActive(ContentEnergy, type == RT::EnergyBoost);
  UIUtils::SafeSetActive(ContentStorage, type == RT::StorageBoost);
  UIUtils::SafeSetActive(ContentGems, type == RT::Gem);
  UIUtils::SafeSetActive(ContentCoins, type == RT::Coin);
  UIUtils::SafeSetActive(ContentStone, type == RT::Stone);
  const auto boostLabel = [&](const platform::Handle<platform::TextLabel>& label, RT boost) {
    // Zero still counts as a value to show. Text is written just for the label that is shown, so
    // the others may keep old text while inactive.
    const bool shown = type == boost && amount >= 0;
    UIUtils::SafeSetActive(label, shown);
    if (shown) UIUtils::SafeSetText(label, SeasonUIHelper::FormatBoostValue(type, amount));
  };
  boostLabel(LabelSpeedValue, RT::SpeedBoost);
  boostLabel(LabelEnergyValue, RT::EnergyBoost);
  boostLabel(LabelStorageValue, RT::StorageBoost);
  // Boosts have their own labels above, so this shared one serves the rest: 50 coins read "x50",
  // while a speed boost of 50 leaves it off.
  const bool amountShown = !SeasonUIHelper::IsBoostRewardType(type) && amount >= 0;
  UIUtils::SafeSetActive(LabelAmount, amountShown);
  if (amountShown) UIUtils::SafeSetText(LabelAmount, "x" + std::to_string(amount));
}

void RoyalPassQuestIconToggler::Show(std::int32_t questType, std::int32_t category, std::int32_t current,
                                     std::int32_t target) {
  const auto type = static_cast<GameActionTypeID>(questType);
  const auto kind = static_cast<CategoryID>(category);
  UIUtils::SafeSetActive(ContentMergeAnything, type == GameActionTypeID::Match && kind != CategoryID::EggOrDragons);
  UIUtils::SafeSetActive(ContentAshvale, type == GameActionTypeID::Match && kind == CategoryID::EggOrDragons);
  // NONE and ANY are treated alike as a general harvest; any other category switches to the life
  // flower picture.
  const bool harvestAny = kind == CategoryID::NONE || kind == CategoryID::ANY;
  UIUtils::SafeSetActive(ContentHarvestAnything, type == GameActionTypeID::HarvestFrom && harvestAny);
  UIUtils::SafeSetActive(ContentHarvestLifeFlowers, type == GameActionTypeID::HarvestFrom && !harvestAny);
  // Depends on the category alone, so a Match quest on NormalFallenStars lights this together with
  // ContentMergeAnything.
  UIUtils::SafeSetActive(ContentEarnStars, kind == CategoryID::NormalFallenStars);
  UIUtils::SafeSetActive(ContentHealLand,
                         type == GameActionTypeID::HealLandCell || type == GameActionTypeID::HaveHealedLand);
  if (!LabelQuestProgress.Get()) return;
  UIUtils::SafeSetActive(LabelQuestProgress, target >= 1);
  if (target >= 1) UIUtils::SafeSetText(LabelQuestProgress, std::to_string(current) + "/" + std::to_string(target));
}

void RoyalPassQuestRewardItem::Show(SeasonQuestRewardType type, bool gold, const std::string& templateName,
                                    std::int32_t amount) {
  UIUtils::SafeSetActive(ArcadiaBadge, type == RT::Arcadia);
  UIUtils::SafeSetActive(ImageFreeBorder, !gold);
  UIUtils::SafeSetActive(ImageGoldBorder, gold);
  // Below two the toggler is not updated and keeps its old content; the amount container is
  // switched off instead.
  if (amount >= 2) {
    if (RoyalPassRewardIconToggler* toggler = RewardAmountToggler.Get()) toggler->Show(type, amount);
    UIUtils::SafeSetActive(ContainerAmount, true);
  } else {
    UIUtils::SafeSetActive(ContainerAmount, false);
  }
  // Cleared ahead of the returns below, so a sprite still loading for the previous reward no
  // longer matches and is dropped by the callback.
  _shownPicture.clear();
  if (Component_UGUI_DrawnObjectIcon* icon = ImageRewardIcon.Get()) {
    if (templateName.empty()) return;
    _shownPicture = templateName;
    icon->CreateLayeredObject(templateName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    return;
  }
  platform::Image* image = ImageRewardItem.Get();
  if (!image) return;
  // The object's own picture, and again once its real art has arrived; a name no object has
  // leaves the image empty.
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(templateName);
  if (templateName.empty() || !definition || !*definition) {
    image->SetSprite(std::shared_ptr<platform::Sprite>());
    return;
  }
  // Stored before the request, because the callback compares against it whenever it runs: Show for
  // "a" and then "b" leaves "b" here, so the answer for "a" is discarded.
  _shownPicture = templateName;
  // The answer may come after this component is gone, so the callback holds a handle and resolves
  // it again; the name is captured by value because the caller's string need not live that long.
  const platform::Handle<RoyalPassQuestRewardItem> self(this);
  image->SetSprite(PrefabDB::GetSpriteFromPrefabAsync(templateName, [self, templateName](SpritePtr sprite) {
    RoyalPassQuestRewardItem* item = self.Get();
    // A later Show asked for another picture: this answer is stale.
    if (!item || item->_shownPicture != templateName) return;
    if (platform::Image* live = item->ImageRewardItem.Get()) live->SetSprite(std::move(sprite));
  }));
}

RoyalPassQuestIconToggler* RoyalPassQuestIconToggler::Build(platform::GameObject& parent, const char* name, float x,
                                                              float y, float size, float labelY) {
  using template_pieces::EngineChild;
  platform::GameObject& object = EngineChild(parent, name, x, y, size, size);
  auto* icon = object.AddComponent<RoyalPassQuestIconToggler>();
  // Pictures start inactive so that none is visible before the first Show.
  const auto picture = [&](const char* pictureName) {
    platform::GameObject& shown = EngineChild(object, pictureName, 0.0f, 0.0f, size, size);
    shown.SetActive(false);
    return &shown;
  };
  icon->ContentMergeAnything = picture("ContentMergeAnything");
  icon->ContentAshvale = picture("ContentAshvale");
  icon->ContentHarvestAnything = picture("ContentHarvestAnything");
  icon->ContentHarvestLifeFlowers = picture("ContentHarvestLifeFlowers");
  icon->ContentEarnStars = picture("ContentEarnStars");
  icon->ContentHealLand = picture("ContentHealLand");
  icon->LabelQuestProgress = template_pieces::EngineLabel(object, "LabelQuestProgress", 0.0f, labelY);
  return icon;
}

}  // namespace ashvale
