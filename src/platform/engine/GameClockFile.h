#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The game's clock of one data folder, kept in a small file shared between processes: the game
// stores the device clock's reading there at the start of every frame, so the next run on the
// folder starts no earlier than this one ended (a fixed-step run plays minutes of game time in
// seconds of wall time, and saved timer stamps are on that time), and the loopback services of the
// folder read it to follow the game's time while it runs.
//
// The file is 16 bytes: the 8 bytes "AVCLOCK1", then the game's UTC in whole milliseconds since the
// Unix epoch as a little-endian signed 64-bit integer, written as one aligned 8-byte store (a reader
// never sees half a value); 0 means no reading stored yet. A file that is not one (another size or
// mark) is made anew, empty, by the side that opens it to write.
class GameClockFile {
 public:
  static constexpr const char* kFileName = "game-clock";

  enum class Access { ReadWrite, ReadOnly };

  ~GameClockFile();
  GameClockFile(const GameClockFile&) = delete;
  GameClockFile& operator=(const GameClockFile&) = delete;

  // Opens the file (ReadWrite: making it, or making it anew when it is not a clock file). None, with
  // the reason in `problem`, when it cannot be opened or mapped; ReadOnly also when it is not a clock
  // file (yet).
  static std::unique_ptr<GameClockFile> Open(const std::filesystem::path& file, Access access,
                                             std::string* problem = nullptr);

  // The last reading stored (Unix seconds, millisecond steps); none while none is.
  std::optional<double> Seconds() const;
  std::optional<std::int64_t> Milliseconds() const;
  // Stores a reading when it lies after the stored one: the stored clock only moves forward. Does
  // nothing on a file opened ReadOnly.
  void Store(double unixSeconds);
  // Stores the reading whatever the stored one is: a clock set outright (a run's --utc-start), which
  // the services then follow from there.
  void Reset(double unixSeconds);

 private:
  GameClockFile(void* mapping, Access access) : m_mapping(mapping), m_access(access) {}
  std::int64_t* Value() const;

  void* m_mapping = nullptr;
  Access m_access;
};

// Where a run of a data folder starts its device clock: at `startAt` when given; else no earlier
// than the wall clock, and `away` seconds after the last run's end when one is stored (after the
// wall clock when none is).
double StartOfRun(std::optional<double> lastRunEnd, double wallNow, double away, std::optional<double> startAt);

}  // namespace platform
