#pragma once

namespace ashvale {

// The stored preference of a developer build's forced cloud login id: the cloud debug panel writes
// it and the China sign-in reads it.
inline constexpr const char* kForceCloudIdPreferenceKey = "force_cloud_id";

}  // namespace ashvale
