/*
 * Puts the common module's three questions (server time, application settings, client address) to
 * a scripted GameSparks client and checks what reaches the caller. Each test builds a
 * ScriptedBackend from a script that is already filled, starts it and usually runs a few frames
 * before asking. A question goes through one of the Ask functions, whose callbacks write into an
 * Asked record that the test then inspects. The table of questions lets one test body cover all
 * three, and it also holds the event key and attributes each should send.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedBackend.h"
#include "backend/gbs/CommonGBSModule.h"

namespace ashvale::gbs_test {
namespace {

using Answer = GameSparksScript::Answer;

// One question of the common module, asked with recording callbacks.
struct Asked {
  // A counter and a list rather than flags, so that a callback run twice shows up as 2 and not as
  // a plain success.
  int successes = 0;
  std::vector<std::string> errors;
  // Taken from the latest error, and left empty when that exception carries no raw JSON.
  std::optional<std::string> raw;
  std::optional<std::string> payload;
  std::optional<std::string> ip;
  std::optional<double> seconds;
  std::optional<double> milliseconds;
  RemoteApplicationSettings settings;

  // The returned callback holds this record's address, so the record has to stay in place until
  // the last frame that can deliver an answer.
  CommonGBSModule::ErrorAction Error() {
    return [this](const GameBackendServiceException& e) {
      errors.emplace_back(e.what());
      raw = e.rawAsJson;
    };
  }
};

using Question = void (*)(CommonGBSModule&, Asked&);
// The three Ask functions share one signature, so the tables can hold them as plain function
// pointers.
void AskTime(CommonGBSModule& m, Asked& a) {
  m.GetCurrentServerUTC(
      "payload-1",
      [&a](const std::optional<std::string>& p, std::optional<double> s, std::optional<double> ms) {
        ++a.successes;
        a.payload = p;
        a.seconds = s;
        a.milliseconds = ms;
      },
      a.Error());
}
void AskSettings(CommonGBSModule& m, Asked& a) {
  m.GetApplicationSettings(
      "ashvale-app",
      [&a](const RemoteApplicationSettings& s) {
        ++a.successes;
        a.settings = s;
      },
      a.Error());
}
void AskIp(CommonGBSModule& m, Asked& a) {
  m.GetClientIp(
      [&a](const std::optional<std::string>& p, const std::optional<std::string>& ip) {
        ++a.successes;
        a.payload = p;
        a.ip = ip;
      },
      a.Error());
}

struct QuestionCase {
  const char* event;
  Question ask;
  // Compared as a whole vector, so the order of the attributes counts as well as their content.
  std::vector<std::pair<std::string, std::string>> attributes;
};
// The order matters: the test of the sent events asks in this order and compares row i with log
// event i + 1.
const QuestionCase kQuestions[] = {
    {"getCurrentServerUTC", &AskTime, {{"callbackPayload", "payload-1"}}},
    {"commonGetApplicationSettings", &AskSettings, {{"appID", "ashvale-app"}}},
    {"getClientIP", &AskIp, {}},
};

TEST(CommonGBSModule, BeforeTheSignInNoQuestionIsSent) {
  for (const QuestionCase& q : kQuestions) {
    SCOPED_TRACE(q.event);
    GameSparksScript script;
    // Set before the backend is built, so the three frames below pass without a sign-in.
    script.available = false;
    ScriptedBackend backend(script);
    backend.Start();
    backend.Frames(3);
    Asked asked;
    q.ask(*GameBackendModules::CommonModule(), asked);
    // No frame runs between the question and this check, so the refusal has to arrive inside the
    // call itself.
    EXPECT_EQ(asked.errors, std::vector<std::string>{"You must authenticate to the backend service first"});
    EXPECT_EQ(asked.successes, 0);
    EXPECT_TRUE(backend.client->LogEvents().empty());

    // The accessor still returns the destroyed module. The client is still unavailable too, so the
    // different message below shows that the missing adapter is noticed before the missing
    // sign-in.
    GameBackendModules::CommonModule()->Destroy();
    Asked destroyed;
    q.ask(*GameBackendModules::CommonModule(), destroyed);
    EXPECT_EQ(destroyed.errors, std::vector<std::string>{"Common module adapter is not set."});
  }
}

TEST(CommonGBSModule, EachQuestionIsOneLogEventAndItsAnswerIsRead) {
  GameSparksScript script;
  script.logEvents["getCurrentServerUTC"] = {
      Answer::Data(R"({"result":{"data":{"callbackPayload":"payload-1","serverUTCAsS":1767225600,"serverUTCAsMS":1767225600123.0}}})")};
  // The unknown member "extra" must be passed over without spoiling the settings around it.
  script.logEvents["commonGetApplicationSettings"] = {Answer::Data(
      R"({"result":{"data":{"settings":{"currentVersion":"2.3.0","forceUpdate":true,"dataMap":{"a":"1"},"extra":5}}}})")};
  // This answer has no "callbackPayload", which makes the payload an empty optional and not an
  // error.
  script.logEvents["getClientIP"] = {Answer::Data(R"({"result":{"data":{"clientIP":"10.1.2.3"}}})").Twice()};
  ScriptedBackend backend(script);
  backend.Start();
  backend.Frames(3);
  CommonGBSModule& module = *GameBackendModules::CommonModule();

  // All three questions are outstanding together before a frame runs, so each answer must find its
  // own callbacks.
  Asked time;
  AskTime(module, time);
  Asked settings;
  AskSettings(module, settings);
  Asked ip;
  AskIp(module, ip);
  backend.Frames(3);

  EXPECT_EQ(time.successes, 1);
  EXPECT_EQ(time.payload, "payload-1");
  EXPECT_EQ(time.seconds, 1767225600.0);
  EXPECT_EQ(time.milliseconds, 1767225600123.0);
  EXPECT_EQ(settings.successes, 1);
  EXPECT_EQ(settings.settings.currentVersion, "2.3.0");
  EXPECT_TRUE(settings.settings.forceUpdate);
  EXPECT_EQ(settings.settings.dataMap, (std::map<std::string, std::string>{{"a", "1"}}));
  EXPECT_EQ(ip.successes, 1) << "an answer delivered twice reaches the caller once";
  EXPECT_EQ(ip.payload, std::nullopt);
  EXPECT_EQ(ip.ip, "10.1.2.3");

  // After the device authentication and the mapping, one event per question with its attributes.
  const std::vector<GameSparksLogEventRequest>& sent = backend.client->LogEvents();
  // Fatal on a wrong size, because the loop below reads up to sent[3].
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kQuestions[i].event);
    EXPECT_EQ(sent[i + 1].eventKey, kQuestions[i].event);
    EXPECT_EQ(sent[i + 1].attributes, kQuestions[i].attributes);
  }
}

TEST(CommonGBSModule, AnErrorListOrAnUnreadableAnswerIsOneErrorNamingTheEvent) {
  struct Case {
    const char* name;
    Answer answer;
    // Either null, the marker "timeout", or the text expected inside the "cannot be read" message.
    const char* problem;  // nullptr: the error list
  };
  const Case cases[] = {
      {"error list", Answer::Errors(R"({"code":"DOWN"})"), nullptr},
      {"no result", Answer::Data(R"({"data":{}})"), R"(its script data has no object "result")"},
      {"no data", Answer::Data(R"({"result":{}})"), R"(its script data has no object "result"."data")"},
      {"not JSON", Answer::Data("oops"), "its script data is not JSON"},
      {"no answer", Answer::None(), "timeout"},
  };
  for (const QuestionCase& q : kQuestions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(q.event) + ": " + c.name);
      GameSparksScript script;
      script.logEvents[q.event] = {c.answer};
      ScriptedBackend backend(script);
      backend.Start();
      backend.Frames(3);
      Asked asked;
      q.ask(*GameBackendModules::CommonModule(), asked);
      // Enough frames to pass the 20 s limit named in the time-out message. The answered cases
      // wait just as long, which also shows that no second error follows the first.
      backend.Frames(250);
      EXPECT_EQ(asked.successes, 0);
      ASSERT_EQ(asked.errors.size(), 1u);
      const std::string event = std::string("\"") + q.event + "\"";
      // Null has to be ruled out first, since the next branch builds a std::string from the
      // pointer.
      if (!c.problem) {
        EXPECT_EQ(asked.errors[0], "Error received from GameSparks event " + event + R"(. Error details: {"code":"DOWN"})");
        EXPECT_EQ(asked.raw, R"({"code":"DOWN"})");
      } else if (std::string(c.problem) == "timeout") {
        EXPECT_EQ(asked.errors[0], std::string("The backend did not answer the request ") + q.event + " within 20 s.");
      } else {
        EXPECT_EQ(asked.errors[0], "The answer to GameSparks event " + event + " cannot be read: " + c.problem + ".");
        EXPECT_EQ(asked.raw, std::nullopt);
      }
    }
  }
}

TEST(CommonGBSModule, FieldsOfTheWrongKindAreErrorsNotCrashes) {
  struct Case {
    const char* event;
    Question ask;
    const char* data;
    const char* problem;
  };
  // A member of the wrong kind is reported with the kind found and the kind wanted. Missing
  // settings and settings that are a text give the same message, since neither is an object.
  const Case cases[] = {
      {"getCurrentServerUTC", &AskTime, R"({"serverUTCAsS":"soon"})", R"("serverUTCAsS" is a text, not a number)"},
      {"getCurrentServerUTC", &AskTime, R"({"callbackPayload":{}})", R"("callbackPayload" is an object, not a text)"},
      {"commonGetApplicationSettings", &AskSettings, R"({})", R"(its data has no object "settings")"},
      {"commonGetApplicationSettings", &AskSettings, R"({"settings":"x"})", R"(its data has no object "settings")"},
      {"commonGetApplicationSettings", &AskSettings, R"({"settings":{"forceUpdate":1}})",
       R"("forceUpdate" is a number, not a bool)"},
      {"commonGetApplicationSettings", &AskSettings, R"({"settings":{"dataMap":{"a":2}}})",
       R"("dataMap"."a" is not a text)"},
      {"getClientIP", &AskIp, R"({"clientIP":[1,2]})", R"("clientIP" is a list, not a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    GameSparksScript script;
    // Wraps the case's data in the usual envelope: {"clientIP":[1,2]} becomes
    // {"result":{"data":{"clientIP":[1,2]}}}.
    script.logEvents[c.event] = {Answer::Data(std::string(R"({"result":{"data":)") + c.data + "}}")};
    ScriptedBackend backend(script);
    backend.Start();
    backend.Frames(3);
    Asked asked;
    c.ask(*GameBackendModules::CommonModule(), asked);
    backend.Frames(3);
    EXPECT_EQ(asked.successes, 0);
    // Comparing the whole list also proves that there was exactly one error.
    EXPECT_EQ(asked.errors, std::vector<std::string>{std::string("The answer to GameSparks event \"") + c.event +
                                                     "\" cannot be read: " + c.problem + "."});
  }
}

TEST(CommonGBSModule, TheMockAnswersNothingAndFailsAtOnce) {
  ScriptedBackend backend({}, std::string("Mock"));
  // The mock adapter exists only in a development build, so the flag has to be on while the
  // modules start.
  platform::EngineLog::SetDevelopmentBuild(true);
  backend.Start();
  CommonGBSModule& module = *GameBackendModules::CommonModule();
  // Stops here without the mock: a module that has no adapter reports an error through the
  // callback, and the loop below expects an exception.
  ASSERT_NE(dynamic_cast<MockCommonRemoteAdapter*>(module.Adapter()), nullptr);
  for (const QuestionCase& q : kQuestions) {
    SCOPED_TRACE(q.event);
    Asked asked;
    // The exception leaves the call directly, and neither callback runs.
    EXPECT_THROW(q.ask(module, asked), std::logic_error);
    EXPECT_EQ(asked.successes, 0);
    EXPECT_TRUE(asked.errors.empty());
  }
}

}  // namespace
}  // namespace ashvale::gbs_test
