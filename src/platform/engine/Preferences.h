#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Stored preferences: typed values (int, float, string) by key, kept in one file under the data
// folder and written atomically on Save. A value read with another type than it was stored with
// reads as the default.
class Preferences {
 public:
  // Who may read the file: Private (the credentials) is the user's alone, mode 0600 from the moment
  // it is written, and a file found wider is narrowed when loaded.
  enum class Access { Shared, Private };

  // An empty path keeps the values in memory only.
  explicit Preferences(std::filesystem::path file = {}, Access access = Access::Shared);

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  // Every entry as (key, value text), by key: integers in decimal, floats in their shortest decimal
  // text with at least one fraction digit ("1.0", "0.25"), texts as they are.
  std::vector<std::pair<std::string, std::string>> Entries() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file when anything changed since the last save; false when writing failed.
  bool Save();
  // Save for callers that need no answer: during an engine frame the write waits for the frame's
  // end, so the saves of one frame make one write (each is durable: a sync, a rename and a folder
  // sync); outside a frame it writes at once. A failed write at the frame's end is logged.
  void SaveSoon();
  // Called by the engine around a frame: between the two, SaveSoon only notes the wish.
  void BeginFrame();
  void EndFrame();

  const std::filesystem::path& file() const { return m_file; }
  Access access() const { return m_access; }

  // Moves the keys' values from `from` into `to` (a value `to` holds already wins), writes `to`
  // and only then deletes the keys from `from` and writes it, so a kill leaves every value in one
  // store or both, never in none. False when a write failed; the keys then stay in `from`.
  static bool MoveKeys(Preferences& from, Preferences& to, const std::vector<std::string_view>& keys);

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  // Sets the key's value (the lock held); marks the store changed only when the value differs.
  void Store(std::string_view key, Value value);
  static std::string EntryText(const std::string& key, const Value& value);

  std::filesystem::path m_file;
  Access m_access = Access::Shared;
  mutable std::mutex m_mutex;
  std::mutex m_writeMutex;  // held by a save from making its text to writing it
  std::map<std::string, Value, std::less<>> m_values;
  // Each entry's text in the file, made at the first save after its value was set and kept until
  // the value changes or goes.
  std::map<std::string, std::string, std::less<>> m_entryTexts;
  bool m_dirty = false;
  bool m_inFrame = false;
  bool m_saveWanted = false;  // SaveSoon was asked during the frame
  std::string m_written;  // the text of the last write, which a save of the same text does not repeat
  // The keys removed since the last write and not set again. While there is one, the last write's
  // text, swapped out to the kept temporary file by the next write, holds a value that is gone (a
  // player's data after a deletion), and that write empties it at once; a failed write leaves the
  // wish for the next (m_dropOnNextWrite). Otherwise the old text holds only keys the file still
  // names, at their current or older values, and stays for the next write to overwrite. The
  // credentials' old text is always emptied.
  std::set<std::string, std::less<>> m_removedKeys;
  bool m_dropOnNextWrite = false;
};

}  // namespace platform
