/*
 * A small host for qelengine.
 *
 *   qel_example SAMPLES              shows what the library does with the sample pages
 *   qel_example SAMPLES URL [FILE]   categorises a URL, and the page or HTTP response in FILE
 */
#include <errno.h>
#include <qelengine/qelengine.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A proxy would hand over whatever each read from its socket brings. */
enum { PIECE_SIZE = 512 };

/* Loads the sample bases through a configuration script, then runs URLs and pages through sessions
   and prints what the callbacks report. Each run opens a session, analyses the URL first, feeds
   the page in small pieces if there is one, and stops the session. Results come back only through
   the callbacks: on_category counts and prints categories, on_item may change a message, and
   on_data prints the rewritten stream. The engine and the loader are shared by all sessions and
   must outlive them. */
static const char* samples;
static qel_engine* engine;
static void* loader;
static int reports;

/* QEL_NEED_MORE and QEL_SKIP are ordinary answers to a URL or a piece of a page, so they pass as
   success. Any other code ends the program. */
static void check(QEL_ERROR result, const char* step) {
  if (result == QEL_OK || result == QEL_NEED_MORE || result == QEL_SKIP) return;
  fprintf(stderr, "%s failed with code %d\n", step, result);
  exit(EXIT_FAILURE);
}

static const char* sample(const char* name) {
  /* The buffer is shared by all calls, so a returned path holds only until the next call. */
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", samples, name);
  return path;
}

static FILE* open_page(const char* path) {
  FILE* page = fopen(path, "rb");
  /* Reading one byte brings out the error, and ungetc puts the byte back. In an empty file fgetc
     gives EOF without an error and ungetc(EOF) does nothing, so the file is accepted as an empty
     page. */
  if (page) ungetc(fgetc(page), page); /* a directory opens, but does not read */
  if (page && !ferror(page)) return page;
  fprintf(stderr, "Cannot read %s: %s\n", path, strerror(errno));
  exit(EXIT_FAILURE);
}

/* ---- Callbacks ------------------------------------------------------------------------------- */

static int on_log(int level, const char* format, ...) {
  va_list args;
  /* Higher levels are less severe, so only warnings and worse reach stderr. */
  if (level > QEL_LOG_WARNING) return 0;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  return 0;
}

/* Reads a property as 32 bits. One that cannot be had gives 0, which the caller cannot tell from a
   stored 0. */
static unsigned number(PropertyList* properties, int type) {
  const void* value;
  size_t length;
  if (QEL_GetPropertyValueEx(properties, type, &value, &length) != QEL_OK) return 0;
  return *(const uint32_t*)value;
}

static int on_category(void* context, int event, PropertyList* properties) {
  /* What a number means is up to whoever writes the bases. */
  static const char* const names[] = {"white list", "news", "shopping", "games", "cooking"};
  const unsigned category = number(properties, QEL_PT_CATEGORY);
  const int listed = number(properties, QEL_PT_REASON) == QEL_REASON_BASES;
  (void)context, (void)event;
  /* The category is unsigned, so one comparison guards the table: 4 prints "cooking", and 5 or
     more prints "unnamed". */
  printf("    category %u (%s), weight %u, reason: %s\n", category,
         category < sizeof names / sizeof *names ? names[category] : "unnamed",
         number(properties, QEL_PT_WEIGHT), listed ? "bases" : "heuristic");
  /* Lets categorise tell whether any category was reported, since the context goes unused. */
  ++reports;
  return QEL_ANSWER_CONTINUE;
}

static int on_item(void* context, int event, PropertyList* item) {
  static const char replacement[] = "(held for review)";
  const void* subject;
  size_t length;
  (void)context, (void)event;
  if (QEL_GetPropertyValueEx(item, QEL_PT_SN_MESSAGE_SUBJECT, &subject, &length) == QEL_OK) {
    /* The subject comes with a length, so nothing here counts on a terminating null: the length is
       checked before memcmp reads four bytes, and the print below is bounded by it. */
    const int is_spam = length >= 4 && memcmp(subject, "WIN ", 4) == 0;
    printf("    item: %.*s%s\n", (int)length, (const char*)subject, is_spam ? "  <- changed" : "");
    if (is_spam) {
      /* strlen leaves out the terminating null, so 17 bytes are passed; sizeof would give 18. */
      QEL_SetPropertyValueEx(item, QEL_PT_SN_MESSAGE_SUBJECT, replacement, strlen(replacement));
    }
  }
  return QEL_ANSWER_CONTINUE;
}

static void on_data(void* context, const void* data, size_t length) {
  /* Static because a piece of data can end in the middle of a line, and the next call has to carry
     on from there. */
  static int at_line_start = 1;
  const char* byte;
  (void)context;
  for (byte = data; length > 0; ++byte, --length) {
    if (*byte == '\r') continue;
    /* The margin is printed when a line's first byte arrives. "a\r\n\r\nb" comes out as "    | a",
       "    |" and "    | b", with no trailing space on the empty line. */
    if (at_line_start) fputs(*byte == '\n' ? "    |" : "    | ", stdout);
    putchar(*byte);
    at_line_start = *byte == '\n';
  }
}

