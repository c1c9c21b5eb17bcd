#pragma once

#include <string>

namespace ashvale {

// Enumerated values that the start-up contexts carry for the services that read them.

// Who manages the store's install-attribution conversion values.
enum class IOS14SKANManagedByProvider { QV_CUSTOM = 1, ADJUST = 2 };

// How the analytics event buffer stores and sends events.
enum class BufferType { Sync = 0, Async = 1, AsyncThreadOptimized = 2, AsyncThreadOptimized_WithTULMA4275Fix = 100 };

// How strictly the A/B-test service applies test implementations.
enum class TestImplPolicy { Weak = 0, Strict = 1 };

std::string FormatText(IOS14SKANManagedByProvider value);
std::string FormatText(BufferType value);
std::string FormatText(TestImplPolicy value);

}  // namespace ashvale
