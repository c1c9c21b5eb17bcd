/*
 * Runs a tip whose speaker and text box move from page to page along positions read from a JSON
 * resource. InitFromDefinition loads the positions named by the tip's CinematicsID, puts a speaker
 * and a text box under their anchors, calls Refresh and then wires the continue button. Refresh
 * applies the current page's entry, at once on page 1 and through the LerpToTarget routine
 * afterwards, and rewrites the text. A page can point at a registered object, whose start hook
 * runs when pointing begins and whose end hook runs on the next tap or on hiding.
 */
#include "game/tips/UGUI_CustomTomeTip.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/tips/TomeTipDialogs.h"
#include "game/tips/table/ObjectsRegisterHandler.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/UITextHelper.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Zero stands for "not given", because a missing key also reads as zero. The exact comparison is
// enough for that, but a position of [0, 0] cannot be told from an absent one.
bool IsZero(const platform::Vector2& v) {
  return v.x == 0.0f && v.y == 0.0f;
}
platform::Vector3 At(const platform::Vector2& v) {
  return {v.x, v.y, 0.0f};
}

// A UI object's local position is its rectangle's anchored position (the layout places the
// transform from it); other objects use the transform's.
platform::Vector3 LocalOf(const platform::GameObject& object) {
  if (const auto* rect = object.GetComponent<platform::RectTransform>()) {
    const platform::Vector2 anchored = rect->anchoredPosition();
    return {anchored.x, anchored.y, object.transform().localPosition().z};
  }
  return object.transform().localPosition();
}

