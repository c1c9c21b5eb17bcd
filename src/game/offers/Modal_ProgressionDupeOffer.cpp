/*
 * Runs the dialog that sells a duplicate case for gems or for a watched video while a countdown
 * lasts. InitFromDefinition has to come first: it sets the definition, the item and the timer id
 * that the other methods read, and most of them do nothing without them. Update follows the
 * countdown and closes the dialog when it expires. Both buttons end in CompletePurchase, the gem
 * path after a successful charge and the video path after its callback, and that method completes
 * the purchase and starts the save. RegisterTemplate builds the widgets and ties the buttons to
 * these methods.
 */
#include "game/offers/Modal_ProgressionDupeOffer.h"

#include <chrono>
#include <exception>
#include <utility>

#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ITimerService.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/rewards/W2EManager.h"
#include "game/ChallengeDialogPieces.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/offers/QVProgressionDupeController.h"
#include "game/offers/TimedBundleOffers.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIToolkit.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Null when no timer service is registered; callers treat that like a missing countdown.
ITimerService* Timers() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ITimerService>() ? &locator.GetService<ITimerService>() : nullptr;
}

// A label that is not there is skipped, so a template may leave one out.
void SetText(const platform::Handle<platform::UILabel>& label, const std::string& text) {
  if (platform::UILabel* widget = label.Get()) widget->SetText(text);
}

}  // namespace

void Modal_ProgressionDupeOffer::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type gives null here, and the purchase methods then return early.
  _definition = std::dynamic_pointer_cast<ModalProgressionDupeOffreDefinition>(definition);
  if (!_definition) return;
  // The timer is found through the case itself. If the case is gone, the id is not set, and Update
  // does nothing while it is empty.
  if (DrawnObject* dupeCase = _definition->Case.Get()) timerId = QVProgressionDupeController::GetDupeId(*dupeCase);
  std::shared_ptr<MatchObjectDefinition> item;
  // An unknown item leaves matchObjectDefinition as it was; while that is null, the dialog shows
  // the raw item id as the name.
  if (MatchObjectDefinition::Definitions.TryGetValue(_definition->Item, item)) matchObjectDefinition = item;
  if (Component_NGUI_DrawnObjectIcon* icon = drawnObjectIcon.Get()) {
    DrawnObject::IconOptionsDescription options;
    options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
    icon->DrawObject(_definition->Item, false, options);
  }
  const std::string cost = std::to_string(GetGemCost());
  SetText(purchaseButtonLabel, cost);
  SetText(purchaseButtonLabel2, cost);
  std::string name = matchObjectDefinition ? matchObjectDefinition->Name() : _definition->Item;
  if (matchObjectDefinition && matchObjectDefinition->HasVisibleLevel())
    name += " " + matchObjectDefinition->GetVisibleLevelTextShortParenthetical();
  SetText(itemName, name);
  const std::string format = ScriptLocalization::Get("Script/ProgressionDupe_TimerLabel");
  // The format is a translated text, so a faulty translation can throw. It is then shown
  // unformatted, which keeps the dialog usable. The second argument is the paragraph break, which
  // the translation places itself.
  try {
    SetText(description, TextFormat::Format(format, {name, std::string("\n\n")}));
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("The dupe description cannot be formatted: ") + error.what());
    SetText(description, format);
  }
  // Fills the timer and the slider at once instead of leaving them blank until the next update.
  Update();
}

int Modal_ProgressionDupeOffer::GetGemCost() const {
  // Worked out on each call, since the price depends on whether the player is in an event area at
  // that moment. Without an item definition the answer is 0.
  return matchObjectDefinition ? matchObjectDefinition->GetDupeCostGems(GamePlace(TimedBundleOffers::Root()).InAnEventArea()) : 0;
}

std::string Modal_ProgressionDupeOffer::FormatTimeSpanWithUnits(double seconds) {
  return TimedBundleOffers::FormatTimeSpanWithUnits(
      std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds)));
}

