#pragma once

// The checked JSON-number-to-integer reader of every reader of outside or stored data (defined in
// the lowest layer, platform/engine/JsonInteger.h, which the game-server client reaches too).
#include "platform/engine/JsonInteger.h"

namespace ashvale {

using platform::CheckedAdd;
using platform::CheckedMultiply;
using platform::CheckedSubtract;
using platform::FloatOfDouble;
using platform::IntegerOfDouble;
using platform::IntegerOfText;
using platform::JsonIntegerError;
using platform::JsonIntegerFault;
using platform::JsonIntegerOf;
using platform::JsonIntegerOrTextOf;
using platform::ReadJsonInteger;
using platform::SaturatingAdd;
using platform::SaturatingSubtract;

}  // namespace ashvale
