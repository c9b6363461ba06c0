// The tool paths file, read and written on a workspace without a window.
#include "tests/batch/BatchTest.h"

class TestToolPaths : public QObject {
    Q_OBJECT

private slots:
    // ---- Tool paths file ---------------------------------------------------------------------

    void readToolPaths_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("fileDest");
        // Alpha, beta, Dup, Dup, Twin, Twin, basepath
        QTest::addColumn<QStringList>("tools");
        // Seven empty strings, one per group in the order given above. with fills only the listed
        // indexes.
        const QStringList none(7);
        auto with = [&](std::initializer_list<std::pair<int, const char*>> set) {
            QStringList tools = none;
            for (const auto& [index, path] : set)
                tools[index] = QString::fromUtf8(path);
            return tools;
        };
        // Keys match regardless of letter case. Dup gets index 3, the second Dup, being the first
        // of the name that requires a tool. A repeated key fills the name's next stage, or
        // overwrites the last one when it runs out.
        QTest::newRow("keys in any letter case")
            << L({"BASEPATH = /b", "FileDest = /d", "aLpHa = {bin}/A"}) << "/b"
            << "/d" << with({{0, "{bin}/A"}});
        QTest::newRow("a group without a tool gets none") << L({"beta = {bin}/A"}) << ""
                                                          << "" << none;
        QTest::newRow("first group of the name that requires a tool")
            << L({"Dup = {bin}/A"}) << ""
            << "" << with({{3, "{bin}/A"}});
        QTest::newRow("same key twice: each line to its own stage of the name")
            << L({"Twin = {bin}/A", "Twin = {bin}/B"}) << ""
            << "" << with({{4, "{bin}/A"}, {5, "{bin}/B"}});
        QTest::newRow("a line beyond the stages of the name goes to the last one")
            << L({"Alpha = {bin}/A", "Alpha = {bin}/B"}) << ""
            << "" << with({{0, "{bin}/B"}});
        // A path to a missing file is dropped, so the earlier, existing A stays.
        QTest::newRow("a tool that has gone is dropped")
            << L({"Alpha = {bin}/A", "Alpha = {bin}/gone"}) << ""
            << "" << with({{0, "{bin}/A"}});
        QTest::newRow("a folder is no tool") << L({"Alpha = {bin}"}) << ""
                                             << "" << none;
        QTest::newRow("group named basepath sets both") << L({"basepath = {bin}/C"}) << "{bin}/C"
                                                        << "" << with({{6, "{bin}/C"}});
        // "//Alpha" is an unknown key, and "{bin}/A // note" as a whole names no file, so nothing
        // is set.
        QTest::newRow("// is ordinary text")
            << L({"//Alpha = {bin}/A", "// note", "Alpha = {bin}/A // note"}) << ""
            << "" << none;
        QTest::newRow("lines without = and blank lines skipped")
            << L({"", "just words", "  Alpha={bin}/A  "}) << ""
            << "" << with({{0, "{bin}/A"}});
        QTest::newRow("empty paths") << L({"BasePath = ", "FileDest ="}) << ""
                                     << "" << none;
    }
    void readToolPaths() {
        QFETCH(QStringList, lines);
        QFETCH(QString, basePath);
        QFETCH(QString, fileDest);
        QFETCH(QStringList, tools);
        // BasePath starts as "old", so rows with no BasePath line show that reading clears it.
        // basePath and tools go through h.fill, while fileDest is compared as written.
        Harness h;
        h.writeToolPaths(QStringLiteral("tools.path"), lines);
        Workspace ws;
        ws.BasePath = QStringLiteral("old");
        h.loadInto(ws, QStringLiteral("tools.rws"));
        QCOMPARE(ws.Groups.size(), size_t(7));
        QStringList read;
        for (const auto& group : ws.Groups)
            read.append(group->ToolPath);
        QCOMPARE(read, h.fill(tools));
        QCOMPARE(ws.BasePath, h.fill(basePath));
        QCOMPARE(ws.FileDest, fileDest);
    }

    // With no paths file, reading clears BasePath and FileDest, leaves every tool empty and still
    // creates the Config folder.
    void noToolPathsFile() {
        Harness h;
        Workspace ws;
        ws.BasePath = QStringLiteral("old");
        ws.FileDest = QStringLiteral("old");
        h.loadInto(ws, QStringLiteral("tools.rws"));
        QCOMPARE(ws.BasePath, QString());
        QCOMPARE(ws.FileDest, QString());
        QVERIFY(QFileInfo(h.prog() + QStringLiteral("/Config")).isDir());
        for (const auto& group : ws.Groups)
            QCOMPARE(group->ToolPath, QString());
    }

    void toolPathsFileName_data() {
        QTest::addColumn<QString>("specFile");
        QTest::addColumn<QString>("fileName");
        // Only the first ".rws" is replaced, and the match is case-sensitive: "a.rws.rws" becomes
        // "a.path.rws", and "x.RWS" keeps its name.
        QTest::newRow("plain") << "Tools.rws"
                               << "Tools.path";
        QTest::newRow("first .rws only") << "a.rws.rws"
                                         << "a.path.rws";
        QTest::newRow("letter case counts") << "x.RWS"
                                            << "x.RWS";
    }
    void toolPathsFileName() {
        QFETCH(QString, specFile);
        QFETCH(QString, fileName);
        Workspace ws;
        ws.SpecFile = specFile;
        // With a portable root of /prog, the file always sits in /prog/Config.
        QCOMPARE(ToolPathsFile(ws, FileLocations::portable(QStringLiteral("/prog"))),
                 QStringLiteral("/prog/Config/") + fileName);
    }

    // Config is removed first, so WriteToolPaths must create it. The file holds BasePath,
    // FileDest, then the given pairs in their order, each as "key = value" with CRLF, in local
    // 8-bit encoding. An empty path is still written.
    void writeToolPaths() {
        Harness h;
        Workspace ws;
        h.loadInto(ws, QStringLiteral("tools.rws"));
        QVERIFY(QDir(h.prog() + QStringLiteral("/Config")).removeRecursively());
        const QString tool = h.bin() + QStringLiteral("/A");
        QString error;
        QVERIFY(WriteToolPaths(ws, FileLocations::portable(h.prog()), QString(),
                               QStringLiteral("/d"),
                               {{QStringLiteral("Alpha"), tool},
                                {QStringLiteral("Twin"), QString()},
                                {QStringLiteral("Twin"), tool}},
                               &error));
        QCOMPARE(readAll(h.prog() + QStringLiteral("/Config/tools.path")),
                 (QStringLiteral("BasePath = \r\nFileDest = /d\r\nAlpha = ") + tool +
                  QStringLiteral("\r\nTwin = \r\nTwin = ") + tool + QStringLiteral("\r\n"))
                     .toLocal8Bit());
        ws.BasePath = QStringLiteral("old");
        // Reading back maps the two Twin lines to the two Twin groups in order, so only the second
        // gets the tool. Groups not written get nothing.
        ReadToolPaths(ws, FileLocations::portable(h.prog()));
        QCOMPARE(ws.BasePath, QString());
        QCOMPARE(ws.FileDest, QStringLiteral("/d"));
        QCOMPARE(
            toolPathsOf(ws),
            (QStringList{QStringLiteral("Alpha=") + tool, QStringLiteral("beta="),
                         QStringLiteral("Dup="), QStringLiteral("Dup="), QStringLiteral("Twin="),
                         QStringLiteral("Twin=") + tool, QStringLiteral("basepath=")}));

        // Config is a file: nothing can be written there.
        QVERIFY(QDir(h.prog() + QStringLiteral("/Config")).removeRecursively());
        // Config is now a plain file, so no folder can be made there and writing must fail with an
        // error text.
        writeAll(h.prog() + QStringLiteral("/Config"), "x");
        QVERIFY(!WriteToolPaths(ws, FileLocations::portable(h.prog()), QString(), QString(), {},
                                &error));
        QVERIFY(!error.isEmpty());
    }

    void setToolPathAndExeFilter() {
        Harness h;
        Workspace ws;
        h.loadInto(ws, QStringLiteral("tools.rws"));
        // SetToolPath matches names with letter case, so "alpha" sets nothing. It does not check
        // the path: /no/such/file is kept. Of the two Twin groups only the first is set.
        SetToolPath(ws, QStringLiteral("alpha"), QStringLiteral("/x"));
        QCOMPARE(toolPathsOf(ws).value(0), QStringLiteral("Alpha="));
        SetToolPath(ws, QStringLiteral("Twin"), QStringLiteral("/no/such/file"));
        QCOMPARE(toolPathsOf(ws).mid(4, 2),
                 (QStringList{QStringLiteral("Twin=/no/such/file"), QStringLiteral("Twin=")}));
        // Alpha gets its own filter and beta a default executables filter. ALPHA matches no group
        // and falls back to all files.
        QCOMPARE(GetExeFilter(ws, QStringLiteral("Alpha")),
                 QStringLiteral("Tools (*.tool)|*.tool"));
        QCOMPARE(GetExeFilter(ws, QStringLiteral("beta")),
                 QStringLiteral("All Executables (*.exe)|*.exe"));
        QCOMPARE(GetExeFilter(ws, QStringLiteral("ALPHA")), QStringLiteral("All Files (*.*)|*.*"));
    }
};

QTEST_MAIN(TestToolPaths)
#include "tst_tool_paths.moc"
