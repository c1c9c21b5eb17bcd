/*
 * Keeps labels and objects in step with the current language code. Both components remember the
 * last code they handled and act only when LanguageManager reports a different one, checking on
 * Awake and, if polling was asked for, at intervals from Update. The toggler composes its text
 * from the stored term key and surrounding pieces, so it can rebuild the text after a change; the
 * other component switches its object on or off.
 */
#include "ui/localisation/Localization_TextObjectToggler.h"

#include "platform/engine/GameObject.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// The poll choice also decides whether the component asks for updates at all, so it is fixed at
// construction.
Localization_TextObjectToggler::Localization_TextObjectToggler(Labels labels, Poll poll)
    : platform::Component(poll == Poll::Yes ? platform::Ticks::Update : platform::Ticks::None),
      m_labels(std::move(labels)),
      m_pollForLanguageUpdate(poll == Poll::Yes) {}

void Localization_TextObjectToggler::Awake() {
  // With neither label there is nothing to write to, so the whole object is switched off.
  if (!m_labels.m_textMeshProUgui.Get() && !m_labels.m_textMeshPro.Get()) {
    gameObject().SetActive(false);
    return;
  }
  CheckLanguage();
}

void Localization_TextObjectToggler::Update() {
  if (m_pollForLanguageUpdate && m_poll.Step()) CheckLanguage();
}

void Localization_TextObjectToggler::CheckLanguage() {
  std::string code = LanguageManager::CurrentLangaugeCode();
  if (code != m_thisObjectsMostRecentLanguageCode) UpdateForNewLanguage(code);
}

void Localization_TextObjectToggler::UpdateForNewLanguage(std::string_view newLanguage) {
  m_thisObjectsMostRecentLanguageCode = newLanguage;
  ApplyTerm();
}

void Localization_TextObjectToggler::ApplyTerm() {
  // Without a key the labels keep the text they have.
  if (m_locKey.empty()) return;
  std::string text = m_unlocalizedPrepend + ScriptLocalization::Get(m_locKey) + m_unlocalizedAppend;
  if (!m_unlocalizedReplace.empty()) {
    // The search resumes behind the inserted text, so a replacement that itself contains "{#}"
    // cannot loop for ever. "{#} of {#}" with "5" becomes "5 of 5"; signs in the prepended and
    // appended text are replaced too.
    for (std::size_t at = text.find(k_REPLACE_NUMBER_SIGN); at != std::string::npos;
         at = text.find(k_REPLACE_NUMBER_SIGN, at + m_unlocalizedReplace.size()))
      text.replace(at, k_REPLACE_NUMBER_SIGN.size(), m_unlocalizedReplace);
  }
  SetOnLabels(text);
}

void Localization_TextObjectToggler::SetOnLabels(const std::string& text) {
  if (platform::TextLabel* label = m_labels.m_textMeshProUgui.Get()) label->SetText(text);
  if (platform::TextLabel* label = m_labels.m_textMeshPro.Get()) label->SetText(text);
}

void Localization_TextObjectToggler::SetText_ByLocKey(std::string_view locKey, std::string_view unlocalizedPrepend,
                                                      std::string_view unlocalizedAppend,
                                                      std::string_view unlocalizedReplace) {
  m_locKey = locKey;
  // An empty key drops the stored term but leaves the labels and the other stored pieces
  // untouched.
  if (m_locKey.empty()) return;
  m_unlocalizedPrepend = unlocalizedPrepend;
  m_unlocalizedAppend = unlocalizedAppend;
  m_unlocalizedReplace = unlocalizedReplace;
  ApplyTerm();
}

void Localization_TextObjectToggler::SetText(std::string_view text, std::string_view unlocalizedPrepend,
                                             std::string_view unlocalizedAppend) {
  // These pieces are stored, so they also surround the term when a language change writes it
  // again.
  m_unlocalizedPrepend = unlocalizedPrepend;
  m_unlocalizedAppend = unlocalizedAppend;
  SetOnLabels(m_unlocalizedPrepend + std::string(text) + m_unlocalizedAppend);
}

std::string Localization_TextObjectToggler::GetText() const {
  if (const platform::TextLabel* label = m_labels.m_textMeshProUgui.Get()) return label->text();
  if (const platform::TextLabel* label = m_labels.m_textMeshPro.Get()) return label->text();
  return {};
}

platform::GameObject* Localization_TextObjectToggler::GetActiveTextGameObject() const {
  // The engine-UI label wins when both exist; whether its object is active is not examined.
  if (platform::TextLabel* label = m_labels.m_textMeshProUgui.Get()) return &label->gameObject();
  if (platform::TextLabel* label = m_labels.m_textMeshPro.Get()) return &label->gameObject();
  return nullptr;
}

Localization_ObjectHiderShower::Localization_ObjectHiderShower(Poll poll, Visibility visibility)
    : platform::Component(poll == Poll::Yes ? platform::Ticks::Update : platform::Ticks::None),
      m_pollForLanguageUpdate(poll == Poll::Yes),
      m_visibility(visibility) {}

void Localization_ObjectHiderShower::Update() {
  if (m_pollForLanguageUpdate && m_poll.Step()) CheckLanguage();
}

void Localization_ObjectHiderShower::CheckLanguage() {
  std::string code = LanguageManager::CurrentLangaugeCode();
  // Without a change of code the object's active state is left alone, so other code may set it in
  // between.
  if (code == m_thisObjectsMostRecentLanguageCode) return;
  m_thisObjectsMostRecentLanguageCode = std::move(code);
  gameObject().SetActive(LanguageManager::CurrentLanguageIsEnglish() ? m_visibility.m_showInEnglish
                                                                     : m_visibility.m_showInNonEnglish);
}

}  // namespace ashvale