/* ---- Sessions -------------------------------------------------------------------------------- */

static qel_session* open_session(int strategy, QEL_ResultCallback result, QEL_DataCallback data) {
  /* The session works on the bases that the loader holds, and its options are set before it
     starts. */
  qel_session* session;
  check(QEL_CreateSession(engine, QEL_DbLoaderBases(loader), (int)QEL_DbLoaderCount(loader),
                          &session),
        "Creating a session");
  QEL_SetSessionOption(session, QEL_OPT_STRATEGY, strategy);
  QEL_SetSessionOptionBool(session, QEL_OPT_ASAP_CATEGORIZATION, 0);
  check(QEL_StartSession(session, result, data, NULL), "Starting a session");
  return session;
}

/* Continues the page whose URL has been analysed. Without a data callback nothing is handed on, so
 * the transforming calls serve every session here. */
static void feed(qel_session* session, FILE* page) {
  char piece[PIECE_SIZE];
  size_t size;
  /* The first and last calls carry no bytes; they only mark the ends of the page, and all content
     goes through the calls in between. This function also closes the page. */
  check(QEL_AnalyseAndTransformFirst(session, NULL, NULL, 0), "Starting the page");
  while ((size = fread(piece, 1, sizeof piece, page)) > 0) {
    check(QEL_AnalyseAndTransformNext(session, piece, size), "Analysing the page");
  }
  check(QEL_AnalyseAndTransformLast(session, NULL, 0), "Ending the page");
  fclose(page);
}

static void categorise(int strategy, const char* url, const char* path) {
  /* Opened before the session, so an unreadable file ends the program before anything is analysed. */
  FILE* page = path ? open_page(path) : NULL;
  qel_session* session = open_session(strategy, on_category, NULL);
  const char* folder_end = path ? strrchr(path, '/') : NULL;
  /* Prints only the file's name: "samples/soup.html" becomes "soup.html", and a path without a
     slash is printed whole. */
  printf("  %s%s%s\n", url, path ? " with " : "", folder_end ? folder_end + 1 : path ? path : "");
  /* Reset before the URL is analysed, because that call can already report categories. */
  reports = 0;
  check(QEL_AnalyseByUrlOnly(session, url), "Analysing the URL");
  if (page) feed(session, page);
  if (reports == 0) puts("    no category");
  QEL_StopSession(session);
}

static void rewrite(const char* url, const char* path) {
  qel_session* session = open_session(QEL_STRATEGY_SN, on_item, on_data);
  printf("  %s\n", url);
  check(QEL_AnalyseByUrlOnly(session, url), "Analysing the URL");
  /* The changes made in on_item show up in what on_data prints while the page is fed. */
  feed(session, open_page(path));
  QEL_StopSession(session);
}

static void show_samples(void) {
  puts("URL lists and masks:");
  categorise(QEL_STRATEGY_LEGACY, "http://www.daily.example/world/today", NULL);
  categorise(QEL_STRATEGY_LEGACY, "https://chess.arcade.example/play", NULL);
  categorise(QEL_STRATEGY_LEGACY, "http://shop.example/", NULL);
  categorise(QEL_STRATEGY_LEGACY, "http://shop.example/help", NULL);

  puts("\nKeywords in a page's title and links:");
  categorise(QEL_STRATEGY_LEGACY, "http://blog.example/soup", sample("soup.html"));

  puts("\nA script reads a gzip, chunked response:");
  categorise(QEL_STRATEGY_CAT, "http://blog.example/evening", sample("evening.http"));

  puts("\nA script finds messages, the host changes one, and the stream is rewritten:");
  rewrite("http://mail.example/inbox", sample("inbox.http"));
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    fprintf(stderr, "usage: %s SAMPLES [URL [FILE]]\n", argv[0]);
    return EXIT_FAILURE;
  }
  samples = argv[1];
  check(QEL_CreateEngine(NULL, NULL, on_log, &engine), "Creating the engine");
  check(QEL_DbLoaderInit(engine, sample("databases.lua"), &loader), "Reading the configuration");
  check(QEL_DbLoaderLoad(loader, QEL_STORAGE_URLS), "Loading the URL base");
  check(QEL_DbLoaderLoad(loader, QEL_STORAGE_CAT_SCRIPTS), "Loading the CAT scripts");
  check(QEL_DbLoaderLoad(loader, QEL_STORAGE_SN_SCRIPTS), "Loading the SN scripts");

  if (argc == 2) {
    show_samples();
  } else {
    /* With two arguments argv[3] is argv[argc], which C guarantees to be null, so categorise
       analyses the URL alone. */
    categorise(QEL_STRATEGY_CAT, argv[2], argv[3]);
  }

  /* Every session has been stopped by now, so the bases can go, and after them the engine they
     were loaded into. */
  QEL_DbLoaderRelease(loader);
  QEL_StopEngine(engine);
  QEL_CleanICU();
  return EXIT_SUCCESS;
}
