/*
 * Presents a sharing interface whose answers are fixed for this platform: the Can queries are
 * false, the state queries return StateNotAvailable_Platform, the posting calls return false and
 * the setters do nothing. The class keeps no state, so its calls need no set-up and no order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ashvale {

// An image to share: 32-bit colours, row by row.
struct ShareImage {
  // The pixel at column x of row y sits at y * width + x: in an image 4 wide, column 1 of row 2 is
  // index 9. Nothing here checks that the size equals width * height.
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
};

// The bridge to the iOS sharing sheets. On this platform every service is unavailable and nothing
// is posted.
class iOS_PostToServices {
 public:
  // The first four names are what the service methods pass to PostToSocial as serviceType.
  static constexpr const char* ServiceType_Tweet = "Tweet";
  static constexpr const char* ServiceType_Facebook = "Facebook";
  static constexpr const char* ServiceType_SinaWeibo = "SinaWeibo";
  static constexpr const char* ServiceType_Activity = "Activity";
  static constexpr const char* ServiceType_Mail = "Mail";

  // Results of the state queries. Available is 0, so a caller must compare with StateAvailable and
  // not use the int as a truth value.
  static constexpr int StateAvailable = 0;
  static constexpr int StateNotAvailable_iOSVersion = 1;
  static constexpr int StateNotAvailable_Account = 2;
  static constexpr int StateNotAvailable_Platform = 9999;

  // Activity types left out of the activity sheet (bit flags).
  static constexpr int ActivityTypePostToFacebook = 1;
  // Each flag is a separate power of two, so they combine with a bitwise or: mail and print give
  // 16 | 32 = 48. The next free bit is 16384.
  static constexpr int ActivityTypePostToTwitter = 2;
  static constexpr int ActivityTypePostToWeibo = 4;
  static constexpr int ActivityTypeMessage = 8;
  static constexpr int ActivityTypeMail = 16;
  static constexpr int ActivityTypePrint = 32;
  static constexpr int ActivityTypeCopyToPasteboard = 64;
  static constexpr int ActivityTypeAssignToContact = 128;
  static constexpr int ActivityTypeSaveToCameraRoll = 256;
  static constexpr int ActivityTypeAddToReadingList = 512;
  static constexpr int ActivityTypePostToFlickr = 1024;
  static constexpr int ActivityTypePostToVimeo = 2048;
  static constexpr int ActivityTypePostToTencentWeibo = 4096;
  static constexpr int ActivityTypeAirDrop = 8192;

  // A default one has an empty subject and no recipients.
  struct MailInfo {
    std::string subject;
    std::vector<std::string> toList;
    std::vector<std::string> ccList;
    std::vector<std::string> bccList;
  };

  // These must agree with the state queries below: false here goes with StateNotAvailable_Platform
  // there, so a change to one side needs the other.
  static bool CanTweet() { return false; }
  static bool CanPostToFacebook() { return false; }
  static bool CanPostToWeibo() { return false; }
  static bool CanPostToActivity() { return false; }
  static bool CanMail() { return false; }
  static bool CanPostToSocial(const std::string& /*serviceType*/) { return false; }

  static int GetTwitterState() { return StateNotAvailable_Platform; }
  static int GetFacebookState() { return StateNotAvailable_Platform; }
  static int GetWeiboState() { return StateNotAvailable_Platform; }
  static int GetActivityState() { return StateNotAvailable_Platform; }
  static int GetMailState() { return StateNotAvailable_Platform; }
  static int GetSocialState(const std::string& /*serviceType*/) { return StateNotAvailable_Platform; }

  // Each answers false: nothing is posted on this platform.
  static bool Tweet(const std::string& text, const std::string& url, const ShareImage* image,
                    const std::string& callbackObject, const std::string& callbackMethod);
  static bool PostToFacebook(const std::string& text, const std::string& url, const ShareImage* image,
                             const std::string& callbackObject, const std::string& callbackMethod);
  static bool PostToWeibo(const std::string& text, const std::string& url, const ShareImage* image,
                          const std::string& callbackObject, const std::string& callbackMethod);
  static bool PostToActivity(const std::string& text, const std::string& url, const ShareImage* image,
                             const std::string& callbackObject, const std::string& callbackMethod);
  static bool PostToSocial(const std::string& serviceType, const std::string& text, const std::string& url,
                           const ShareImage* image, const std::string& callbackObject,
                           const std::string& callbackMethod);
  static bool SendMail(const MailInfo& mailInfo, const std::string& text, const std::string& url,
                       const ShareImage* image, const std::string& callbackObject, const std::string& callbackMethod);

  // The empty bodies let callers set up the sheet without a platform check; the values are not
  // kept.
  static void SetActivityDisableFlags(int /*flags*/) {}
  static void SetActivityPopoverEnable_for_iPad(bool /*enabled*/) {}
  static void SetActivityPopoverToCenter_for_iPad() {}
  static void SetActivityPopoverTargetRect_for_iPad(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
};

}  // namespace ashvale
