/*
 * qelengine: categorises web pages, extracts items from them and rewrites them as they stream by.
 *
 * A host creates an engine, loads databases, opens a session over them and feeds the session one
 * page at a time. Findings arrive at its result callback, rewritten bytes at its data callback.
 *
 * Conventions, which hold for every call unless it says otherwise:
 *
 *  - A null handle or a null out-pointer answers QEL_BAD_ARGUMENT.
 *  - Nothing unwinds into the host. Lack of memory answers QEL_NO_MEMORY and any other surprise
 *    QEL_FAILED; the calls that load databases answer QEL_LOAD_FAILED for both.
 *  - What the host passes in is borrowed for the length of the call. What a callback is handed
 *    belongs to the library and lives until the callback returns.
 *  - Release in reverse order: sessions, then databases and loaders, then their engine.
 *  - The library starts no thread and guards no object; callbacks run on the calling thread. Calls
 *    that touch the same engine, or anything made from it, must not overlap. Separate engines may
 *    run on separate threads.
 *  - A result callback may call the property functions. No callback may call anything else on the
 *    object that is calling it.
 *  - Narrow paths go to the system as they are; wide paths are converted to UTF-8.
 */
#ifndef QELENGINE_QELENGINE_H_
#define QELENGINE_QELENGINE_H_

#include <stddef.h>
#include <stdint.h>

#define QEL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Handles, results and callbacks ========================================================== */

typedef struct qel_engine qel_engine;
typedef struct qel_db qel_db;
typedef struct qel_session qel_session;
typedef struct qel_http_processor qel_http_processor;
typedef struct PropertyList PropertyList;

typedef enum QEL_ERROR {
  QEL_DECODE_FAILED = -1, /* a gzip or deflate body is damaged */
  QEL_BAD_MODE = -1,      /* the session's strategy does not offer this kind of analysis */
  QEL_OK = 0,
  QEL_NEED_MORE = 1,      /* of a stream: nothing is wrong, but more data is needed */
  QEL_NOT_APPLICABLE = 1, /* otherwise: nothing matches, refused, or called out of order */
  QEL_UNSUPPORTED = 2,
  QEL_FAILED = 3,
  QEL_NO_MEMORY = 4,
  QEL_BAD_ARGUMENT = 5,
  QEL_NO_SERVICE_DIR = 6,
  QEL_SKIP = 9,       /* success: this input is not analysed any further */
  QEL_NOT_FOUND = 10, /* a database query found nothing; never reaches the host */
  QEL_MISSING = 11,   /* a configuration file or a needed database is missing */
  QEL_LOAD_FAILED = 12,
  QEL_PARTLY_LOADED = 13,  /* reaches the host as QEL_OK */
  QEL_NOT_IMPLEMENTED = 15 /* never reaches the host */
} QEL_ERROR;

enum QEL_LogLevel {
  QEL_LOG_OFF = 0,
  QEL_LOG_CRITICAL = 1,
  QEL_LOG_ERROR = 2,
  QEL_LOG_WARNING = 3,
  QEL_LOG_NOTICE = 4,
  QEL_LOG_INFO = 5,
  QEL_LOG_DEBUG = 6,
  QEL_LOG_TRACE = 7
};

/* Takes a printf format and its arguments. It is called for every message, whatever
 * QEL_OPT_LOG_LEVEL is, and its answer is ignored. Levels 5 to 7 show URLs and page text. */
typedef int (*QEL_LogCallback)(int level, const char* format, ...);

enum QEL_Event {
  QEL_EVENT_OTHER_ITEM = -1, /* an item from a page type that is no list, view or post */
  QEL_EVENT_CATEGORY = 1,    /* QEL_PT_CATEGORY, QEL_PT_WEIGHT and QEL_PT_REASON */
  QEL_EVENT_SN_LIST = 2,
  QEL_EVENT_SN_VIEW = 3,
  QEL_EVENT_SN_POST = 4,
  QEL_EVENT_WM_LIST = 7,
  QEL_EVENT_WM_VIEW = 8,
  QEL_EVENT_WM_POST = 9
};

