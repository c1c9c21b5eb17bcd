#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
}  // namespace platform

namespace ashvale {

class MatchObjectDefinition;

// One relic of the odds dialog: its picture and its chance.
class ArcadiaOddsDisclosureItem final : public platform::Component {
 public:
  static constexpr const char* k_template = "ArcadiaOddsDisclosureItem";
  platform::Handle<platform::Image> _visual;
  platform::Handle<platform::TextLabel> _text;
  void Set(const std::string& prefabName, std::int32_t percent);
};

// The odds of an arcane chest before it is bought: per rarity (legendary on top, common at the
// bottom) how many relics the chest gives and the chance of each relic of that rarity's pool.
class ArcadiaOddsDisclosurePopup final : public UGUI_ModalDialog {
 public:
  class Definition final : public ModalDialogDefinition {
   public:
    static constexpr const char* k_template = "Modal_Arcadia_Shop_Chest_Disclosure";
    Definition(std::shared_ptr<const MatchObjectDefinition> chest_, std::int32_t cost_,
               std::function<void(const std::shared_ptr<const MatchObjectDefinition>&)> callback_)
        : ModalDialogDefinition(k_template), chest(std::move(chest_)), cost(cost_), callback(std::move(callback_)) {}
    std::shared_ptr<const MatchObjectDefinition> chest;  // the chest's shop row's object
    std::int32_t cost = 0;                               // the row's cost
    std::function<void(const std::shared_ptr<const MatchObjectDefinition>&)> callback;  // buys the chest
  };
  struct Container {
    platform::Handle<platform::GameObject> root;
    platform::Handle<platform::ScrollRect> content;
    platform::Handle<platform::TextLabel> title;
  };

  // 100 / pool size, rounded to the nearest integer with halves to the even one; 0 for no pool.
  static std::int32_t PerRelicChance(std::size_t poolSize);

  std::string _oddsDisclosureItem = ArcadiaOddsDisclosureItem::k_template;
  Container _top, _mid, _bot;
  platform::Handle<platform::TextLabel> _title;
  platform::Handle<platform::TextLabel> _chestCost;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetUp();
  void SetHorizontalGroup(std::int32_t count, Container& container, const std::vector<std::string>& pool,
                          const std::string& rarityText);
  void PopulateHorizontalGroup(const std::vector<std::string>& pool, Container& container);
  void ResetScrollViews();
  void Purchase();

 protected:
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  std::shared_ptr<Definition> _definition;
};

// "Modal_Arcadia_Shop_Chest_Disclosure" and its row "ArcadiaOddsDisclosureItem".
void RegisterArcadiaOddsDisclosureTemplates(platform::Engine& engine);

}  // namespace ashvale
