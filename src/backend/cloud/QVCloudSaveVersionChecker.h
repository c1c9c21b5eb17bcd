#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

class SaveData_Experiment;

// Whether this app version may take a cloud save written by another one. A save of the same or an
// older version always may; a newer one only when the experiment "av_cloud_save_versioning" lists
// both versions as compatible in its text "AllowedVersions" (comma-separated).
class QVCloudSaveVersionChecker {
 public:
  enum class Result { Error = 0, Allowed = 1, NotAllowed = 2 };
  static constexpr const char* kExperimentId = "av_cloud_save_versioning";
  static constexpr const char* kAllowedVersionsKey = "AllowedVersions";

  // major.minor[.build[.revision]]; a missing component is lower than any present one, so 1.2 is
  // older than 1.2.0.
  struct Version {
    std::vector<std::int32_t> parts;
    std::strong_ordering operator<=>(const Version& other) const;
    bool operator==(const Version& other) const = default;
  };
  // Two to four non-negative integers with blanks allowed around the text and around each number.
  static std::optional<Version> ParseVersion(std::string_view text);

  struct QVCloudSaveVersionRule {
    std::optional<std::string> AllowedVersions;
    // Local and remote version both listed (with two or more listed), or equal (otherwise). Throws
    // std::invalid_argument for a version that does not parse.
    bool CompareVersions(const std::string& localVersion, const std::string& remoteVersion);
    // Every comma-separated piece as a version; none for an absent or empty text, and none (each
    // piece that fails reported) when a piece does not parse.
    static std::optional<std::vector<Version>> _Parse(const std::optional<std::string>& text);

   private:
    bool m_parsed = false;
    std::optional<std::vector<Version>> _ParsedVersions;
  };

  // The experiment record by id; an empty function stands for no experiment service.
  using ExperimentLookup = std::function<const SaveData_Experiment*(const std::string& experimentId)>;
  static Result CanSync(const std::string& localVersion, const std::string& remoteVersion,
                        const ExperimentLookup& experiments);
};

}  // namespace ashvale