void SetLocal(platform::GameObject& object, const platform::Vector3& position) {
  // The rectangle has no z, so the transform carries it. Writing both also means the transform
  // holds the new place before the layout next runs.
  if (auto* rect = object.GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({position.x, position.y});
  object.transform().SetLocalPosition(position);
}

platform::Vector2 ReadVector(const nlohmann::json& value) {
  // The exception ends up in Load's catch, so one malformed position such as [1, 2, 3] or ["1", 2]
  // rejects the whole resource.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw std::runtime_error("a position is not [x, y]");
  return {value[0].get<float>(), value[1].get<float>()};
}

platform::Vector2 OptionalVector(const nlohmann::json& object, const char* key) {
  // A missing key is accepted and gives zero; a key that is present but malformed throws.
  const auto it = object.find(key);
  return it == object.end() ? platform::Vector2{} : ReadVector(*it);
}

bool OptionalBool(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  // Anything but a literal true counts as false, including a missing key, 1 and "true".
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::optional<UGUI_CustomTomeTip_MovePositions> UGUI_CustomTomeTip_MovePositions::Load(
    const platform::Resources& resources, std::string_view name) {
  const std::optional<platform::TextAsset> text = resources.LoadText(name);
  // A missing resource gives nullopt without a log entry, while one that cannot be read is logged
  // below. The tip runs without positions in both cases.
  if (!text) return std::nullopt;
  try {
    const nlohmann::json root = nlohmann::json::parse(text->text);
    UGUI_CustomTomeTip_MovePositions positions;
    // Entries are in page order, the first for page 1. A root without this key throws and is
    // handled like a parse error.
    for (const nlohmann::json& entry : root.at("MovePositions")) {
      CustomTomeTipPosition position;
      position.Dragon = OptionalVector(entry, "Dragon");
      position.Textbox = OptionalVector(entry, "Textbox");
      if (const auto tail = entry.find("SpeechTip"); tail != entry.end()) {
        position.SpeechTip.IsActive = OptionalBool(*tail, "IsActive");
        position.SpeechTip.Position = OptionalVector(*tail, "Position");
      }
      if (const auto arrow = entry.find("TooltipArrow"); arrow != entry.end()) {
        position.TooltipArrow.IsActive = OptionalBool(*arrow, "IsActive");
        position.TooltipArrow.Position = OptionalVector(*arrow, "Position");
        // A pivot name that is not a string is ignored rather than rejected, and the arrow then
        // relies on its own position.
        if (const auto pivot = arrow->find("HUDIconPivotName"); pivot != arrow->end() && pivot->is_string())
          position.TooltipArrow.HUDIconPivotName = pivot->get<std::string>();
      }
      positions.MovePositions.push_back(std::move(position));
    }
    return positions;
  } catch (const std::exception& error) {
    // Parse errors, wrong types and ReadVector's exception all arrive here. Entries read before
    // the error are dropped, so a tip does not move by half a list.
    platform::EngineLog::LogError("UGUI_CustomTomeTip: the move positions " + std::string(name) +
                                  " do not read: " + error.what());
    return std::nullopt;
  }
}

platform::GameObject* UGUI_CustomTomeTip::SpeakerAnchor() const {
  return SpeakerPosition.Get();
}

platform::GameObject* UGUI_CustomTomeTip::TextBoxAnchor() const {
  return TextBoxPosition.Get();
}

void UGUI_CustomTomeTip::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  _currentTomeTip = TomeTipShowing::TipOf(definition);
  m_finished = false;
  if (!_currentTomeTip) return;
  TomeTipShowing::CompleteOnBackKey(gameObject(), _currentTomeTip);
  // Cleared first, so that a tip without a CinematicsID does not follow the positions of the tip
  // shown before it.
  _movePositions.reset();
  if (!_currentTomeTip->CinematicsID.empty())
    _movePositions = UGUI_CustomTomeTip_MovePositions::Load(engine().resources(), _currentTomeTip->CinematicsID);
  const TomeTipStep& page = _currentTomeTip->CurrentStep();
  platform::GameObject* speakerAnchor = SpeakerAnchor();
  platform::GameObject* textBoxAnchor = TextBoxAnchor();
  if (!page.HasSpeaker() || !speakerAnchor || !textBoxAnchor) return;
  // A board object speaks as its live icon; any other template is copied under the anchor.
  std::string speaker = page.SpeakerPrefab;
  const bool boardObject = MatchObjectDefinition::Definitions.ContainsKey(speaker);
  // A name that is neither a board object nor a template is replaced by the fallback speaker, so a
  // wrong name in the data still gives the page a figure.
  if (!boardObject && !engine().HasTemplate(speaker)) speaker = kFallbackSpeaker;
  auto* icon = speakerAnchor->GetComponent<Component_UGUI_DrawnObjectIcon>();
  // A board object also needs the icon component on the anchor; without it the name is tried as a
  // template in the branch below.
  if (boardObject && icon) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.removeShadows = false;
    options.sortingLayer = "Screen UI";
    options.sortingOrder = 1;
    const float scale = _speakerScale;
    options.scale = [scale](const MatchObjectDefinition&) { return scale; };
    options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
    // Creatures are turned to face the text by the rule of the standard tips' speakers, with the
    // same two exceptions. The sign test leaves an already turned drawing alone.
    if (DrawnObject* drawn = icon->CreateLayeredObject(speaker, options);
        drawn && drawn->IsABeing() && speaker != "Vavu_Idle" && speaker != "Dragon_ZUDU_Dialog") {
      platform::Vector3 s = drawn->transform().localScale();
      if (s.x > 0.0f) drawn->transform().SetLocalScale({-s.x, s.y, s.z});
    }
  } else if (platform::GameObject* copy = engine().InstantiateTemplate(speaker, &speakerAnchor->transform())) {
    // The copy is scaled through its anchor. The icon branch leaves the anchor alone and passes
    // the same factor in its options.
    speakerAnchor->transform().SetLocalScale({_speakerScale, _speakerScale, _speakerScale});
    copy->SetActive(true);
  }
  if (platform::GameObject* box = engine().InstantiateTemplate(_textBoxPrefab, &textBoxAnchor->transform())) {
    // Kept so that Refresh can find the Tutorial_Textbox on it and LerpToTarget can hide it.
    _textBoxInstance = box;
    box->SetActive(true);
  }
  // Has to run before the wiring below, because it sets TutorialTextBox; without it there would be
  // no button to attach Tapped to.
  Refresh();
  if (Tutorial_Textbox* textBox = TutorialTextBox.Get())
    if (platform::Button* button = textBox->ContinueButton.Get())
      button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&UGUI_CustomTomeTip::Tapped>(this));
}

