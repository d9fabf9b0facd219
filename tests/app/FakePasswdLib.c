/* Loaded ahead of the C library into the game (LD_PRELOAD) by the home
 * tests: the password database's entry of the running user names the home
 * folder in GRIDVALE_FAKE_PASSWD_HOME, so that a test run by any user can
 * see which home the game falls back on without touching the real one.
 * Without the variable every call goes to the C library. Nothing here
 * allocates: the entry is written into the caller's buffer. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*getpwuid_r_fn)(uid_t, struct passwd*, char*, size_t, struct passwd**);

__attribute__((visibility("default"))) int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size,
                                                      struct passwd** result) {
    const char* home = getenv("GRIDVALE_FAKE_PASSWD_HOME");
    if (!home || uid != getuid()) {
        getpwuid_r_fn real = (getpwuid_r_fn)dlsym(RTLD_NEXT, "getpwuid_r");
        return real ? real(uid, entry, buffer, size, result) : ENOSYS;
    }
    static const char name[] = "player";
    const size_t homeSize = strlen(home) + 1;
    *result = NULL;
    if (size < sizeof name + homeSize + 2) return ERANGE;
    memcpy(buffer, name, sizeof name);
    memcpy(buffer + sizeof name, home, homeSize);
    char* empty = buffer + sizeof name + homeSize;
    empty[0] = '\0';
    memset(entry, 0, sizeof *entry);
    entry->pw_name = buffer;
    entry->pw_passwd = empty;
    entry->pw_uid = uid;
    entry->pw_gid = getgid();
    entry->pw_gecos = empty;
    entry->pw_dir = buffer + sizeof name;
    entry->pw_shell = empty;
    *result = entry;
    return 0;
}
