/*
 * Builds the dialogs around a challenge level in code and handles their buttons, texts and
 * closing. RegisterTemplates gives the engine one builder per template name, and a builder adds
 * the dialog component and its widgets and stores handles to them in it. InitFromDefinition later
 * fills those widgets from the current level or the challenge controller. Control goes back to the
 * game through callbacks in the dialog's definition, and flags in the intro, countdown and
 * buy-time dialogs keep these from running twice. The game root and the shop hook are shared
 * statics, so they have to be set before a dialog that reads them is initialised.
 */
#include "game/ChallengeLevelDialogs.h"

#include <cmath>
#include <utility>

#include "core/TextFormat.h"
#include "game/ChallengeDialogPieces.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/QVChallengeLevelController.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ChallengeExitDefinition.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

using challenge_dialog_pieces::kDialogDepth;
using challenge_dialog_pieces::ToolkitButton;
using challenge_dialog_pieces::ToolkitLabel;
using challenge_dialog_pieces::ToolkitWindow;

// Created on first use, so Install does not depend on the order in which static objects of other
// files are built.
GameRootLink& InstalledRoot() {
  static GameRootLink s_root;
  return s_root;
}

// The target's icon: no particles, in front, on the default sorting layer with its sort orders
// collapsed into depth.
DrawnObject::IconOptionsDescription TargetIconOptions() {
  DrawnObject::IconOptionsDescription options;
  options.renderQueueModifier = RenderQueueModifierID::FRONT;
  options.removeParticleSystems = true;
  options.changeSortingLayer = true;
  options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
  return options;
}

// Empty until SetNewShopEnabled fills it. Calling an empty std::function throws, so NewShopEnabled
// tests it before the call.
std::function<bool()>& NewShopHook() {
  static std::function<bool()> s_enabled;
  return s_enabled;
}

// A translated term with its placeholders filled; a term whose text cannot take the arguments is
// shown as it stands (and logged), never thrown at the dialog.
std::string FormatTerm(std::string_view term, std::initializer_list<FormatArg> args) {
  // Looked up outside the try block because the catch branch needs the raw text to fall back on.
  const std::string text = ScriptLocalization::Get(term);
  try {
    return TextFormat::Format(text, args);
  } catch (const FormatError& error) {
    platform::EngineLog::LogError("The text of " + std::string(term) + " cannot be formatted: " + error.what());
    return text;
  }
}

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// A button of fixed size without a caption; a builder that wants text on it adds a label under the
// new child, as the buy-time template does for the price.
void EngineButton(platform::GameObject& parent, const char* name, float x, float y,
                  platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(onClick);
}

}  // namespace

// Replaces any earlier link. The intro reads the level only while it is initialised, so one
// already on screen keeps its texts.
void ChallengeLevelDialogs::Install(const GameRootLink& root) {
  InstalledRoot() = root;
}

// Null is a normal result, both without a root and without a level in it, and callers have to test
// for it.
Level* ChallengeLevelDialogs::CurrentLevel() {
  GameRoot* root = InstalledRoot().Get();
  return root ? root->CurrentLevel() : nullptr;
}

// An empty function is accepted and switches back to the old shop.
void ChallengeLevelDialogs::SetNewShopEnabled(std::function<bool()> enabled) {
  NewShopHook() = std::move(enabled);
}

// Asks the hook on each call, so a changed answer shows the next time a dialog is initialised.
bool ChallengeLevelDialogs::NewShopEnabled() {
  const std::function<bool()>& enabled = NewShopHook();
  return enabled && enabled();
}

