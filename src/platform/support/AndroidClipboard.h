#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/AndroidBridge.h"
#include "platform/support/RecordedState.h"

namespace platform {

// One clip on the Android clipboard.
struct AndroidClip {
  std::string label;
  std::optional<std::string> text;  // none: the first item holds no text (an image or an intent)
};

// What the AndroidClipboard stand-in has been told and holds.
struct AndroidClipboardRecord {
  std::optional<AndroidClip> primary;
  std::vector<AndroidClip> setClips;
  bool unavailable = false;
};

// Stand-in of the Android clipboard service reached through the Java bridge
// (getSystemService("clipboard") on the application context). Process-wide.
class AndroidClipboard : public RecordedState<AndroidClipboardRecord> {
 public:
  using Clip = AndroidClip;

  // setPrimaryClip(ClipData.newPlainText(label, text)).
  static void SetPrimaryClip(std::string label, std::string text) {
    std::lock_guard lock(Mutex());
    ThrowIfUnavailable();
    State().primary = Clip{std::move(label), std::move(text)};
    State().setClips.push_back(*State().primary);
  }
  static bool HasPrimaryClip() {
    std::lock_guard lock(Mutex());
    ThrowIfUnavailable();
    return State().primary.has_value();
  }
  // getPrimaryClip().getItemAt(0).getText().toString(); java.lang.NullPointerException when there
  // is no clip or its item holds no text.
  static std::string GetPrimaryClipText() {
    std::lock_guard lock(Mutex());
    ThrowIfUnavailable();
    if (!State().primary || !State().primary->text) {
      throw AndroidJavaException("java.lang.NullPointerException",
                                 "Attempt to invoke interface method 'String CharSequence.toString()' on a null "
                                 "object reference");
    }
    return *State().primary->text;
  }

  // Test controls: a clip whose item holds no text, and a clipboard service that cannot be reached.
  static void SetNonTextPrimaryClip(std::string label) {
    std::lock_guard lock(Mutex());
    State().primary = Clip{std::move(label), std::nullopt};
  }
  static void SetUnavailable(bool unavailable) {
    std::lock_guard lock(Mutex());
    State().unavailable = unavailable;
  }
  static std::vector<Clip> SetClips() {
    std::lock_guard lock(Mutex());
    return State().setClips;
  }

 private:
  static void ThrowIfUnavailable() {
    if (State().unavailable) throw AndroidJavaException("java.lang.SecurityException", "clipboard service unavailable");
  }
};

}  // namespace platform
