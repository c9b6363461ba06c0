// The preset file type made known to the desktop, as the dialog's .RWP Files button does.
#include "tests/options/OptionsTest.h"

// Covers the .RWP association in two layers. Pure helpers are tested for the desktop entry,
// quoting of its Exec line and editing of mimeapps.list. QtSystem::registerDocumentType is tested
// against throwaway user folders, with the desktop tools checked only where they are installed.
class TestAssociation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopEntryAndMimePackageAsInstalled();
    void desktopExec_data();
    void desktopExec();
    void mimeappsList_data();
    void mimeappsList();
    void association();
    void associationOpensPreset();
    void associationWithoutTools();
    void associationFailure_data();
    void associationFailure();
};

void TestAssociation::initTestCase() {
    // Nothing here may touch the real user's associations; the desktop tools take the generic
    // way, which the folders handed to them decide.
    QStandardPaths::setTestModeEnabled(true);
    // Unsetting XDG_DATA_HOME and XDG_CONFIG_HOME lets QStandardPaths derive both from HOME, which
    // UserFolders points into its temporary folder.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "DESKTOP_SESSION", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(name);
}

void TestAssociation::desktopEntryAndMimePackageAsInstalled() {
    // The association replaces an entry copied from the install: it must keep every field of it.
    const auto fields = [](const QString& text) {
        QMap<QString, QString> map;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                map.insert(line.left(equals), line.mid(equals + 1));
        }
        return map;
    };
    const QMap<QString, QString> installed = fields(QString::fromUtf8(
        readAll(QStringLiteral(RW_SOURCE_DIR "/resources/runwright.desktop.in"))));
    const QMap<QString, QString> written =
        fields(platform::desktopEntry(runwrightFacts(), QStringLiteral("/opt/rw/Runwright"),
                                      QStringLiteral("/opt/rw/icons/runwright.svg")));
    // With no blank or special character in the path, Exec is the bare path followed by %f.
    QCOMPARE(written.value(QStringLiteral("Exec")), QStringLiteral("/opt/rw/Runwright %f"));
    QCOMPARE(written.value(QStringLiteral("Icon")), QStringLiteral("/opt/rw/icons/runwright.svg"));
    // The written entry must have exactly the installed keys. Apart from Exec and Icon, every
    // value must match as well.
    QCOMPARE(written.keys(), installed.keys());
    for (auto it = installed.cbegin(); it != installed.cend(); ++it) {
        if (it.key() != u"Exec" && it.key() != u"Icon")
            QCOMPARE(written.value(it.key()), it.value());
    }
    // The package the install lays out declares the type as the program does.
    QCOMPARE(
        QString::fromUtf8(readAll(QStringLiteral(RW_SOURCE_DIR "/resources/runwright-preset.xml"))),
        platform::mimePackage(runwrightFacts().document, QString()));
}

void TestAssociation::desktopExec_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    // Bare where nothing needs quoting: an opener that splits at spaces reads it right too.
    QTest::newRow("plain") << QStringLiteral("/opt/rw-2.0/Runwright")
                           << QStringLiteral("/opt/rw-2.0/Runwright %f");
    // A blank forces quotes around the whole path, and %f stays outside them.
    QTest::newRow("blank") << QStringLiteral("/opt/my tools/Runwright")
                           << QStringLiteral("\"/opt/my tools/Runwright\" %f");
    // Quoting puts a backslash before $, ` and "; the string escape then doubles every backslash.
    QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/Runwright")
                            << QStringLiteral("\"/opt/\\\\$HOME/Runwright\" %f");
    QTest::newRow("quote") << QStringLiteral("/opt/a\"b/Runwright")
                           << QStringLiteral("\"/opt/a\\\\\"b/Runwright\" %f");
    QTest::newRow("backtick") << QStringLiteral("/opt/a`b/R")
                              << QStringLiteral("\"/opt/a\\\\`b/R\" %f");
    // A single backslash is doubled by quoting and doubled again by escaping, giving four
    // backslashes in the file, written as eight in the C++ literal.
    QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/R")
                               << QStringLiteral("\"/opt/a\\\\\\\\b/R\" %f");
    // % is doubled because the desktop entry format reads % as the start of a field code such as
    // %f.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/R")
                             << QStringLiteral("\"/opt/100%%/R\" %f");
    // Single quotes and semicolons only need the surrounding double quotes; no backslash is added.
    QTest::newRow("single quote and semicolon")
        << QStringLiteral("/opt/it's;here/R") << QStringLiteral("\"/opt/it's;here/R\" %f");
}

