#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The fog groups of a level map: NONE 0; A..Z 1..26; A2..Z2 27..52; A3..Z3 53..78; the cloud-dungeon
// groups Key_A..Key_O 79..93; Arcane_Fog_A..Z3 94..171; Relic_Fog_A..Z3 172..249. Saves store the
// member names, so the names are part of the save format.
// clang-format off
enum class FogGroupID : std::int32_t {
  NONE = 0,
  A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  A2 = 27, B2, C2, D2, E2, F2, G2, H2, I2, J2, K2, L2, M2, N2, O2, P2, Q2, R2, S2, T2, U2, V2, W2, X2, Y2, Z2,
  A3 = 53, B3, C3, D3, E3, F3, G3, H3, I3, J3, K3, L3, M3, N3, O3, P3, Q3, R3, S3, T3, U3, V3, W3, X3, Y3, Z3,
  Key_A = 79, Key_B, Key_C, Key_D, Key_E, Key_F, Key_G, Key_H, Key_I, Key_J, Key_K, Key_L, Key_M, Key_N, Key_O,
  Arcane_Fog_A = 94, Arcane_Fog_B, Arcane_Fog_C, Arcane_Fog_D, Arcane_Fog_E, Arcane_Fog_F, Arcane_Fog_G,
  Arcane_Fog_H, Arcane_Fog_I, Arcane_Fog_J, Arcane_Fog_K, Arcane_Fog_L, Arcane_Fog_M, Arcane_Fog_N, Arcane_Fog_O,
  Arcane_Fog_P, Arcane_Fog_Q, Arcane_Fog_R, Arcane_Fog_S, Arcane_Fog_T, Arcane_Fog_U, Arcane_Fog_V, Arcane_Fog_W,
  Arcane_Fog_X, Arcane_Fog_Y, Arcane_Fog_Z,
  Arcane_Fog_A2 = 120, Arcane_Fog_B2, Arcane_Fog_C2, Arcane_Fog_D2, Arcane_Fog_E2, Arcane_Fog_F2, Arcane_Fog_G2,
  Arcane_Fog_H2, Arcane_Fog_I2, Arcane_Fog_J2, Arcane_Fog_K2, Arcane_Fog_L2, Arcane_Fog_M2, Arcane_Fog_N2,
  Arcane_Fog_O2, Arcane_Fog_P2, Arcane_Fog_Q2, Arcane_Fog_R2, Arcane_Fog_S2, Arcane_Fog_T2, Arcane_Fog_U2,
  Arcane_Fog_V2, Arcane_Fog_W2, Arcane_Fog_X2, Arcane_Fog_Y2, Arcane_Fog_Z2,
  Arcane_Fog_A3 = 146, Arcane_Fog_B3, Arcane_Fog_C3, Arcane_Fog_D3, Arcane_Fog_E3, Arcane_Fog_F3, Arcane_Fog_G3,
  Arcane_Fog_H3, Arcane_Fog_I3, Arcane_Fog_J3, Arcane_Fog_K3, Arcane_Fog_L3, Arcane_Fog_M3, Arcane_Fog_N3,
  Arcane_Fog_O3, Arcane_Fog_P3, Arcane_Fog_Q3, Arcane_Fog_R3, Arcane_Fog_S3, Arcane_Fog_T3, Arcane_Fog_U3,
  Arcane_Fog_V3, Arcane_Fog_W3, Arcane_Fog_X3, Arcane_Fog_Y3, Arcane_Fog_Z3,
  Relic_Fog_A = 172, Relic_Fog_B, Relic_Fog_C, Relic_Fog_D, Relic_Fog_E, Relic_Fog_F, Relic_Fog_G, Relic_Fog_H,
  Relic_Fog_I, Relic_Fog_J, Relic_Fog_K, Relic_Fog_L, Relic_Fog_M, Relic_Fog_N, Relic_Fog_O, Relic_Fog_P,
  Relic_Fog_Q, Relic_Fog_R, Relic_Fog_S, Relic_Fog_T, Relic_Fog_U, Relic_Fog_V, Relic_Fog_W, Relic_Fog_X,
  Relic_Fog_Y, Relic_Fog_Z,
  Relic_Fog_A2 = 198, Relic_Fog_B2, Relic_Fog_C2, Relic_Fog_D2, Relic_Fog_E2, Relic_Fog_F2, Relic_Fog_G2,
  Relic_Fog_H2, Relic_Fog_I2, Relic_Fog_J2, Relic_Fog_K2, Relic_Fog_L2, Relic_Fog_M2, Relic_Fog_N2, Relic_Fog_O2,
  Relic_Fog_P2, Relic_Fog_Q2, Relic_Fog_R2, Relic_Fog_S2, Relic_Fog_T2, Relic_Fog_U2, Relic_Fog_V2, Relic_Fog_W2,
  Relic_Fog_X2, Relic_Fog_Y2, Relic_Fog_Z2,
  Relic_Fog_A3 = 224, Relic_Fog_B3, Relic_Fog_C3, Relic_Fog_D3, Relic_Fog_E3, Relic_Fog_F3, Relic_Fog_G3,
  Relic_Fog_H3, Relic_Fog_I3, Relic_Fog_J3, Relic_Fog_K3, Relic_Fog_L3, Relic_Fog_M3, Relic_Fog_N3, Relic_Fog_O3,
  Relic_Fog_P3, Relic_Fog_Q3, Relic_Fog_R3, Relic_Fog_S3, Relic_Fog_T3, Relic_Fog_U3, Relic_Fog_V3, Relic_Fog_W3,
  Relic_Fog_X3, Relic_Fog_Y3, Relic_Fog_Z3,
};
// clang-format on

// The cloud-dungeon fog groups by their own numbering; their names are those of FogGroupID's
// Key_A..Key_O.
enum class CloudDungeonFogGroupID : std::int32_t {
  Key_A,
  Key_B,
  Key_C,
  Key_D,
  Key_E,
  Key_F,
  Key_G,
  Key_H,
  Key_I,
  Key_J,
  Key_K,
  Key_L,
  Key_M,
  Key_N,
  Key_O,
};

inline constexpr std::int32_t kFogGroupIDCount = 250;

// The member name of a fog group ("A", "B2", "Key_C", "Relic_Fog_Z3" ...); the decimal number for a
// value that names no member.
std::string FogGroupIDName(FogGroupID group);

// The member of that exact name (case-sensitive), or of that decimal number when it is one of the
// members' numbers; nothing otherwise.
std::optional<FogGroupID> TryParseFogGroupID(std::string_view text);

// TryParseFogGroupID, NONE when the text names no member.
FogGroupID ParseFogGroupID(std::string_view text);

}  // namespace ashvale