// Picks the term by the shape of the duration: 45 gives the seconds term with 45, 90 the mixed
// term with 1 and 30, 60 the single-minute term with 1, and 120 the plural term with 2. Zero stays
// in the seconds branch.
std::string ChallengeLevelDialogs::TimeAddedText(int seconds) {
  if (seconds < 60) return FormatTerm("Script/GetTime_HowMuch", {seconds});
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  if (rest != 0) return FormatTerm("Script/GetTime_HowMuch_MinutesSeconds", {minutes, rest});
  // The singular has its own term. Only exactly 60 seconds can reach it, since 61 to 119 leave a
  // rest and were answered above.
  if (seconds == 60) return FormatTerm("Script/GetTime_HowMuch_JustMinute", {minutes});
  return FormatTerm("Script/GetTime_HowMuch_JustMinutes", {minutes});
}

std::string ChallengeLevelDialogs::GemCostText(int cost) {
  // A cost of 0 gives "<s> 50 </s>", while 30 gives plain "30". The label that shows it has to
  // understand the strike-through tags.
  if (cost == 0) return TextFormat::Format("<s> {0} </s>", {k_firstPaidTimeBoostCost});
  return std::to_string(cost);
}

// The builders capture nothing and work only on the root they are handed, so each can run at any
// later time and more than once.
void ChallengeLevelDialogs::RegisterTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Component_NGUI_ModalChallengeIntro::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    // Added before the widgets because the handles below are stored in it and the start button is
    // bound to it.
    auto* dialog = root.AddComponent<Component_NGUI_ModalChallengeIntro>();
    using namespace toolkit_dialog;
    // Its header reaches up beside the HUD's timer and win-goal button: on its window, a tap there
    // stays the dialog's.
    ToolkitWindow(root);
    dialog->Title = ToolkitLabel(root, "Title", 0.0f, kHeaderY);
    dialog->Make = ToolkitLabel(root, "Make", 0.0f, kHeaderY - 35.0f);
    dialog->ItemTarget = Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(root, "ItemTarget", 0.0f, 50.0f),
                                                                      kIconSize, kDialogDepth + 1);
    dialog->ItemTargetCount = ToolkitLabel(root, "ItemTargetCount", 70.0f, 20.0f);
    dialog->ItemTargetCount.Get()->SetWidth(60);
    dialog->TimeLimit = ToolkitLabel(root, "TimeLimit", 0.0f, -40.0f);
    // The button needs no start logic of its own: Hide sends the close callback, and that leads on
    // to the countdown.
    ToolkitButton(root, Component_NGUI_ModalChallengeIntro::kStartButton, 0.0f, kButtonY,
                  Bound<&Component_NGUI_ModalChallengeIntro::Hide>(dialog));
  });
  engine.RegisterTemplate(Component_NGUI_ModalChallengeCountdown::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Component_NGUI_ModalChallengeCountdown>();
    dialog->CountdownText = ToolkitLabel(root, "CountdownText", 0.0f, 0.0f);
  });
  // Registered under the name held by the exit definition, not a constant of the dialog class, so
  // both sides have to use that one name.
  engine.RegisterTemplate(ChallengeExitDefinition::kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Modal_ChallengeExit>();
    using namespace toolkit_dialog;
    ToolkitWindow(root);
    ToolkitButton(root, Modal_ChallengeExit::kShopButton, 0.0f, 70.0f,
                  Bound<&Modal_ChallengeExit::OnShopClicked>(dialog), 200);
    ToolkitButton(root, Modal_ChallengeExit::kBuyTimeButton, 0.0f, 0.0f,
                  Bound<&Modal_ChallengeExit::OnBuyTimeClicked>(dialog), 200);
    ToolkitButton(root, Modal_ChallengeExit::kExitButton, 0.0f, -70.0f,
                  Bound<&Modal_ChallengeExit::OnExitAnywayClicked>(dialog), 200);
    // Cancel takes the place and size of the close box, apart from the column of three choices.
    ToolkitButton(root, Modal_ChallengeExit::kCancelButton, kCloseBoxX, kCloseBoxY,
                  Bound<&Modal_ChallengeExit::OnCancelClicked>(dialog), kCloseBoxSize, kCloseBoxSize);
  });
  engine.RegisterTemplate(Modal_ChallengeShopTutorial::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Modal_ChallengeShopTutorial>();
    ToolkitWindow(root);
    // One icon object per state. The names "new" and "old" must match the strings the tutorial
    // passes to SetState when it is initialised.
    auto* icons = ToolkitChild(root, "ShopIconSwitch", 0.0f, toolkit_dialog::kPictureY).AddComponent<StateSwitch>();
    for (std::size_t i = 0; i < 2; ++i) {
      const char* state = i == 0 ? "new" : "old";
      platform::GameObject& icon = ToolkitChild(icons->gameObject(), i == 0 ? "ShopIcon_New" : "ShopIcon_Old", 0.0f, 0.0f);
      icons->States[i] = StateSwitch::StateContainer{state, {platform::Handle<platform::GameObject>(&icon)}};
    }
    dialog->ShopIconSwitch = icons;
    ToolkitButton(root, Modal_ChallengeShopTutorial::kShopButton, 0.0f, toolkit_dialog::kButtonY,
                  Bound<&Modal_ChallengeShopTutorial::OnShopTutorialButtonPressed>(dialog));
  });
  // This dialog is built from engine UI objects with a RectTransform, unlike the panels above, so
  // its labels are TextLabel and not UILabel.
  engine.RegisterTemplate(Component_UGUI_ModalBuyTime::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 600.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalBuyTime>();
    dialog->TimeAddedLabel = EngineLabel(root, "TimeAddedLabel", 0.0f, 120.0f);
    dialog->SpecialFreeBadge = &EngineChild(root, "SpecialFreeBadge", 180.0f, -100.0f, 100.0f, 100.0f);
    EngineButton(root, Component_UGUI_ModalBuyTime::kConfirmButton, 0.0f, -160.0f,
                 Bound<&Component_UGUI_ModalBuyTime::OnConfirm>(dialog));
    // Has to come after the confirm button is made: the button is found by name and the result is
    // used without a null test.
    dialog->GemCostLabel = EngineLabel(root.transform().Find(Component_UGUI_ModalBuyTime::kConfirmButton)->gameObject(),
                                       "GemCostLabel", 0.0f, 0.0f);
    EngineButton(root, Component_UGUI_ModalBuyTime::kCancelButton, 260.0f, 260.0f,
                 Bound<&Component_UGUI_ModalBuyTime::OnCancel>(dialog));
  });
}