void UGUI_CustomTomeTip::Refresh() {
  // Ends a glide begun for an earlier page, which would otherwise move the anchors to its old
  // target after this page is drawn.
  StopAllRoutines();
  if (!_currentTomeTip) return;
  const TomeTipStep& page = _currentTomeTip->CurrentStep();
  platform::GameObject* box = _textBoxInstance.Get();
  TutorialTextBox = box ? box->GetComponent<Tutorial_Textbox>() : nullptr;
  Tutorial_Textbox* textBox = TutorialTextBox.Get();
  // Page 1 uses entry 0. A page beyond the list, such as page 3 of a list of two, moves nothing
  // but still gets its text; a page number of 0 would wrap to a huge index and fail the same
  // bounds test.
  const auto index = static_cast<std::size_t>(page.PageNumber - 1);
  if (_movePositions && index < _movePositions->MovePositions.size()) {
    const CustomTomeTipPosition& target = _movePositions->MovePositions[index];
    // Stays empty unless the named object is registered; the arrow then uses the position from the
    // data. The object's place is read once here, so movement during the glide is not followed.
    std::optional<platform::Vector3> anchor;
    if (!target.TooltipArrow.HUDIconPivotName.empty()) {
      ObjectsRegisterHandler& registry = ObjectsRegisterHandler::EnsureInstance(engine());
      // Set only for a page with a pivot name. Tapped has cleared the previous page's object, so a
      // page without one starts no hooks.
      _currentPointedObject = registry.GetObject(target.TooltipArrow.HUDIconPivotName);
      if (Component_RegisterObject* pointed = _currentPointedObject.Get()) anchor = pointed->Position();
    }
    platform::GameObject* speakerAnchor = SpeakerAnchor();
    platform::GameObject* textBoxAnchor = TextBoxAnchor();
    // The first page has no earlier place to glide from, so the anchors are set directly, and a
    // zero target keeps the template's place.
    if (page.PageNumber == 1) {
      if (speakerAnchor && !IsZero(target.Dragon)) SetLocal(*speakerAnchor, At(target.Dragon));
      if (textBoxAnchor && !IsZero(target.Textbox)) SetLocal(*textBoxAnchor, At(target.Textbox));
      StartPointing();
    } else if (speakerAnchor) {
      // The glide starts from where the speaker stands now, which need not be the previous entry's
      // target.
      StartRoutine(LerpToTarget(LocalOf(*speakerAnchor), target, _speakerLerpDuration, anchor));
    }
    if (textBox) {
      if (platform::GameObject* tail = textBox->SpeechTip.Get()) {
        // A zero position leaves the tail where it is, but its visibility is still set.
        if (!IsZero(target.SpeechTip.Position)) SetLocal(*tail, At(target.SpeechTip.Position));
        tail->SetActive(target.SpeechTip.IsActive);
      }
      // Only the visibility is set here; LerpToTarget places the arrow after the glide.
      UIUtils::SafeSetActive(textBox->TooltipArrow, target.TooltipArrow.IsActive);
    }
  }
  if (!textBox) return;
  UIUtils::SafeSetText(textBox->TextLabel, UITextHelper::ConvertColorCodesFromNguiToUgui(page.Text()));
  UIUtils::SafeSetActive(textBox->NextArrow, !_currentTomeTip->OnLastPage());
  UIUtils::SafeSetActive(textBox->DoneCheckmark, _currentTomeTip->OnLastPage());
}

