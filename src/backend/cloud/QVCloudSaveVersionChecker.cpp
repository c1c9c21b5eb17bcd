/*
 * Decides whether a remote save may be taken by comparing dotted version numbers, with an
 * experiment's list of compatible versions as the way to accept a newer one. CanSync is the entry
 * point: it parses both versions, allows an equal or older remote at once, and otherwise hands the
 * experiment's text to a rule object. Parsing reports a bad version as an empty optional, which
 * the comparing code turns into an exception that CanSync catches and answers with Error.
 */
#include "backend/cloud/QVCloudSaveVersionChecker.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <exception>
#include <stdexcept>

#include "backend/cloud/QVCloudSaveLogging.h"
#include "core/ErrorReporting.h"
#include "save/records/SaveData_Experiment.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;
using Version = QVCloudSaveVersionChecker::Version;

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

Version ParseOrThrow(const std::string& text) {
  std::optional<Version> version = QVCloudSaveVersionChecker::ParseVersion(text);
  if (!version) throw std::invalid_argument("Not a version: '" + text + "'");
  return std::move(*version);
}

}  // namespace

std::strong_ordering QVCloudSaveVersionChecker::Version::operator<=>(const Version& other) const {
  // Parts compare as numbers from the left, so 1.10 is newer than 1.9.5: the second parts, 10 and
  // 9, decide before the lengths matter.
  const std::size_t common = std::min(parts.size(), other.parts.size());
  for (std::size_t index = 0; index < common; ++index)
    if (const auto order = parts[index] <=> other.parts[index]; order != 0) return order;
  return parts.size() <=> other.parts.size();
}

std::optional<Version> QVCloudSaveVersionChecker::ParseVersion(std::string_view text) {
  Version version;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view piece =
        Trim(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // Catches an empty text, a doubled dot as in 1..2 and a trailing dot as in 1.2., where the
    // last piece starts at the end of the text.
    if (piece.empty()) return std::nullopt;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // The end check rejects trailing characters such as the b in 2b, and the error check rejects
    // numbers too large for 32 bits.
    if (error != std::errc() || end != piece.data() + piece.size() || number < 0) return std::nullopt;
    version.parts.push_back(number);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (version.parts.size() < 2 || version.parts.size() > 4) return std::nullopt;
  return version;
}

std::optional<std::vector<Version>> QVCloudSaveVersionChecker::QVCloudSaveVersionRule::_Parse(
    const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::vector<Version> versions;
  bool failed = false;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    const std::string piece =
        text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (std::optional<Version> version = ParseVersion(piece)) {
      versions.push_back(std::move(*version));
    } else {
      // The loop goes on after a bad piece so that each one is reported in a single pass. An empty
      // piece, as in 1.2,,1.3, counts as bad too.
      ErrorReporting::RecordException("CloudSaveVersionRule", "Not a version in AllowedVersions: '" + piece + "'");
      failed = true;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (failed) return std::nullopt;
  return versions;
}

bool QVCloudSaveVersionChecker::QVCloudSaveVersionRule::CompareVersions(const std::string& localVersion,
                                                                       const std::string& remoteVersion) {
  // The list is parsed once per rule object, so changing AllowedVersions after the first
  // comparison has no effect.
  if (!m_parsed) {
    _ParsedVersions = _Parse(AllowedVersions);
    m_parsed = true;
  }
  const Version local = ParseOrThrow(localVersion);
  const Version remote = ParseOrThrow(remoteVersion);
  // A list with fewer than two entries cannot name a compatible pair, so the versions must be
  // equal. With 1.4.0 alone listed, local 1.3.0 does not match remote 1.4.0.
  if (!_ParsedVersions || _ParsedVersions->size() <= 1) return local == remote;
  const auto listed = [this](const Version& version) {
    return std::find(_ParsedVersions->begin(), _ParsedVersions->end(), version) != _ParsedVersions->end();
  };
  return listed(local) && listed(remote);
}

QVCloudSaveVersionChecker::Result QVCloudSaveVersionChecker::CanSync(const std::string& localVersion,
                                                                     const std::string& remoteVersion,
                                                                     const ExperimentLookup& experiments) {
  try {
    // Local 2.1 with remote 2.0 is allowed here, without an experiment lookup.
    if (ParseOrThrow(localVersion) >= ParseOrThrow(remoteVersion)) return Result::Allowed;
    if (!experiments) return Result::Error;
    const SaveData_Experiment* experiment = experiments(kExperimentId);
    if (!experiment) return Result::Error;
    QVCloudSaveVersionRule rule;
    const std::string allowed = experiment->GetStringOrDefault(kAllowedVersionsKey, "");
    // An empty text leaves the rule without a list, so it demands equality. The remote is newer at
    // this point, so the answer is NotAllowed and not Error.
    if (!allowed.empty()) rule.AllowedVersions = allowed;
    return rule.CompareVersions(localVersion, remoteVersion) ? Result::Allowed : Result::NotAllowed;
  } catch (const std::exception& error) {
    L::LogException(error.what());
    return Result::Error;
  }
}

}  // namespace ashvale
