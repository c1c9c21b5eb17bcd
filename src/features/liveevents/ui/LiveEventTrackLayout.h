#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ashvale {

// The live event dialog's track in both UI generations: one layout whose parameters hold where the
// two differ. The older toolkit places its dividers at the end of each segment and fills from the
// track's left edge in whole pixels, refreshing once a second; the engine UI places them 13 units
// past the middle of each segment (anchored), fills d/2 short in floating point and checks every
// 0.98 s. Both fill over the track's width less 26.
struct LiveEventTrackLayout {
  float trackMargin = 26.0f;
  // Divider i at segment * (i + 1) + dividerShift + dividerSegmentShift * segment.
  float dividerShift = 0.0f;
  float dividerSegmentShift = 0.0f;
  // Added to the fill in segments (the engine UI's -d/2).
  float fillSegmentShift = 0.0f;
  // Whether a track width of a fraction is kept (the older toolkit works in whole pixels).
  bool fractionalWidths = false;
  // Seconds between the checks that the event is still Live.
  float checkSeconds = 1.0f;

  static constexpr LiveEventTrackLayout Toolkit() { return {}; }
  static constexpr LiveEventTrackLayout EngineUI() { return {26.0f, 13.0f, -0.5f, -0.5f, true, 0.98f}; }

  float FullWidth(float trackWidth) const {
    const float full = trackWidth - trackMargin;
    return fractionalWidths ? full : std::trunc(full);
  }
  float Segment(float fullWidth, std::int32_t segments) const {
    return segments > 0 ? fullWidth / static_cast<float>(segments) : 0.0f;
  }
  // Divider i's x from the track's start.
  float DividerX(float segment, std::int32_t i) const {
    return segment * static_cast<float>(i + 1) + dividerShift + dividerSegmentShift * segment;
  }
  // The fill's width for the tier, the points gained in it and its span (a span of 0 counts as
  // nothing gained): floored and capped at the full width.
  int FillWidth(float segment, float fullWidth, std::int32_t tier, std::int32_t gained, std::int32_t span) const {
    const double fraction = span != 0 ? static_cast<double>(gained) / static_cast<double>(span) : 0.0;
    const double width = std::floor(static_cast<double>(segment) * tier + fraction * segment +
                                    static_cast<double>(fillSegmentShift) * segment);
    return static_cast<int>(std::min(width, static_cast<double>(fullWidth)));
  }
};

}  // namespace ashvale
