#pragma once

#include <functional>
#include <string>

namespace ashvale {

// What the asset side needs of the dragons: whether a dragon bundle fetched only for an atlas or a
// picture is released right after, and the release itself. The dragon manager and its experiment
// data install their own; until then both switches are on and a release goes straight to the bundle
// service.
struct DragonBundleRelease {
  static inline std::function<bool()> autoAtlasUnload;
  static inline std::function<bool()> autoRendererUnload;
  static inline std::function<void(const std::string& bundleName)> releaseBundle;

  static bool AtlasUnloadOn() { return !autoAtlasUnload || autoAtlasUnload(); }
  static bool RendererUnloadOn() { return !autoRendererUnload || autoRendererUnload(); }
  // Releases the bundle through the installed release, else through the registered bundle service.
  static void Release(const std::string& bundleName);
};

}  // namespace ashvale
