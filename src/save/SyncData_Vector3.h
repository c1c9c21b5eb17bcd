#pragma once

#include "platform/engine/Math.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// A 3D point as a nested sync object with the float members "x", "y" and "z".
class SyncData_Vector3 : public QVSyncObject {
 public:
  enum Keys : int { x = 0, y = 1, z = 2 };

  SyncData_Vector3() = default;
  SyncData_Vector3(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  // The point (a missing member reads 0; a whole number written without a point reads as that number).
  platform::Vector3 ToVector3() const { return {GetFloat("x"), GetFloat("y"), GetFloat("z")}; }

  // "x", "y" and "z" set in that order.
  static SyncData_Vector3 Migrate(float xValue, float yValue, float zValue) {
    SyncData_Vector3 data;
    data.SetValue("x", xValue);
    data.SetValue("y", yValue);
    data.SetValue("z", zValue);
    return data;
  }
  static SyncData_Vector3 Migrate(const platform::Vector3& point) { return Migrate(point.x, point.y, point.z); }
};

}  // namespace ashvale
