// The unit the precompiled-header targets compile; the headers are the point.
