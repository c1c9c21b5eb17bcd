#pragma once

#include <string>

namespace ashvale {

// Ties another identity of the player to the analytics user through the event "link_id".
class IdLinkEvent {
 public:
  // The device's unique identifier, sent at every start; an empty id sends nothing.
  static void LinkDeviceId(const std::string& deviceId);
  // The game-server user id, sent once per new id: the last one linked is kept in the engine
  // preferences ("__id_link_nakama"); an empty id sends nothing.
  static void LinkNakama(const std::string& nakamaId);

  // The login id a cloud-save link was made with, once per new id ("__id_link_custom").
  static void LinkCustom(const std::string& playerId);
  // The Facebook user id of a Facebook cloud-save link, once per new id ("__id_link_facebook").
  static void LinkFacebook(const std::string& fbId);
  // The older game backend's player id, once per new id ("__id_link_gamesparks").
  static void LinkGameSparks(const std::string& gsId);
  // The id stored with an Apple cloud-save link, once per new id ("__id_link_apple").
  static void LinkApple(const std::string& appleId);

  static constexpr const char* KEY_NAKAMA = "__id_link_nakama";
  static constexpr const char* KEY_CUSTOM = "__id_link_custom";
  static constexpr const char* KEY_FACEBOOK = "__id_link_facebook";
  static constexpr const char* KEY_GAMESPARKS = "__id_link_gamesparks";
  static constexpr const char* KEY_APPLE = "__id_link_apple";
};

}  // namespace ashvale