enum QEL_Answer { QEL_ANSWER_STOP = 0, QEL_ANSWER_CONTINUE = 1 };

/* Receives one category or item. The answer to an item is ignored. To a category:
 *  - Legacy: the latest answer counts, except those to the reports at the end of a page. Anything
 *    but QEL_ANSWER_CONTINUE stops content analysis, and not only for this page: it stays off until
 *    a later report, such as a URL's, is answered with QEL_ANSWER_CONTINUE.
 *  - CAT: QEL_ANSWER_STOP to the last report of a call passes the rest of the page unanalysed. */
typedef int (*QEL_ResultCallback)(void* context, int event, PropertyList* properties);

/* Receives the next bytes of an output stream. A session may call it with a length of 0. */
typedef void (*QEL_DataCallback)(void* context, const void* data, size_t length);

/* ==== Engine ================================================================================== */

/* Creates an engine with the default options; *out is null after a failure.
 * `serviceDir`, when given, must exist (QEL_NO_SERVICE_DIR) and becomes ICU's data directory for
 * the whole process. Without `log`, messages go to standard output. `reserved` is ignored.
 * Answers QEL_NOT_APPLICABLE when ICU cannot start. */
QEL_API QEL_ERROR QEL_CreateEngine(const char* serviceDir, void* reserved, QEL_LogCallback log,
                                   qel_engine** out);

/* Logs that the engine has started. An engine works without it. */
QEL_API QEL_ERROR QEL_StartEngine(qel_engine* engine);

/* Frees the engine. Everything made from it must be gone by now. */
QEL_API QEL_ERROR QEL_StopEngine(qel_engine* engine);

/* Writes the major and the minor version. */
QEL_API QEL_ERROR QEL_GetEngineVersion(const qel_engine* engine, int out[2]);

/* The log callback in use; null for a null engine. */
QEL_API QEL_LogCallback QEL_GetLogger(const qel_engine* engine);

/* Always null: the library exposes no allocator. */
QEL_API void* QEL_GetAllocator(void);

/* Frees ICU's global data. Call it at most once, when nothing in the process uses ICU any more. */
QEL_API QEL_ERROR QEL_CleanICU(void);

/* Turns the text of an IP address into host names. On success it answers 0 and sets `*buffer` to
 * `*size` bytes of names, each ended by a NUL. */
typedef int (*QEL_ResolveCallback)(void* context, const char* ip, char** buffer, size_t* size);

/* Frees what the resolve callback left in `*buffer`. Called after every resolve, failed or not. */
typedef void (*QEL_ReleaseCallback)(void* context, char* buffer);

/* Lets URL databases check a URL with an IP host under its host names too. A database copies the
 * hooks when it is made, so set them first. Both are required. */
QEL_API QEL_ERROR QEL_SetQelDnsResolver(qel_engine* engine, QEL_ResolveCallback resolve,
                                        QEL_ReleaseCallback release, void* resolveContext,
                                        void* releaseContext);

/* A function that the engine keeps for the host and never calls: cast any function to it. */
typedef void (*QEL_DnsResolverCallback)(void);

/* Stores `resolver`, which is required, and its context. The getters hand them back, or null. */
QEL_API QEL_ERROR QEL_SetDnsResolver(qel_engine* engine, void* context,
                                     QEL_DnsResolverCallback resolver);
QEL_API QEL_DnsResolverCallback QEL_GetDnsResolver(const qel_engine* engine);
QEL_API void* QEL_GetDnsResolverContext(const qel_engine* engine);

/* ==== Options ================================================================================= */

/* Defaults are in brackets. A session copies its engine's options when it is created and may then
 * change those marked S. Options marked "kept" are stored and have no effect. */
