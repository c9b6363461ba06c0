// Preloaded into the fault tests (LD_PRELOAD): once armed, write() to a file inside one folder
// behaves as on a full disk, or the process is killed at a chosen step of a save (after so many
// bytes, at the flush, at the rename, at the flush of the folder after it). Until then every call
// goes through unchanged.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using SyncFunction = int (*)(int);
using RenameFunction = int (*)(const char*, const char*);

char g_folder[PATH_MAX]; // ends with '/'
std::atomic<bool> g_armed{false};
std::atomic<long long> g_room{0};

// The step of a save at which rw_fault_kill_at ends the process.
enum class KillAt { Nothing, Bytes, DataSync, Rename, FolderSync };
std::atomic<KillAt> g_killAt{KillAt::Nothing};
std::atomic<long long> g_killBytes{0};

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

WriteFunction systemWrite() {
    static const auto function = next<WriteFunction>("write");
    return function;
}

[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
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

// From now on the process is killed at step of the next save: "bytes" once bytes have been
// written (what fits is written first), "fdatasync" before the file is flushed, "rename" before
// it takes the old file's place, "fsync" before the folder is flushed after the rename.
__attribute__((visibility("default"))) bool rw_fault_kill_at(const char* step, long long bytes) {
    const struct {
        const char* name;
        KillAt step;
    } steps[] = {{"bytes", KillAt::Bytes},
                 {"fdatasync", KillAt::DataSync},
                 {"rename", KillAt::Rename},
                 {"fsync", KillAt::FolderSync}};
    for (const auto& known : steps) {
        if (std::strcmp(step, known.name) == 0) {
            g_killBytes = bytes;
            g_killAt = known.step;
            return true;
        }
    }
    return false;
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    if (g_killAt == KillAt::DataSync)
        die();
    static const auto function = next<SyncFunction>("fdatasync");
    return function(fd);
}

__attribute__((visibility("default"))) int fsync(int fd) {
    if (g_killAt == KillAt::FolderSync && ::fcntl(fd, F_GETFL) >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
            die();
    }
    static const auto function = next<SyncFunction>("fsync");
    return function(fd);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    if (g_killAt == KillAt::Rename)
        die();
    static const auto function = next<RenameFunction>("rename");
    return function(from, to);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size) {
    if (g_killAt == KillAt::Bytes && size > 0) {
        const long long left = g_killBytes.load();
        if (left < static_cast<long long>(size)) {
            if (left > 0)
                systemWrite()(fd, data, size_t(left));
            die();
        }
        g_killBytes -= static_cast<long long>(size);
    }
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
