#pragma once

#include <utility>

namespace ashvale {

// Fills each empty member of a set of services from the set `defaults` makes, made only when a
// member is empty. `each(a, b, apply)` calls apply on each pair of the two sets' same member.
template <class T, class Each, class Defaults>
T& FillEmptyMembers(T& services, Each each, Defaults defaults) {
  bool missing = false;
  each(services, services, [&missing](const auto& member, const auto&) { missing = missing || !member; });
  if (!missing) return services;
  T made = defaults();
  each(services, made, [](auto& into, auto& from) {
    if (!into) into = std::move(from);
  });
  return services;
}

}  // namespace ashvale