void Modal_ProgressionDupeOffer::Update() {
  ITimerService* timers = Timers();
  // With no service, no id or no such timer, the widgets keep what they last showed.
  const std::optional<TimerData> countdown = timers && !timerId.empty() ? timers->GetTimer(timerId) : std::nullopt;
  if (!countdown) return;
  if (countdown->Status == EnumTimerStatus::EXPIRED) {
    // The check keeps Hide from being called again by later updates of a dialog that is already
    // closed.
    if (IsShowing()) Hide();
    return;
  }
  SetText(timer, FormatTimeSpanWithUnits(countdown->RemainingTime));
  if (platform::UISlider* bar = slider.Get())
    bar->SetValue(static_cast<float>(1.0 - countdown->GetRemainingTimePercentage()));
}

void Modal_ProgressionDupeOffer::FireW2EStat(const std::string& step) {
  ITimerService* timers = Timers();
  const std::optional<TimerData> countdown = timers ? timers->GetTimer(timerId) : std::nullopt;
  if (!countdown || !_definition) return;
  // The last argument is the place of the gem cost, as OnPurchase uses it; -1 marks a step in
  // which no gems are paid. Without a countdown the step is not reported.
  QVProgressionDupeController::SendFunnelEvent(step, _definition->Item, countdown->RemainingTime, -1);
}

void Modal_ProgressionDupeOffer::OnPurchase() {
  // The dialog closes first, so each way out below leaves it closed. Members are read afterwards,
  // so Hide must leave this object alive until the method returns.
  Hide();
  if (!_definition) return;
  const int cost = GetGemCost();
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  // Nothing is charged for a case that is gone or whose bought case cannot be made.
  const DrawnObject* dupeCase = _definition->Case.Get();
  if (!dupeCase || !QVProgressionDupeController::Instance().CanCompletePurchase(*dupeCase, _definition->Item)) {
    platform::EngineLog::LogError("Game: the duplicate case of " + _definition->Item +
                                  " cannot be bought; nothing is charged");
    return;
  }
  CurrencySource source{_definition->Item, -1, _definition->Item};
  // The charge has its own result, and only a charge that went through leads on to the report and
  // the case.
  if (!Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::DUPLICATE, &source, _definition->Item).charged)
    return;
  ITimerService* timers = Timers();
  const std::optional<TimerData> countdown = timers ? timers->GetTimer(timerId) : std::nullopt;
  // A countdown that has gone by now does not suppress this report; the remaining time is sent as
  // -1 instead.
  QVProgressionDupeController::SendFunnelEvent("purchase", _definition->Item, countdown ? countdown->RemainingTime : -1.0,
                                               cost);
  CompletePurchase();
}

void Modal_ProgressionDupeOffer::OnW2E() {
  GameRoot* root = TimedBundleOffers::Root();
  if (!_definition || !root) return;
  W2EManager& w2e = root->W2E();
  // Asked before Hide, so a click while no video is available leaves the dialog open.
  if (!w2e.IsW2EAvailable(W2EFeature::DuplicateItem, GetGemCost())) return;
  Hide();
  FireW2EStat("rewarded_click");
  // The video's callback may come after the dialog has been destroyed. The handle then gives null
  // and the callback does nothing, where a captured pointer would dangle.
  const platform::Handle<Modal_ProgressionDupeOffer> self(this);
  // The dialog's address goes along only as a mark of who asked, to be compared in OnW2ESuccess.
  w2e.TryPlayW2EVideo(W2EFeature::DuplicateItem, GetGemCost(), BoxedValue::Box(static_cast<const void*>(this)),
                      [self](const std::string&, const BoxedValue& data) {
                        // Data of another type gives null here, which is passed on as a null
                        // sender and fails the comparison with this.
                        const void* const* sender = data.As<const void*>();
                        if (Modal_ProgressionDupeOffer* dialog = self.Get()) dialog->OnW2ESuccess(sender ? *sender : nullptr);
                      });
}

void Modal_ProgressionDupeOffer::OnW2ESuccess(const void* callbackData) {
  // The pointer is only compared and not followed, so an answer meant for another dialog is
  // ignored.
  if (callbackData != this) return;
  FireW2EStat("rewarded_skip");
  CompletePurchase();
}

