#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// The answer of the remote word filter.
struct ProfaneIdResult {
  bool Success = false;
  bool IsProfane = false;
  std::vector<std::string> ProfaneWords;
};

// The word check of names other players see. A text that looks like a web address, a missing
// player id or a failed request answer Success false. The remote filter is a backend the
// moderation service installs; until one is installed every other text is answered as clean.
class ProfanityFilter {
 public:
  using Callback = std::function<void(const ProfaneIdResult&)>;
  // Asks the remote filter about a text for that player id and calls back once.
  using Remote = std::function<void(const std::string& playerId, const std::string& text, Callback callback)>;

  // Calls back once with the answer (at once for the refusals of the filter's own tests).
  static void IsProfaneID(const std::string& text, Callback callback);
  // "www.", "://" or a ".com" ending in any case: such texts are never sent.
  static bool LooksLikeWebAddress(std::string_view text);

  static void SetRemote(Remote remote) { s_remote = std::move(remote); }

 private:
  static inline Remote s_remote;
};

}  // namespace ashvale