// --- Intro

void Component_NGUI_ModalChallengeIntro::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // A reference of its own keeps the definition alive for NotifyClose, which runs after the base
  // class has started to hide.
  _definition = definition;
  // Reset here so that an instance initialised again can send its close callback again.
  m_closeSent = false;
  // The outside tap fades the dialog out by itself; the countdown still follows.
  const platform::Handle<Component_NGUI_ModalChallengeIntro> self(this);
  // The tap handler holds a handle and not a plain pointer, so a call that comes after the dialog
  // is gone finds nothing and does nothing. If Hide runs as well, the flag in NotifyClose drops
  // the second notice.
  if (auto* tap = gameObject().GetComponent<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = [self] {
      if (Component_NGUI_ModalChallengeIntro* dialog = self.Get()) dialog->NotifyClose();
    };
  const Level* level = ChallengeLevelDialogs::CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  // Without level data the widgets keep what the template gave them. The tap is already wired by
  // then, so closing still works.
  if (!data) return;
  if (platform::UILabel* title = Title.Get()) title->SetText(ScriptLocalization::Get("Script/Challenge_Start_Goal"));
  if (platform::UILabel* make = Make.Get()) make->SetText(ScriptLocalization::Get("Script/Challenge_Start_Make"));
  if (Component_NGUI_DrawnObjectIcon* icon = ItemTarget.Get(); icon && !data->LevelCompletion_PrefabName.empty())
    icon->DrawObject(data->LevelCompletion_PrefabName, true, TargetIconOptions());
  if (platform::UILabel* count = ItemTargetCount.Get())
    count->SetText(TextFormat::Format("x{0}", {data->LevelCompletion_PrefabAmount}));
  if (platform::UILabel* limit = TimeLimit.Get()) {
    const ChallengeLevelData* challenge = data->GetChallengeV2Data();
    // The level's own challenge applies its variant rule in TimeLimit(); a level without one shows
    // the default limit.
    const float seconds = challenge ? challenge->TimeLimit() : LevelData::k_defaultChallengeTimeLimit;
    limit->SetText(Component_NGUI_LevelTimer::FormatTimeSpan(seconds));
  }
}

