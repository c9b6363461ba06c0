#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rw;

class TestCommon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << L{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\n\rb\n\nc") << L{"a", "", "b", "", "c"};
        QTest::newRow("cr at end of crlf pair") << QByteArray("a\r") << L{"a"};
        QTest::newRow("blank lines kept") << QByteArray("\r\n\r\n") << L{"", ""};
        QTest::newRow("nul kept") << QByteArray("a\0b\n", 4) << L{QByteArray("a\0b", 3)};
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(rw::splitLines(bytes), lines);
    }

    void splitKeyValue_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << "Name = Value" << true << "name"
                                << "Value";
        QTest::newRow("no blanks") << "KEY=v" << true << "key"
                                   << "v";
        QTest::newRow("second equals is value") << "a = b = c" << true << "a"
                                                << "b = c";
        QTest::newRow("empty key") << "= v" << true << ""
                                   << "v";
        QTest::newRow("empty value") << "k =" << true << "k"
                                     << "";
        QTest::newRow("tabs trimmed") << "\tk\t=\tv\t" << true << "k"
                                      << "v";
        QTest::newRow("only A to Z lowered")
            << QStringLiteral("ÄB=1") << true << QStringLiteral("Äb") << "1";
        QTest::newRow("no equals") << "no equals" << false << ""
                                   << "";
    }
    void splitKeyValue() {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto kv = rw::splitKeyValue(line);
        QCOMPARE(kv.has_value(), found);
        if (found) {
            QCOMPARE(kv->key, key);
            QCOMPARE(kv->value, value);
        }
    }

    void values() {
        QVERIFY(readBool(u"TRUE"));
        QVERIFY(readBool(u"-1"));
        QVERIFY(!readBool(u"0"));
        QVERIFY(!readBool(u"yes"));
        QCOMPARE(parseInteger(u"-12"), std::optional<int>(-12));
        QCOMPARE(parseInteger(u" 1"), std::nullopt);
        QCOMPARE(parseInteger(u"99999999999"), std::nullopt);
        QCOMPARE(parseNumber(u" 1e3 "), std::optional<double>(1000.0));
        QCOMPARE(parseNumber(u"12,5"), std::nullopt);
        QCOMPARE(parseNumber(u"inf"), std::nullopt);
    }

    void saveKeepsOldFileOnFailure() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QString error;
        QVERIFY(saveFile(path, "old", &error));
        QVERIFY(!saveFile(dir.path(), "x", &error));
        QVERIFY(error.contains(dir.path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void saveSetsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.sh"));
        QVERIFY(saveFile(path, "echo\n", nullptr,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFileInfo(path).isExecutable());
    }
};

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
