#pragma once

#include <span>
#include <string_view>

namespace ashvale {

class DrawnObject;
enum class DeathReasonID;

// The closed tables through which the object sheet's hook columns name program operations. The names
// are fixed here; the operations behind them are bound by code at start-up, before the definitions
// load. A name outside the tables, or one whose operation is not bound, gives no hook: data (which
// remote override rows can rewrite) can choose among these operations and nothing else.
class CustomCallTable {
 public:
  // Creation, neighbour-healed and tap operations: they take the object.
  using ObjectCall = void (*)(DrawnObject& object);
  // Destruction operations: they take the object and the reason it dies.
  using DestroyedCall = void (*)(DrawnObject& object, DeathReasonID reason);

  static std::span<const std::string_view> ObjectCallNames();
  static std::span<const std::string_view> DestroyedCallNames();

  // Binds the operation of a name of the matching table; false, binding nothing, for any other name.
  [[nodiscard]] static bool Bind(std::string_view name, ObjectCall call);
  [[nodiscard]] static bool Bind(std::string_view name, DestroyedCall call);

  // The operation bound to the exact name; nullptr when there is none.
  static ObjectCall FindObjectCall(std::string_view name);
  static DestroyedCall FindDestroyedCall(std::string_view name);

  // Unbinds every operation (tests).
  static void UnbindAll();
};

}  // namespace ashvale
