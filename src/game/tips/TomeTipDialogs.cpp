/*
 * Shows a tip's pages in three dialogs, two standard ones and a conversation, and turns taps into
 * page changes. InitFromDefinition takes the tip from the definition, arms the back-key callback
 * and calls Refresh, which rewrites the widgets from the tip's current step. Confirming taps go
 * through Confirm, which advances the tip and then redraws or hides. Hiding reports a completed
 * tip through AfterHide, guarded by a flag that a new definition resets. Page position and
 * completion live in the shared TomeTip; the dialogs keep no page counter. Without a tip, Refresh
 * and the tap handlers do nothing.
 */
#include "game/tips/TomeTipDialogs.h"

#include <algorithm>
#include <utility>

#include "board/DrawnObject.h"
#include "board/Tween.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "core/TimeFormatUtils.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Transform.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/localisation/UITextHelper.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

constexpr const char* kDustBunnyTip = "SD_HomeDustBunnies";
// The countdown is read in whole seconds, so polling twice a second keeps a change from going
// unseen for long.
constexpr float kDustBunnyRefreshSeconds = 0.5f;

// Creature speakers face the text, except the two templates drawn facing it already.
void Mirror(DrawnObject* icon, bool nameExceptions, const std::string& prefabName) {
  // The icon is null when a slot is unset, so drawing results can be passed here unchecked.
  if (!icon || !icon->IsABeing()) return;
  // Only the speaker call asks for the exceptions; as a focal object these two templates are
  // flipped like other creatures.
  if (nameExceptions && (prefabName == "Vavu_Idle" || prefabName == "Dragon_ZUDU_Dialog")) return;
  platform::Transform& transform = icon->transform();
  platform::Vector3 scale = transform.localScale();
  // The sign test makes a repeated call harmless: 0.75 becomes -0.75, and a second pass leaves
  // -0.75 alone instead of turning the creature back.
  if (scale.x > 0.0f) {
    scale.x = -scale.x;
    transform.SetLocalScale(scale);
  }
}

std::string PageCount(const TomeTip& tip) {
  return std::to_string(tip.CurrentStep().PageNumber) + "/" + std::to_string(tip.NumPages());
}

std::string FocalName(DrawnObject* icon) {
  // Without an icon or a definition the name is empty, which blanks the label instead of leaving
  // the previous page's name in it.
  const MatchObjectDefinition* definition = icon ? icon->Definition() : nullptr;
  return definition ? definition->Name() : std::string();
}

bool DustBunnyCountdownDue(const TomeTip& tip) {
  // Tested once per redraw. Turning the page needs no test in the routine itself, because the next
  // redraw stops it.
  return DustBunnySpawnHandler::Exists() && tip.ID == kDustBunnyTip && tip.CurrentStep().PageNumber == 3;
}

// The third page of the dust-bunny tip names the time until the next bunny, every half second.
template <class Label>
platform::Routine DustBunnyCountdown(std::shared_ptr<TomeTip> tip, platform::Handle<Label> wide,
                                     platform::Handle<Label> narrow, bool engineUi) {
  // The loop has no exit of its own: StopAllRoutines ends it, on the next redraw or when the
  // dialog is disabled. The tip is held by value so that it outlives the waits.
  while (true) {
    // A spawn time already past would count below zero, so -3 is shown as 0.
    const std::int64_t seconds = std::max<std::int64_t>(0, DragonHouseManager::GetSecondsUntilNextDustBunnySpawn());
    // The page's text is the format string and is read again on each pass; formatting the already
    // filled label would find no placeholder left.
    std::string text = TextFormat::Format(tip->CurrentStep().Text(),
                                          {TimeFormatUtils::Get2DigitsTimeFromSeconds(static_cast<float>(seconds))});
    if (engineUi) text = UITextHelper::ConvertColorCodesFromNguiToUgui(text);
    // Both labels are written although one container is hidden, so the routine need not know
    // whether the page has a focal object.
    UIUtils::SafeSetText(wide, text);
    UIUtils::SafeSetText(narrow, text);
    co_await platform::WaitForSeconds{kDustBunnyRefreshSeconds};
  }
}

