/*
 * Turns sound names from text into enum ids by comparing them with the listed member names. An
 * unknown name is logged and leaves the id Undefined, so construction itself does not report
 * failure to the caller.
 */
#include "assets/audio/AudioClipRef.h"

#include <string>

#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.AudioManager");
  return s_log;
}

template <class E>
std::optional<E> ParseExact(std::string_view text) {
  // The value E{} only selects the member list of the enum; the comparison is exact, including
  // case.
  for (const auto& member : EnumMembers(E{})) {
    if (member.name == text) return member.value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SoundClipId> ParseSoundClipId(std::string_view text) {
  return ParseExact<SoundClipId>(text);
}
std::optional<SoundBundleId> ParseSoundBundleId(std::string_view text) {
  return ParseExact<SoundBundleId>(text);
}

AudioClipRef::AudioClipRef(std::string_view text) {
  if (const auto id = ParseSoundClipId(text)) {
    // Inside the struct this name means the field, which hides the enum type of the same name.
    SoundClipId = *id;
  } else {
    Log().Error("[AudioManager] Invalid AudioClipRef id: {0}", text);
  }
}

AudioClipBundleRef::AudioClipBundleRef(std::string_view text) {
  if (text.find("Bundle") != std::string_view::npos) {
    // Set before the lookup, so an unknown bundle name still counts as a bundle, with its id
    // Undefined.
    IsBundle = true;
    if (const auto id = ParseSoundBundleId(text)) {
      SoundBundleId = *id;
    } else {
      Log().Error("[AudioManager] Invalid AudioClipBundleRef SoundBundleId: {0}", text);
    }
  } else if (const auto id = ParseSoundClipId(text)) {
    SoundClipId = *id;
  } else {
    Log().Error("[AudioManager] Invalid AudioClipBundleRef SoundClipId: {0}", text);
  }
}

}  // namespace ashvale
