/*
 * Runs the dialog that offers the object completing a group on the board, and builds its template
 * in code. Opening it takes one count of the objects already owned; that count picks the texts and
 * whether three or five pictures are shown. Rendering reads the stored count and mode, so they
 * have to be set first. A successful purchase closes the dialog, while a failed one leaves it
 * open.
 */
#include "features/flybyshops/Component_UGUI_ModalFlyBySetOffer.h"

#include <exception>
#include <utility>

#include "assets/PrefabDB.h"
#include "assets/audio/NamedSound.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "save/records/SaveData_FlyByShops.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

constexpr std::int32_t kMaxOwned = 5;

// Created on first use and shared by later calls.
Logger& DialogLog() {
  static Logger& logger = Logger::Factory::Create("Component_UGUI_ModalFlyBySetOffer");
  return logger;
}

// Does nothing when the handle no longer points to a label, so rendering copes with a partly built
// template.
void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

}  // namespace

FlyByShopSetOffer* Component_UGUI_ModalFlyBySetOffer::Offer() const {
  const auto* definition = dynamic_cast<const ModalDefinition*>(Definition().get());
  return definition ? definition->Offer : nullptr;
}

void Component_UGUI_ModalFlyBySetOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  FlyByShopSetOffer* offer = Offer();
  if (!offer || !offer->MatchObjectDefinition()) return;
  // Opened while no object of the kind is on the board: the template stays unfilled.
  const std::optional<std::int32_t> owned = offer->OwnedOnBoard(kMaxOwned);
  // Returning here also skips the click step and the sound.
  if (!owned) return;
  offer->SendFunnelEvent("click");
  _owned = *owned;
  // Owning 2 gives Match_3, and owning 3 gives Match_5. Set before Render because SetSprite reads
  // the mode.
  _displayMode = _owned > 2 ? DisplayMode::Match_5 : DisplayMode::Match_3;
  Render();
  NamedSound::Play("SFX_UI_DialogClosed");
}

void Component_UGUI_ModalFlyBySetOffer::Render() {
  FlyByShopSetOffer* offer = Offer();
  if (!offer || !offer->MatchObjectDefinition()) return;
  const MatchObjectDefinition& definition = *offer->MatchObjectDefinition();
  const std::string owned = std::to_string(_owned);
  // The count is part of the key: owning 2 looks up the header prefix followed by "2". Any count
  // that can reach this point needs its own header and description entries.
  SetText(HeaderLabel, ScriptLocalization::Get(kHeaderPrefix + owned));
  // The singular is used for exactly 1, and for other counts when the definition has no plural.
  const std::string name = _owned != 1 && definition.HasPlural() ? definition.NamePlural() : definition.Name();
  const std::string format = ScriptLocalization::Get(kDescPrefix + owned);
  // A malformed translation must not stop the dialog: the raw format is shown instead, and the
  // price and pictures below are still filled in.
  try {
    SetText(DescriptionLabel, TextFormat::Format(format, {_owned, name}));
  } catch (const std::exception& error) {
    DialogLog().Warn("the description does not format: {0}", std::string(error.what()));
    SetText(DescriptionLabel, format);
  }
  SetText(CostLabel, std::to_string(offer->Price()));
  // The names must match the states set up in RegisterTemplate, including their lower case.
  if (StateSwitch* cost = CostStateSwitch.Get()) cost->SetState(offer->IsFree() ? "free" : "cost");
  SetSprite(definition.PrefabName);
}

void Component_UGUI_ModalFlyBySetOffer::SetSprite(const std::string& prefab) {
  // Without a sprite the images keep what they had, but their visibility is still updated.
  const auto sprite = PrefabDB::GetSpriteFromPrefab(prefab);
  for (std::size_t i = 0; i < Images.size(); ++i) {
    platform::Image* image = Images[i].Get();
    if (!image) continue;
    if (sprite) image->SetSprite(sprite);
    // The outer two pictures are shown for a group of five only.
    if (i == 0 || i + 1 == Images.size()) image->gameObject().SetActive(_displayMode == DisplayMode::Match_5);
  }
}

void Component_UGUI_ModalFlyBySetOffer::OnPurchaseClicked() {
  FlyByShopSetOffer* offer = Offer();
  if (!offer) return;
  // Hide also sends the close step, so a completed purchase is followed by one.
  if (offer->Purchase()) {
    NamedSound::Play("SFX_BuyFromShop");
    Hide();
  }
}

void Component_UGUI_ModalFlyBySetOffer::Hide() {
  if (FlyByShopSetOffer* offer = Offer()) offer->SendFunnelEvent("close");
  UGUI_ModalDialog::Hide();
}

void Component_UGUI_ModalFlyBySetOffer::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalFlyBySetOffer>();
    dialog->HeaderLabel = EngineChild(root, "HeaderLabel", 0.0f, 380.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->DescriptionLabel =
        EngineChild(root, "DescriptionLabel", 0.0f, 280.0f, 600.0f, 100.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& images = EngineChild(root, "Images", 0.0f, 60.0f, 700.0f, 160.0f);
    for (std::size_t i = 0; i < dialog->Images.size(); ++i) {
      const std::string name = "Image" + std::to_string(i);
      // Centres fall at x = -280, -140, 0, 140 and 280, so hiding the first and last leaves three
      // pictures still centred.
      dialog->Images[i] = EngineChild(images, name.c_str(), -280.0f + 140.0f * static_cast<float>(i), 0.0f, 120.0f, 120.0f)
                              .AddComponent<platform::Image>();
    }
    platform::GameObject& buy = EngineChild(root, "BuyButton", 0.0f, -260.0f, 300.0f, 100.0f);
    buy.AddComponent<platform::Image>();
    buy.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Component_UGUI_ModalFlyBySetOffer::OnPurchaseClicked>(dialog));
    auto* cost = EngineChild(buy, "CostStateSwitch", 0.0f, 0.0f, 300.0f, 100.0f).AddComponent<StateSwitch>();
    platform::GameObject& costState = EngineChild(cost->gameObject(), "Cost", 0.0f, 0.0f, 300.0f, 100.0f);
    dialog->CostLabel = EngineChild(costState, "CostLabel", 20.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& freeState = EngineChild(cost->gameObject(), "Free", 0.0f, 0.0f, 300.0f, 100.0f);
    EngineChild(freeState, "FreeLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
        ScriptLocalization::Get("Script/FreeExclamation"));
    // Assigned by index, so the switch has to start with at least two states. SetState is given
    // these state names, not the object names "Cost" and "Free".
    cost->States[0] = StateSwitch::StateContainer{"cost", {platform::Handle<platform::GameObject>(&costState)}};
    cost->States[1] = StateSwitch::StateContainer{"free", {platform::Handle<platform::GameObject>(&freeState)}};
    dialog->CostStateSwitch = cost;
    platform::GameObject& close = EngineChild(root, "CloseBox", 360.0f, 420.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    // Bound through the base pointer, but Hide is virtual, so this dialog's override runs and the
    // close step is sent.
    close.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
  });
}

}  // namespace ashvale