enum QEL_Option {
  QEL_OPT_LOG_LEVEL = 1,            /* of the default logger, for the whole process [7] */
  QEL_OPT_CACHE_SIZE = 2,           /* always 0 */
  QEL_OPT_CATEGORY_COUNT = 3,       /* kept [24] */
  QEL_OPT_ACTIVE_CATEGORIES = 4,    /* bitmap, category 1 in the first byte's low bit [1 to 32] */
  QEL_OPT_ASSIGN_THRESHOLD = 5,     /* S  byte: the weight from which a category is reported [95] */
  QEL_OPT_SUSPICIOUS_THRESHOLD = 6, /* S  byte, kept [70] */
  QEL_OPT_ASAP_CATEGORIZATION = 7,  /* S  byte: report during a page, not only at its end [1] */
  QEL_OPT_RESEARCH_LEVEL = 8,       /* S  a QEL_ResearchLevel [QEL_RESEARCH_CONTENT_2] */
  QEL_OPT_INTERNAL_RETRIEVER = 9,   /* switch: see QEL_AnalyseComplete [0] */
  QEL_OPT_PROXY = 10,               /* text, kept */
  QEL_OPT_COOKIE = 11,              /* text, kept */
  QEL_OPT_MAX_REDIRECTS = 12,       /* byte, kept [3] */
  QEL_OPT_REMOTE_CATEGORIZER = 13,  /* text, kept */
  QEL_OPT_STRATEGY = 14,            /* S  a QEL_StrategyType, read by QEL_StartSession [legacy] */
  QEL_OPT_OUTPUT_ENCODING = 15,     /* S  text: the character set of item properties ["utf-8"] */
  QEL_OPT_SKIP_INPUT_FILTER = 16,   /* S  switch: content is not de-chunked or inflated [0] */
  QEL_OPT_POST_FILTER = 17,         /* S  switch: chunk a rewritten HTTP/1.1 response [1] */
  QEL_OPT_CLEAN_HEADERS = 18        /* S  switch: hand out the body alone; overrides 17 [0] */
};

enum { QEL_ACTIVE_CATEGORIES_SIZE = 32 };

/* Legacy and CAT look at content from QEL_RESEARCH_CONTENT_1 up; scripts tell the levels apart. */
enum QEL_ResearchLevel {
  QEL_RESEARCH_URL_ONLY = 1,
  QEL_RESEARCH_CONTENT_1 = 2,
  QEL_RESEARCH_CONTENT_2 = 3,
  QEL_RESEARCH_CONTENT_3 = 4
};

enum QEL_StrategyType {
  QEL_STRATEGY_LEGACY = 1, /* URL lists and keywords; also any number not listed here */
  QEL_STRATEGY_SN = 2,     /* scripts report items, which the host may change */
  QEL_STRATEGY_CAT = 3,    /* scripts categorise the URL and the content */
  QEL_STRATEGY_AB = 4,     /* a script categorises the URL found in a request */
  QEL_STRATEGY_SEA = 5,    /* scripts replace text */
  QEL_STRATEGY_WM = 6      /* as SN, with other content types and events */
};

/* A number, or a pointer to a NUL-terminated text (null clears it) or to the bitmap. A byte option
 * keeps the low byte; a switch is on when the value is greater than 0. */
typedef intptr_t QEL_OptionValue;

/* Sets any option. `size` is read for the bitmap only: that many leading bytes are replaced, and a
 * null bitmap or a size below 1 clears it. An unknown code answers QEL_UNSUPPORTED. */
QEL_API QEL_ERROR QEL_SetEngineOption(qel_engine* engine, int code, QEL_OptionValue value,
                                      int size);

/* The same for a session's copy. An option without the mark S answers QEL_NOT_APPLICABLE. */
QEL_API QEL_ERROR QEL_SetSessionOption(qel_session* session, int code, QEL_OptionValue value);