// The guard ignores repeated calls once the dialog no longer counts as showing. The base class
// hides first, so a callback that opens the next dialog finds this one already closing.
void Component_NGUI_ModalChallengeIntro::Hide() {
  if (!IsShowing()) return;
  NGUI_ModalDialog::Hide();
  NotifyClose();
}

void Component_NGUI_ModalChallengeIntro::NotifyClose() {
  if (m_closeSent) return;
  // Set before the callback runs, so a callback that closes this dialog again cannot start a
  // second countdown.
  m_closeSent = true;
  if (_definition && _definition->CloseCallback) _definition->CloseCallback();
}

// --- Countdown

void Component_NGUI_ModalChallengeCountdown::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Count, timer and flag are all restored, so a reused instance starts from the top. The text is
  // set at once below, which puts "3!" on screen for the first second.
  _count = 3;
  _timer = Timer(1.0f);
  m_closeSent = false;
  UpdateCountdownText();
}

void Component_NGUI_ModalChallengeCountdown::UpdateCountdownText() {
  platform::UILabel* label = CountdownText.Get();
  if (!label) return;
  label->SetText(_count == 0 ? ScriptLocalization::Get("Script/Challenge_Start_Go")
                             : TextFormat::Format("{0}!", {_count}));
}

void Component_NGUI_ModalChallengeCountdown::Update() {
  // A count of 0 means the countdown has finished, and no further time is added while the dialog
  // fades.
  if (!IsShowing() || _count <= 0) return;
  _timer.Update(engine().clock().deltaTime());
  // At most one step is taken per update, however long the frame was, so no number is skipped.
  if (_timer.Done()) {
    _timer.Reset();
    --_count;
    UpdateCountdownText();
  }
  // Runs in the same update that set the go text, so that text is what the player sees during the
  // fade.
  if (_count == 0) Hide();
}

// Also reached when something other than Update closes the dialog; the callback is sent then too,
// whatever the count was.
void Component_NGUI_ModalChallengeCountdown::Hide() {
  if (!IsShowing()) return;
  NGUI_ModalDialog::Hide();
  if (m_closeSent) return;
  m_closeSent = true;
  if (const auto& definition = Definition(); definition && definition->CloseCallback) definition->CloseCallback();
}

// --- Exit options

void Modal_ChallengeExit::HideThen(const std::function<void()>& action) {
  // The action may open another dialog: it runs once this one is on its way out.
  const std::function<void()> run = action;
  // The copy above keeps the action callable even if hiding changes the place it was passed from.
  // An empty action leaves just the hiding.
  Hide();
  if (run) run();
}

// A definition of another type makes the cast give null, and the button then only hides the
// dialog. The two handlers below work the same way.
void Modal_ChallengeExit::OnShopClicked() {
  auto exit = std::dynamic_pointer_cast<ChallengeExitDefinition>(Definition());
  HideThen(exit ? exit->OnShopClicked : nullptr);
}

void Modal_ChallengeExit::OnBuyTimeClicked() {
  auto exit = std::dynamic_pointer_cast<ChallengeExitDefinition>(Definition());
  HideThen(exit ? exit->OnTimeClicked : nullptr);
}

