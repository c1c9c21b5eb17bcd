/*
 * Reads the three tables from JSON text, all or nothing. Entries are checked one by one and
 * collected in a separate object, which replaces the current tables only once the whole text has
 * passed; the first bad entry empties them and returns a message. Loading fetches the text from
 * the resources and passes it to the same parser.
 */
#include "assets/audio/AudioTables.h"

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "platform/engine/Resources.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Leaves the output untouched when the key is missing or not a text; an empty text is accepted.
bool ReadText(const Json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

AudioTables::Result AudioTables::Parse(std::string_view text) {
  AudioTables parsed;
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Each failure goes through here, so no tables from an earlier load survive a failed one.
  const auto fail = [this](std::string message) {
    *this = AudioTables{};
    return Result{Result::Code::Malformed, "Audio tables: " + std::move(message)};
  };
  if (!document.is_object()) return fail("not a JSON object");

  // A key that is missing or holds no list gives null and its table stays empty without an error:
  // the text {} parses as Ok with three empty tables.
  const auto list = [&document](const char* key) -> const Json* {
    const auto it = document.find(key);
    return it != document.end() && it->is_array() ? &*it : nullptr;
  };
  if (const Json* clips = list("soundClips")) {
    for (const Json& entry : *clips) {
      SoundClip clip;
      if (!entry.is_object() || !ReadText(entry, "id", clip.id) || !ReadText(entry, "resourceName", clip.resourceName))
        return fail("a sound clip entry needs the texts \"id\" and \"resourceName\"");
      parsed.soundClips.push_back(std::move(clip));
    }
  }
  if (const Json* bundles = list("soundClipBundles")) {
    for (const Json& entry : *bundles) {
      SoundClipBundle bundle;
      const auto names = entry.is_object() ? entry.find("resourceNames") : entry.end();
      // The object test comes first, so the reads after it run only on an object.
      if (!entry.is_object() || !ReadText(entry, "id", bundle.id) || names == entry.end() || !names->is_array())
        return fail("a sound bundle entry needs the text \"id\" and the list \"resourceNames\"");
      for (const Json& name : *names) {
        if (!name.is_string()) return fail("bundle " + bundle.id + ": resource names are texts");
        bundle.resourceNames.push_back(name.get<std::string>());
      }
      parsed.soundClipBundles.push_back(std::move(bundle));
    }
  }
  if (const Json* tracks = list("musicTracks")) {
    for (const Json& entry : *tracks) {
      MusicTrack track;
      if (!entry.is_object() || !ReadText(entry, "audioClipAssetName", track.audioClipAssetName))
        return fail("a music track needs the text \"audioClipAssetName\"");
      const auto id = entry.find("trackId");
      // The number must be written as an integer: 1 passes, while 1.0 and "1" give no value and
      // fail below.
      const std::optional<std::int32_t> trackId =
          id != entry.end() && id->is_number_integer() ? JsonIntegerOf<std::int32_t>(*id) : std::nullopt;
      // Checked before the cast, which would itself accept a number that is no track.
      if (!trackId || *trackId < 0 || *trackId > 6)
        return fail("music track " + track.audioClipAssetName + ": \"trackId\" is a track number from 0 to 6");
      track.trackId = static_cast<MusicTrackId>(*trackId);
      // An absent volume keeps the track's default, but one that is present must be valid: 0 and 1
      // pass, 1.5 fails the whole parse.
      if (const auto volume = entry.find("volume"); volume != entry.end()) {
        if (!volume->is_number() || volume->get<double>() < 0.0 || volume->get<double>() > 1.0)
          return fail("music track " + track.audioClipAssetName + ": \"volume\" is a number from 0 to 1");
        track.volume = volume->get<float>();
      }
      // Unlike the volume, a value of the wrong type is ignored here and the default stays.
      if (const auto bundled = entry.find("isAssetBundled"); bundled != entry.end() && bundled->is_boolean())
        track.isAssetBundled = bundled->get<bool>();
      parsed.musicTracks.push_back(std::move(track));
    }
  }
  *this = std::move(parsed);
  return {};
}

AudioTables::Result AudioTables::Load(const platform::Resources& resources) {
  const auto asset = resources.LoadText(kResourceKey);
  if (!asset) {
    *this = AudioTables{};
    // Missing is kept apart from Malformed, so a caller can tell an absent resource from a bad
    // one.
    return {Result::Code::Missing, "Audio tables: no resource " + std::string(kResourceKey)};
  }
  return Parse(asset->text);
}

}  // namespace ashvale
