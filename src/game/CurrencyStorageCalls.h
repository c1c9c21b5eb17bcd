#pragma once

namespace ashvale {

class DrawnObject;
enum class DeathReasonID;

// The object sheet's hooks of currency storage buildings: a storage raises the cap of its currency by
// its strength when it is created and lowers it again when it is destroyed; coins or stone that no
// longer fit come back as an overflow object at the storage's centre.
class CurrencyStorageCalls {
 public:
  // Binds "Created_CurrencyStorage" and "Destroyed_CurrencyStorage"; before the definitions load.
  static void Bind();

  static void Created_CurrencyStorage(DrawnObject& storage);
  static void Destroyed_CurrencyStorage(DrawnObject& storage, DeathReasonID reason);
};

}  // namespace ashvale
