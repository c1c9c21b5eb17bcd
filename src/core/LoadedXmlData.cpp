/*
 * Finds the text of a level map and turns it into a tree of XmlDataItem nodes. The constructor
 * calls FetchText, which tries the bundle service, the built-in resources and then the live
 * event's base level, and hands the result to BuildLoadedXmlData. There an expat parser drives
 * TreeBuilder, whose callbacks grow the tree and record why they stopped the parse. Bundle and
 * event lookups go through functions in the current XmlTextSources, so these must be installed
 * before a load that relies on them.
 */
#include "core/LoadedXmlData.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <exception>

#include "core/ContextSlot.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// The sources of the game context in use, else the process ones (which the game's root adopts).
XmlTextSources& Sources() { return ContextSlot<XmlTextSources>::Current(); }

// Both functions must be set; with only one of them the service counts as absent.
bool HasAssetBundleService() {
  const auto& sources = Sources();
  return static_cast<bool>(sources.isAssetBundled) && static_cast<bool>(sources.getBundledText);
}

// None can also mean that the service knows the asset but has no text for it;
// FetchBundledOrBuiltInText then goes on to the built-in resources.
std::optional<std::string> BundledText(std::string_view name) {
  if (!HasAssetBundleService() || !Sources().isAssetBundled(name)) return std::nullopt;
  return Sources().getBundledText(name);
}

std::optional<std::string> BuiltInText(std::string_view path) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return std::nullopt;
  auto asset = engine->resources().LoadText(path);
  if (!asset) return std::nullopt;
  return std::move(asset->text);
}

