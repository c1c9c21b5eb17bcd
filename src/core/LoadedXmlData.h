#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/XmlDataItem.h"

namespace ashvale {

// Why a text could not be read as XML.
enum class XmlParseErrorCode {
  NotWellFormed,  // the reader's own error (syntax, encoding, undefined entity, ...)
  DtdProhibited,  // the document declares a DTD, which is not read (maps may come from downloads)
  NestedTooDeep,  // elements nest deeper than platform::kMaxTextNesting
};

// The outcome of reading a text into a tree: success, or the reader's error with its position.
class [[nodiscard]] XmlParseStatus {
 public:
  XmlParseStatus() = default;
  XmlParseStatus(XmlParseErrorCode code, std::string message, std::int64_t line, std::int64_t column)
      : m_failed(true), m_code(code), m_message(std::move(message)), m_line(line), m_column(column) {}

  bool Ok() const { return !m_failed; }
  explicit operator bool() const { return Ok(); }
  XmlParseErrorCode Code() const { return m_code; }
  // "<reader's message> at line L, column C" (1-based).
  const std::string& Message() const { return m_message; }
  std::int64_t Line() const { return m_line; }
  std::int64_t Column() const { return m_column; }

 private:
  bool m_failed = false;
  XmlParseErrorCode m_code = XmlParseErrorCode::NotWellFormed;
  std::string m_message;
  std::int64_t m_line = 0;
  std::int64_t m_column = 0;
};

// A fetched text that is not well-formed XML, raised to the creator of LoadedXmlData.
class XmlParseError : public std::runtime_error {
 public:
  XmlParseError(std::string resourcePath, const XmlParseStatus& status)
      : std::runtime_error(resourcePath + ": " + status.Message()),
        m_resourcePath(std::move(resourcePath)),
        m_status(status) {}
  const std::string& ResourcePath() const { return m_resourcePath; }
  const XmlParseStatus& Status() const { return m_status; }

 private:
  std::string m_resourcePath;
  XmlParseStatus m_status;
};

// The level of the current live event, for maps that a rerun takes from its base level.
struct LiveEventLevelIds {
  std::string levelId;
  std::optional<std::string> levelBaseId;  // none for an event without rerun parameters
};

// Where map texts come from besides the built-in resources, installed by the layers above the core.
struct XmlTextSources {
  // The asset-bundle service: whether an asset bundle holds the named asset, and the asset's text
  // from its loaded bundle (none when the bundle is not loaded). Unset: there is no such service.
  std::function<bool(std::string_view assetName)> isAssetBundled;
  std::function<std::optional<std::string>(std::string_view assetName)> getBundledText;
  // The current live event, or none. Unset: no live event.
  std::function<std::optional<LiveEventLevelIds>()> currentEventLevel;
};

// A level map or tileset text under "Levels/", fetched and read into a tree of XmlDataItem at
// creation. Callers test HadLoadError and then read Data. Main thread only.
//
// Fetching: the path with every "Levels/" removed names the asset in an asset bundle; failing that
// the built-in resource of the full path is read; failing that, when the current live event's level
// is that name, the event's base level is fetched the same way. Reading: DTDs are not read, so no
// entity (external or internal) is ever expanded.
class LoadedXmlData {
 public:
  static constexpr std::string_view kLevelsPrefix = "Levels/";

  // Fetches and reads at once. No text anywhere: HadLoadError and an empty tree. A text that is not
  // well-formed raises XmlParseError.
  explicit LoadedXmlData(std::string_view resourcePath);

  // The root: a node without name holding the document element as its child.
  const XmlDataItem& Data() const { return *mData; }
  XmlDataItem& Data() { return *mData; }

  // True when no text could be fetched.
  bool HadLoadError = false;

  // Fills the sources in use (the game context's, else the process ones); new sources are empty.
  static void InstallSources(XmlTextSources sources);
  // Only the live event's source, kept when the bundle sources are installed again.
  using CurrentEventLevelSource = std::function<std::optional<LiveEventLevelIds>()>;
  static void SetCurrentEventLevelSource(CurrentEventLevelSource source);
  static const CurrentEventLevelSource& GetCurrentEventLevelSource();

  // The text of the path as creation fetches it, or none.
  static std::optional<std::string> FetchText(std::string_view resourcePath);
  // The text from an asset bundle (by the name without "Levels/") or else the built-in resources
  // (by the full path), or none.
  static std::optional<std::string> FetchBundledOrBuiltInText(std::string_view resourcePath);
  static std::string RemoveLevelsPrefix(std::string_view path);

  // Reads the text into root (which gets the document element as its child). On failure root keeps
  // what was read before the error.
  static XmlParseStatus BuildLoadedXmlData(std::string_view text, XmlDataItem& root);

  // "(<seconds since start-up>) [EventRerun] <message>" to the console log.
  static void LogAdhoc(std::string_view message);

 private:
  std::unique_ptr<XmlDataItem> mData;
};

}  // namespace ashvale
