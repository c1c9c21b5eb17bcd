/*
 * Asks for a yes before a gem subscription is bought and starts the store purchase on OK.
 * InitFromDefinition takes the pass handle and the pack from the definition, writes the pack's
 * numbers into the body and shows the dialog. OK looks at the pass again, lets one request through
 * and closes before it calls billing; Cancel only reports and closes. RegisterTemplate builds the
 * widgets and connects both buttons to these handlers.
 */
#include "features/daily/ui/Component_UGUI_ModalDailyPassConfirm.h"

#include <string>
#include <utility>

#include "core/ErrorReporting.h"
#include "game/GameRoot.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

constexpr const char* kScreen = "DailyPassConfirm";

// The search resumes behind the inserted text, so the loop ends even if the replacement holds the
// token. The token itself must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Unlike a still picture, the gem keeps its particle systems and tweens.
void Component_UGUI_ModalDailyPassConfirm::Start() {
  if (Component_UGUI_DrawnObjectIcon* icon = GemIcon.Get())
    icon->CreateLayeredObject("Premium_1_Root", Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

void Component_UGUI_ModalDailyPassConfirm::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type leaves the pass and the pack unset on a new dialog, which is
  // shown all the same.
  if (const auto* confirm = dynamic_cast<const Component_UGUI_ModalDailyPassConfimationDefinition*>(definition.get())) {
    m_pass = confirm->Pass;
    SetInfo(confirm->PackDefinition);
  }
  Show();
}

void Component_UGUI_ModalDailyPassConfirm::SetInfo(std::shared_ptr<const PremiumCurrencyPackDefinition> pack) {
  m_premiumPackDef = std::move(pack);
  // A null pack also clears the stored one: the body text stays as it was, and OK then closes
  // without a purchase.
  if (!m_premiumPackDef) return;
  std::string body = ScriptLocalization::Get("Script/Dialog_DailyGems_Confirm_Body");
  // The pattern comes from the localisation each time, so repeated calls need no saved copy. A
  // pack of 100 gems for 30 days puts 100 in {0} and 30 in {1}.
  body = ReplaceAll(std::move(body), "{0}", std::to_string(m_premiumPackDef->NumberOfGems));
  body = ReplaceAll(std::move(body), "{1}", std::to_string(m_premiumPackDef->SubscriptionDays));
  // Colour codes are converted last, on the text with its numbers filled in.
  if (platform::TextLabel* label = BodyText.Get()) label->SetText(UIUtils::ConvertNGUIColorText(body));
}

void Component_UGUI_ModalDailyPassConfirm::Event_OkayClicked() {
  // The handle is resolved at the tap and not when the dialog opens, because a pass may have
  // started in between. In that case the tap is recorded as an exception and closes the dialog,
  // with no UI event and no purchase.
  const DailyPassManager* pass = DailyPassManager::Of(m_pass);
  if (pass != nullptr && pass->Running() != nullptr) {
    ErrorReporting::RecordException(kAlreadyExists,
                                    "Tried to show the DailyPass purchase popup when DailyPass already exists.");
    Hide();
    return;
  }
  if (_requestPending) return;
  // Raised before Hide and the billing call, so a second tap that arrives during either of them
  // already stops at the check above.
  _requestPending = true;
  Hide();
  UiAnalytics::SendUIEvent(kScreen, "Okay");
  // The result is dropped because the dialog is closed by now and has nothing left to update.
  if (m_premiumPackDef) (void)Billing::TryMakePurchase(m_premiumPackDef);
}

void Component_UGUI_ModalDailyPassConfirm::Event_CancelClicked() {
  UiAnalytics::SendUIEvent(kScreen, "Cancel");
  // Every state other than the world map is reported as in_game.
  const std::string screen = GameRoot::GameState() == GameStateID::WorldMap ? "map" : "in_game";
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "cancel", AnalyticsView(AnalyticsItems::Of(m_premiumPackDef.get())),
                                             screen);
  Hide();
}

void Component_UGUI_ModalDailyPassConfirm::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 800.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalDailyPassConfirm>();
    EngineChild(root, "Title", 0.0f, 330.0f, 600.0f, 60.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_Confirm_Title"));
    dialog->GemIcon =
        EngineChild(root, "GemIcon", 0.0f, 150.0f, 240.0f, 240.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The body has no text of its own here; SetInfo writes it once a pack is known.
    dialog->BodyText = EngineChild(root, "BodyText", 0.0f, -60.0f, 600.0f, 160.0f).AddComponent<platform::TextLabel>();
    // The button centres lie 280 apart and each button is 240 wide, which leaves a gap of 40
    // between OK and Cancel.
    platform::GameObject& okay = EngineChild(root, "OkayButton", 140.0f, -300.0f, 240.0f, 100.0f);
    okay.AddComponent<platform::Image>();
    okay.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalDailyPassConfirm::Event_OkayClicked>(dialog));
    EngineChild(okay, "Label", 0.0f, 0.0f, 220.0f, 60.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    platform::GameObject& cancel = EngineChild(root, "CancelButton", -140.0f, -300.0f, 240.0f, 100.0f);
    cancel.AddComponent<platform::Image>();
    cancel.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalDailyPassConfirm::Event_CancelClicked>(dialog));
    EngineChild(cancel, "Label", 0.0f, 0.0f, 220.0f, 60.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Script/Button_Cancel"));
  });
}

}  // namespace ashvale
