/*
 * Keeps a process-wide registry of classes and answers which of them derive from a given type or
 * template. Add fills it; the searches follow each class's base links through the registry under
 * its mutex, then sort the hits by the fixed declaration list. Callers get pointers into the
 * registry itself, which stay valid because entries are never removed or moved. The name helpers
 * turn compiler type names into the short and dotted forms stored with each class.
 */
#include "core/ReflectionUtils.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

namespace ashvale {
namespace {

// The mutex guards the deque; an entry isn't changed once it is stored.
struct Registry {
  std::mutex mutex;
  std::deque<ClassInfo> classes;  // a deque keeps every ClassInfo where it is as more register
};

Registry& TheRegistry() {
  // Created on first use, because registrations run while namespace-scope constants are
  // initialised, when a global registry in this file might not have been constructed yet.
  static Registry registry;
  return registry;
}

std::string Demangle(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter. If demangling fails,
  // the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

// Position in the declaration list, or the list's length for classes it does not name.
std::size_t DeclarationRank(const std::string& name) {
  const auto& order = ReflectionUtils::DeclarationOrder();
  const auto it = std::find(order.begin(), order.end(), name);
  return static_cast<std::size_t>(it - order.begin());
}

// Walks the registered base chain of a class, calling visit for each base until it answers true.
template <class Visit>
bool AnyBase(const std::deque<ClassInfo>& classes, const ClassInfo& start, Visit visit) {
  // The start class itself is never passed to visit, so a class doesn't count as its own base.
  const ClassInfo* current = &start;
  // A chain is at most as long as the registry; the bound also stops a mistaken cycle.
  for (std::size_t steps = 0; current && current->base && steps <= classes.size(); ++steps) {
    // The base is visited before its own registration is looked up. If C names B as its base and B
    // never registered, C is still found under B, but the walk ends there and B's own bases stay
    // unknown.
    if (visit(*current->base, current->baseGenericDefinition)) return true;
    const std::type_index next = *current->base;
    const auto it = std::find_if(classes.begin(), classes.end(), [&](const ClassInfo& c) { return c.type == next; });
    current = it == classes.end() ? nullptr : &*it;
  }
  return false;
}

void SortByDeclaration(std::vector<const ClassInfo*>& found) {
  std::stable_sort(found.begin(), found.end(), [](const ClassInfo* a, const ClassInfo* b) {
    const std::size_t ra = DeclarationRank(a->name);
    const std::size_t rb = DeclarationRank(b->name);
    // Unlisted classes share the same rank, the list's length, so the registration index decides
    // among them and puts them after the listed ones.
    if (ra != rb) return ra < rb;
    return a->registrationIndex < b->registrationIndex;
  });
}

}  // namespace

const std::vector<std::string_view>& ReflectionUtils::DeclarationOrder() {
  // The game's game systems and analytics modules in the order the game declares them.
  static const std::vector<std::string_view> order = {
      "ThreadQueueSystem",
      "DenChestRewardSystem",
      "ArcadiaArcanePackSystem",
      "ArcadiaAutoSaveSystem",
      "ArcadiaBundleManager",
      "ArcadiaCallToActionSystem",
      "ArcadiaConfigManager",
      "ArcadiaControlledRngSystem",
      "ArcadiaGrindingEventRewardsManager",
      "ArcadiaLevelLoadVerifySystem",
      "ArcadiaSaveDataManager",
      "ArcadiaSeasonRewardsManager",
      "ArcadiaTutorialManager",
      "ArcanePowerSystem",
      "ArcadiaShopABTestSystem",
      "ArcadiaShopUnlockSystem",
      "DenChestPointSystem",
      "ArcadiaAnalyticsModule",
      "DenChestAnalyticModule",
  };
  // These strings are compared with ClassInfo::name, so an entry must match the class's short name
  // exactly; a renamed class would otherwise sort with the unlisted ones.
  return order;
}

const ClassInfo& ReflectionUtils::Add(ClassInfo info) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (const ClassInfo& existing : registry.classes) {
    // The first registration wins and the new info is dropped, so the reference returned is the
    // same for each call with that type.
    if (existing.type == info.type) return existing;  // registering twice changes nothing
  }
  // Set under the lock and before the push, so the index equals the entry's position in the deque.
  info.registrationIndex = registry.classes.size();
  registry.classes.push_back(std::move(info));
  return registry.classes.back();
}

std::vector<const ClassInfo*> ReflectionUtils::FindDerivedClasses(std::type_index target) {
  Registry& registry = TheRegistry();
  std::vector<const ClassInfo*> found;
  {
    // The lock covers only the walk. Sorting afterwards needs none, since the pointers stay valid
    // and the fields it reads no longer change.
    std::lock_guard lock(registry.mutex);
    for (const ClassInfo& c : registry.classes) {
      if (AnyBase(registry.classes, c, [&](std::type_index base, GenericDefinition) { return base == target; })) {
        found.push_back(&c);
      }
    }
  }
  SortByDeclaration(found);
  return found;
}

std::vector<const ClassInfo*> ReflectionUtils::FindDerivedClassesFromAbstract(GenericDefinition abstractType) {
  Registry& registry = TheRegistry();
  std::vector<const ClassInfo*> found;
  // Null marks a base that isn't made from a template, so searching for it would match classes
  // with ordinary bases.
  if (!abstractType) return found;
  {
    std::lock_guard lock(registry.mutex);
    for (const ClassInfo& c : registry.classes) {
      // Abstract classes are left out of the result, but a walk still passes through them to reach
      // the bases above.
      if (c.isAbstract) continue;
      if (AnyBase(registry.classes, c,
                  [&](std::type_index, GenericDefinition generic) { return generic == abstractType; })) {
        found.push_back(&c);
      }
    }
  }
  SortByDeclaration(found);
  return found;
}

bool ReflectionUtils::IsInheritedFrom(std::type_index type, GenericDefinition lookup) {
  // As in FindDerivedClassesFromAbstract, null would otherwise match any ordinary base.
  if (!lookup) return false;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = std::find_if(registry.classes.begin(), registry.classes.end(),
                               [&](const ClassInfo& c) { return c.type == type; });
  // Without a registration there is no base chain to follow, so the answer is false even if the
  // C++ type does derive from the template.
  if (it == registry.classes.end()) return false;
  return AnyBase(registry.classes, *it, [&](std::type_index, GenericDefinition generic) { return generic == lookup; });
}

const ClassInfo* ReflectionUtils::Find(std::type_index type) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (const ClassInfo& c : registry.classes) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

std::string ReflectionUtils::ShortName(const std::type_info& type) {
  const std::string full = Demangle(type);
  // The last name at nesting depth 0: "a::b::C<x::Y>" gives "C<x::Y>".
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char ch = full[i];
    // Brackets raise the depth, so a "::" inside template arguments or inside "(anonymous
    // namespace)" doesn't move the start: "a::(anonymous namespace)::C" gives "C".
    if (ch == '<' || ch == '(') ++depth;
    if (ch == '>' || ch == ')') --depth;
    if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

std::string ReflectionUtils::FullName(const std::type_info& type) {
  std::string full = Demangle(type);
  std::string out;
  out.reserve(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    // Unlike ShortName this ignores nesting, so "a::C<b::D>" becomes "a.C<b.D>".
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += full[i];
    }
  }
  return out;
}

}  // namespace ashvale