// The standard drawing shared by both generations; `Icon` draws a template into a slot.
template <class D, class DrawIcon>
void DrawStandard(D& dialog, const TomeTip& tip, bool engineUi, DrawIcon drawIcon) {
  // This has to come first: a countdown left running from the previous page would overwrite the
  // new text within half a second.
  dialog.StopAllRoutines();
  const TomeTipStep& page = tip.CurrentStep();
  // The page texts carry the older toolkit's colour codes, so they are converted for the engine UI
  // and passed unchanged otherwise.
  const auto text = [engineUi](std::string value) {
    return engineUi ? UITextHelper::ConvertColorCodesFromNguiToUgui(value) : value;
  };
  UIUtils::SafeSetActive(dialog.DrawnSpeaker, page.HasSpeaker());
  // The last argument of drawIcon marks the speaker: the toolkit version aligns that icon to the
  // bottom, the engine version ignores it.
  if (page.HasSpeaker()) Mirror(drawIcon(dialog.DrawnSpeaker, page.SpeakerPrefab, true), true, page.SpeakerPrefab);
  UIUtils::SafeSetActive(dialog.DrawnFocalObject, page.HasFocalObject());
  UIUtils::SafeSetActive(dialog.LabelFocusObject, page.HasFocalObject());
  if (page.HasFocalObject()) {
    // The drawn object is kept because its definition also supplies the name under the picture.
    DrawnObject* focal = drawIcon(dialog.DrawnFocalObject, page.FocalObjectPrefab, false);
    Mirror(focal, false, page.FocalObjectPrefab);
    UIUtils::SafeSetText(dialog.LabelFocusObject, text(FocalName(focal)));
  }
  // An empty key skips the lookup but still writes an empty header, clearing what an earlier tip
  // left there.
  UIUtils::SafeSetText(dialog.HeaderLabel,
                       text(tip.LocKeyHeader.empty() ? std::string() : ScriptLocalization::Get(tip.LocKeyHeader)));
  UIUtils::SafeSetActive(dialog.PageCountContainer, tip.HasMultiplePages());
  if (tip.HasMultiplePages()) UIUtils::SafeSetText(dialog.PageCountLabel, PageCount(tip));
  UIUtils::SafeSetActive(dialog.PrevArrow, page.PageNumber > 1);
  const std::string body = text(page.Text());
  // Exactly one of the two containers is shown, and only its label gets the body; the hidden label
  // may keep an older text.
  UIUtils::SafeSetActive(dialog.TextNarrowContainer, page.HasFocalObject());
  UIUtils::SafeSetActive(dialog.TextWideContainer, !page.HasFocalObject());
  UIUtils::SafeSetText(page.HasFocalObject() ? dialog.TextNarrowLabel : dialog.TextWideLabel, body);
  // The two marks have opposite conditions, so one of them is shown on any page. A tip of one page
  // shows the check mark at once.
  UIUtils::SafeSetActive(dialog.NextArrow, !tip.OnLastPage());
  UIUtils::SafeSetActive(dialog.DoneCheckmark, tip.OnLastPage());
  Tween::PunchScale(dialog.gameObject(), NGUI_TomeTip::kPunchName, 1.0f, 0.025f);
  BouncingArrow::Enable(page.ArrowID);
}

// A confirmation: the page is advanced only while the tip is not complete; complete, it hides.
template <class D>
void Confirm(D& dialog, TomeTip& tip) {
  // The flag is tested twice because Advance may set it. A tip that was already complete, for
  // example through the back key, is not advanced again and the tap just hides the dialog.
  if (!tip.DialogComplete) tip.Advance();
  if (!tip.DialogComplete)
    dialog.Refresh();
  else
    dialog.Hide();
}

}  // namespace

std::shared_ptr<TomeTip> TomeTipShowing::TipOf(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // A null definition or one of another type fails the cast. Data may be null as well, so callers
  // test the result.
  const auto tipDefinition = std::dynamic_pointer_cast<TomeTipDefinition>(definition);
  return tipDefinition ? tipDefinition->Data : nullptr;
}

void TomeTipShowing::CompleteOnBackKey(platform::GameObject& object, std::shared_ptr<TomeTip> tip) {
  auto* closer = object.GetComponent<CloseWithBackButton>();
  if (!closer) return;
  // Completion has to precede the hide, since AfterHide ignores an incomplete tip. The callback
  // shares ownership of the tip, and assigning it replaces the one set for an earlier tip, so a
  // reused dialog completes the tip it now shows.
  closer->HideCallback = [tip = std::move(tip)] {
    if (!tip->DialogComplete) tip->AdvanceUntilEnd();
  };
}

