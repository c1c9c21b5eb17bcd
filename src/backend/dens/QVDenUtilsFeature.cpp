// The dens feature's switch and unlock, and the small utilities of the den screens.
#include <cwctype>
#include <locale>
#include <mutex>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"

namespace ashvale {
namespace {

// The locale that classifies letters beyond ASCII, when the system has one.
const std::locale& LetterLocale() {
  // The list is tried once, on first use, and the result is kept. std::locale throws for a name
  // the system does not know, which moves on to the next name; the classic locale is the last
  // resort.
  static const std::locale locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      try {
        return std::locale(name);
      } catch (const std::exception&) {
      }
    }
    return std::locale::classic();
  }();
  return locale;
}

bool IsLetterOrDigit(char32_t c) {
  // ASCII is decided by ranges alone, so these characters give the same answer whichever locale
  // was found.
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Where wchar_t has 16 bits, a character above 0xFFFF would be cut to a different one by the
  // cast below, so it counts as no letter.
  if constexpr (sizeof(wchar_t) < sizeof(char32_t)) {
    if (c > 0xFFFF) return false;
  }
  return std::isalnum(static_cast<wchar_t>(c), LetterLocale());
}

// Covers the two control blocks: 0x00 to 0x1F, and 0x7F to 0x9F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Without an installed test no text counts as holding an emoji.
bool ContainsEmoji(const std::u32string& text) {
  const auto& test = QVDenUtils::GetServices().containsEmoji;
  return test && test(text);
}

}  // namespace

// Replaces the whole set, so a function left empty in the new set is gone. References from
// GetServices point to this same member and see the new contents.
void QVDenUtils::SetServices(Services services) { Current().m_services = std::move(services); }

const QVDenUtils::Services& QVDenUtils::GetServices() { return Current().m_services; }

// The service is looked up before it is fetched, so a missing friend service closes the screens
// instead of reaching GetFriendService.
bool QVDenUtils::CanAccessDensUI() {
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED()) return false;
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return false;
  return QVServices::GetFriendService().HasCampProfileBeenSet() && IsDensFeatureUnlocked();
}

std::int32_t QVDenUtils::DensUnlockDragonPower() { return AshvaleAppConfig::DEN_UNLOCK_DRAGON_POWER_THRESHOLD(); }

bool QVDenUtils::IsDensFeatureUnlocked() { return Current().m_unlocked; }

void QVDenUtils::IsDensFeatureUnlocked(bool unlocked) { Current().m_unlocked = unlocked; }

float QVDenUtils::GetDensUnlockProgress() {
  const std::int32_t threshold = DensUnlockDragonPower();
  // A threshold of 0 (the default) asks for nothing: the bar is full rather than a division by 0.
  if (threshold <= 0) return 1.0f;
  const auto& power = Current().m_services.campDragonPower;
  // Both sides are cast before dividing, as an integer division would drop the fraction: 50 of 200
  // gives 0.25. A missing power source counts as 0.
  return static_cast<float>(power ? power() : 0) / static_cast<float>(threshold);
}

// Does nothing once the dens are unlocked, so the unlock is announced on the crossing and not on
// later changes. With a threshold of 200, a power of 150 raises the event with 0.75 and false, and
// 200 raises it with 1 and true.
void QVDenUtils::OnDragonPowerChanged(std::int32_t totalDragonPower) {
  const Services& services = Current().m_services;
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED() || IsDensFeatureUnlocked()) return;
  if (!services.inLevel || !services.inLevel()) return;
  const std::int32_t threshold = DensUnlockDragonPower();
  float progress = 1.0f;
  bool didUnlock = false;
  if (totalDragonPower < threshold) {
    progress = static_cast<float>(totalDragonPower) / static_cast<float>(threshold);
  } else {
    // The flag is set before the event goes out, so listeners that ask IsDensFeatureUnlocked
    // already get true.
    IsDensFeatureUnlocked(true);
    didUnlock = true;
    LogAdhoc("The camp's dragon power " + std::to_string(totalDragonPower) + " unlocks the dens (threshold " +
             std::to_string(threshold) + ")");
  }
  OnDensUnlockProgress().Invoke(progress, didUnlock);
}

