/*
 * Keeps one context for the whole process, built empty on first use; Install replaces it whole and
 * Reset empties it again.
 */
#include "board/MatchGameContext.h"

#include <utility>

namespace ashvale {
namespace {

MatchGameContext& Installed() {
  static MatchGameContext context;
  return context;
}

}  // namespace

const MatchGameContext& MatchGameContext::Current() {
  return Installed();
}

void MatchGameContext::Install(MatchGameContext context) {
  Installed() = std::move(context);
}

void MatchGameContext::Reset() {
  Installed() = MatchGameContext{};
}

}  // namespace ashvale