// The arguments are taken by value because the routine goes on after Refresh has returned; a
// reference to the entry would dangle if the positions were reloaded meanwhile.
platform::Routine UGUI_CustomTomeTip::LerpToTarget(platform::Vector3 start, CustomTomeTipPosition target,
                                                   float duration, std::optional<platform::Vector3> anchor) {
  // The text box is hidden for the glide, so its continue button cannot be pressed meanwhile.
  if (platform::GameObject* box = _textBoxInstance.Get()) box->SetActive(false);
  // The box jumps to its new place while hidden, so only the speaker is seen moving.
  if (platform::GameObject* textBoxAnchor = TextBoxAnchor()) SetLocal(*textBoxAnchor, At(target.Textbox));
  if (platform::GameObject* speakerAnchor = SpeakerAnchor()) {
    SetLocal(*speakerAnchor, start);
    // A UI object is tweened by its anchored position, since the layout would override a moved
    // transform; other objects move by their transform and keep their z.
    if (auto* rect = speakerAnchor->GetComponent<platform::RectTransform>())
      platform::Tweening::AnchorPosTo(*rect, target.Dragon, duration)->SetEase(platform::Ease::InOutQuad);
    else
      platform::Tweening::LocalMoveTo(*speakerAnchor, {target.Dragon.x, target.Dragon.y, start.z}, duration)
          ->SetEase(platform::Ease::InOutQuad);
  }
  co_await platform::WaitForSeconds{duration};
  // Handles are looked up again after the wait, because the objects may have been destroyed in the
  // meantime.
  Tutorial_Textbox* textBox = TutorialTextBox.Get();
  if (platform::GameObject* arrow = textBox ? textBox->TooltipArrow.Get() : nullptr) {
    const platform::Vector3 current = LocalOf(*arrow);
    // Zero keeps the current coordinate, separately for x and y: [0, -80] changes only the height.
    float x = target.TooltipArrow.Position.x != 0.0f ? target.TooltipArrow.Position.x : current.x;
    if (anchor && _textBoxInstance.Get()) {
      // The pointed object's x in the text box's own space (both live in the same UI space here).
      const platform::Transform& boxTransform = _textBoxInstance.Get()->transform();
      // With the object at x 300, the box at 100 and a scale of 2, the arrow goes to (300 - 100) /
      // 2 = 100, whatever x the data gives. A zero scale is read as 1 to avoid dividing by zero.
      const float scale = boxTransform.lossyScale().x != 0.0f ? boxTransform.lossyScale().x : 1.0f;
      x = (anchor->x - boxTransform.position().x) / scale;
    }
    const float y = target.TooltipArrow.Position.y != 0.0f ? target.TooltipArrow.Position.y : current.y;
    SetLocal(*arrow, {x, y, 0.0f});
  }
  // The end positions are written outright, so the result does not depend on how far the tween got
  // when the wait ended.
  if (platform::GameObject* textBoxAnchor = TextBoxAnchor()) SetLocal(*textBoxAnchor, At(target.Textbox));
  if (platform::GameObject* speakerAnchor = SpeakerAnchor()) SetLocal(*speakerAnchor, At(target.Dragon));
  // Shown again before pointing begins, so the start hook runs with the box visible and the arrow
  // in place.
  if (platform::GameObject* box = _textBoxInstance.Get()) box->SetActive(true);
  StartPointing();
}

void UGUI_CustomTomeTip::StartPointing() {
  // The cast gives null both for an empty handle and for a registered object without hooks, and
  // nothing happens then.
  if (auto* hooks = dynamic_cast<CustomTomeTip_RegisteredObjectsBase*>(_currentPointedObject.Get()))
    hooks->ExecuteOnStartStep();
}

void UGUI_CustomTomeTip::Tapped() {
  // A tap that arrives once the dialog is no longer showing is dropped, so it cannot advance the
  // tip.
  if (!_currentTomeTip || !IsShowing()) return;
  if (!_currentTomeTip->DialogComplete) {
    if (auto* hooks = dynamic_cast<CustomTomeTip_RegisteredObjectsBase*>(_currentPointedObject.Get()))
      hooks->ExecuteOnEndStep();
    // Cleared after the end hook has run; otherwise the Hide below would run that hook a second
    // time on the last page.
    _currentPointedObject = nullptr;
    _currentTomeTip->Advance();
  }
  if (!_currentTomeTip->DialogComplete)
    Refresh();
  else
    Hide();
}

void UGUI_CustomTomeTip::Hide() {
  // A lifted icon is put back however the dialog closes.
  if (auto* hooks = dynamic_cast<CustomTomeTip_RegisteredObjectsBase*>(_currentPointedObject.Get()))
    hooks->ExecuteOnEndStep();
  // Clearing the handle keeps a repeated Hide from running the end hook again.
  _currentPointedObject = nullptr;
  UGUI_UpgradedModalDialog::Hide();
  // Follows the rule of TomeTipShowing::AfterHide on this class's own members: an incomplete tip
  // is not reported, and the flag is set before the call so that a nested Hide cannot report it
  // twice.
  if (_currentTomeTip && _currentTomeTip->DialogComplete && !m_finished) {
    m_finished = true;
    _currentTomeTip->TomeTipFinishedShowing();
  }
}

}  // namespace ashvale
