/*
 * Runs the engine's C interface through a normal life, through bad arguments and through callbacks
 * that throw, and compares error codes, log text and values read back. Where creation itself is
 * under test, the QEL functions are called directly; the resolver and setter tests borrow an
 * engine, and the latter a session too, from the support wrappers. The setter test is driven by a
 * table that pairs a call with the option codes it should accept.
 */
#include <gmock/gmock.h>

#include "support/host.h"
#include "support/temp_dir.h"

namespace qel::test {
namespace {

TEST(Engine, LivesFromCreateToStop) {
  LogRecorder log;
  const TempDir serviceDir;
  qel_engine* engine = nullptr;
  ASSERT_EQ(QEL_CreateEngine(serviceDir.path().c_str(), nullptr, LogRecorder::callback, &engine),
            QEL_OK);
  int version[2] = {};
  EXPECT_EQ(QEL_GetEngineVersion(engine, version), QEL_OK);
  EXPECT_THAT(version, testing::ElementsAre(2, 5));
  EXPECT_EQ(QEL_GetLogger(engine), &LogRecorder::callback);
  EXPECT_EQ(QEL_GetAllocator(), nullptr);
  EXPECT_EQ(QEL_StartEngine(engine), QEL_OK);
  EXPECT_EQ(QEL_StopEngine(engine), QEL_OK);
  // The whole log is compared as one string, so an added, lost or reordered line fails here too.
  EXPECT_EQ(log.text(),
            "Starting engine...\nInitialising engine\nProcessing default options\n"
            "Engine created\nEngine started\nStopping engine\n");
}

TEST(Engine, IsNotMadeFromBadArguments) {
  LogRecorder log;
  EXPECT_EQ(QEL_CreateEngine(nullptr, nullptr, LogRecorder::callback, nullptr), QEL_BAD_ARGUMENT);
  EXPECT_TRUE(log.has(1, "Bad engine container\n"));

  // Starts as a non-null address, so that the null check after the refused creation proves that
  // the call wrote to it.
  auto* engine = reinterpret_cast<qel_engine*>(&log);
  // The unnamed TempDir is destroyed at the end of this statement; the copied path outlives it and
  // should then name no directory.
  const std::string missing = TempDir().path();
  EXPECT_EQ(QEL_CreateEngine(missing.c_str(), nullptr, LogRecorder::callback, &engine),
            QEL_NO_SERVICE_DIR);
  EXPECT_EQ(engine, nullptr);
  EXPECT_TRUE(log.has(2, "Service directory does not exist.\n"));

  EXPECT_EQ(QEL_StartEngine(nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_StopEngine(nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_SetEngineOption(nullptr, QEL_OPT_LOG_LEVEL, 1, 0), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_GetLogger(nullptr), nullptr);
}

TEST(Engine, KeepsTheHostsResolver) {
  const Engine engine;
  int context = 0;
  // A lambda without captures converts to a plain function pointer, which can be compared with
  // what the getter returns.
  const QEL_DnsResolverCallback resolver = [] {};
  EXPECT_EQ(QEL_SetDnsResolver(engine.get(), &context, nullptr), QEL_BAD_ARGUMENT);
  EXPECT_EQ(QEL_SetDnsResolver(engine.get(), &context, resolver), QEL_OK);
  EXPECT_EQ(QEL_GetDnsResolver(engine.get()), resolver);
  EXPECT_EQ(QEL_GetDnsResolverContext(engine.get()), &context);
  EXPECT_EQ(QEL_SetQelDnsResolver(engine.get(), nullptr, nullptr, nullptr, nullptr),
            QEL_BAD_ARGUMENT);
}

TEST(Engine, TypedSettersTakeOnlyTheirOwnCodes) {
  Engine owner;
  const Session started(owner);
  qel_engine* engine = owner.get();
  qel_session* session = started.get();
  // An empty list means that the arguments are refused under each code tried, as for a string of
  // length 0 or a null block.
  const struct {
    std::function<QEL_ERROR(int)> set;
    std::vector<int> codes;
  } setters[] = {
      {[&](int code) { return QEL_SetEngineOptionLogLevel(engine, code, 7); }, {1}},
      {[&](int code) { return QEL_SetEngineOptionResearchLevel(engine, code, 1); }, {8}},
      {[&](int code) { return QEL_SetEngineOptionStrategy(engine, code, 1); }, {14}},
      {[&](int code) { return QEL_SetEngineOptionBool(engine, code, 1); }, {7, 9, 18}},
      {[&](int code) { return QEL_SetSessionOptionBool(session, code, 1); }, {7, 9, 18}},
      {[&](int code) { return QEL_SetEngineOptionInt(engine, code, 1); }, {2, 3, 5, 6, 12}},
      {[&](int code) { return QEL_SetSessionOptionInt(session, code, 1); }, {2, 3, 5, 6, 12}},
      {[&](int code) { return QEL_SetEngineOptionString(engine, code, "x", 1); }, {10, 11, 13, 15}},
      {[&](int code) { return QEL_SetSessionOptionString(session, code, "x", 1); },
       {10, 11, 13, 15}},
      {[&](int code) { return QEL_SetEngineOptionString(engine, code, "x", 0); }, {}},
      {[&](int code) { return QEL_SetEngineOptionBlock(engine, code, "x", 1); }, {4}},
      {[&](int code) { return QEL_SetSessionOptionBlock(session, code, "x", 1); }, {4}},
      {[&](int code) { return QEL_SetEngineOptionBlock(engine, code, nullptr, 1); }, {}}};
  for (const auto& [set, codes] : setters) {
    std::vector<int> taken;
    for (int code = 0; code <= 19; ++code) {
      // Any answer but QEL_BAD_ARGUMENT counts as taken, even another error. Codes 0 and 19 lie
      // just outside the listed range of 1 to 18.
      if (set(code) != QEL_BAD_ARGUMENT) taken.push_back(code);
    }
    EXPECT_EQ(taken, codes);
  }
}

// With int, the exception is of no standard type and should give QEL_FAILED; std::bad_alloc has an
// answer of its own, QEL_NO_MEMORY.
template <class Exception>
int throwingLog(int, const char*, ...) {
  throw Exception();
}

TEST(Engine, AnExceptionFromACallbackDoesNotUnwindIntoTheHost) {
  qel_engine* engine = nullptr;
  EXPECT_EQ(QEL_CreateEngine(nullptr, nullptr, throwingLog<int>, &engine), QEL_FAILED);
  EXPECT_EQ(QEL_CreateEngine(nullptr, nullptr, throwingLog<std::bad_alloc>, &engine),
            QEL_NO_MEMORY);
}

}  // namespace
}  // namespace qel::test
