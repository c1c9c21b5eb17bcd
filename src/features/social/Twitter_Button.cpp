/*
 * Takes a press through a UI event and a confirmation dialog to a web search. The two settings
 * that make up the address are loaded from the build settings file when the player confirms, and a
 * missing or empty one ends in a log entry instead of a page.
 */
#include "features/social/Twitter_Button.h"

#include <optional>

#include "app/SettingsFile.h"
#include "game/AppLoader.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void Twitter_Button::Start() {
  if (platform::GameObject* container = ButtonContainerObj.Get()) container->SetActive(false);
}

void Twitter_Button::Event_Pressed() {
  UiAnalytics::SendUIEvent("HUD", "Twitter");
  // The dialog can outlive the button, so it holds a handle; once the button is gone, confirming
  // does nothing.
  const platform::Handle<Twitter_Button> self(this);
  PopupManager::Show(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
                         "Twitter", ScriptLocalization::Get("Script/Twitter_Dialog_Body"),
                         ScriptLocalization::Get("Script/Twitter_Dialog_Button"), true,
                         [self] {
                           if (Twitter_Button* button = self.Get()) button->Twitter_Confirmed();
                         }),
                     PopupAdditionMode::STACK);
}

void Twitter_Button::Twitter_Confirmed() {
  const SettingsResult settings = SettingsFile::Load(engine().resources().root() / AppLoader::kBuildSettingsFile);
  const std::optional<std::string> searchUrl = settings ? settings.Value().GetString(kSearchUrlSetting) : std::nullopt;
  const std::optional<std::string> hashtag = settings ? settings.Value().GetString(kHashtagSetting) : std::nullopt;
  if (!searchUrl || !hashtag || searchUrl->empty() || hashtag->empty()) {
    platform::EngineLog::LogError("Twitter_Button: the settings name no search address and hashtag");
    return;
  }
  // The hashtag is appended as it stands, so the address setting must end exactly where the search
  // term begins.
  platform::Application::OpenURL(*searchUrl + *hashtag);
}

}  // namespace ashvale
