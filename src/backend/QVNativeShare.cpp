/*
 * Hands the text to Android as a send intent; the plain-text type lets the system match apps that
 * accept text.
 */
#include "backend/QVNativeShare.h"

#include "platform/android/AndroidIntent.h"

namespace ashvale {

void QVNativeShare::Share(const std::string& text) {
  platform::AndroidIntent intent;
  intent.setAction(platform::AndroidIntent::ACTION_SEND);
  intent.putExtra(platform::AndroidIntent::EXTRA_TEXT, text);
  intent.setType("text/plain");
  platform::AndroidActivity::startActivity(intent);
}

}  // namespace ashvale
