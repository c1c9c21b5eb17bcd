#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// Polls the current language code once every 21 frames (when asked to) and calls its check.
class LanguagePoll {
 public:
  static constexpr int k_pollEveryNUpdates = 20;

  // True on the frames the language check runs: the counter passes 19 and starts over.
  bool Step() {
    if (m_currentPollStep > k_pollEveryNUpdates - 1) {
      m_currentPollStep = 0;
      return true;
    }
    ++m_currentPollStep;
    return false;
  }
  int m_currentPollStep = 0;
};

// Shows a term's translation (with unlocalised text around it) in a rich-text label and writes it
// again when the language code changes.
class Localization_TextObjectToggler final : public platform::Component {
 public:
  static constexpr std::string_view k_REPLACE_NUMBER_SIGN = "{#}";

  struct Labels {
    platform::Handle<platform::TextLabel> m_textMeshProUgui;  // a label of the engine UI
    platform::Handle<platform::TextLabel> m_textMeshPro;      // a label in the world
  };
  enum class Poll { No, Yes };

  explicit Localization_TextObjectToggler(Labels labels, Poll poll = Poll::No);

  void SetText_ByLocKey(std::string_view locKey, std::string_view unlocalizedPrepend = {},
                        std::string_view unlocalizedAppend = {}, std::string_view unlocalizedReplace = {});
  // A final text; the stored term key stays, so the next language change writes the term over it.
  void SetText(std::string_view text, std::string_view unlocalizedPrepend = {},
               std::string_view unlocalizedAppend = {});
  std::string GetText() const;
  platform::GameObject* GetActiveTextGameObject() const;
  void UpdateForNewLanguage(std::string_view newLanguage);

  const std::string& LocKey() const { return m_locKey; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CheckLanguage();
  void ApplyTerm();
  void SetOnLabels(const std::string& text);

  Labels m_labels;
  bool m_pollForLanguageUpdate = false;
  LanguagePoll m_poll;
  std::string m_thisObjectsMostRecentLanguageCode;
  std::string m_locKey;
  std::string m_unlocalizedPrepend;
  std::string m_unlocalizedAppend;
  std::string m_unlocalizedReplace;
};

// Shows or hides its own object by whether the current language is English.
class Localization_ObjectHiderShower final : public platform::Component {
 public:
  enum class Poll { No, Yes };
  struct Visibility {
    bool m_showInEnglish = false;
    bool m_showInNonEnglish = true;
  };

  explicit Localization_ObjectHiderShower(Poll poll = Poll::No) : Localization_ObjectHiderShower(poll, Visibility{}) {}
  Localization_ObjectHiderShower(Poll poll, Visibility visibility);

 protected:
  void Awake() override { CheckLanguage(); }
  void Update() override;

 private:
  void CheckLanguage();

  bool m_pollForLanguageUpdate = false;
  Visibility m_visibility;
  LanguagePoll m_poll;
  std::string m_thisObjectsMostRecentLanguageCode;
};

}  // namespace ashvale
