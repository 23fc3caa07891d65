/*
 * Checks the arguments of the C session calls and forwards them to qel_session or to the library's
 * session functions. Bad arguments are answered with QEL_BAD_ARGUMENT before any session code
 * runs; the work itself runs inside guarded or guardedAs. Analysis calls also need a started
 * session, so a host creates, starts, analyses and then stops. Calls that carry content pass
 * through analyseContent, which has its member function fixed at compile time, and then through
 * analyse.
 */
#include <algorithm>

#include "api/boundary.h"
#include "pipeline/session.h"

using namespace qel;

namespace {

// Checks what every analysis call needs, and runs it.
template <class Call>
QEL_ERROR analyse(qel_session* session, bool argumentsAreGood, Call call) {
  // The null test has to precede started(), which reads the session. Arguments are also judged
  // before state: a null URL on a session that has not started gives QEL_BAD_ARGUMENT, not
  // QEL_NOT_APPLICABLE.
  if (!session || !argumentsAreGood) return QEL_BAD_ARGUMENT;
  if (!session->started()) return QEL_NOT_APPLICABLE;
  return guarded(call);
}

// The Url pack is empty or holds one address, which goes ahead of the bytes. One template so
// serves members with and without a URL.
template <auto Call, class... Url>
QEL_ERROR analyseContent(qel_session* session, const void* data, size_t size, Url... url) {
  return analyse(session, isBuffer(data, size),
                 [&] { return (session->*Call)(url..., bytesOf(data, size)); });
}

}  // namespace

QEL_ERROR QEL_CreateSession(qel_engine* engine, qel_db** handles, int count, qel_session** out) {
  // Tested alone and first, because the next line writes through it. Every later argument failure
  // then leaves the caller with a null session.
  if (!out) return QEL_BAD_ARGUMENT;
  *out = nullptr;
  // A negative count must be refused before the span is built, where it would turn into a huge
  // size.
  if (!engine || count < 0 || !isBuffer(handles, count)) return QEL_BAD_ARGUMENT;
  const std::span<qel_db* const> list(handles, count);
  // One null handle refuses the whole list. A list of no handles passes this test.
  if (std::ranges::find(list, nullptr) != list.end()) return QEL_BAD_ARGUMENT;
  return guarded([&] { return createSession(*engine, list, *out); });
}

QEL_ERROR QEL_StartSession(qel_session* session, QEL_ResultCallback result, QEL_DataCallback data,
                           void* context) {
  if (!session) return QEL_BAD_ARGUMENT;
  return guardedAs(QEL_NO_MEMORY, [&] { return session->start({result, data, context}); });
}

QEL_ERROR QEL_StopSession(qel_session* session) {
  if (!session) return QEL_BAD_ARGUMENT;
  return guarded([&] {
    stopSession(session);
    return QEL_OK;
  });
}

QEL_ERROR QEL_AnalyseComplete(qel_session* session, const char* url) {
  // The lambda runs only after the null test has passed, so the member gets a real pointer.
  return analyse(session, url != nullptr, [&] { return session->analyseComplete(url); });
}

QEL_ERROR QEL_AnalyseByUrlOnly(qel_session* session, const char* url) {
  return analyse(session, url != nullptr, [&] { return session->analyseUrl(url); });
}

QEL_ERROR QEL_AnalyseByContentFirst(qel_session* session, const char* url, const void* data,
                                    size_t size) {
  return analyseContent<&qel_session::analyseFirst>(session, data, size, url);
}

QEL_ERROR QEL_AnalyseByContentNext(qel_session* session, const void* data, size_t size) {
  return analyseContent<&qel_session::analyseNext>(session, data, size);
}

QEL_ERROR QEL_AnalyseByContentLast(qel_session* session, const void* data, size_t size) {
  return analyseContent<&qel_session::analyseLast>(session, data, size);
}

QEL_ERROR QEL_AnalyseByContentOnly(qel_session* session, const void* data, size_t size) {
  return analyseContent<&qel_session::analyseWhole>(session, data, size);
}

QEL_ERROR QEL_AnalyseAndTransformFirst(qel_session* session, const char* url, const void* data,
                                       size_t size) {
  return analyseContent<&qel_session::transformFirst>(session, data, size, url);
}

QEL_ERROR QEL_AnalyseAndTransformNext(qel_session* session, const void* data, size_t size) {
  return analyseContent<&qel_session::transformNext>(session, data, size);
}

QEL_ERROR QEL_AnalyseAndTransformLast(qel_session* session, const void* data, size_t size) {
  return analyseContent<&qel_session::transformLast>(session, data, size);
}

QEL_ERROR QEL_AnalyseAndTransform(qel_session* session, const char* url, const void* data,
                                  size_t size) {
  return analyseContent<&qel_session::transformWhole>(session, data, size, url);
}
