/*
 * Shows a camp picture from a built-in resource or, failing that, from a web address. Init tries
 * the resource at once; without one it sets a waiting flag, which Update turns into a Download
 * routine once the object is active in the hierarchy. Download checks the address against the
 * shared static policy, fetches it, checks the answer and passes the texture to Apply, where both
 * paths meet. The policy has to be set before downloads start, since its default list of hosts is
 * empty and refuses every address.
 */
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UILabel.h"
#include "platform/web/WebRequest.h"

namespace ashvale {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The content type of an answer, lower case and without parameters.
std::string ContentType(const platform::HeaderMap& headers) {
  // Header names are matched without regard to case, and the value is cut at its first semicolon:
  // "Image/PNG ; q=1" gives "image/png". An answer without the header gives an empty type, which
  // Download rejects.
  for (const auto& [name, value] : headers) {
    if (Lower(name) != "content-type") continue;
    std::string type = Lower(value.substr(0, value.find(';')));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type;
  }
  return {};
}

bool IsLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

}  // namespace

bool RemotePicturePolicy::Allows(std::string_view url) const {
  constexpr std::string_view kSecure = "https://";
  constexpr std::string_view kPlain = "http://";
  const std::string scheme = Lower(url.substr(0, std::min(url.size(), kSecure.size())));
  const bool secure = scheme == kSecure;
  const bool plain = !secure && Lower(url.substr(0, std::min(url.size(), kPlain.size()))) == kPlain;
  if (!secure && !plain) return false;
  const std::string_view rest = url.substr(secure ? kSecure.size() : kPlain.size());
  // The authority ends at the first slash, question mark or hash. With none of them, find_first_of
  // gives npos and substr takes the whole rest.
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  // With user info in front, the text before the first colon could be a user name instead of the
  // host, so the host test below would compare the wrong part.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority.substr(0, authority.find(':'));
  if (host.empty()) return false;
  // Plain http only to this machine (a test's server); anything else needs https.
  if (plain && !IsLoopbackHost(Lower(host))) return false;
  // A colon must be followed by one to five digits: "443" passes, while an empty port or "80a"
  // refuses the address.
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  }
  const std::string wanted = Lower(host);
  // Whole host names are compared without regard to case, so a subdomain needs its own entry. An
  // empty list matches nothing.
  return std::any_of(allowedHosts.begin(), allowedHosts.end(),
                     [&wanted](const std::string& allowed) { return Lower(allowed) == wanted; });
}

RemotePicturePolicy RemotePicturePolicy::FromSettingsText(std::string_view settingsJson) {
  RemotePicturePolicy policy;
  // The false argument turns exceptions off: malformed text gives a discarded value, which is no
  // object, so the defaults are returned.
  const nlohmann::json settings = nlohmann::json::parse(settingsJson, nullptr, false);
  if (!settings.is_object()) return policy;
  const auto section = settings.find("profilePictures");
  if (section == settings.end() || !section->is_object()) return policy;
  if (const auto hosts = section->find("allowedHosts"); hosts != section->end() && hosts->is_array())
    for (const auto& host : *hosts)
      if (host.is_string() && !host.get<std::string>().empty()) policy.allowedHosts.push_back(host.get<std::string>());
  // A negative, fractional or zero limit is passed over and the default of 524288 bytes stays.
  if (const auto bytes = section->find("maxBytes"); bytes != section->end() && bytes->is_number_unsigned()) {
    if (const std::optional<std::size_t> most = JsonIntegerOf<std::size_t>(*bytes); most && *most > 0)
      policy.maxBytes = *most;
  }
  return policy;
}

// Can be called again to change the picture. A texture shown earlier stays until the new one
// reaches Apply.
void Component_NGUI_CampProfilePic::Init(const std::string& picture, ClickCallback onClicked) {
  _onProfilePicClicked = std::move(onClicked);
  _pictureUrl = picture.empty() ? std::string(kDefaultPicture) : picture;
  // Stops the earlier download, whose late result would otherwise replace the new picture.
  if (m_download) StopRoutine(m_download);
  const std::string key = std::string(kPictureFolder) + _pictureUrl;
  std::optional<platform::TextAsset> builtIn;
  // The name may be a web address, so the key is checked before the lookup. A name that is neither
  // a resource nor an address also ends up waiting, and the policy then refuses it for its missing
  // scheme.
  if (platform::Resources::IsValidKey(key)) builtIn = engine().resources().LoadText(key);
  _waitingToLoadPicture = !builtIn.has_value();
  if (builtIn) {
    auto texture = std::make_shared<platform::Texture2D>(platform::Texture2D::kUndecodedSize,
                                                         platform::Texture2D::kUndecodedSize,
                                                         platform::TextureFormat::RGBA32, false);
    texture->name = _pictureUrl;
    // The text asset serves as a byte container here; the span points into builtIn, which outlives
    // the load.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(builtIn->text.data());
    (void)texture->LoadImage(std::span<const std::uint8_t>(bytes, builtIn->text.size()));
    Apply(std::move(texture));
  }
  if (platform::GameObject* frame = FbFrame.Get()) frame->SetActive(!builtIn.has_value());
}

