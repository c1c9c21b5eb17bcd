/*
 * Gives enumerated context values a readable text, which is the enumerator's own name.
 */
#include "app/ContextValueTypes.h"

namespace ashvale {

std::string FormatText(IOS14SKANManagedByProvider value) {
  switch (value) {
    case IOS14SKANManagedByProvider::QV_CUSTOM:
      return "QV_CUSTOM";
    case IOS14SKANManagedByProvider::ADJUST:
      return "ADJUST";
  }
  // Reached when the value matches no enumerator, which a cast can produce: 7 becomes "7". Without
  // a default case, compilers can warn about a new enumerator that has no text.
  return std::to_string(static_cast<int>(value));
}

std::string FormatText(BufferType value) {
  switch (value) {
    case BufferType::Sync:
      return "Sync";
    case BufferType::Async:
      return "Async";
    case BufferType::AsyncThreadOptimized:
      return "AsyncThreadOptimized";
    case BufferType::AsyncThreadOptimized_WithTULMA4275Fix:
      return "AsyncThreadOptimized_WithTULMA4275Fix";
  }
  // The same fallback: a BufferType cast from 3 gives "3", while 100 has a name.
  return std::to_string(static_cast<int>(value));
}

std::string FormatText(TestImplPolicy value) {
  switch (value) {
    case TestImplPolicy::Weak:
      return "Weak";
    case TestImplPolicy::Strict:
      return "Strict";
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace ashvale