void TomeTipShowing::AfterHide() {
  if (!_currentTomeTip || !_currentTomeTip->DialogComplete || m_finished) return;
  // Set before the call, so that a Hide triggered from inside it returns early instead of
  // reporting the tip a second time.
  m_finished = true;
  _currentTomeTip->TomeTipFinishedShowing();
}

// --- The older toolkit's standard tip

void NGUI_TomeTip::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Fresh state drops the former tip and its finished flag; with the flag left set, a reused
  // dialog could not report its next tip.
  m_showing = TomeTipShowing();
  m_showing._currentTomeTip = TomeTipShowing::TipOf(definition);
  if (!m_showing._currentTomeTip) return;
  TomeTipShowing::CompleteOnBackKey(gameObject(), m_showing._currentTomeTip);
  Refresh();
}

void NGUI_TomeTip::Refresh() {
  // The local copy keeps the tip alive through the drawing whatever happens to the member.
  const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip;
  if (!tip) return;
  DrawStandard(*this, *tip, false,
               [](const platform::Handle<Component_NGUI_DrawnObjectIcon>& slot, const std::string& prefab,
                  bool speaker) -> DrawnObject* {
                 Component_NGUI_DrawnObjectIcon* icon = slot.Get();
                 return icon ? icon->DrawObject(prefab, /*alignToBottom=*/speaker, RenderQueueModifierID::FRONT)
                             : nullptr;
               });
  // Started after DrawStandard, which stops all routines and would end this one too.
  if (DustBunnyCountdownDue(*tip))
    StartRoutine(DustBunnyCountdown<platform::UILabel>(tip, TextWideLabel, TextNarrowLabel, false));
}

void NGUI_TomeTip::Tapped() {
  // Confirm takes a plain reference and may hide the dialog, so the local shared pointer keeps the
  // tip valid until it returns.
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) Confirm(*this, *tip);
}

void NGUI_TomeTip::PreviousTapped() {
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) {
    // The back arrow is inactive on page 1, so its taps come from page 2 onwards.
    tip->GoBackOnePage();
    Refresh();
  }
}

void NGUI_TomeTip::Hide() {
  // The base hides first, so the tip's finishing code runs after the dialog has been told to hide.
  NGUI_ModalDialog::Hide();
  m_showing.AfterHide();
}

// --- The engine UI's standard tip

void UGUI_TomeTip::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  m_showing = TomeTipShowing();
  m_showing._currentTomeTip = TomeTipShowing::TipOf(definition);
  if (!m_showing._currentTomeTip) return;
  TomeTipShowing::CompleteOnBackKey(gameObject(), m_showing._currentTomeTip);
  Refresh();
}

void UGUI_TomeTip::Refresh() {
  const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip;
  if (!tip) return;
  // Copied so that the scale callback below carries the value and does not depend on the dialog.
  const float fudge = FudgeFactor;
  DrawStandard(*this, *tip, true,
               [fudge](const platform::Handle<Component_UGUI_DrawnObjectIcon>& slot, const std::string& prefab,
                       bool) -> DrawnObject* {
                 Component_UGUI_DrawnObjectIcon* icon = slot.Get();
                 if (!icon) return nullptr;
                 Component_UGUI_DrawnObjectIcon::LayerOptions options;
                 options.removeShadows = false;
                 options.sortingLayer = "Screen UI";
                 options.sortingOrder = 1;
                 // The definition is ignored: a large and a small object get the same factor.
                 options.scale = [fudge](const MatchObjectDefinition&) { return fudge; };
                 options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
                 return icon->CreateLayeredObject(prefab, options);
               });
  if (DustBunnyCountdownDue(*tip))
    StartRoutine(DustBunnyCountdown<platform::TextLabel>(tip, TextWideLabel, TextNarrowLabel, true));
}

void UGUI_TomeTip::Tapped() {
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) Confirm(*this, *tip);
}

void UGUI_TomeTip::PreviousTapped() {
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) {
    tip->GoBackOnePage();
    Refresh();
  }
}

