/*
 * Gathers the test objects made by the four factories, runs each through QTest::qExec in one
 * QApplication, and exits with 1 when any of them failed.
 */
#include "tst_rwlv.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    for (auto make :
         {makeLogDocumentTests, makeTextSearchTests, makeSettingsTests, makeWindowTests}) {
        for (auto& test : make())
            tests.push_back(std::move(test));
    }
    int failures = 0;
    for (const auto& test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
