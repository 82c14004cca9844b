/*
 * Tests IpcDispatcher, which takes the page's URI and the posted text. It refuses pages outside
 * the app's origin or without the launch key, parses the message, and passes it with a responder
 * to the application's handler. Every path must end in exactly one reply. The dispatcher answers
 * for refusals, malformed messages, a declining or missing handler and a thrown exception, but
 * leaves in place an answer the handler already gave.
 */
#include "ipc_dispatcher.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tq::webview {
namespace {

const std::string key = "00112233445566778899aabbccddeeff";
constexpr const char* page = "quorvel://app/index.html";
constexpr const char* refused = "IPC is not available to this page";

// How the application's handler treats the request it is given.
enum class Handler { Missing, Echoes, Declines, AnswersThenDeclines, Throws, AnswersThenThrows };

// Each handler kind records the command name in called, so a case can tell whether the handler
// ran.
InvokeHandler handler_of(Handler kind, std::vector<std::string>& called) {
  switch (kind) {
    case Handler::Missing: return nullptr;
    case Handler::Echoes:
      return [&called](InvokeRequest r) {
        called.push_back(r.name);
        // Echoes answers with the "v" string of the JSON arguments, so the reply body shows that
        // the arguments arrived.
        const auto args = std::get<api::json::Document>(r.payload).root();
        r.responder.resolve(std::string(args.find("v")->string()));
        return true;
      };
    case Handler::Declines:
      return [&called](InvokeRequest r) {
        called.push_back(r.name);
        return false;
      };
    // A false return after a resolve keeps the resolve as the reply instead of a not-found error.
    case Handler::AnswersThenDeclines:
      return [&called](InvokeRequest r) {
        called.push_back(r.name);
        r.responder.resolve("1");
        return false;
      };
    case Handler::Throws:
      return [&called](InvokeRequest r) -> bool {
        called.push_back(r.name);
        throw std::runtime_error("disk on fire");
      };
    // The first reject wins, and the later exception adds no second reply.
    case Handler::AnswersThenThrows:
      return [&called](InvokeRequest r) -> bool {
        called.push_back(r.name);
        r.responder.reject("first");
        throw std::runtime_error("second");
      };
  }
  return nullptr;
}

// The same refusal text covers a foreign origin, an empty URI, a missing or wrong key, and empty
// text. A key with nothing after it, or broken JSON, gets "malformed IPC message", and an object
// without "cmd" has its own text.
TEST(IpcDispatcher, EveryMessageIsAnsweredOnceByTheHandlerOrTheHost) {
  const struct Case {
    const char* what;
    Handler handler;
    std::string page_uri;
    std::string text;
    bool ok;
    std::string reply;
    bool reaches_handler;
  } cases[] = {
      {"good request", Handler::Echoes, page, key + R"({"cmd":"echo","args":{"v":"hi"}})", true, "hi", true},
      {"origin without a path", Handler::Echoes, "quorvel://app", key + R"({"cmd":"echo","args":{"v":"x"}})", true, "x", true},
      {"another origin", Handler::Echoes, "quorvel://apple/index.html", key + R"({"cmd":"echo","args":{"v":"x"}})",
       false, refused, false},
      {"no page", Handler::Echoes, "", key + R"({"cmd":"echo","args":{"v":"x"}})", false, refused, false},
      {"no key", Handler::Echoes, page, R"({"cmd":"echo","args":{"v":"x"}})", false, refused, false},
      {"another key", Handler::Echoes, page, "ffeeddccbbaa99887766554433221100{\"cmd\":\"echo\"}", false, refused, false},
      {"not a string", Handler::Echoes, page, "", false, refused, false},
      {"key alone", Handler::Echoes, page, key, false, "malformed IPC message", false},
      {"bad JSON", Handler::Echoes, page, key + R"({"cmd":"echo")", false, "malformed IPC message", false},
      {"no command name", Handler::Echoes, page, key + R"({"args":{}})", false, "IPC message without a command name",
       false},
      {"unknown command", Handler::Declines, page, key + R"({"cmd":"nope"})", false, "Command nope not found", true},
      {"no handler", Handler::Missing, page, key + R"({"cmd":"nope"})", false, "Command nope not found", false},
      {"declined after answering", Handler::AnswersThenDeclines, page, key + R"({"cmd":"x"})", true, "1", true},
      {"handler throws", Handler::Throws, page, key + R"({"cmd":"x"})", false, "disk on fire", true},
      {"throws after answering", Handler::AnswersThenThrows, page, key + R"({"cmd":"x"})", false, "first", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> called;
    std::vector<InvokeReply> replies;
    // Each case gets a fresh dispatcher and fresh records, so replies and calls cannot leak
    // between cases.
    const IpcDispatcher dispatcher(handler_of(c.handler, called), key);
    dispatcher.dispatch(c.page_uri, c.text, InvokeResponder([&replies](InvokeReply r) { replies.push_back(r); }));
    // There is exactly one reply, whether the handler answered, declined, threw or never ran.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].ok, c.ok);
    EXPECT_EQ(replies[0].body, c.reply);
    EXPECT_EQ(called.size(), c.reaches_handler ? 1u : 0u);
  }
}

// A handler that keeps a copy of its responder and returns true may answer after dispatch returns,
// and nothing is sent until it does.
TEST(IpcDispatcher, AHandlerMayAnswerLater) {
  // Starts with a no-op callback only so it can later hold the request's responder.
  InvokeResponder kept([](InvokeReply) {});
  std::vector<InvokeReply> replies;
  const IpcDispatcher dispatcher(
      [&kept](InvokeRequest r) {
        kept = r.responder;
        return true;
      },
      key);
  dispatcher.dispatch(page, key + R"({"cmd":"later"})", InvokeResponder([&replies](InvokeReply r) { replies.push_back(r); }));
  EXPECT_TRUE(replies.empty());
  kept.resolve("null");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].body, "null");
}

}  // namespace
}  // namespace tq::webview
