/*
 * Shows which relics a chest can give and the chance of each, with a button that runs the purchase
 * callback. InitFromDefinition keeps the definition, then SetUp fills the title, the cost and one
 * group per rarity, taking the relics from the RNG system's pools and the counts from the pack
 * system. The register function at the end builds the templates in code and sets the handles that
 * the filling methods write through, so it has to run before a popup or an item is instantiated.
 */
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"

#include <cmath>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaArcanePackSystem.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

void ArcadiaOddsDisclosureItem::Set(const std::string& prefabName, std::int32_t percent) {
  if (platform::Image* image = _visual.Get()) ArcadiaUtils::SetImageOfPrefab(*image, prefabName);
  if (platform::TextLabel* text = _text.Get()) text->SetText(std::to_string(percent) + "%");
}

// Rounds 100 / poolSize to a whole percent, an exact half going to the even neighbour: 3 relics
// give 33, 6 give 17, and 8 give 12.5 and so 12. Pools of 200 or more give 0. The shown figures
// need not add up to 100; three relics show 33 each, 99 together.
std::int32_t ArcadiaOddsDisclosurePopup::PerRelicChance(std::size_t poolSize) {
  if (poolSize == 0) return 0;
  const double chance = 100.0 / static_cast<double>(poolSize);
  const double below = std::floor(chance);
  const double rest = chance - below;
  double rounded = rest > 0.5 ? below + 1.0 : below;
  // Comparing with 0.5 exactly works because a half has an exact binary form, and the quotients
  // that end in one, such as 100 / 8 and 100 / 40, are exact too.
  if (rest == 0.5) rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  return static_cast<std::int32_t>(rounded);
}

void ArcadiaOddsDisclosurePopup::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for another kind of definition; SetUp and Purchase both check for that.
  _definition = std::dynamic_pointer_cast<Definition>(definition);
  SetUp();
}

void ArcadiaOddsDisclosurePopup::SetUp() {
  if (!_definition || !_definition->chest) return;
  const std::string& prefab = _definition->chest->PrefabName;
  std::string title = ScriptLocalization::Get("Obj/Name/" + prefab);
  // Without a translated name the prefab name itself becomes the title.
  if (title.empty()) title = prefab;
  if (platform::TextLabel* label = _title.Get()) label->SetText(title);
  if (platform::TextLabel* label = _chestCost.Get()) label->SetText(std::to_string(_definition->cost));

  ArcadiaControlledRngSystem* rng = QuorHandler::GetSystem<ArcadiaControlledRngSystem>();
  // The title and cost are already set at this point; without the RNG system the groups just stay
  // as they were.
  if (!rng) return;
  // Has to come before the pools are read below.
  rng->CreatePools();
  ArcadiaArcanePackSystem* packs = QuorHandler::GetSystem<ArcadiaArcanePackSystem>();
  const auto counts = packs ? packs->GetArcanePackRewardSizes(prefab) : std::nullopt;
  // A pack without known sizes counts as 0 of each rarity, which hides all three groups.
  const ArcadiaArcanePackSystem::Counts shown = counts.value_or(ArcadiaArcanePackSystem::Counts{0, 0, 0});
  // The counts run common, rare, legendary, while the groups run from legendary at the top, hence
  // the falling index. Counts of {3, 1, 0} hide the top group, show x1 in the middle and x3 at the
  // bottom.
  SetHorizontalGroup(shown[2], _top, rng->LegendaryPool(), ScriptLocalization::Get("Script/Rarity_Legendary"));
  SetHorizontalGroup(shown[1], _mid, rng->RarePool(), ScriptLocalization::Get("Script/Rarity_Rare"));
  SetHorizontalGroup(shown[0], _bot, rng->CommonPool(), ScriptLocalization::Get("Script/Rarity_Common"));
  ResetScrollViews();
}

void ArcadiaOddsDisclosurePopup::SetHorizontalGroup(std::int32_t count, Container& container,
                                                    const std::vector<std::string>& pool, const std::string& rarityText) {
  platform::GameObject* root = container.root.Get();
  // A hidden group keeps its old rows; they are replaced the next time it is filled with a count
  // other than 0.
  if (count == 0) {
    if (root) root->SetActive(false);
    return;
  }
  if (root) root->SetActive(true);
  if (platform::TextLabel* title = container.title.Get()) title->SetText("x" + std::to_string(count) + " " + rarityText);
  PopulateHorizontalGroup(pool, container);
}

