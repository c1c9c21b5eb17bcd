/*
 * Builds the hooks that filter a buffer's stored events and hands them to the base constructor,
 * which loads the file. The three lambdas work in the order before, keep, after and pass their
 * findings on through one shared PurgeState. The flag in the preference store decides in before
 * whether keep filters at all, and after sets it.
 */
#include "services/analytics/sdk/BufferAsyncThreadOptimizedWithTULMA4275Fix.h"

#include <array>
#include <utility>

#include "app/IPersistencyService.h"
#include "net/Logger.h"

namespace ashvale {

namespace {

constexpr std::array<const char*, 2> kPurgedEvents{"asset_bundle_load", "asset_bundle_download"};
// Compared as exact text, not as a range: 8.3.1 matches, 8.2.1 does not.
constexpr std::array<const char*, 4> kPurgedVersions{"8.2.0", "8.3.0", "8.3.1", "8.3.2"};

template <std::size_t N>
bool OneOf(const std::string* value, const std::array<const char*, N>& texts) {
  if (!value) return false;
  for (const char* text : texts)
    if (*value == text) return true;
  return false;
}

}  // namespace

BufferAsyncThreadOptimizedWithTULMA4275Fix::BufferAsyncThreadOptimizedWithTULMA4275Fix(
    std::string filePath, const SdkFileCipher& cipher, GAConfig& config, ISceneAdapter& sceneAdapter,
    IHttpAdapter& sender, IPersistencyService* preferences, BufferOptions options)
    : BufferAsyncThreadOptimizedWithTULMA4275Fix(std::move(filePath), cipher, config, sceneAdapter, sender,
                                                 preferences, std::move(options), std::make_shared<PurgeState>()) {}

// The hooks run inside the base constructor, before m_state exists, so the state is created by the
// delegating constructor and passed in. MakeHooks copies the pointer first; only then is it moved
// into m_state.
BufferAsyncThreadOptimizedWithTULMA4275Fix::BufferAsyncThreadOptimizedWithTULMA4275Fix(
    std::string filePath, const SdkFileCipher& cipher, GAConfig& config, ISceneAdapter& sceneAdapter,
    IHttpAdapter& sender, IPersistencyService* preferences, BufferOptions options, std::shared_ptr<PurgeState> state)
    : BufferAsyncThreadOptimized(std::move(filePath), cipher, config, sceneAdapter, sender, std::move(options),
                                 MakeHooks(state, preferences)),
      m_state(std::move(state)) {}

bool BufferAsyncThreadOptimizedWithTULMA4275Fix::IsPurged(const Event& event) {
  if (!event.d) return false;
  // Both must match: asset_bundle_load from 8.3.1 is purged, the same event from 8.4.0 is kept, as
  // is one lacking either key.
  return OneOf(event.d->Find("ev"), kPurgedEvents) && OneOf(event.d->Find("app_version"), kPurgedVersions);
}

BufferLoadHooks BufferAsyncThreadOptimizedWithTULMA4275Fix::MakeHooks(const std::shared_ptr<PurgeState>& state,
                                                                      IPersistencyService* preferences) {
  BufferLoadHooks hooks;
  // TULMA4275_StartCleanup
  hooks.before = [state, preferences] {
    state->TULMA4275_fixEnabled = preferences && !preferences->GetBool(TULMA4275_persistenceKey, false);
  };
  hooks.keep = [state](const Event& event) {
    if (!state->TULMA4275_fixEnabled || !IsPurged(event)) return true;
    state->TULMA4275_fixAppliedOnThisSession = true;
    return false;
  };
  // TULMA4275_EndCleanup
  hooks.after = [state, preferences](bool droppedAny) {
    // Also covers a null preference store: before leaves the flag false then, so preferences is
    // not dereferenced below.
    if (!state->TULMA4275_fixEnabled) return false;
    preferences->SetBool(TULMA4275_persistenceKey, true, PreferenceFlush::Now);
    state->TULMA4275_fixEnabled = false;
    return droppedAny;
  };
  return hooks;
}

void BufferAsyncThreadOptimizedWithTULMA4275Fix::DebugLog(const std::string& text) const { Log().Debug(text); }

}  // namespace ashvale
