// Preloaded into the fault tests (LD_PRELOAD): once armed, write() to a file inside one folder
// behaves as on a full disk. Until then every write goes through unchanged.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

char g_folder[PATH_MAX]; // ends with '/'
std::atomic<bool> g_armed{false};
std::atomic<long long> g_room{0};

WriteFunction systemWrite() {
    static const auto function = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    return function;
}

bool inFolder(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    return std::strncmp(target, g_folder, std::strlen(g_folder)) == 0;
}

} // namespace

extern "C" {

// From now on the files in folder share room bytes; a write beyond them writes what fits and the
// next one fails with ENOSPC. A null folder disarms.
__attribute__((visibility("default"))) void rw_fault_fill(const char* folder, long long room) {
    g_armed = false;
    if (!folder)
        return;
    std::snprintf(g_folder, sizeof g_folder, "%s/", folder);
    g_room = room;
    g_armed = true;
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size) {
    if (g_armed && size > 0 && inFolder(fd)) {
        const long long room = g_room.load();
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min<size_t>(size, size_t(room));
        g_room -= static_cast<long long>(size);
    }
    return systemWrite()(fd, data, size);
}
}