void ArcadiaOddsDisclosurePopup::PopulateHorizontalGroup(const std::vector<std::string>& pool, Container& container) {
  platform::ScrollRect* scroll = container.content.Get();
  platform::RectTransform* rows = scroll ? scroll->content.Get() : nullptr;
  if (!rows) return;
  platform::Transform* content = &rows->gameObject().transform();
  // The rows of an earlier filling go first.
  std::vector<platform::GameObject*> old;
  // The children are gathered first and destroyed afterwards, so the indexed walk does not depend
  // on what Destroy does to the child list.
  for (int i = 0; i < content->childCount(); ++i) old.push_back(&content->GetChild(i)->gameObject());
  for (platform::GameObject* row : old) gameObject().engine().Destroy(row);
  // One figure serves the whole pool. The group's count does not enter into it: x3 over five
  // relics still shows 20% for each.
  const std::int32_t chance = PerRelicChance(pool.size());
  for (const std::string& relic : pool) {
    platform::GameObject* row = gameObject().engine().InstantiateTemplate(_oddsDisclosureItem, content);
    if (auto* item = row ? row->GetComponent<ArcadiaOddsDisclosureItem>() : nullptr) item->Set(relic, chance);
  }
}

void ArcadiaOddsDisclosurePopup::ResetScrollViews() {
  for (Container* container : {&_top, &_mid, &_bot})
    if (platform::ScrollRect* scroll = container->content.Get()) scroll->SetHorizontalNormalizedPosition(0.0f);
}

void ArcadiaOddsDisclosurePopup::Purchase() {
  // The local copy keeps the definition, with its callback and chest, alive through Hide and the
  // call. After Hide no member of the popup is used, so this holds whatever hiding does to it.
  const std::shared_ptr<Definition> definition = _definition;
  Hide();
  if (definition && definition->callback) definition->callback(definition->chest);
}

void ArcadiaOddsDisclosurePopup::OnApplicationFocus(bool focused) {
  // Acts on the return to the game, not on leaving it. If the pause signal arrives as well, the
  // second reset just sets the same position again.
  if (focused) ResetScrollViews();
}

void ArcadiaOddsDisclosurePopup::OnApplicationPause(bool paused) {
  if (!paused) ResetScrollViews();
}

namespace {

// Builds one rarity group: a title above a view that scrolls sideways. The "Rows" child is both
// the laid-out strip and the scroll content; PopulateHorizontalGroup finds it through
// scroll->content and adds no items without that link.
ArcadiaOddsDisclosurePopup::Container Group(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject& root = EngineChild(parent, name, 0.0f, y, 700.0f, 220.0f);
  ArcadiaOddsDisclosurePopup::Container container;
  container.root = &root;
  container.title = EngineLabel(root, "Title", 0.0f, 80.0f);
  platform::GameObject& view = EngineChild(root, "Content", 0.0f, -20.0f, 700.0f, 160.0f);
  auto* scroll = view.AddComponent<platform::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // The view is its own viewport, so no separate object is needed for it.
  scroll->viewport = view.GetComponent<platform::RectTransform>();
  platform::GameObject& rows = EngineChild(view, "Rows", 0.0f, 0.0f, 700.0f, 160.0f);
  auto* layout = rows.AddComponent<platform::HorizontalLayoutGroup>();
  layout->spacing = 10.0f;
  scroll->content = rows.GetComponent<platform::RectTransform>();
  container.content = scroll;
  return container;
}

}  // namespace

void RegisterArcadiaOddsDisclosureTemplates(platform::Engine& engine) {
  // Each template is checked on its own, so a repeated call registers nothing twice, and the item
  // is still added when the popup's template already exists.
  if (!engine.HasTemplate(ArcadiaOddsDisclosureItem::k_template))
    engine.RegisterTemplate(ArcadiaOddsDisclosureItem::k_template, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 150.0f});
      auto* item = root.AddComponent<ArcadiaOddsDisclosureItem>();
      item->_visual = EngineChild(root, "Visual", 0.0f, 20.0f, 110.0f, 110.0f).AddComponent<platform::Image>();
      item->_text = EngineLabel(root, "Chance", 0.0f, -60.0f);
    });
  if (engine.HasTemplate(ArcadiaOddsDisclosurePopup::Definition::k_template)) return;
  engine.RegisterTemplate(ArcadiaOddsDisclosurePopup::Definition::k_template, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1100.0f});
    auto* dialog = root.AddComponent<ArcadiaOddsDisclosurePopup>();
    dialog->_title = EngineLabel(root, "Title", 0.0f, 480.0f);
    // The groups are 220 high and placed 240 apart, which leaves a gap of 20 between them.
    dialog->_top = Group(root, "Top", 260.0f);
    dialog->_mid = Group(root, "Mid", 20.0f);
    dialog->_bot = Group(root, "Bot", -220.0f);
    // The tap is bound to the dialog component made in this same run, so each popup's button calls
    // its own Purchase.
    platform::GameObject& buy = EngineButton(root, "BuyButton", 0.0f, -440.0f, 300.0f, 100.0f,
                                             Bound<&ArcadiaOddsDisclosurePopup::Purchase>(dialog));
    // Parented to the buy button, so the price is drawn on it and moves with it.
    dialog->_chestCost = EngineLabel(buy, "Cost", 0.0f, 0.0f);
    EngineButton(root, "CloseButton", 360.0f, 500.0f, 80.0f, 80.0f, Bound<&ArcadiaOddsDisclosurePopup::Hide>(dialog));
  });
}

}  // namespace ashvale