bool IsXmlWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Builds the tree from the reader's events. Text between two markup events is one text node:
// white space alone is passed over, CDATA sections are passed over, and a node keeps the last text
// node it holds. Nothing may be thrown through the reader, so failures stop it and are kept here.
class TreeBuilder {
 public:
  // Expat keeps this object's address as user data, so the builder must not move and must live
  // until parsing ends.
  TreeBuilder(XML_Parser parser, XmlDataItem& root) : m_parser(parser), m_current(&root) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &TreeBuilder::OnStart, &TreeBuilder::OnEnd);
    XML_SetCharacterDataHandler(parser, &TreeBuilder::OnText);
    XML_SetCdataSectionHandler(parser, &TreeBuilder::OnCdataStart, &TreeBuilder::OnCdataEnd);
    XML_SetCommentHandler(parser, &TreeBuilder::OnComment);
    XML_SetProcessingInstructionHandler(parser, &TreeBuilder::OnProcessingInstruction);
    XML_SetStartDoctypeDeclHandler(parser, &TreeBuilder::OnDoctype);
  }

  bool dtdFound() const { return m_dtdFound; }
  bool tooDeep() const { return m_tooDeep; }
  const std::exception_ptr& failure() const { return m_failure; }

 private:
  static TreeBuilder& Self(void* userData) { return *static_cast<TreeBuilder*>(userData); }

  template <class F>
  void Guarded(F&& step) {
    // Expat is C code that an exception must not unwind through. It is kept here, and
    // BuildLoadedXmlData rethrows it after XML_Parse has returned.
    try {
      step();
    } catch (...) {
      m_failure = std::current_exception();
      XML_StopParser(m_parser, XML_FALSE);
    }
  }

  // Expat may deliver one run of text in several pieces, so they gather in m_text and are judged
  // only when markup ends the run. In <a>x<b/>y</a>, a's Text becomes "x" at <b/> and "y" at </a>;
  // a run of white space would have left "x" in place.
  void FlushText() {
    if (m_text.empty()) return;
    if (!std::all_of(m_text.begin(), m_text.end(), IsXmlWhiteSpace)) m_current->Text = m_text;
    m_text.clear();
  }

  static void XMLCALL OnStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    TreeBuilder& self = Self(userData);
    // Depth is counted before the node is made and the document element is level 1, so exactly
    // kMaxTextNesting levels are still accepted.
    if (++self.m_depth > platform::kMaxTextNesting) {
      self.m_tooDeep = true;
      XML_StopParser(self.m_parser, XML_FALSE);
      return;
    }
    self.Guarded([&] {
      // Pending text belongs to the enclosing node, so it is flushed before m_current moves to the
      // child.
      self.FlushText();
      XmlDataItem& node = self.m_current->AddChild(name);
      // Names and values alternate in one array that ends with a null pointer, hence the step of
      // two.
      for (int i = 0; attributes[i] != nullptr; i += 2) node.Attributes.Add(attributes[i], attributes[i + 1]);
      self.m_current = &node;
    });
  }

  static void XMLCALL OnEnd(void* userData, const XML_Char* /*name*/) {
    TreeBuilder& self = Self(userData);
    --self.m_depth;
    self.Guarded([&] {
      self.FlushText();
      // After the document element closes, m_current is the root again, which is where the parse
      // began.
      if (self.m_current->Parent) self.m_current = self.m_current->Parent;
    });
  }

  static void XMLCALL OnText(void* userData, const XML_Char* text, int length) {
    TreeBuilder& self = Self(userData);
    if (self.m_inCdata) return;
    self.Guarded([&] { self.m_text.append(text, static_cast<std::size_t>(length)); });
  }

  static void XMLCALL OnCdataStart(void* userData) {
    TreeBuilder& self = Self(userData);
    // Flushing here keeps the text on either side of the section apart: a<![CDATA[b]]>c leaves
    // "c", not "ac".
    self.Guarded([&] { self.FlushText(); });
    self.m_inCdata = true;
  }

  static void XMLCALL OnCdataEnd(void* userData) { Self(userData).m_inCdata = false; }

  static void XMLCALL OnComment(void* userData, const XML_Char* /*data*/) {
    // A comment splits text too: x<!-- -->y leaves "y" as the node's text.
    TreeBuilder& self = Self(userData);
    self.Guarded([&] { self.FlushText(); });
  }

  static void XMLCALL OnProcessingInstruction(void* userData, const XML_Char* /*target*/, const XML_Char* /*data*/) {
    TreeBuilder& self = Self(userData);
    self.Guarded([&] { self.FlushText(); });
  }

  // Expat calls this at the start of the declaration, so the parse stops before an internal subset
  // could define entities.
  static void XMLCALL OnDoctype(void* userData, const XML_Char* /*name*/, const XML_Char* /*systemId*/,
                                const XML_Char* /*publicId*/, int /*hasInternalSubset*/) {
    TreeBuilder& self = Self(userData);
    self.m_dtdFound = true;
    XML_StopParser(self.m_parser, XML_FALSE);
  }

  XML_Parser m_parser;
  XmlDataItem* m_current;
  std::string m_text;
  bool m_inCdata = false;
  bool m_dtdFound = false;
  bool m_tooDeep = false;
  std::size_t m_depth = 0;
  std::exception_ptr m_failure;
};

struct ParserDeleter {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

XmlParseStatus Failure(XML_Parser parser, XmlParseErrorCode code, const std::string& what) {
  const auto line = static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser));
  // Expat counts lines from 1 but columns from 0, so only the column is raised by one.
  const auto column = static_cast<std::int64_t>(XML_GetCurrentColumnNumber(parser)) + 1;
  return XmlParseStatus(code, what + " at line " + std::to_string(line) + ", column " + std::to_string(column), line,
                        column);
}

}  // namespace

LoadedXmlData::LoadedXmlData(std::string_view resourcePath) : mData(std::make_unique<XmlDataItem>()) {
  const std::optional<std::string> text = FetchText(resourcePath);
  if (!text) {
    HadLoadError = true;
    return;
  }
  const XmlParseStatus status = BuildLoadedXmlData(*text, *mData);
  if (!status) throw XmlParseError(std::string(resourcePath), status);
}

void LoadedXmlData::InstallSources(XmlTextSources sources) {
  Sources() = std::move(sources);
}

void LoadedXmlData::SetCurrentEventLevelSource(CurrentEventLevelSource source) {
  Sources().currentEventLevel = std::move(source);
}

const LoadedXmlData::CurrentEventLevelSource& LoadedXmlData::GetCurrentEventLevelSource() {
  return Sources().currentEventLevel;
}

