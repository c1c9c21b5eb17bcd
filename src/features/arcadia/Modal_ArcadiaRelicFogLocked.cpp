/*
 * Shows which relic opens a fogged area. The caller makes a definition for the relic, which is
 * kept in a static, and Show then has Fill copy the relic's details into the widgets. The
 * definition therefore has to be made before the dialog is shown, and making another one changes
 * what the next showing displays. Closing goes through two buttons that Start wires to the same
 * Hide.
 */
#include "features/arcadia/Modal_ArcadiaRelicFogLocked.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::shared_ptr<Modal_ArcadiaRelicFogLocked::ArcadiaRelicFogLockedModalDefinition>
Modal_ArcadiaRelicFogLocked::GetArcadiaRelicFogLockedModalDefinition(const MatchObjectDefinition& relic) {
  // Stores the relic's address, not a copy, so the relic must outlive the definition.
  _arcadiaRelicFogLockedModalDefinition = std::make_shared<ArcadiaRelicFogLockedModalDefinition>(&relic);
  return _arcadiaRelicFogLockedModalDefinition;
}

void Modal_ArcadiaRelicFogLocked::Start() {
  // The listeners are added in Start rather than in Show, so repeated showings don't add them
  // again. A button that isn't set is skipped.
  for (const auto& button : {_closeButton, _bigCloseButton})
    if (platform::Button* close = button.Get())
      close->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&Modal_ArcadiaRelicFogLocked::Hide>(this));
}

void Modal_ArcadiaRelicFogLocked::Show() {
  UGUI_ModalDialog::Show();
  Fill();
}

void Modal_ArcadiaRelicFogLocked::Fill() {
  // The local copy of the shared pointer keeps the definition alive while the widgets are filled,
  // even if a new one is made meanwhile.
  const std::shared_ptr<ArcadiaRelicFogLockedModalDefinition> last = _arcadiaRelicFogLockedModalDefinition;
  const MatchObjectDefinition* relic = last ? last->ObjectDefinition : nullptr;
  // With no definition made, or one without a relic, the widgets keep their present content.
  if (!relic) return;
  if (platform::Image* image = _relicImage.Get()) ArcadiaUtils::SetImageOfPrefab(*image, relic->PrefabName);
  if (platform::TextLabel* name = _relicNameText.Get()) name->SetText(relic->Name());
  if (platform::TextLabel* rarity = _relicRarityText.Get()) {
    // A relic may have no rarity. The text is then emptied, so that the rarity of a relic shown
    // earlier doesn't remain.
    if (relic->Rarity) {
      rarity->SetText(ScriptLocalization::Get(relic->Rarity->m_locKey_Name));
      rarity->SetColor(relic->Rarity->TextColor);
    } else {
      rarity->SetText({});
    }
  }
  if (platform::TextLabel* chain = _relicChainAndLevelText.Get())
    chain->SetText(ArcadiaUtils::GetChainAndLevelTextOfRelic(*relic));
}

void RegisterArcadiaRelicFogLockedTemplate(platform::Engine& engine) {
  using template_pieces::EngineChild;
  using template_pieces::EngineLabel;
  // The first registration stands, and later calls do nothing.
  if (engine.HasTemplate(Modal_ArcadiaRelicFogLocked::ArcadiaRelicFogLockedModalDefinition::k_template)) return;
  engine.RegisterTemplate(Modal_ArcadiaRelicFogLocked::ArcadiaRelicFogLockedModalDefinition::k_template, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Modal_ArcadiaRelicFogLocked>();
    // Adds an image along with the button on one child object. The click listener isn't attached
    // here but in Start, through the handles set below.
    const auto button = [&root](const char* name, float x, float y, float width, float height) {
      platform::GameObject& child = EngineChild(root, name, x, y, width, height);
      child.AddComponent<platform::Image>();
      return child.AddComponent<platform::Button>();
    };
    // The big button behind the window, then the window's own close button on top.
    dialog->_bigCloseButton = button("BigCloseButton", 0.0f, 0.0f, 800.0f, 900.0f);
    dialog->_relicImage = EngineChild(root, "RelicImage", 0.0f, 200.0f, 300.0f, 300.0f).AddComponent<platform::Image>();
    dialog->_relicNameText = EngineLabel(root, "RelicName", 0.0f, 0.0f);
    dialog->_relicRarityText = EngineLabel(root, "RelicRarity", 0.0f, -80.0f);
    dialog->_relicChainAndLevelText = EngineLabel(root, "RelicChainAndLevel", 0.0f, -160.0f);
    dialog->_closeButton = button("CloseButton", 360.0f, 410.0f, 80.0f, 80.0f);
  });
}

}  // namespace ashvale
