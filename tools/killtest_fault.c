/* A broken store for checking tools/killtest.py itself: preloaded into the
 * game (LD_PRELOAD), it changes how the save file gvy1.0.0.json is put in
 * place, so that the kill test must fail. KILLTEST_FAULT chooses how:
 *
 *   in-place  the new text is copied over the save file itself, a little at
 *             a time, instead of being renamed over it whole: a kill or a
 *             read during the copy meets half a file;
 *   late      every save reaches the file ten seconds late: a kill loses
 *             what the player did in those seconds.
 *
 * It stands for rename and renameat (the game renames through its data
 * folder's descriptor). Every other rename, and every rename without
 * KILLTEST_FAULT, is left alone.
 *
 *   cc -shared -fPIC -o killtest_fault.so tools/killtest_fault.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kSaveFile[] = "/gvy1.0.0.json";

static int copyInPlace(int fromFolder, const char* from, int toFolder, const char* to) {
    const int in = openat(fromFolder, from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    const int out = openat(toFolder, to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return -1;
    }
    char piece[256];
    ssize_t n;
    while ((n = read(in, piece, sizeof piece)) > 0) {
        if (write(out, piece, (size_t)n) != n) break;
        usleep(3000);
    }
    close(in);
    close(out);
    unlinkat(fromFolder, from, 0);
    return 0;
}

/* The fault to play on a rename to the save file's name, or NULL. */
static const char* faultFor(const char* to) {
    const char* fault = getenv("KILLTEST_FAULT");
    const size_t length = strlen(to), name = sizeof kSaveFile - 2; /* without the slash */
    if (!fault || length < name || strcmp(to + length - name, kSaveFile + 1) != 0) return NULL;
    if (length > name && to[length - name - 1] != '/') return NULL;
    return fault;
}

int rename(const char* from, const char* to) {
    static int (*next)(const char*, const char*);
    if (!next) next = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* fault = faultFor(to);
    if (fault && strcmp(fault, "in-place") == 0) return copyInPlace(AT_FDCWD, from, AT_FDCWD, to);
    if (fault && strcmp(fault, "late") == 0) sleep(10);
    return next(from, to);
}

/* The game renames through its data folder's descriptor. */
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static int (*next)(int, const char*, int, const char*);
    if (!next) next = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    const char* fault = faultFor(to);
    if (fault && strcmp(fault, "in-place") == 0) return copyInPlace(fromFolder, from, toFolder, to);
    if (fault && strcmp(fault, "late") == 0) sleep(10);
    return next(fromFolder, from, toFolder, to);
}