void Modal_ChallengeExit::OnExitAnywayClicked() {
  auto exit = std::dynamic_pointer_cast<ChallengeExitDefinition>(Definition());
  HideThen(exit ? exit->OnExitClicked : nullptr);
}

// Runs none of the definition's actions.
void Modal_ChallengeExit::OnCancelClicked() {
  Hide();
}

// --- Shop tutorial

void Modal_ChallengeShopTutorial::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The icon is chosen at each initialisation, so it follows the shop that is enabled at that
  // moment.
  if (StateSwitch* icons = ShopIconSwitch.Get()) icons->SetState(ChallengeLevelDialogs::NewShopEnabled() ? "new" : "old");
  const platform::Handle<Modal_ChallengeShopTutorial> self(this);
  // The back button goes through the same handler as the shop button, so both open the shop and
  // report it. The handle covers a press after the dialog is gone.
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>())
    back->HideCallback = [self] {
      if (Modal_ChallengeShopTutorial* dialog = self.Get()) dialog->OnShopTutorialButtonPressed();
    };
}

void Modal_ChallengeShopTutorial::OnShopTutorialButtonPressed() {
  // A second press during the fade stops here; otherwise the shop would open twice and the store
  // event would be counted twice.
  if (!IsShowing()) return;
  Hide();
  UberShop::OpenShop("challenge_tutorial");
  QVAnalyticsHelper::SendStoreFunnelEvent("shop", "storeOpen", nullptr, -1, "in_game");
}

// --- Buy time

void Component_UGUI_ModalBuyTime::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _definition = definition;
  m_answered = false;
  const QVChallengeLevelController* controller = QVChallengeLevelController::Instance();
  // With no controller the offer shows the first paid price and zero seconds.
  const int cost = controller ? controller->GetTimeBoostCost() : ChallengeLevelDialogs::k_firstPaidTimeBoostCost;
  // The fraction is cut, not rounded: 59.9 becomes 59 and so uses the seconds term, not the one
  // for a minute.
  const int seconds = controller ? static_cast<int>(std::trunc(controller->GetTimeAwarded())) : 0;
  // Uses the same zero test as GemCostText, so the badge and the struck-through price appear
  // together.
  if (platform::GameObject* badge = SpecialFreeBadge.Get()) badge->SetActive(cost == 0);
  if (platform::TextLabel* label = GemCostLabel.Get()) label->SetText(ChallengeLevelDialogs::GemCostText(cost));
  if (platform::TextLabel* label = TimeAddedLabel.Get()) label->SetText(ChallengeLevelDialogs::TimeAddedText(seconds));
}

void Component_UGUI_ModalBuyTime::OnConfirm() {
  if (m_answered || !IsShowing()) return;
  // Set before the callback. If the purchase hides this dialog, Hide would otherwise see an
  // unanswered offer and cancel it.
  m_answered = true;
  // A local reference keeps the definition, and the callback being run, alive even if the callback
  // replaces the member.
  const std::shared_ptr<ModalDialogDefinition> definition = _definition;
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
  UGUI_ModalDialog::Hide();
}

// Shares the answered flag with OnConfirm, so one showing of the offer gives either a purchase or
// a cancel, never both.
void Component_UGUI_ModalBuyTime::OnCancel() {
  if (m_answered || !IsShowing()) return;
  m_answered = true;
  const std::shared_ptr<ModalDialogDefinition> definition = _definition;
  if (definition && definition->CloseCallback) definition->CloseCallback();
  UGUI_ModalDialog::Hide();
}

void Component_UGUI_ModalBuyTime::Hide() {
  // The back button, an outside tap or a dialog put over it: the offer is declined.
  if (!m_answered) {
    // OnCancel ends with the base class's Hide, not this one, so the two do not call each other in
    // a loop. When the dialog is not showing, OnCancel returns without running the callback.
    OnCancel();
    return;
  }
  UGUI_ModalDialog::Hide();
}

}  // namespace ashvale
