// Saves one large file over and over, switching between two contents, until it is killed.
// Each content is one letter repeated; "saved" is printed after every completed save.
#include "common/SafeSave.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qsizetype size = QByteArray(argv[2]).toLongLong();
    const QByteArray contents[] = {QByteArray(size, 'A'), QByteArray(size, 'B')};
    for (unsigned long round = 0;; ++round) {
        QString error;
        if (!rw::saveFile(path, contents[round % 2], &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
