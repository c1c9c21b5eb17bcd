#pragma once

#include <cstdint>
#include <string>

#include "save/QVSyncObject.h"

namespace ashvale {

// The cloud-backup group a save record belongs to.
enum class CloudSavePriority : std::int32_t {
  // Records that only live nested in others, and files no table lists (level files and the like).
  None = 0,
  // The essential files that are always saved together.
  Grouped = 1,
  // The other files that cloud save uploads first.
  Core = 2,
  // Local-only files.
  Excluded = 3,
};

// A save record: it names its file, states its cloud-backup group, exports its full state as a new
// sync object and fills itself from one (made now or by an older version).
class ISyncObject {
 public:
  virtual ~ISyncObject() = default;

  virtual ashvale::CloudSavePriority CloudSavePriority() const = 0;
  // The save file of a record that is a file of its own; the empty text for nested records.
  virtual std::string FileID() const = 0;
  virtual QVSyncObject Export() const = 0;
  virtual void Import(const QVSyncObject& syncData) = 0;
};

}  // namespace ashvale
