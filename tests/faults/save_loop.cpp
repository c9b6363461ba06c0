// Saves one file of SIZE bytes: first all of 'A', then all of 'B' with the process killed at STEP
// of that second save (through the preloaded fault shim). "saved" is printed after each completed
// save; a process that outlives the second save exits with status 3.
//
//   save_loop PATH SIZE STEP [BYTES]     STEP: bytes (after BYTES bytes), fdatasync, rename, fsync
#include "common/SafeSave.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>

using KillAtFunction = bool (*)(const char*, long long);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qsizetype size = QByteArray(argv[2]).toLongLong();
    const auto killAt = reinterpret_cast<KillAtFunction>(dlsym(RTLD_DEFAULT, "rw_fault_kill_at"));
    if (!killAt) {
        std::fprintf(stderr, "the fault shim is not preloaded\n");
        return 2;
    }
    QString error;
    if (!rw::saveFile(path, QByteArray(size, 'A'), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("saved\n");
    std::fflush(stdout);
    if (!killAt(argv[3], argc == 5 ? QByteArray(argv[4]).toLongLong() : 0))
        return 2;
    rw::saveFile(path, QByteArray(size, 'B'), &error);
    return 3;
}
