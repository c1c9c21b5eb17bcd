/*
 * Gathers the build line and three ids into one text, puts it on the clipboard at a tap and shows
 * a floating confirmation.
 */
#include "game/settings/QVIdClipboardCopier.h"

#include <memory>

#include "core/Clipboard.h"
#include "game/effects/FloatingText.h"
#include "game/settings/SettingsIds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

constexpr const char* kLineBreak = "\n";
constexpr float kRise = 0.2f;
constexpr float kScale = 120.0f;
constexpr float kLifetime = 2.0f;

}  // namespace

std::string QVIdClipboardCopier::BuildText() {
  // A late answer finds the request over and changes nothing.
  struct Request {
    std::string bxid = SettingsIds::kNoId;
    bool open = true;
  };
  // Shared with the callback, which may outlive this call; a local variable captured by reference
  // would dangle by then.
  auto request = std::make_shared<Request>();
  SettingsIds::RequestBxid([request](const std::string& id) {
    if (request->open) request->bxid = id;
  });
  // Closes the window for answers: an id delivered inside RequestBxid is kept, and otherwise bxid
  // is still kNoId.
  request->open = false;
  const std::string bxid = request->bxid;
  std::string text = SettingsIds::CopiedVersionLine() + kLineBreak;
  // Without a user service this id is empty and the line ends after the label, whereas the friends
  // id falls back to kNoId.
  text += "uId: " + SettingsIds::UserId() + kLineBreak;
  text += "nId: " + SettingsIds::FriendsId() + kLineBreak;
  text += "bxId: " + bxid + kLineBreak;
  return text;
}

void QVIdClipboardCopier::OnTap() {
  (void)Clipboard::SetText(BuildText());
  // The copy is already made, so failing to create the text costs only the confirmation.
  platform::GameObject* textObject = FloatingText::CreateGameObject(InfoTextColorID::Green);
  if (!textObject) return;
  FloatingText* floating = FloatingText::FinishCreation(textObject, kCopiedTerm, TextTypeID::LocKey,
                                                        transform().position(), kRise, 0.0f, 0.0f, kScale,
                                                        /*bottomPlacement=*/true, kLifetime, /*randomSideways=*/true);
  if (!floating) return;
  // The text is set over this object's widget only if it has one; it is attached to the object
  // either way.
  if (platform::UIWidget* widget = gameObject().GetComponent<platform::UIWidget>()) floating->OverUI(*widget);
  floating->Reparent(gameObject());
}

}  // namespace ashvale