void TestAssociation::desktopExec() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(platform::desktopEntryExec(program), exec);
}

void TestAssociation::mimeappsList_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Lines in the Default Applications section carry no trailing semicolon, unlike those in Added
    // Associations.
    const QString entry = QStringLiteral("application/x-runwright-preset=runwright.desktop");
    // An empty input stands for a missing file. The result is a new section holding the one entry.
    QTest::newRow("no file") << QString()
                             << QStringLiteral("[Default Applications]\n") + entry + u'\n';
    // When the section is missing, it is appended after a blank line and the existing content is
    // kept unchanged.
    QTest::newRow("other section only")
        << QStringLiteral("[Added Associations]\ntext/plain=a.desktop;\n")
        << QStringLiteral(
               "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n") +
               entry + u'\n';
    // The entry is inserted at the end of its own section, before the blank line that precedes the
    // next section.
    QTest::newRow("added to the section, before the next")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n\n[Added "
                          "Associations]\nx/y=b.desktop;\n")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n") + entry +
               QStringLiteral("\n\n[Added Associations]\nx/y=b.desktop;\n");
    QTest::newRow("replaces the type's entry in place")
        << QStringLiteral(
               "[Default "
               "Applications]\napplication/x-runwright-preset=old.desktop\ntext/plain=a.desktop\n")
        << QStringLiteral("[Default Applications]\n") + entry +
               QStringLiteral("\ntext/plain=a.desktop\n");
    // The same type under Added Associations is left alone; only Default Applications gets the
    // entry.
    QTest::newRow("the type in another section stays")
        << QStringLiteral("[Added Associations]\napplication/x-runwright-preset=old.desktop;\n")
        << QStringLiteral("[Added Associations]\napplication/x-runwright-preset=old.desktop;\n\n"
                          "[Default Applications]\n") +
               entry + u'\n';
    // A missing final line end is supplied before the entry is added, so it does not join the last
    // line.
    QTest::newRow("no line end at the end")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n") + entry + u'\n';
    // Keys are compared whole: a longer type that merely starts with the same text is kept, and a
    // new line is added.
    QTest::newRow("a type that only begins alike")
        << QStringLiteral("[Default Applications]\napplication/x-runwright-preset-old=o.desktop\n")
        << QStringLiteral(
               "[Default Applications]\napplication/x-runwright-preset-old=o.desktop\n") +
               entry + u'\n';
}

void TestAssociation::mimeappsList() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(platform::withDefaultApplication(before,
                                              QStringLiteral("application/x-runwright-preset"),
                                              QStringLiteral("runwright.desktop")),
             after);
}

