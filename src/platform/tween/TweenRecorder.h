#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the tweening library was asked to do, for tests to read after stepping time: every tween
// started through one of its four kinds of use (sequences and their tweens, tweens known by an int
// id, the older toolkit's scale tween, the named per-object tweens), and each completion and kill.
// The latest entries are kept in order; the starts are also counted by name for the whole run. Once
// the window is full, an entry is written into the room of the oldest, so recording a tween from
// texts allocates nothing where they fit the room the entry had.
class TweenRecorder {
 public:
  enum class Usage { Sequence, IdTween, ToolkitScale, Named };
  enum class Event { Started, Completed, Killed };

  struct Entry {
    Usage usage = Usage::Named;
    Event event = Event::Started;
    std::string name;    // the tween's name (a named tween's name, an operation for the others)
    std::string target;  // the name of the object it changes
    std::string kind;    // what it does: "PunchScale", "ScaleTo", "MoveBy", "Color", ...
    float duration = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // its amounts or end value
  };

  static constexpr std::size_t k_kept = 4096;

  // What an entry says, its texts as views (copied in).
  struct Fields {
    Usage usage = Usage::Named;
    Event event = Event::Started;
    std::string_view name;
    std::string_view target;
    std::string_view kind;
    float duration = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
  };

  static void Record(const Fields& fields);
  // The kept entries, oldest first.
  static const std::vector<Entry>& Entries();
  // Starts of tweens with that name since the run began (or the last Clear).
  static int StartedCount(std::string_view name);
  // Kept entries whose name begins with the prefix.
  static std::vector<Entry> WithNamePrefix(std::string_view prefix);
  static void Clear();
};

}  // namespace platform
