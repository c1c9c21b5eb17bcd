#pragma once

#include <string>
#include <vector>

#include "save/sqlite/SqliteField.h"

namespace ashvale {

// Anything that produces the text of an SQL command, with the values its "@name" placeholders take.
class ISqliteCommandBuilder {
 public:
  virtual ~ISqliteCommandBuilder() = default;
  virtual std::string GetCommandText() const = 0;
  // The values bound to the command's named parameters: each field's value goes to "@" + its name.
  virtual std::vector<SqliteField> GetCommandParameters() const { return {}; }
};

}  // namespace ashvale