void TestAssociation::association() {
    UserFolders user;
    // The recording program's path, my bin/run wright, contains blanks, so the written Exec line
    // must quote it.
    const QString program = user.recordingProgram();
    platform::QtSystem system(runwrightFacts());
    QString error;
    QVERIFY2(system.registerDocumentType(program, &error), qPrintable(error));

    const QString data = UserFolders::data();
    // The data folder lies inside the temporary home, which shows that nothing reached the real
    // user's folders.
    QVERIFY2(data.startsWith(user.home.path()), qPrintable(data));
    const QByteArray package =
        readAll(data + QStringLiteral("/mime/packages/runwright-preset.xml"));
    QVERIFY(package.contains("<mime-type type=\"application/x-runwright-preset\">"));
    QVERIFY(package.contains("<glob pattern=\"*.rwp\"/>"));
    QVERIFY(package.contains("<comment>Runwright Preset File</comment>"));
    const QStringList entry =
        QString::fromUtf8(readAll(data + QStringLiteral("/applications/runwright.desktop")))
            .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(entry.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(entry.contains(QStringLiteral("Type=Application")));
    QVERIFY(entry.contains(QStringLiteral("Name=Runwright")));
    QVERIFY(entry.contains(QStringLiteral("Exec=") + platform::desktopEntryExec(program)));
    QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-runwright-preset;")));
    // Exactly one Icon line is allowed, and after its five-character "Icon=" prefix it must name
    // an existing file.
    const QStringList icons = entry.filter(QRegularExpression(QStringLiteral("^Icon=")));
    QCOMPARE(icons.size(), 1);
    QVERIFY2(QFileInfo(icons.constFirst().mid(5)).isFile(), qPrintable(icons.constFirst()));

    // run() gives nullopt when the validator exits with an error, so the check fails on any
    // complaint.
    if (UserFolders::installed(QStringLiteral("desktop-file-validate")))
        QVERIFY2(user.run(QStringLiteral("desktop-file-validate"),
                          {data + QStringLiteral("/applications/runwright.desktop")}),
                 "desktop-file-validate refused the desktop entry");
    // When update-mime-database is present, registration must have run it, leaving the compiled
    // type file and its glob in globs2.
    if (UserFolders::installed(QStringLiteral("update-mime-database"))) {
        QVERIFY(
            QFileInfo(data + QStringLiteral("/mime/application/x-runwright-preset.xml")).isFile());
        QVERIFY(readAll(data + QStringLiteral("/mime/globs2"))
                    .contains("application/x-runwright-preset:*.rwp"));
    }
    if (UserFolders::installed(QStringLiteral("update-desktop-database")))
        QVERIFY(readAll(data + QStringLiteral("/applications/mimeinfo.cache"))
                    .contains("application/x-runwright-preset=runwright.desktop;"));

    // The default-application query comes last, so the file checks above still run on machines
    // without xdg-utils.
    if (!UserFolders::installed(QStringLiteral("xdg-mime")))
        QSKIP("xdg-mime (xdg-utils) is not installed: the default application cannot be asked");
    QCOMPARE(
        user.run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("application/x-runwright-preset")}),
        std::optional<QString>(QStringLiteral("runwright.desktop")));
}

void TestAssociation::associationOpensPreset() {
    if (!UserFolders::installed(QStringLiteral("gio")) ||
        !UserFolders::installed(QStringLiteral("update-mime-database")))
        QSKIP("gio (libglib2.0-bin) and update-mime-database (shared-mime-info) are needed to open "
              "a file the way the desktop does");
    UserFolders user;
    const QString program = user.recordingProgram();
    platform::QtSystem system(runwrightFacts());
    QString error;
    QVERIFY2(system.registerDocumentType(program, &error), qPrintable(error));

    // The path contains a blank and a $ so that quoting is tested end to end through the desktop's
    // own opener.
    const QString preset = user.home.filePath(QStringLiteral("my presets/Fast $build.rwp"));
    QVERIFY(writeAll(preset, "RWP200\r\n"));
    // Only the last line of gio's output carries the content type, so the test takes that line
    // trimmed.
    QCOMPARE(user.run(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                              QStringLiteral("standard::content-type"), preset})
                 .value_or(QString())
                 .section(u'\n', -1)
                 .trimmed(),
             QStringLiteral("standard::content-type: application/x-runwright-preset"));
    // gio open starts the program without waiting for it. The test waits up to 20 seconds for
    // args.txt to fill, then expects exactly one argument: the whole preset path.
    QVERIFY(user.run(QStringLiteral("gio"), {QStringLiteral("open"), preset}));
    const QString args = user.home.filePath(QStringLiteral("args.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(args).size() > 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(args), QByteArray("1\n") + preset.toUtf8() + "\n", 5000);
}

void TestAssociation::associationWithoutTools() {
    UserFolders user;
    const QString program = user.recordingProgram();
    const QString config = UserFolders::config();
    QVERIFY(writeAll(config + QStringLiteral("/mimeapps.list"),
                     "[Added Associations]\ntext/plain=a.desktop;\n"));
    // None of the desktop's tools can be found: the default goes into mimeapps.list directly.
    const QTemporaryDir emptyBin;
    // PATH names an empty folder only while registering. It is restored before the checks so that
    // later lookups find the real tools.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    platform::QtSystem system(runwrightFacts());
    QString error;
    const bool registered = system.registerDocumentType(program, &error);
    qputenv("PATH", user.oldPath);
    QVERIFY2(registered, qPrintable(error));

    QVERIFY(QFileInfo(UserFolders::data() + QStringLiteral("/applications/runwright.desktop"))
                .isFile());
    // The existing section is kept and the default is appended after a blank line, as in the
    // "other section only" row of mimeappsList.
    QCOMPARE(readAll(config + QStringLiteral("/mimeapps.list")),
             QByteArray("[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n"
                        "application/x-runwright-preset=runwright.desktop\n"));
    if (!UserFolders::installed(QStringLiteral("xdg-mime")))
        QSKIP("xdg-mime (xdg-utils) is not installed: the default application cannot be asked");
    QCOMPARE(
        user.run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("application/x-runwright-preset")}),
        std::optional<QString>(QStringLiteral("runwright.desktop")));
}

