#include "features/friends/ProfanityFilter.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"

namespace ashvale {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string PlayerId() {
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return {};
  const auto me = QVServices::GetFriendService().GetMyUserModel();
  return me ? me->Id : std::string();
}

}  // namespace

bool ProfanityFilter::LooksLikeWebAddress(std::string_view text) {
  const std::string lower = Lower(text);
  return lower.find("www.") != std::string::npos || lower.find("://") != std::string::npos ||
         (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".com") == 0);
}

void ProfanityFilter::IsProfaneID(const std::string& text, Callback callback) {
  if (!callback) callback = [](const ProfaneIdResult&) {};
  const std::string playerId = LooksLikeWebAddress(text) ? std::string() : PlayerId();
  if (playerId.empty()) {
    callback(ProfaneIdResult{});
    return;
  }
  if (!s_remote) {
    callback(ProfaneIdResult{true, false, {}});
    return;
  }
  // One answer, whatever the backend does.
  auto answered = std::make_shared<bool>(false);
  s_remote(playerId, text, [callback, answered](const ProfaneIdResult& result) {
    if (*answered) return;
    *answered = true;
    callback(result);
  });
}

}  // namespace ashvale