void Component_NGUI_CampProfilePic::SetIsActive(bool active) {
  if (platform::GameObject* highlight = Highlight.Get()) highlight->SetActive(active);
}

void Component_NGUI_CampProfilePic::OnPictureClicked() {
  // Without a callback the picture is no tile, so a click does not highlight it either. The
  // highlight comes before the callback, which can therefore still change it.
  if (!_onProfilePicClicked) return;
  SetIsActive(true);
  _onProfilePicClicked(_pictureUrl);
}

void Component_NGUI_CampProfilePic::Update() {
  if (!_waitingToLoadPicture || !gameObject().activeInHierarchy()) return;
  // Cleared before the start, so each Init leads to one attempt at most; a failed download is not
  // repeated by later updates.
  _waitingToLoadPicture = false;
  m_download = StartRoutine(Download(_pictureUrl));
}

void Component_NGUI_CampProfilePic::Apply(std::shared_ptr<platform::Texture2D> texture) {
  // Copied, not moved, because the texture is still needed below. The UITexture takes precedence:
  // when it is there, the Image is left alone.
  m_shown = texture;
  if (platform::UITexture* widget = _profileImageFriendsUi.Get()) {
    widget->SetMainTexture(std::move(texture));
    return;
  }
  if (platform::Image* image = _profileImageWorldMap.Get()) {
    const float width = static_cast<float>(texture->width());
    const float height = static_cast<float>(texture->height());
    // The sprite covers the full texture with its pivot in the centre.
    image->SetSprite(platform::Sprite::Create(texture, platform::Rect{0.0f, 0.0f, width, height}, {0.5f, 0.5f}));
  }
}

// Takes the address by value because the coroutine outlives the call and needs its own copy across
// the wait.
platform::Routine Component_NGUI_CampProfilePic::Download(std::string url) {
  const RemotePicturePolicy& policy = s_policy;
  if (!policy.Allows(url)) {
    // The address is another player's text: it is not repeated in the log.
    platform::EngineLog::LogWarning("Camp picture: a remote picture outside https and the allowed hosts is not fetched");
    co_return;
  }
  // Released when the routine ends, also early (the widget destroyed, a new picture given).
  std::unique_ptr<platform::WebRequest> request = platform::WebRequest::Get(url);
  request->SetMaxDownloadBytes(policy.maxBytes);
  request->SetTimeout(static_cast<int>(kDownloadTimeoutSeconds));
  request->SendWebRequest();
  // The condition gets a plain pointer while the routine's frame keeps the request, and so the
  // pointer's target, alive across the wait.
  platform::WebRequest* pending = request.get();
  co_await platform::WaitUntil{[pending] { return pending->isDone(); }};
  if (request->result() != platform::WebRequestResult::Success) {
    platform::EngineLog::LogWarning("Camp picture: the remote picture did not download (" + request->error() + ")");
    co_return;
  }
  const std::vector<std::uint8_t>& bytes = request->downloadBytes();
  const std::string type = ContentType(request->GetResponseHeaders());
  const auto header = platform::ReadImageHeader(bytes);
  const bool typed = type == "image/png" || type == "image/jpeg" || type == "image/jpg";
  // The declared type alone is not enough: the bytes must also have a readable image header. The
  // size is compared again with the policy's limit before anything is decoded.
  if (!typed || !header || bytes.size() > policy.maxBytes) {
    platform::EngineLog::LogWarning("Camp picture: the remote answer is no PNG or JPG picture within " +
                                    std::to_string(policy.maxBytes) + " bytes; it is not shown");
    co_return;
  }
  auto texture = std::make_shared<platform::Texture2D>(platform::Texture2D::kUndecodedSize,
                                                       platform::Texture2D::kUndecodedSize,
                                                       platform::TextureFormat::RGBA32, false);
  (void)texture->LoadImage(bytes);
  Apply(std::move(texture));
}

}  // namespace ashvale