void TestAssociation::associationFailure_data() {
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("reason");
    // Each reason is text the single error message must contain; for the folder cases it is the
    // system's error text.
    QTest::newRow("a file where the data folder must be")
        << QStringLiteral("data") << QStringLiteral("Not a directory");
    QTest::newRow("a file where the applications folder must be")
        << QStringLiteral("applications") << QStringLiteral("File exists");
    QTest::newRow("a failing tool")
        << QStringLiteral("tool") << QStringLiteral("update-mime-database failed: broken package");
    // The desktop's own answers after the files were written: the association did not take.
    QTest::newRow("the desktop keeps another opener")
        << QStringLiteral("opener")
        << QStringLiteral("the desktop still opens Runwright Preset File files with "
                          "other.desktop");
    QTest::newRow("the desktop takes presets for plain text")
        << QStringLiteral("filetype")
        << QStringLiteral("the desktop takes *.rwp files for text/plain, not "
                          "application/x-runwright-preset");
}

void TestAssociation::associationFailure() {
    QFETCH(QString, blocker);
    QFETCH(QString, reason);

    UserFolders user;
    const QTemporaryDir bin;
    // A plain file at the data location means no folder can be created below it.
    if (blocker == u"data") {
        QVERIFY(writeAll(UserFolders::data(), "not a folder"));
    } else if (blocker == u"applications") {
        QVERIFY(writeAll(UserFolders::data() + QStringLiteral("/applications"), "not a folder"));
    } else {
        // A stand-in for one tool: update-mime-database that fails, or xdg-mime that takes the
        // default and then answers its queries as a desktop where it did not take would.
        const bool broken = blocker == u"tool";
        const QString tool =
            broken ? QStringLiteral("update-mime-database") : QStringLiteral("xdg-mime");
        // The "opener" row answers the default query with another entry. The "filetype" row
        // answers it correctly, but its file type query returns text/plain.
        const QByteArray opener = blocker == u"opener" ? "other.desktop" : "runwright.desktop";
        QVERIFY(writeAll(bin.filePath(tool),
                         broken ? QByteArray("#!/bin/sh\necho 'broken package' >&2\nexit 3\n")
                                : "#!/bin/sh\ncase \"$1 $2\" in\n"
                                  "'query default') echo " +
                                      opener +
                                      " ;;\n"
                                      "'query filetype') echo text/plain ;;\n"
                                      "esac\n"));
        QFile::setPermissions(bin.filePath(tool),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + user.oldPath);
    }

    // The real system behind the dialog: the error box tells why, and nothing is complete.
    FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::QtSystem system(runwrightFacts());
    // A main window with fake dialogs and shell, but the real system, opened with no arguments.
    TfrmMain main(platform::Platform{dialogs, shell, system}, QStringList{});
    optionsDialog(main).Fill();
    // The button runs the registration; PATH is restored right after it.
    optionsDialog(main).cmdRWPFiles->click();
    qputenv("PATH", user.oldPath);

    // Each row must raise exactly one error containing its reason, no information box, and no
    // mimeapps.list in the configuration folder.
    const QStringList errors = dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(reason), qPrintable(errors.constFirst()));
    QVERIFY(dialogs.texts(FakeDialogs::Kind::Information).isEmpty());
    QVERIFY(!QFileInfo(UserFolders::config() + QStringLiteral("/mimeapps.list")).exists());
}

QTEST_MAIN(TestAssociation)
#include "tst_association.moc"
