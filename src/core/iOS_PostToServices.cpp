/*
 * Answers false to every sharing request, so callers learn that nothing was posted. Four service
 * methods add their own service name and pass their arguments unchanged to PostToSocial, while
 * SendMail answers by itself.
 */
#include "core/iOS_PostToServices.h"

namespace ashvale {

// Once the request reaches PostToSocial, the service name added here is what tells it from the
// other three.
bool iOS_PostToServices::Tweet(const std::string& text, const std::string& url, const ShareImage* image,
                               const std::string& callbackObject, const std::string& callbackMethod) {
  return PostToSocial(ServiceType_Tweet, text, url, image, callbackObject, callbackMethod);
}

bool iOS_PostToServices::PostToFacebook(const std::string& text, const std::string& url, const ShareImage* image,
                                        const std::string& callbackObject, const std::string& callbackMethod) {
  return PostToSocial(ServiceType_Facebook, text, url, image, callbackObject, callbackMethod);
}

bool iOS_PostToServices::PostToWeibo(const std::string& text, const std::string& url, const ShareImage* image,
                                     const std::string& callbackObject, const std::string& callbackMethod) {
  return PostToSocial(ServiceType_SinaWeibo, text, url, image, callbackObject, callbackMethod);
}

bool iOS_PostToServices::PostToActivity(const std::string& text, const std::string& url, const ShareImage* image,
                                        const std::string& callbackObject, const std::string& callbackMethod) {
  return PostToSocial(ServiceType_Activity, text, url, image, callbackObject, callbackMethod);
}

// The shared end of the four methods above. The parameters are unnamed because nothing reads them,
// so image may be null and the callback method is not called.
bool iOS_PostToServices::PostToSocial(const std::string& /*serviceType*/, const std::string& /*text*/,
                                      const std::string& /*url*/, const ShareImage* /*image*/,
                                      const std::string& /*callbackObject*/, const std::string& /*callbackMethod*/) {
  return false;
}

// Mail does not pass through PostToSocial, whose parameters have no place for a subject and
// recipient lists.
bool iOS_PostToServices::SendMail(const MailInfo& /*mailInfo*/, const std::string& /*text*/, const std::string& /*url*/,
                                  const ShareImage* /*image*/, const std::string& /*callbackObject*/,
                                  const std::string& /*callbackMethod*/) {
  return false;
}

}  // namespace ashvale