/* Typed setters answer QEL_BAD_ARGUMENT to a code of another type, a null pointer and a size of 0.
 * Bool takes 7, 9 and 18; Int 2, 3, 5, 6 and 12; String 10, 11, 13 and 15; Block 4; LogLevel 1;
 * ResearchLevel 8; Strategy 14. A text is read up to its NUL, whatever its size. */
QEL_API QEL_ERROR QEL_SetEngineOptionLogLevel(qel_engine* engine, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetEngineOptionResearchLevel(qel_engine* engine, int code,
                                                   QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetEngineOptionStrategy(qel_engine* engine, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetEngineOptionBool(qel_engine* engine, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetEngineOptionInt(qel_engine* engine, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetEngineOptionString(qel_engine* engine, int code, const char* value,
                                            int size);
QEL_API QEL_ERROR QEL_SetEngineOptionBlock(qel_engine* engine, int code, const void* data,
                                           int size);
QEL_API QEL_ERROR QEL_SetSessionOptionBool(qel_session* session, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetSessionOptionInt(qel_session* session, int code, QEL_OptionValue value);
QEL_API QEL_ERROR QEL_SetSessionOptionString(qel_session* session, int code, const char* value,
                                             int size);
QEL_API QEL_ERROR QEL_SetSessionOptionBlock(qel_session* session, int code, const void* data,
                                            int size);

/* ==== Databases =============================================================================== */

typedef int QEL_StorageType;
enum {
  QEL_STORAGE_URLS = 1,        /* URL lists, masks and keywords: wf0001.dat, wf0002.dat, ... */
  QEL_STORAGE_SN_SCRIPTS = 3,  /* sna0001.dat, ... */
  QEL_STORAGE_CAT_SCRIPTS = 4, /* cat0001.dat, ...; serves the CAT and the AB strategy */
  QEL_STORAGE_SEA_SCRIPTS = 5, /* sea0001.dat, ... */
  QEL_STORAGE_WM_SCRIPTS = 6,  /* wm0001.dat, ... */
  QEL_STORAGE_STOP_WORDS = 7   /* built in: QEL_LoadBase with any path fills it */
};

/* Creates an empty database. Another type answers QEL_UNSUPPORTED and still gives a handle, which
 * holds nothing and must be released. */
QEL_API QEL_ERROR QEL_InitStorage(qel_engine* engine, QEL_StorageType type, qel_db** out);

/* Frees the database. It must outlive every session that was created over it. */
QEL_API QEL_ERROR QEL_LeaveStorage(qel_db* db);

/* Loads the numbered base files of a directory, up to the first missing number. A damaged file is
 * logged and passed over; the answer is QEL_LOAD_FAILED only when none loads.
 * A URL database is sealed by the load: it finds nothing before, and takes no more loads after.
 * Script bases are programs and run with the host's rights: load only what you trust. */
QEL_API QEL_ERROR QEL_LoadBase(qel_db* db, const char* path);
QEL_API QEL_ERROR QEL_LoadBaseW(qel_db* db, const wchar_t* path);

/* Loads one base file from memory: packed as on disk, or already unpacked. A `finish` greater than
 * 0 marks the last buffer and seals a URL database. */
QEL_API QEL_ERROR QEL_LoadBufferBase(qel_db* db, const void* buffer, size_t length, int finish);
QEL_API QEL_ERROR QEL_LoadUnpackedBufferBase(qel_db* db, const void* buffer, size_t length,
                                             int finish);

/* No database takes single entries: this checks `db` and `entry` and changes nothing. */
QEL_API QEL_ERROR QEL_LoadEntry(qel_db* db, const void* entry, uint32_t second, uint32_t third);

/* Writes the major and the minor version of the handle. */
QEL_API QEL_ERROR QEL_GetDBVersion(const qel_db* db, int out[2]);

/* ==== Database loader ========================================================================= */

/* Runs a Lua configuration script, which is trusted code, and notes the base files that it lists
 * for each type. Answers QEL_MISSING without the file and QEL_FAILED when it does not run.
 * C++ hosts may use the class in <qelengine/base_loader.h> instead. */
QEL_API QEL_ERROR QEL_DbLoaderInit(const qel_engine* engine, const char* config, void** out);
QEL_API QEL_ERROR QEL_DbLoaderInitW(const qel_engine* engine, const wchar_t* config, void** out);

/* Loads the files noted for one type into a new database: all of them, or QEL_LOAD_FAILED. */
QEL_API QEL_ERROR QEL_DbLoaderLoad(void* loader, QEL_StorageType type);

/* The databases loaded so far, ready for QEL_CreateSession; 0 and null when there are none. The
 * loader owns the handles and the array, which stays valid until the loader is released. */
QEL_API unsigned QEL_DbLoaderCount(void* loader);
QEL_API qel_db** QEL_DbLoaderBases(void* loader);

/* Frees the loader and its databases. */
QEL_API QEL_ERROR QEL_DbLoaderRelease(void* loader);

/* ==== Sessions ================================================================================ */

/* Opens a session over `count` databases, which are asked in this order. The array is copied; the
 * databases are borrowed. */
QEL_API QEL_ERROR QEL_CreateSession(qel_engine* engine, qel_db** handles, int count,
                                    qel_session** out);

/* Builds the strategy that QEL_OPT_STRATEGY names. Either callback may be null. Answers QEL_MISSING
 * when SN has no SN scripts, or CAT lacks CAT scripts or a URL database. A second start, and any
 * analysis before the first, answers QEL_NOT_APPLICABLE. */
QEL_API QEL_ERROR QEL_StartSession(qel_session* session, QEL_ResultCallback result,
                                   QEL_DataCallback data, void* context);

/* Frees the session, started or not. A page in progress is dropped without reports. */
QEL_API QEL_ERROR QEL_StopSession(qel_session* session);

/* Starts a page and analyses its URL; a First call without a URL may continue that page.
 * The answer is the strategy's:
 *  - Legacy: QEL_OK.
 *  - SN, SEA, WM: QEL_NEED_MORE when the scripts want the content, QEL_SKIP when they do not.
 *  - CAT: QEL_NEED_MORE when the research level asks for content, else the URL script's result.
 *  - AB: the URL script's result. */
QEL_API QEL_ERROR QEL_AnalyseByUrlOnly(qel_session* session, const char* url);

/* The same, but with QEL_OPT_INTERNAL_RETRIEVER the page also ends at once, as a page without
 * content: the library never fetches anything. SN, SEA and WM then answer QEL_BAD_MODE. */
QEL_API QEL_ERROR QEL_AnalyseComplete(qel_session* session, const char* url);

/* Feed one HTTP message, split anywhere: First, any number of Next, then Last. Each may come
 * without data (null and 0). First drops whatever an unfinished page has left.
 *
 * A `url` is analysed first. When that answers QEL_OK or QEL_SKIP, a First call with data answers
 * the same and the page is over: its content is not looked at and Next and Last are refused. Under
 * the legacy strategy this is always so; to have both, call QEL_AnalyseByUrlOnly and then First
 * without a URL. The legacy strategy also leaves alone a stream that starts with a status line.
 *
 * Answers:
 *  - QEL_OK: go on. Last without data also answers this when the strategy failed.
 *  - QEL_SKIP: the page is not analysed any further.
 *  - QEL_NOT_APPLICABLE: Next or Last outside a page; from Last also "nothing to conclude".
 *  - QEL_UNSUPPORTED, QEL_DECODE_FAILED: the body is in the "compress" coding, or does not inflate.
 *    Broken chunk framing has no code: the body just ends where the framing breaks.
 *  - QEL_FAILED: a script failed on this chunk, or its output could not be framed and went to the
 *    data callback as it was. The page may go on.
 *  - QEL_NO_MEMORY, also from inside a script: the page cannot go on, but the session can.
 * A First whose data the input filter refuses does not begin the page, so Next and Last are then
 * refused. A Last whose data the input filter refuses leaves the page open, so it may come again.
 * A Last that the strategy fails on leaves the page open too, but its bytes may have reached the
 * data callback already: begin the next page rather than send it again. */
QEL_API QEL_ERROR QEL_AnalyseByContentFirst(qel_session* session, const char* url, const void* data,
                                            size_t size);
QEL_API QEL_ERROR QEL_AnalyseByContentNext(qel_session* session, const void* data, size_t size);
QEL_API QEL_ERROR QEL_AnalyseByContentLast(qel_session* session, const void* data, size_t size);

/* A whole message at once: First without a URL and, when that answers QEL_OK, Last. */
QEL_API QEL_ERROR QEL_AnalyseByContentOnly(qel_session* session, const void* data, size_t size);

/* As the calls above, but the scripted strategies also hand the message to the data callback:
 * decoded, with the chosen replacements, in its own character set, and framed to match. From the
 * first of these calls on, every analysis call of the session does so.
 *
 * A page that ends with its URL (see above) does not reach the data callback, and the host forwards
 * it itself; after a URL that answered QEL_SKIP these calls answer QEL_SKIP at once. Any other page
 * comes through the callback whole, so keep feeding it after QEL_SKIP or QEL_FAILED. To tell the
 * two apart, ask QEL_AnalyseByUrlOnly first. The legacy strategy never calls the data callback. */
QEL_API QEL_ERROR QEL_AnalyseAndTransformFirst(qel_session* session, const char* url,
                                               const void* data, size_t size);
QEL_API QEL_ERROR QEL_AnalyseAndTransformNext(qel_session* session, const void* data, size_t size);
QEL_API QEL_ERROR QEL_AnalyseAndTransformLast(qel_session* session, const void* data, size_t size);

/* A whole message at once: First, then Last. Answers First's code unless that is QEL_OK. */
QEL_API QEL_ERROR QEL_AnalyseAndTransform(qel_session* session, const char* url, const void* data,
                                          size_t size);

/* ==== Properties ============================================================================== */

/* Properties are texts unless marked N, a uint32_t. Those marked I are told apart by their index;
 * the others ignore it. The host may change those marked W. */
enum QEL_PropertyType {
  QEL_PT_CATEGORY = 1, /* N; the legacy strategy reports a white-listed URL as 0 */
  QEL_PT_WEIGHT = 2,   /* N */
  QEL_PT_REASON = 3,   /* N, a QEL_Reason */
  QEL_PT_SN = 4,
  QEL_PT_SOURCE = 5,
  QEL_PT_SOURCE_DETAILS = 6,
  QEL_PT_CURRENT_USER_ID = 7,
  QEL_PT_DIRECTION = 8,            /* N, a QEL_Direction */
  QEL_PT_SN_MESSAGE_ORDER_NUM = 9, /* N */
  QEL_PT_SN_MESSAGE_ID = 10,
  QEL_PT_SN_MESSAGE_STATUS = 11,
  QEL_PT_SN_MESSAGE_DATE = 12,
  QEL_PT_SN_MESSAGE_SUBJECT = 13, /* W */
  QEL_PT_SN_MESSAGE_BODY = 14,    /* W */
  QEL_PT_FROM_ID = 15,
  QEL_PT_FROM_PROFILE_URL = 16,
  QEL_PT_FROM_NAME = 17,      /* W */
  QEL_PT_FROM_FULL_NAME = 18, /* W */
  QEL_PT_FROM_EMAIL = 19,
  QEL_PT_TO_ID = 20,          /* I */
  QEL_PT_TO_PROFILE_URL = 21, /* I */
  QEL_PT_TO_NAME = 22,        /* I */
  QEL_PT_TO_FULL_NAME = 23,   /* I */
  QEL_PT_TO_EMAIL = 24,       /* I */
  QEL_PT_DIRECTORY = 25,      /* I W */
  QEL_PT_SUB_DIRECTORY = 26,  /* I W */
  QEL_PT_RESERVED_1 = 27,     /* I W */
  QEL_PT_RESERVED_2 = 28,     /* I W */
  QEL_PT_RESERVED_3 = 29      /* I W */
};

typedef enum QEL_Reason {
  QEL_REASON_BASES = 1,     /* listed in a database */
  QEL_REASON_HEURISTIC = 2, /* found by analysing the content */
  QEL_REASON_HEURISTIC_UNCERTAIN = 4
} QEL_Reason;

enum QEL_Direction { QEL_DIRECTION_UNKNOWN = 1, QEL_DIRECTION_IN = 2, QEL_DIRECTION_OUT = 3 };

/* Reads the first matching property that is not empty, or answers QEL_NOT_APPLICABLE. A text comes
 * in QEL_OPT_OUTPUT_ENCODING, without a NUL; when it cannot be converted it comes in UTF-8 with
 * QEL_UNSUPPORTED. `*value` lives until the property is read again or the callback returns. */
QEL_API QEL_ERROR QEL_GetPropertyValue(PropertyList* list, int type, int index, const void** value,
                                       size_t* length);

/* Replaces the first matching writable property, or answers QEL_NOT_APPLICABLE. The text is given
 * in QEL_OPT_OUTPUT_ENCODING (QEL_UNSUPPORTED when it cannot be converted), is escaped for a form
 * or for JSON when the script asked for that, and takes the old text's place in the output. */
QEL_API QEL_ERROR QEL_SetPropertyValue(PropertyList* list, int type, int index, const void* data,
                                       size_t length);

/* The same with index 0. */
QEL_API QEL_ERROR QEL_GetPropertyValueEx(PropertyList* list, int type, const void** value,
                                         size_t* length);
QEL_API QEL_ERROR QEL_SetPropertyValueEx(PropertyList* list, int type, const void* data,
                                         size_t length);

/* Second names of the four calls above. */
QEL_API QEL_ERROR QEL_GetPropertyValueString(PropertyList* list, int type, int index,
                                             const void** value, size_t* length);
QEL_API QEL_ERROR QEL_SetPropertyValueString(PropertyList* list, int type, int index,
                                             const void* data, size_t length);
QEL_API QEL_ERROR QEL_GetPropertyValueStringEx(PropertyList* list, int type, const void** value,
                                               size_t* length);
QEL_API QEL_ERROR QEL_SetPropertyValueStringEx(PropertyList* list, int type, const void* data,
                                               size_t length);

/* ==== HTTP processor ========================================================================== */

/* Creates a decoder for one HTTP message: what a session does to content before analysing it. */
QEL_API QEL_ERROR QEL_InitHttpProcessor(qel_engine* engine, qel_http_processor** processor);

/* Takes the next bytes of the message and hands what is ready to `callback`: de-chunked, inflated,
 * and without the header lines that no longer hold. End the message with a call without data; an
 * HTTP/1.0 response comes out only then, with its real Content-Length. A response other than 200
 * and a request other than GET or POST come out unchanged.
 *
 * QEL_OK and QEL_NEED_MORE both mean "go on", and either may come with output. QEL_UNSUPPORTED is
 * the "compress" coding and QEL_DECODE_FAILED a damaged body. With QEL_SKIP both the framing and
 * the coding were damaged, and the callback got this call's bytes as they were: of an HTTP/1.0
 * response, the whole message. */
QEL_API QEL_ERROR QEL_HttpProcess(qel_http_processor* processor, const void* data, size_t size,
                                  void* context, QEL_DataCallback callback);

/* Frees the processor. */
QEL_API QEL_ERROR QEL_ClearHttpProcessor(qel_http_processor* processor);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QELENGINE_QELENGINE_H_ */
