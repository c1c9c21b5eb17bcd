/*
 * Wraps the platform clipboard calls so that a std::exception from them becomes an error line plus
 * a plain return value, false or an empty optional. Callers therefore test the result instead of
 * catching.
 */
#include "core/Clipboard.h"

#include <exception>

#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/support/AndroidClipboard.h"

namespace ashvale {

bool Clipboard::SetText(const std::string& text) {
  try {
    platform::AndroidClipboard::SetPrimaryClip("", text);
    return true;
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(
        TextFormat::Format("[Clipboard] Unhandled exception while setting text to clipboard:\n{0}", error.what()));
    return false;
  }
}

std::optional<std::string> Clipboard::GetText() {
  try {
    // Checked first so that an empty clipboard returns quietly, without the error line that a
    // failed read logs.
    if (!platform::AndroidClipboard::HasPrimaryClip()) return std::nullopt;
    return platform::AndroidClipboard::GetPrimaryClipText();
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(
        TextFormat::Format("[Clipboard] Unhandled exception while getting text from clipboard:\n{0}", error.what()));
    return std::nullopt;
  }
}

void Clipboard::Log(std::string_view message) {
  platform::EngineLog::Log("[Clipboard] " + std::string(message));
}

}  // namespace ashvale