// The empty id is refused first, so it cannot match a den whose own id is empty.
bool QVDenUtils::IsMyGroup(const std::string& groupId) {
  if (groupId.empty()) return false;
  const auto den = QVNakamaGroupService::MyGroup();
  return den && den->Id == groupId;
}

bool QVDenUtils::CanLeaveMyGroup() {
  using P = QVNakamaGroupService::PermissionType;
  return QVNakamaGroupService::CheckMyPermission(P::LeaveGroup) ||
         QVNakamaGroupService::CheckMyPermission(P::DeleteGroup);
}

// A null group is refused. Metadata that cannot be parsed gives a MinDP of 0, which a power of 0
// already meets.
bool QVDenUtils::HasMinDpRequirementForGroup(const QVNakamaGroupApi::Group* group) {
  if (group == nullptr) return false;
  const auto& power = Current().m_services.campDragonPower;
  return (power ? power() : 0) >= group->GetMetadata().MinDP;
}

std::optional<std::string> QVDenUtils::GetMyUserId() {
  const std::optional<QVNakamaGroupApi::Member> member = QVNakamaGroupService::MyMember();
  if (!member) return std::nullopt;
  return member->User.id;
}

std::int32_t QVDenUtils::CREATE_GROUP_COST() { return AshvaleAppConfig::DEN_CREATION_COIN_COST(); }

// A value that is no tier gives 0, the same index as the first tier, so the result does not tell
// the two apart.
std::int32_t QVDenUtils::GetDragonPowerIndexFromValue(std::int32_t dpValue) {
  for (std::size_t i = 0; i < DenDragonPowerTier.size(); ++i)
    if (DenDragonPowerTier[i] == dpValue) return static_cast<std::int32_t>(i);
  return 0;
}

// Anything stored other than 1 reads as descending, and so does a missing engine or entry.
QVDenUtils::MemberSortType QVDenUtils::SortType() {
  platform::Engine* engine = platform::Engine::Current();
  const int stored = engine ? engine->preferences().GetInt(kSortTypePreference, 0) : 0;
  return stored == 1 ? MemberSortType::DragonPowerAscending : MemberSortType::DragonPowerDescending;
}

void QVDenUtils::SortType(MemberSortType sortType) {
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr) return;
  // The enum's number is what gets stored, and the getter compares it with 1, so
  // DragonPowerAscending has to keep that number.
  engine->preferences().SetInt(kSortTypePreference, static_cast<int>(sortType));
  engine->preferences().Save();
}

bool QVDenUtils::IsGroupEventLevel(const std::string& levelId) {
  return !levelId.empty() && levelId.starts_with("Level_Random_");
}

bool QVDenUtils::ValidateUniversal(const std::u32string& text, char32_t addedChar, bool allowEmojis) {
  for (char blacklisted : BlacklistedCharacters)
    if (addedChar == static_cast<char32_t>(static_cast<unsigned char>(blacklisted))) return false;
  if (IsControl(addedChar)) return false;
  if (!allowEmojis) {
    // The text typed so far is tested as well as the new character, so an emoji already in the
    // field blocks further input.
    if (ContainsEmoji(std::u32string(1, addedChar)) || ContainsEmoji(text)) return false;
  }
  return true;
}

// Stricter than the two validators below: after the common checks just letters and digits pass, so
// a space is refused in a name. The position argument is not used.
char32_t QVDenUtils::ValidateDenNameInput(const std::u32string& text, std::size_t, char32_t addedChar) {
  return ValidateUniversal(text, addedChar, false) && IsLetterOrDigit(addedChar) ? addedChar : CHAR_REJECTED;
}

// Spaces and punctuation pass here unless they are blacklisted, since there is no letter-or-digit
// test.
char32_t QVDenUtils::ValidateDenDescriptionInput(const std::u32string& text, std::size_t, char32_t addedChar) {
  return ValidateUniversal(text, addedChar, false) ? addedChar : CHAR_REJECTED;
}

char32_t QVDenUtils::ValidateMotdInput(const std::u32string& text, std::size_t, char32_t addedChar) {
  return ValidateUniversal(text, addedChar, false) ? addedChar : CHAR_REJECTED;
}

}  // namespace ashvale