std::string LoadedXmlData::RemoveLevelsPrefix(std::string_view path) {
  std::string name(path);
  // The search resumes at the cut, so "Levels/Levels/7" becomes "7". A prefix that forms across
  // the cut stays: "LevLevels/els/7" gives "Levels/7".
  for (auto at = name.find(kLevelsPrefix); at != std::string::npos; at = name.find(kLevelsPrefix, at)) {
    name.erase(at, kLevelsPrefix.size());
  }
  return name;
}

std::optional<std::string> LoadedXmlData::FetchBundledOrBuiltInText(std::string_view resourcePath) {
  if (auto text = BundledText(RemoveLevelsPrefix(resourcePath))) return text;
  return BuiltInText(resourcePath);
}

std::optional<std::string> LoadedXmlData::FetchText(std::string_view resourcePath) {
  const std::string name = RemoveLevelsPrefix(resourcePath);
  if (auto text = FetchBundledOrBuiltInText(resourcePath)) return text;

  // A rerun event reuses the map of its base level.
  const auto& currentEvent = Sources().currentEventLevel;
  if (!currentEvent) return std::nullopt;
  const std::optional<LiveEventLevelIds> event = currentEvent();
  // The event helps only when its own level is the one requested. levelId is compared with the
  // shortened name, so it matches only when it carries no "Levels/" itself.
  if (!event || event->levelId != name || !event->levelBaseId) return std::nullopt;
  const std::string baseName = RemoveLevelsPrefix(*event->levelBaseId);
  if (HasAssetBundleService() && Sources().isAssetBundled(baseName)) return Sources().getBundledText(baseName);
  const std::string& basePath = *event->levelBaseId;
  // Built-in resources are looked up by full path, so the prefix is put back when missing: "7" and
  // "Levels/7" both read "Levels/7".
  return BuiltInText(basePath.starts_with(kLevelsPrefix) ? basePath : std::string(kLevelsPrefix) + basePath);
}

XmlParseStatus LoadedXmlData::BuildLoadedXmlData(std::string_view text, XmlDataItem& root) {
  // The owner frees the parser on every way out, including the rethrow below.
  const std::unique_ptr<XML_ParserStruct, ParserDeleter> owner(XML_ParserCreate(nullptr));
  if (!owner) throw std::bad_alloc();
  XML_Parser parser = owner.get();
  // No DTD is read: parameter entities and external entities are never loaded.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  TreeBuilder builder(parser, root);

  // XML_Parse takes its length as an int, so a longer text is fed in pieces that fit.
  constexpr std::size_t kChunk = INT_MAX / 2;
  std::size_t offset = 0;
  XML_Status result = XML_STATUS_OK;
  // The body runs at least once, so an empty text still reaches expat as a final piece of length 0
  // and is reported as not well-formed.
  do {
    const std::size_t length = std::min(kChunk, text.size() - offset);
    const bool last = offset + length == text.size();
    result = XML_Parse(parser, text.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
    offset += length;
    if (last) break;
  } while (result == XML_STATUS_OK);

  // A stop made by a callback also makes XML_Parse return an error. The builder's own reasons
  // therefore come first; tested later, they would be reported as a plain aborted parse.
  if (builder.failure()) std::rethrow_exception(builder.failure());
  if (builder.dtdFound()) {
    return Failure(parser, XmlParseErrorCode::DtdProhibited, "A document type declaration (DTD) is not allowed");
  }
  if (builder.tooDeep()) {
    return Failure(parser, XmlParseErrorCode::NestedTooDeep,
                   "Elements nest deeper than " + std::to_string(platform::kMaxTextNesting) + " levels");
  }
  if (result != XML_STATUS_OK) {
    return Failure(parser, XmlParseErrorCode::NotWellFormed, XML_ErrorString(XML_GetErrorCode(parser)));
  }
  return {};
}

void LoadedXmlData::LogAdhoc(std::string_view message) {
  const platform::Engine* engine = platform::Engine::Current();
  // Without an engine there is no clock, and the message is logged with 0 seconds.
  const float seconds = engine ? static_cast<float>(engine->clock().realtimeSinceStartup()) : 0.0f;
  platform::EngineLog::Log(TextFormat::Format("({0}) [EventRerun] {1}", seconds, message));
}

}  // namespace ashvale
