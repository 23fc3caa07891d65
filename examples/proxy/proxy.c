/*
 * What a proxy does with qelengine: it rewrites a response through SEA scripts on its way.
 *
 *   qel_proxy SAMPLES URL RESPONSE [PIECE]
 *
 * Loads the SEA script base of the folder SAMPLES, reads the captured HTTP response in the file
 * RESPONSE in pieces of PIECE bytes (512 by default), as reads from a socket would bring it, and
 * writes to standard output what would go on to the client.
 */
#include <errno.h>
#include <qelengine/qelengine.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
  default_piece_size = 512, /* about what a read from a socket brings */
  forward_size = 4096       /* a page that is not rewritten goes on in pieces of this size */
};

static int on_log(int level, const char* format, ...) {
  va_list args;
  if (level > QEL_LOG_WARNING) return 0;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  return 0;
}

/* What goes on to the client is what the data callback gets, and nothing else. */
static void on_data(void* client, const void* data, size_t length) {
  fwrite(data, 1, length, client);
}

static void fail(const char* step, QEL_ERROR result) {
  fprintf(stderr, "%s failed with code %d\n", step, result);
  exit(EXIT_FAILURE);
}

static void check(QEL_ERROR result, const char* step) {
  if (result != QEL_OK) fail(step, result);
}

/* The answer to a piece of the page. QEL_SKIP means that the rest passes unanalysed and
 * QEL_FAILED that a script failed on this piece: either way the page still comes through the data
 * callback, so the proxy goes on. QEL_DECODE_FAILED, QEL_UNSUPPORTED and QEL_NO_MEMORY mean that
 * bytes are missing, and the proxy drops the connection. QEL_NOT_APPLICABLE would mean that the
 * calls came out of order. */
static void go_on(QEL_ERROR result, const char* step) {
  if (result != QEL_OK && result != QEL_SKIP && result != QEL_FAILED) fail(step, result);
}

static void rewrite(qel_session* session, FILE* response, size_t piece_size) {
  char* piece = malloc(piece_size);
  size_t size;
  if (!piece) fail("Making room for a piece", QEL_NO_MEMORY);
  go_on(QEL_AnalyseAndTransformFirst(session, NULL, NULL, 0), "Starting the page");
  while ((size = fread(piece, 1, piece_size, response)) > 0) {
    go_on(QEL_AnalyseAndTransformNext(session, piece, size), "Rewriting the page");
  }
  go_on(QEL_AnalyseAndTransformLast(session, NULL, 0), "Ending the page");
  free(piece);
}

/* The scripts do not want the page: the proxy forwards it as it came. */
static void forward(FILE* response) {
  char piece[forward_size];
  size_t size;
  while ((size = fread(piece, 1, sizeof piece, response)) > 0) fwrite(piece, 1, size, stdout);
}

int main(int argc, char** argv) {
  qel_engine* engine = NULL;
  qel_db* scripts = NULL;
  qel_session* session = NULL;
  const long piece_size = argc == 5 ? strtol(argv[4], NULL, 10) : default_piece_size;
  FILE* response;
  QEL_ERROR verdict;

  if (argc < 4 || argc > 5 || piece_size < 1) {
    fprintf(stderr, "usage: %s SAMPLES URL RESPONSE [PIECE]\n", argv[0]);
    return EXIT_FAILURE;
  }
  response = fopen(argv[3], "rb");
  if (response) ungetc(fgetc(response), response); /* a directory opens, but does not read */
  if (!response || ferror(response)) {
    fprintf(stderr, "Cannot read %s: %s\n", argv[3], strerror(errno));
    return EXIT_FAILURE;
  }

  check(QEL_CreateEngine(NULL, NULL, on_log, &engine), "Creating the engine");
  check(QEL_InitStorage(engine, QEL_STORAGE_SEA_SCRIPTS, &scripts), "Making the script database");
  check(QEL_LoadBase(scripts, argv[1]), "Loading the SEA scripts");
  check(QEL_CreateSession(engine, &scripts, 1, &session), "Creating a session");
  check(QEL_SetSessionOption(session, QEL_OPT_STRATEGY, QEL_STRATEGY_SEA), "Choosing SEA");
  check(QEL_StartSession(session, NULL, on_data, stdout), "Starting the session");

  /* QEL_NEED_MORE: the scripts want the content. QEL_SKIP: they do not. QEL_FAILED: a script
   * failed on the URL, and the content is analysed all the same. */
  verdict = QEL_AnalyseByUrlOnly(session, argv[2]);
  if (verdict == QEL_SKIP) {
    forward(response);
  } else if (verdict == QEL_NEED_MORE || verdict == QEL_FAILED) {
    rewrite(session, response, (size_t)piece_size);
  } else {
    fail("Analysing the URL", verdict);
  }
  if (ferror(response)) {
    fprintf(stderr, "Cannot read %s: %s\n", argv[3], strerror(errno));
    return EXIT_FAILURE;
  }
  fclose(response);

  check(QEL_StopSession(session), "Stopping the session");
  check(QEL_LeaveStorage(scripts), "Releasing the scripts");
  check(QEL_StopEngine(engine), "Stopping the engine");
  check(QEL_CleanICU(), "Releasing ICU");
  return fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