void Modal_ProgressionDupeOffer::CompletePurchase() {
  if (!_definition) return;
  // The case is fetched again through its handle, because on the video path time has passed since
  // the click.
  DrawnObject* dupeCase = _definition->Case.Get();
  if (!dupeCase) return;
  DrawnObject* cracked = QVProgressionDupeController::Instance().CompletePurchase(*dupeCase, _definition->Item);
  // Marks the moment when the purchase exists in memory but its save has not started. The second
  // mark below comes after the save was started, and is not reached when saving is disabled.
  TestKillPoint::Reach(QVProgressionDupeController::k_chargedKillPoint);
  // The charge, the bought record and the cracked case go out in one set.
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  const GameRoot* root = TimedBundleOffers::Root();
  const Level* level = root ? root->CurrentLevel() : nullptr;
  std::vector<const DrawnObject*> made;
  // No object may come back; the save then goes out without a new one.
  if (cracked) made.push_back(cracked);
  // Adds the current level's files for the new object, so that it is stored together with the
  // charge. This needs a loaded level with data and saves; otherwise only the essential objects
  // are saved.
  if (level && level->Data() && level->Data()->Saves) AddLevelFilesWithNewObjects(set, *level, made);
  platform::EngineLog::Log("Game: saving after a progression duplicate purchase");
  // The save is not awaited, so this method can return before the save has finished.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  TestKillPoint::Reach(QVProgressionDupeController::k_savedKillPoint);
}

void Modal_ProgressionDupeOffer::RegisterTemplate(platform::Engine& engine) {
  using challenge_dialog_pieces::kDialogDepth;
  using challenge_dialog_pieces::ToolkitButton;
  using challenge_dialog_pieces::ToolkitLabel;
  using template_pieces::Bound;
  using template_pieces::ToolkitChild;
  // Registering a second time is a no-op, so callers need not keep track.
  if (engine.HasTemplate(ModalProgressionDupeOffreDefinition::kPrefabName)) return;
  engine.RegisterTemplate(ModalProgressionDupeOffreDefinition::kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    // The buttons below are bound to this one instance, so the component has to exist before they
    // are made.
    auto* dialog = root.AddComponent<Modal_ProgressionDupeOffer>();
    using namespace toolkit_dialog;
    dialog->drawnObjectIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(root, "ItemIcon", 0.0f, 100.0f),
                                                                           kIconSize, kDialogDepth + 1);
    dialog->itemName = ToolkitLabel(root, "ItemName", 0.0f, 35.0f);
    dialog->description = ToolkitLabel(root, "Description", 0.0f, 5.0f);
    dialog->timer = ToolkitLabel(root, "Timer", 0.0f, -30.0f);
    platform::GameObject& bar = ToolkitChild(root, "Slider", 0.0f, -65.0f);
    dialog->slider = bar.AddComponent<platform::UISlider>();
    ToolkitButton(root, Modal_ProgressionDupeOffer::kPurchaseButton, -kButtonApart, kButtonY,
                  Bound<&Modal_ProgressionDupeOffer::OnPurchase>(dialog));
    // The label is placed under the button, which is looked up by name and used without a null
    // check. The button must therefore be created first, under the same name; the video button
    // below follows the same rule.
    dialog->purchaseButtonLabel = ToolkitLabel(root.transform().Find(Modal_ProgressionDupeOffer::kPurchaseButton)->gameObject(),
                                               "PurchaseButtonLabel", 0.0f, 0.0f);
    ToolkitButton(root, Modal_ProgressionDupeOffer::kVideoButton, kButtonApart, kButtonY,
                  Bound<&Modal_ProgressionDupeOffer::OnW2E>(dialog));
    dialog->purchaseButtonLabel2 = ToolkitLabel(root.transform().Find(Modal_ProgressionDupeOffer::kVideoButton)->gameObject(),
                                                "PurchaseButtonLabel2", 0.0f, 0.0f);
    // Closing goes straight to the base dialog's Hide, hence the cast: nothing is charged and no
    // step is reported.
    ToolkitButton(root, "CloseButton", kCloseBoxX, kCloseBoxY,
                  Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)), kCloseBoxSize, kCloseBoxSize);
  });
}

}  // namespace ashvale
