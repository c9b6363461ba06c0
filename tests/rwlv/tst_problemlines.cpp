/*
 * Tests classifyLine, which tags a single line as None, Warning or Error, and TProblemScanner,
 * which takes bytes in pieces, splits them into lines and keeps the numbers of the problem lines
 * with counts and next/previous lookup. Real tool output comes from tools.log under RW_TESTDATA,
 * and hand-written lines pin down word, case and position rules. The scanner cases cut the same
 * bytes at every piece size and require the same result each time. They also show that an
 * unfinished last line is judged again as more of it arrives.
 */
#include "rwlv/core/ProblemLines.h"

#include <QFile>
#include <QTest>

using namespace rwlv;

namespace {

// An unreadable fixture gives one line instead of 27, so the size check in toolOutput_data fails,
// and the counts in nextAndPrevious do too.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(RW_TESTDATA "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QList<QByteArray> fixtureLines() {
    QList<QByteArray> lines = fixture("tools.log").split('\n');
    // The final newline leaves an empty last element; dropping it makes the list match the 27
    // entries of expected.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

class TestProblemLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lines of real gcc, make, Python and ImageMagick runs, and of a logging library.
    void toolOutput_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("problem");
        const int none = int(TProblem::None), warning = int(TProblem::Warning),
                  error = int(TProblem::Error);
        // Nine entries per row, indexed by line of tools.log: errors at 5, 7, 10, 11, 12, 15, 18,
        // 20, 22 and 26, and warnings at 2, 13, 19, 21, 23 and 24. That gives the 10 and 6 checked
        // in nextAndPrevious.
        const int expected[] = {
            none,  none,    warning, none,    none,    error,   none,    error, none,
            none,  error,   error,   error,   warning, none,    error,   none,  none,
            error, warning, error,   warning, error,   warning, warning, none,  error,
        };
        const QList<QByteArray> lines = fixtureLines();
        QCOMPARE(lines.size(), qsizetype(std::size(expected)));
        for (int i = 0; i < lines.size(); ++i)
            QTest::newRow(lines[i].left(60).constData()) << i << expected[i];
    }
    void toolOutput() {
        QFETCH(int, line);
        QFETCH(int, problem);
        // Each row reads the fixture again and picks its line by index, instead of carrying the
        // bytes in the table.
        QCOMPARE(int(classifyLine(fixtureLines().at(line))), problem);
    }

    void forms_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("problem");
        const int none = int(TProblem::None), warning = int(TProblem::Warning),
                  error = int(TProblem::Error);
        // Each ERROR here touches a letter or underscore, so none counts as the whole word.
        QTest::newRow("ERROR inside a word") << QByteArray("TERRORIST ERRORS ERROR_CODE") << none;
        QTest::newRow("ERROR at the end") << QByteArray("status: ERROR") << error;
        // Lower-case error needs a colon, while upper-case ERROR counts as a bare word, as in the
        // row above.
        QTest::newRow("lower-case error without colon") << QByteArray("no error found") << none;
        QTest::newRow("any case with colon") << QByteArray("ErRoR: x") << error;
        QTest::newRow("WARN inside a word") << QByteArray("WARNINGS FORWARN WARNED") << none;
        QTest::newRow("WARNING alone") << QByteArray("x WARNING") << warning;
        // A line with both problems is classed by the worse one.
        QTest::newRow("error wins over warning")
            << QByteArray("warning: first; error: second") << error;
        QTest::newRow("Traceback only at the start") << QByteArray("see Traceback") << none;
        QTest::newRow("make stars late in the line")
            << QByteArray("make: a long message with : *** in it") << none;
        // The linker forms count only after a section place such as (.text+0x5); the same words in
        // prose below stay None.
        QTest::newRow("linker: undefined reference")
            << QByteArray("link.c:(.text+0x5): undefined reference to `missing'") << error;
        QTest::newRow("linker: multiple definition")
            << QByteArray("b.o:(.bss+0x0): multiple definition of `x'; a.o:(.bss+0x0): first")
            << error;
        QTest::newRow("undefined reference in prose")
            << QByteArray("an undefined reference to x") << none;
        QTest::newRow("empty") << QByteArray() << none;
        // A line that is only a colon has nothing before it to match and is None.
        QTest::newRow("colon at the start") << QByteArray(":") << none;
    }
    void forms() {
        QFETCH(QByteArray, line);
        QFETCH(int, problem);
        QCOMPARE(int(classifyLine(line)), problem);
    }

    // Lines are counted as the editor counts them, whatever the line ends and wherever the
    // pieces are cut.
    void scannerCountsAcrossPieces_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<qsizetype>>("errorLines");
        QTest::addColumn<QList<qsizetype>>("warningLines");
        // CR LF is one line end, so the lines are 0 to 3.
        QTest::newRow("crlf") << QByteArray("a\r\nerror: x\r\nb\r\nWARN y\r\n")
                              << QList<qsizetype>{1} << QList<qsizetype>{3};
        QTest::newRow("lone cr and lf") << QByteArray("ERROR\r10%\rWARN\nok\n\nerror: z")
                                        << QList<qsizetype>{0, 5} << QList<qsizetype>{2};
        QTest::newRow("empty lines")
            << QByteArray("\n\n\r\n\rERROR") << QList<qsizetype>{4} << QList<qsizetype>{};
    }
    void scannerCountsAcrossPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<qsizetype>, errorLines);
        QFETCH(QList<qsizetype>, warningLines);
        // With piece 1, every CR LF is fed across two calls, yet it must still count as a single
        // line end.
        for (qsizetype piece = 1; piece <= bytes.size(); ++piece) {
            TProblemScanner scanner;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                scanner.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            QList<qsizetype> errors, warnings;
            for (const TProblemLine& p : scanner.lines())
                (p.problem == TProblem::Error ? errors : warnings).append(p.line);
            QCOMPARE(errors, errorLines);
            QCOMPARE(warnings, warningLines);
            QCOMPARE(scanner.errors(), errorLines.size());
            QCOMPARE(scanner.warnings(), warningLines.size());
        }
    }

    // The last line is looked at again as more of it arrives, as when a log grows.
    void lastLineGrows() {
        TProblemScanner scanner;
        // "build err" holds no problem yet, so the count is 0.
        scanner.feed("ok\nbuild err");
        QCOMPARE(scanner.errors(), 0);
        scanner.feed("or: it failed");
        QCOMPARE(scanner.errors(), 1);
        QCOMPARE(scanner.next(0), 1);
        scanner.feed("\nWARN");
        QCOMPARE(scanner.errors(), 1);
        QCOMPARE(scanner.warnings(), 1);
        QCOMPARE(scanner.next(1), 2);
    }

    void nextAndPrevious() {
        TProblemScanner scanner;
        scanner.feed(fixture("tools.log"));
        QCOMPARE(scanner.errors(), 10);
        QCOMPARE(scanner.warnings(), 6);
        QCOMPARE(scanner.next(-1), 2);
        QCOMPARE(scanner.next(2), 5);
        QCOMPARE(scanner.previous(5), 2);
        QCOMPARE(scanner.previous(2), -1);
        QCOMPARE(scanner.next(26), -1);
        QCOMPARE(scanner.previous(1000), 26);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestProblemLines)

#include "tst_problemlines.moc"
