#pragma once

#include "core/SaveData_TimeStamp.h"
#include "core/SaveData_Timer.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// The legacy binary forms of the shared small records whose data live beside their live objects in
// core. Each starts with the int32 format version; the fields follow only from version 1 on, so an
// older version keeps the defaults. Nested in a larger record they are read and written inline.
//
//   range:      version, float Min, float Max
//   timer:      version, float time left, float original time, bool range flag, [range]
//   time stamp: version, uint64 Unix seconds
void ReadBinary(QVBinaryReader& r, SaveData_RangeF& record);
void WriteBinary(QVBinaryWriter& w, const SaveData_RangeF& record);
void ReadBinary(QVBinaryReader& r, SaveData_Timer& record);
void WriteBinary(QVBinaryWriter& w, const SaveData_Timer& record);
void ReadBinary(QVBinaryReader& r, SaveData_TimeStamp& record);
void WriteBinary(QVBinaryWriter& w, const SaveData_TimeStamp& record);

}  // namespace ashvale
