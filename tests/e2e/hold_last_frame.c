/* Keeps the game's last frame on the screen for tests/e2e/wayland.py:
 * preloaded into the game (LD_PRELOAD), it stops the game (SIGSTOP) the
 * first time the game reads its back buffer, which a run with --frames N
 * and --screenshot does once, after its last frame went to the window and
 * before the window closes. GRIDVALE_HOLD_FILE names a file it makes just
 * before it stops; the test then takes the compositor's picture of that
 * frame and lets the game go on (SIGCONT). Without GRIDVALE_HOLD_FILE it
 * changes nothing.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);

void glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    static int held;
    const char* file = getenv("GRIDVALE_HOLD_FILE");
    if (file && *file && !held) {
        held = 1;
        const int fd = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            raise(SIGSTOP);
        }
    }
    static ReadPixels real;
    if (!real) real = (ReadPixels)dlsym(RTLD_NEXT, "glReadPixels");
    if (real) real(x, y, width, height, format, type, pixels);
}
