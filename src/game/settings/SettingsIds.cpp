/*
 * Formats the build and player ids for the settings screen and the clipboard copy, checking that
 * each service is registered before asking it.
 */
#include "game/settings/SettingsIds.h"

#include <memory>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/IBXIDService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/IUserService.h"
#include "app/QVServices.h"
#include "app/QVUserModel.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMap.h"

namespace ashvale {
namespace {

// Joins the source letter and the asset version: letter R and version 42 give "R_42". With version
// 1.4.0 and build 210, VersionLine then reads "v1.4.0 b210 R_42" and the copied line "Ashvale
// v1.4.0(210) R_42".
std::string AssetVersion() {
  return std::string(AssetMap::SourceLetter(AssetMap::VersionSource)) + "_" + std::to_string(AssetMap::GetVersion());
}

}  // namespace

std::string SettingsIds::VersionLine() {
  return "v" + ApplicationInfo::Version() + " b" + std::to_string(ApplicationInfo::BuildNumber()) + " " +
         AssetVersion();
}

std::string SettingsIds::CopiedVersionLine() {
  return "Ashvale v" + ApplicationInfo::Version() + "(" + std::to_string(ApplicationInfo::BuildNumber()) + ") " +
         AssetVersion();
}

std::string SettingsIds::UserId() {
  if (!ServiceLocator::Instance().HasService<IUserService>()) return {};
  return QVServices::GetUserService().GetUserId();
}

std::string SettingsIds::FriendsId() {
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return kNoId;
  const std::shared_ptr<QVUserModel::Player> me = QVServices::GetFriendService().GetMyUserModel();
  // A missing player model and an empty id both become kNoId, like a missing service.
  return me && !me->Id.empty() ? me->Id : std::string(kNoId);
}

void SettingsIds::RequestBxid(std::function<void(const std::string&)> answer) {
  if (!ServiceLocator::Instance().HasService<IBXIDService>()) {
    // Here the answer arrives before the method returns, so callers must be ready for it. The
    // function is called unchecked and must not be empty.
    answer(kNoId);
    return;
  }
  // The success and failure callbacks share one function object; on failure the error text is
  // dropped and kNoId is passed on.
  auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(answer));
  QVServices::GetBXIDService().GetBXID([shared](const std::string& bxid) { (*shared)(bxid); },
                                       [shared](const std::string&) { (*shared)(kNoId); });
}

}  // namespace ashvale