void UGUI_TomeTip::Hide() {
  UGUI_UpgradedModalDialog::Hide();
  m_showing.AfterHide();
}

// --- The narrative

void NGUI_Narrative::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  m_showing = TomeTipShowing();
  // Sides are dealt out anew for each showing. With old names left in, a new speaker could be
  // given index 2 or higher, for which the two-sided template has no side.
  _charNames.clear();
  m_showing._currentTomeTip = TomeTipShowing::TipOf(definition);
  if (!m_showing._currentTomeTip) return;
  TomeTipShowing::CompleteOnBackKey(gameObject(), m_showing._currentTomeTip);
  Refresh();
}

void NGUI_Narrative::Refresh() {
  const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip;
  if (!tip) return;
  // Everything is switched off first because the previous page may have had another speaker, whose
  // parts would otherwise stay visible.
  for (const CharacterControls& character : Characters) {
    for (const auto* part : {&character.Background, &character.CharacterBackground, &character.CharacterBase,
                             &character.Message, &character.NextArrow, &character.PrevArrow})
      UIUtils::SafeSetActive(*part, false);
  }
  const TomeTipStep& page = tip->CurrentStep();
  const std::string& cell = page.SpeakerPrefab;
  const std::size_t colon = cell.find(':');
  // Without a colon, npos makes substr return the whole cell as the name, and the trigger stays
  // empty.
  const std::string name = cell.substr(0, colon);
  std::string trigger;
  if (colon != std::string::npos) {
    const std::size_t second = cell.find(':', colon + 1);
    // Text after a second colon is dropped. In "Zudu:Wave:x" the colons are at 4 and 9, so the
    // trigger is 4 characters from index 5, "Wave".
    trigger = cell.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
  }
  // Names are kept in order of first speech and are not removed when paging back, so speakers
  // Zudu, Vavu, Zudu give sides 0, 1, 0.
  if (std::find(_charNames.begin(), _charNames.end(), name) == _charNames.end()) _charNames.push_back(name);
  const auto side =
      static_cast<std::size_t>(std::find(_charNames.begin(), _charNames.end(), name) - _charNames.begin());
  // A side index past the end of Sides leaves all sides inactive.
  for (std::size_t i = 0; i < Sides.size(); ++i) UIUtils::SafeSetActive(Sides[i], i == side);
  for (const CharacterControls& character : Characters) {
    // The match is exact, case included. A name without a matching character leaves all character
    // parts hidden.
    if (character.Name != name) continue;
    UIUtils::SafeSetActive(character.Background, true);
    UIUtils::SafeSetActive(character.CharacterBackground, true);
    UIUtils::SafeSetActive(character.CharacterBase, true);
    // The base is activated above before its animator is triggered. An empty trigger leaves the
    // current animation running.
    if (platform::GameObject* base = character.CharacterBase.Get())
      if (auto* animator = base->GetComponent<platform::Animator>(); animator && !trigger.empty())
        animator->SetTrigger(trigger);
    UIUtils::SafeSetActive(character.Message, true);
    if (platform::GameObject* message = character.Message.Get())
      if (auto* label = message->GetComponentInChildren<platform::UILabel>()) label->SetText(page.Text());
    UIUtils::SafeSetActive(character.NextArrow, !tip->OnLastPage());
    UIUtils::SafeSetActive(character.PrevArrow, page.PageNumber > 1);
  }
  // The check mark is shared by the characters, unlike the arrows, so it is set outside the loop.
  UIUtils::SafeSetActive(DoneCheckmark, tip->OnLastPage());
  Tween::PunchScale(gameObject(), NGUI_TomeTip::kPunchName, 1.0f, 0.025f);
  BouncingArrow::Enable(page.ArrowID);
}

void NGUI_Narrative::Tapped() {
  // Confirmed only while incomplete, as the other tip dialogs: a second tap cannot complete twice.
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) Confirm(*this, *tip);
}

void NGUI_Narrative::PreviousTapped() {
  if (const std::shared_ptr<TomeTip> tip = m_showing._currentTomeTip) {
    tip->GoBackOnePage();
    Refresh();
  }
}

void NGUI_Narrative::Hide() {
  NGUI_ModalDialog::Hide();
  m_showing.AfterHide();
}

}  // namespace ashvale
