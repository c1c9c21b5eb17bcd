#pragma once

#include <string>

namespace ashvale {

// A service's configuration sub-context: `Init` reads its settings from the service's configuration
// context, `Validate` reports whether they are usable (with a message when they are not).
class ISubContextDef {
 public:
  virtual ~ISubContextDef() = default;
  virtual void Init() = 0;
  virtual bool Validate(std::string& message) = 0;
};

}  // namespace ashvale
