#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace loopback {

// The services' clock: the game's time while they are linked to the game clock of the data folder
// they serve (the file the game keeps there, see docs/services.md), else the system clock. A game in
// a fixed-step run plays minutes in seconds of wall time and starts each run where the last one
// ended; the services, linked, see the same time the game does, so an event's countdown, a
// tournament's end and a token's age move with the game's time.
//
// The game's clock file: 16 bytes, the 8 bytes "AVCLOCK1", then the game's UTC in whole milliseconds
// as a little-endian signed 64-bit integer (0: none stored yet), stored whole. Until the file holds a
// reading (a fresh folder before the game's first frame) the linked clock reads the system clock.
// Read from any thread.
std::int64_t WorldSeconds();
std::int64_t WorldMilliseconds();
// The system clock's Unix seconds, whatever the link.
std::int64_t SystemSeconds();

// Links the services' clock to that game clock file from now on; the file need not exist yet (it is
// looked for again at every reading until it does).
void LinkGameClock(const std::filesystem::path& file);
// Back to the system clock (tests).
void UnlinkGameClock();
bool GameClockLinked();

}  // namespace loopback
