// The specification reader: its lines and its grammar, without a window.
#include "tests/specification/SpecificationTest.h"

class TestSpecificationReader : public QObject {
    Q_OBJECT

private slots:
    // --- The line level ---

    void cleanLine_data() {
        // Each row gives a raw line and what CleanLine must leave of it: the text before the first
        // "//", with blanks and control characters trimmed from both ends.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("comment only") << "// note"
                                      << "";
        QTest::newRow("blanks and tabs") << " \t \t"
                                         << "";
        QTest::newRow("comment cut, then trimmed") << "  key = value // note"
                                                   << "key = value";
        QTest::newRow("first comment wins") << "a // b // c"
                                            << "a";
        QTest::newRow("a value cannot hold a scheme") << "link = http://x.org|X"
                                                      << "link = http:";
        // Trimming takes \x01, \x1f and \x02 off the ends but stops at \x7f, so the blank between
        // key and \x7f counts as inner text and stays.
        QTest::newRow("control characters trimmed")
            << QStringLiteral("\x01\x1f key \x7f\x02") << QStringLiteral("key \x7f");
        QTest::newRow("single slash kept") << "a/b = c/d"
                                           << "a/b = c/d";
    }
    void cleanLine() {
        QFETCH(QString, line);
        QFETCH(QString, cleaned);
        int lineNumber = 11;
        // CleanLine edits the line in place and advances the counter it is given by one. A start
        // of 11 must therefore read 12 for every row, blank and comment-only lines included.
        CleanLine(line, lineNumber);
        QCOMPARE(line, cleaned);
        QCOMPARE(lineNumber, 12);
    }

    // IsFieldKind is an exact, case-sensitive match against the seven field keys. Other keys of
    // the grammar, a capitalised spelling and a bare prefix are all rejected.
    void isFieldKind_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fieldKind");
        for (const char* kind :
             {"labelbox", "checkbox", "editbox", "combobox", "browsebox", "colorbox", "spaces"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << true;
        QTest::newRow("hint") << "hint" << false;
        QTest::newRow("group") << "group" << false;
        QTest::newRow("not lower-cased") << "CheckBox" << false;
        QTest::newRow("prefix") << "edit" << false;
    }
    void isFieldKind() {
        QFETCH(QString, key);
        QFETCH(bool, fieldKind);
        QCOMPARE(IsFieldKind(key), fieldKind);
    }

    // ParseColor reads three blank-separated integers and weighs them 65536, 256 and 1 from first
    // to last, so "18 52 86" gives 18*65536 + 52*256 + 86. Fewer than three parts give 0.
    void parseColor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::newRow("third is red") << "0 0 255" << 255;
        QTest::newRow("second is green") << "0 1 0" << 256;
        QTest::newRow("first is blue") << "1 0 0" << 65536;
        QTest::newRow("two parts") << "1 2" << 0;
        QTest::newRow("one part") << "255" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("double blank") << "1  2 3" << 65536;
        // Parts are not clamped to a byte: a middle 256 times 256 lands in the first part's place
        // as 65536. A part reading -1 makes the whole value -1.
        QTest::newRow("carry") << "0 256 0" << 65536;
        QTest::newRow("all three") << "18 52 86" << (18 * 65536 + 52 * 256 + 86);
        // A part that is not a number counts as 0 without failing the whole text, so "1 x 3" gives
        // 65536 + 0 + 3 = 65539.
        QTest::newRow("word part reads 0") << "1 x 3" << 65539;
        QTest::newRow("negative part") << "0 0 -1" << -1;
        // The sum wraps in unsigned 32 bits. Three parts of 2147483647 weigh in as 2147483647 *
        // (65536 + 256 + 1) = 2147483647 * 65793, and only the low 32 bits, read back as int, are
        // expected.
        QTest::newRow("huge parts wrap, no overflow")
            << "2147483647 2147483647 2147483647"
            << static_cast<int>(static_cast<quint32>(2147483647LL * 65793));
    }
    void parseColor() {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(ParseColor(text), color);
    }

    // Each row lists the options as "label=value". Entries are split at "|", and each entry at its
    // first comma into a trimmed label and value.
    void splitComboOptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("two entries")
            << "Low,-l 1|High,-l 3" << QStringList{u"Low=-l 1"_s, u"High=-l 3"_s};
        QTest::newRow("no comma") << "A|B|C" << QStringList{};
        // An entry with no comma does not end the list while a later entry has one. "B" is carried
        // into the next label, giving "B|C=3", and "C,3" is still read on its own as "C=3".
        QTest::newRow("entry without comma joins the next label")
            << "A,1|B|C,3" << QStringList{u"A=1"_s, u"B|C=3"_s, u"C=3"_s};
        QTest::newRow("value keeps further commas")
            << "A,1,2|B,3" << QStringList{u"A=1,2"_s, u"B=3"_s};
        QTest::newRow("trimmed") << " A , 1 | B ,\t2 " << QStringList{u"A=1"_s, u"B=2"_s};
        // A last entry with no comma yields nothing, and a text with no comma at all yields no
        // options.
        QTest::newRow("trailing entry without comma ends the list")
            << "A,1|B" << QStringList{u"A=1"_s};
        // A bare comma is a complete entry whose label and value are both empty.
        QTest::newRow("empty label and value") << ",|," << QStringList{u"="_s, u"="_s};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitComboOptions() {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        QStringList got;
        // Label and value are joined with "=" so the whole list compares as one QStringList, and a
        // mismatch shows every option.
        for (const ComboOption& option : SplitComboOptions(text))
            got.append(option.Label + u'=' + option.Value);
        QCOMPARE(got, pairs);
    }

    // ReadInteger returns its second argument for anything but an optionally signed decimal
    // integer in int range. A fraction, hex, empty text and 99999999999 all give 7.
    void readValues() {
        QCOMPARE(ReadInteger(u"-12", 7), -12);
        QCOMPARE(ReadInteger(u"+3", 7), 3);
        QCOMPARE(ReadInteger(u"3.0", 7), 7);
        QCOMPARE(ReadInteger(u"0x10", 7), 7);
        QCOMPARE(ReadInteger(u"", 7), 7);
        QCOMPARE(ReadInteger(u"99999999999", 7), 7);
        // ReadNumber accepts exponents and a leading dot. A decimal comma, or a value that
        // overflows a double, falls back to the default 1.0.
        QCOMPARE(ReadNumber(u"2.5e3", 1.0), 2500.0);
        QCOMPARE(ReadNumber(u"-.5", 1.0), -0.5);
        QCOMPARE(ReadNumber(u"2,5", 1.0), 1.0);
        QCOMPARE(ReadNumber(u"1e999", 1.0), 1.0);
        // ReadBoolean is true only for the word true in any letter case. Digits, other words and a
        // trailing blank all read false.
        QVERIFY(ReadBoolean(u"TRUE"));
        QVERIFY(ReadBoolean(u"tRuE"));
        QVERIFY(!ReadBoolean(u"1"));
        QVERIFY(!ReadBoolean(u"yes"));
        QVERIFY(!ReadBoolean(u"true "));
    }

    void parseLink_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isLink");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << "www.example.org|Home" << true << "http://www.example.org"
                               << "Home";
        QTest::newRow("blanks around the bar")
            << "www.example.org/docs | Docs" << true << "http://www.example.org/docs"
            << "Docs";
        QTest::newRow("another scheme still gets http")
            << "ftp:files.example.org|Files" << true << "http://ftp:files.example.org"
            << "Files";
        QTest::newRow("second bar belongs to the caption") << "a.org|A|B" << true << "http://a.org"
                                                           << "A|B";
        QTest::newRow("no bar") << "www.example.org" << false << ""
                                << "";
    }
    void parseLink() {
        QFETCH(QString, value);
        QFETCH(bool, isLink);
        QFETCH(QString, address);
        QFETCH(QString, caption);
        const auto link = ParseLink(value);
        QCOMPARE(link.has_value(), isLink);
        if (link) {
            QCOMPARE(link->Address, address);
            QCOMPARE(link->Caption, caption);
        }
    }

    // --- The grammar ---

    void errors_data() {
        using K = SpecificationError::Kind;
        // Each row names a fixture that must stop the reader with one error, given by its kind,
        // the cleaned line it stopped on, that line's physical number and the full message text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<K>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* file, K kind, const QString& line,
                            int number, const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(file) << kind << line << number << text;
        };
        row("first line is not a key line", "err_first_line.rws", K::MissingEquals,
            QStringLiteral("Hello there"), 1,
            QStringLiteral("Expected: \"=\", got: Hello there\r\nLine: 1"));
        row("first key is not setup", "err_no_setup.rws", K::MissingSetup,
            QStringLiteral("Author = Somebody"), 3,
            QStringLiteral("Expected: \"Setup\", got: Author = Somebody\r\nLine: 3"));
        // A line starting with "=" has an empty key; before setup it is reported as a missing
        // Setup rather than a missing "=".
        row("empty key before setup", "err_empty_key_first.rws", K::MissingSetup,
            QStringLiteral("= value"), 1,
            QStringLiteral("Expected: \"Setup\", got: = value\r\nLine: 1"));
        // A lone opening or closing brace where a key line is expected is reported as a missing
        // "=", not as a brace error.
        row("only a brace", "err_only_brace.rws", K::MissingEquals, QStringLiteral("{"), 1,
            QStringLiteral("Expected: \"=\", got: {\r\nLine: 1"));
        // Where a brace is expected, a blank or comment-only line is not skipped. It is cleaned to
        // empty text and reported as the offending line, here and in the field case below.
        row("comment line between setup and brace", "err_setup_comment_before_brace.rws",
            K::MissingBrace, QString(), 2, QStringLiteral("Expected: \"{\", got: \r\nLine: 2"));
        // "layout :" with a blank before the colon is read as an ordinary key line and fails for
        // lack of "=".
        row("layout marker with a blank", "err_layout_blank_colon.rws", K::MissingEquals,
            QStringLiteral("layout :"), 3,
            QStringLiteral("Expected: \"=\", got: layout :\r\nLine: 3"));
        row("key after setup is not group", "err_missing_group.rws", K::MissingGroup,
            QStringLiteral("link = example.org|Example"), 5,
            QStringLiteral("Expected: \"Group\", got: link = example.org|Example\r\nLine: 5"));
        row("empty key between groups", "err_empty_key_between.rws", K::MissingGroup,
            QStringLiteral("= Tool"), 4,
            QStringLiteral("Expected: \"Group\", got: = Tool\r\nLine: 4"));
        row("extra closing brace", "err_extra_close.rws", K::MissingEquals, QStringLiteral("}"), 8,
            QStringLiteral("Expected: \"=\", got: }\r\nLine: 8"));
        row("group header without brace", "err_group_brace.rws", K::MissingBrace,
            QStringLiteral("name = Tool name"), 5,
            QStringLiteral("Expected: \"{\", got: name = Tool name\r\nLine: 5"));
        row("blank line after a field header", "err_field_brace.rws", K::MissingBrace, QString(), 8,
            QStringLiteral("Expected: \"{\", got: \r\nLine: 8"));
        row("stray brace in a field without hint", "err_stray_brace.rws", K::MissingEquals,
            QStringLiteral("{"), 9, QStringLiteral("Expected: \"=\", got: {\r\nLine: 9"));
        // Inside a hint a brace is reported as the start of a new object. The same brace in a
        // field without a hint, in the rows around it, is a missing "=".
        row("brace among hint lines", "err_hint_brace.rws", K::NewObject, QStringLiteral("{"), 10,
            QStringLiteral("Unexpected start of new object. (Did you miss a \"{\"?)\r\nLine: 10"));
        row("unclosed field, no hint", "err_unclosed_no_hint.rws", K::MissingEquals,
            QStringLiteral("{"), 10, QStringLiteral("Expected: \"=\", got: {\r\nLine: 10"));
        row("unclosed field with hint", "err_unclosed_with_hint.rws", K::NewObject,
            QStringLiteral("{"), 11,
            QStringLiteral("Unexpected start of new object. (Did you miss a \"{\"?)\r\nLine: 11"));
        // Line numbers count physical lines, blank and comment lines included.
        row("physical line number", "err_line_twelve.rws", K::MissingEquals,
            QStringLiteral("bad line"), 12,
            QStringLiteral("Expected: \"=\", got: bad line\r\nLine: 12"));
        row("line without equals in setup", "err_in_setup.rws", K::MissingEquals,
            QStringLiteral("oops"), 5, QStringLiteral("Expected: \"=\", got: oops\r\nLine: 5"));
        // Undecodable bytes of a binary file arrive as U+FFFD, and the message shows the line as
        // it was decoded.
        row("binary file", "binary.rws", K::MissingEquals, QStringLiteral("\uFFFDPNG"), 1,
            QStringLiteral("Expected: \"=\", got: \uFFFDPNG\r\nLine: 1"));
    }
    void errors() {
        QFETCH(QString, file);
        QFETCH(SpecificationError::Kind, kind);
        QFETCH(QString, line);
        QFETCH(int, number);
        QFETCH(QString, text);
        // The specification's own LineNumber must stop at the error's line rather than run on to
        // the end of the file.
        const Specification spec = parseFixture(file);
        QVERIFY(spec.Error.has_value());
        QCOMPARE(spec.Error->kind, kind);
        QCOMPARE(spec.Error->Line, line);
        QCOMPARE(spec.Error->LineNumber, number);
        QCOMPARE(spec.LineNumber, number);
        QCOMPARE(spec.Error->text(), text);
    }

    // What was read before an error stays; nothing after it is read.
    void errorKeepsWhatWasRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("specName");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("groups");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("brace missing after setup")
            << "err_setup_comment_before_brace.rws" << none << none << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("error inside setup")
            << "err_in_setup.rws"
            << "Chain"
            << "Ann" << QStringList{u"a.example|A"_s} << QStringList{} << QStringList{};
        // The group enters the result when its header is read, before its first field's brace, so
        // it stays with no fields after the error.
        QTest::newRow("group is made before its field's brace is read")
            << "err_field_brace.rws"
            << "Chain" << none << QStringList{} << QStringList{} << QStringList{u"Tool: "_s};
        // A field left open by the error is absent from its group, while the group itself is kept.
        QTest::newRow("unclosed field is never handed over")
            << "err_unclosed_no_hint.rws"
            << "Chain" << none << QStringList{} << QStringList{} << QStringList{u"Tool: "_s};
        QTest::newRow("groups and fields before the error")
            << "err_after_groups.rws"
            << "Chain"
            << "Ann" << QStringList{u"a.example|A"_s} << QStringList{u"first line"_s}
            << QStringList{u"One: check Tick"_s, u"Two: edit Level"_s};
    }
    void errorKeepsWhatWasRead() {
        QFETCH(QString, file);
        QFETCH(QString, specName);
        QFETCH(QString, author);
        QFETCH(QStringList, links);
        QFETCH(QStringList, layout);
        QFETCH(QStringList, groups);
        const Specification spec = parseFixture(file);
        QVERIFY(spec.Error.has_value());
        const QString none = QStringLiteral("<none>");
        QCOMPARE(spec.SpecName.value_or(none), specName);
        QCOMPARE(spec.SpecAuthor.value_or(none), author);
        QCOMPARE(spec.Links, links);
        QCOMPARE(spec.BatchCommands, layout);
        QCOMPARE(summary(spec), groups);
    }

    // SpecProgram stays unset because reading stops at the error inside setup. An unclosed field
    // with a hint is likewise dropped while its group is kept.
    void errorLeavesLaterSetupKeysUnread() {
        const Specification spec = parseFixture(QStringLiteral("err_in_setup.rws"));
        QVERIFY(!spec.SpecProgram.has_value());
        const Specification hinted = parseFixture(QStringLiteral("err_unclosed_with_hint.rws"));
        QVERIFY(hinted.Error.has_value());
        QCOMPARE(summary(hinted), QStringList{u"Tool: "_s});
    }

    // The end of the file ends the reading without an error in every state.
    void endOfFile_data() {
        // The lines column is the specification's LineNumber after reading ends, the count of
        // physical lines read, which is 0 for an empty file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("specName");
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("lines");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("empty file") << "empty.rws" << none << QStringList{} << QStringList{} << 0;
        QTest::newRow("comments only")
            << "comments_only.rws" << none << QStringList{} << QStringList{} << 3;
        QTest::newRow("after the setup header")
            << "eof_after_setup_header.rws" << none << QStringList{} << QStringList{} << 1;
        QTest::newRow("inside setup") << "eof_in_setup.rws"
                                      << "Chain" << QStringList{} << QStringList{} << 3;
        QTest::newRow("inside layout")
            << "eof_in_layout.rws"
            << "Chain" << QStringList{u"echo one"_s, u"echo two"_s} << QStringList{} << 5;
        QTest::newRow("setup without layout") << "setup_no_layout.rws"
                                              << "Plain" << QStringList{} << QStringList{} << 4;
        QTest::newRow("after a group header") << "eof_after_group_header.rws"
                                              << "Chain" << QStringList{} << QStringList{} << 4;
        QTest::newRow("after a field header")
            << "eof_after_field_header.rws"
            << "Chain" << QStringList{} << QStringList{u"Tool: "_s} << 7;
        // Reaching the end inside a field or its hint drops that field. A group left open keeps
        // every field closed before the end.
        QTest::newRow("inside a field: that field is dropped")
            << "eof_in_field.rws"
            << "Chain" << QStringList{} << QStringList{u"Tool: check One, label Two"_s} << 12;
        QTest::newRow("inside a hint: that field is dropped")
            << "eof_in_hint.rws"
            << "Chain" << QStringList{} << QStringList{u"Tool: check One"_s} << 12;
        QTest::newRow("inside a group: it keeps its fields")
            << "eof_in_group.rws"
            << "Chain" << QStringList{}
            << QStringList{u"First: check One"_s, u"Tool: check One, check Two"_s} << 17;
        QTest::newRow("LF and lone CR end lines too")
            << "mixed_line_ends.rws"
            << "Mixed" << QStringList{u"echo one"_s, u"echo two"_s} << QStringList{u"G: label x"_s}
            << 10;
    }
    void endOfFile() {
        QFETCH(QString, file);
        QFETCH(QString, specName);
        QFETCH(QStringList, layout);
        QFETCH(QStringList, groups);
        QFETCH(int, lines);
        const Specification spec = parseFixture(file);
        // QVERIFY2 prints the error text on failure, so an unexpected stop shows which line broke.
        QVERIFY2(!spec.Error, qPrintable(spec.Error ? spec.Error->text() : QString()));
        QCOMPARE(spec.SpecName.value_or(QStringLiteral("<none>")), specName);
        QCOMPARE(spec.BatchCommands, layout);
        QCOMPARE(summary(spec), groups);
        QCOMPARE(spec.LineNumber, lines);
    }

    void setupBlock() {
        const Specification spec = parseFixture(QStringLiteral("setup.rws"));
        QVERIFY(!spec.Error);
        QCOMPARE(spec.SpecName, QStringLiteral("My Chain"));
        QCOMPARE(spec.SpecAuthor, QStringLiteral("Second Author"));
        QCOMPARE(spec.SpecProgram, QStringLiteral("Game Engine"));
        // The filter is kept exactly as written, bars and wildcards included.
        QCOMPARE(spec.Filter, QStringLiteral("Maps (*.map)|*.map|All Files (*.*)|*.*"));
        // Links are kept as raw setup values and not parsed here. A line without a bar stays, and
        // so do blanks around a bar.
        QCOMPARE(spec.Links, (QStringList{u"www.example.org/docs | Docs"_s, u"no bar here"_s,
                                          u"ftp:files.example.org|Files"_s}));
        // Case and inner blanks kept, blank lines skipped, a comment cut, no "=" needed, and a
        // second marker is an ordinary line.
        QCOMPARE(spec.BatchCommands,
                 (QStringList{u"@echo off"_s, u"$ClassEXE=Compile   $ClassParam=Compile"_s,
                              u"set X = y"_s, u"layout:"_s, u"Call  \"$RWLV\""_s}));
        QCOMPARE(summary(spec), QStringList{u"Compile: check Fast"_s});
        const Specification plain = parseFixture(QStringLiteral("setup_no_layout.rws"));
        // Without their keys, SpecProgram and Filter remain unset optionals rather than empty
        // strings.
        QVERIFY(!plain.SpecProgram && !plain.Filter);
    }

    void groups() {
        const Specification spec = parseFixture(QStringLiteral("groups.rws"));
        QVERIFY2(!spec.Error, qPrintable(spec.Error ? spec.Error->text() : QString()));
        // No field line, no group; labels and spaces in their places; two groups of one name.
        QCOMPARE(summary(spec), (QStringList{u"Stage: label A label, spaces 2, check Tick, "
                                             u"spaces 0, label Second label"_s,
                                             u"Yes: spaces 0"_s, u"Cleared: label x"_s,
                                             u"Stage: label duplicate"_s}));
        // Groups keep file order, duplicates included. Indexes 0 and 3 are both named Stage, but
        // each keeps its own caption.
        const GroupSpec& stage = spec.Groups.at(0);
        QCOMPARE(stage.Caption, QStringLiteral("Stage tool:"));
        QCOMPARE(stage.ExeFilter, QStringLiteral("Tools (*.bin)|*.bin"));
        QVERIFY(stage.RequireExe);
        const GroupSpec& yes = spec.Groups.at(1);
        QCOMPARE(yes.Caption, QStringLiteral("Yes:"));
        // With no filter key of its own, the group's exe filter is this default.
        QCOMPARE(yes.ExeFilter, QStringLiteral("All Executables (*.exe)|*.exe"));
        QVERIFY(!yes.RequireExe);
        QVERIFY(!spec.Groups.at(2).RequireExe);
        QVERIFY(spec.Groups.at(3).RequireExe);
        QCOMPARE(spec.Groups.at(3).Caption, QStringLiteral("Stage:"));
    }

    void fieldKeys_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        // Each row names a field by group and caption and a property that fieldProperty reads from
        // it. The row label joins the three with slashes so a failure names its case.
        const auto row = [](const char* group, const char* field, const char* property,
                            const QVariant& expected) {
            QTest::addRow("%s/%s/%s", group, field, property)
                << QString::fromLatin1(group) << QString::fromLatin1(field)
                << QString::fromLatin1(property) << expected;
        };
        const QString empty;
        // Defaults
        row("Checks", "Plain", "Param", empty);
        row("Checks", "Plain", "Groups", empty);
        row("Checks", "Plain", "Hint", empty);
        row("Checks", "Plain", "Bold", false);
        row("Checks", "Plain", "Width", 1);
        row("Checks", "Plain", "BatchCommand", false);
        // By default an edit box spans the double range: Min is the smallest positive subnormal
        // double and Max is 1.7e308. RoundTo is -8 and the value is a string.
        row("Edits", "Plain", "Min", 5.0e-324);
        row("Edits", "Plain", "Max", 1.7e308);
        row("Edits", "Plain", "RoundTo", -8);
        row("Edits", "Plain", "IsString", true);
        row("Edits", "Plain", "Value.Default", empty);
        row("Combos", "Plain", "Default", empty);
        row("Combos", "Plain", "Options", QStringList{});
        row("Browses", "Plain", "Filter", QStringLiteral("All Files (*.*)|*.*"));
        row("Browses", "Plain", "Type", QStringLiteral("file"));
        row("Colors", "Plain", "Color", 0);
        // Check box "param" rules
        row("Checks", "TwoParams", "Param", QStringLiteral("-a"));
        // These rows pin how several param lines combine. BatchBefore's three lines are joined
        // with CRLF and set BatchCommand, and an empty first param gives way to the second.
        row("Checks", "BatchBefore", "Param", QStringLiteral("echo one\r\necho two\r\necho three"));
        row("Checks", "BatchBefore", "BatchCommand", true);
        row("Checks", "BatchAfter", "Param", QStringLiteral("-a"));
        row("Checks", "BatchAfter", "BatchCommand", true);
        row("Checks", "EmptyFirst", "Param", QStringLiteral("-second"));
        row("Checks", "BatchYes", "BatchCommand", false);
        row("Checks", "BatchYes", "Param", QStringLiteral("one"));
        // Keys of all kinds
        row("Checks", "Styled", "Bold", true);
        row("Checks", "Styled", "Width", 3);
        row("Checks", "Styled", "Groups", QStringLiteral("Two, three"));
        row("Edits", "Bold word", "Bold", false);
        // A width that is zero, negative or not a number leaves the default 1.
        row("Edits", "Width0", "Width", 1);
        row("Edits", "WidthWord", "Width", 1);
        row("Edits", "WidthNegative", "Width", 1);
        // Keys another kind owns are ignored
        row("Checks", "Unknown keys", "Param", empty);
        // Edit box keys in the order of their lines
        row("Edits", "RoundThenInt", "RoundTo", 0);
        // Edit box keys act in line order, so an integer key and a round key override each other.
        // RoundThenInt ends at RoundTo 0 and IntThenRound at 2, both non-string.
        row("Edits", "RoundThenInt", "IsString", false);
        row("Edits", "IntThenRound", "RoundTo", 2);
        row("Edits", "IntThenRound", "IsString", false);
        row("Edits", "FloatThenString", "IsString", false);
        row("Edits", "FloatThenString", "RoundTo", -8);
        row("Edits", "Unreadable", "Min", 5.0e-324);
        row("Edits", "Unreadable", "Max", 1.7e38);
        row("Edits", "Unreadable", "RoundTo", 0);
        row("Edits", "Numbers", "Min", -1.5);
        row("Edits", "Numbers", "Max", 2500.0);
        row("Edits", "Numbers", "RoundTo", -2);
        row("Edits", "Numbers", "Value.Default", QStringLiteral("Seven 7"));
        row("Edits", "Numbers", "Param", QStringLiteral("-m"));
        // Combo boxes
        row("Combos", "Options", "Default", QStringLiteral("High"));
        row("Combos", "Options", "Options", QStringList{u"Low -> -l 1"_s, u"High -> -l 3"_s});
        // A second options line replaces the first list rather than adding to it. Values keep
        // their inner commas and blanks, as "3 ,x" shows.
        row("Combos", "Replaced", "Options", QStringList{u"B -> 2"_s, u"C -> 3 ,x"_s});
        // Browse boxes
        row("Browses", "Folder", "Type", QStringLiteral("path"));
        row("Browses", "Folder", "Filter", QStringLiteral("Text (*.txt)|*.txt"));
        // Colour boxes
        row("Colors", "Red", "Color", 255);
        row("Colors", "Twice", "Color", 65536);
        row("Colors", "Bad", "Color", 0);
        // The hint reads every later line as text, "param" included
        row("Hints", "Hinted", "Param", QStringLiteral("-h"));
        // After the hint key, every later line of the field is hint text joined with CRLF, keeping
        // indents and blank lines. The "param = -x" inside it does not change Param.
        row("Hints", "Hinted", "Hint",
            QStringLiteral("    First line\r\n\r\n    Second = line with equals\r\n\r\n"
                           "    param = -x\r\n\r\n    Third line"));
    }
    void fieldKeys() {
        QFETCH(QString, group);
        QFETCH(QString, field);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        // The spec is static, so fields.rws is parsed once and shared by every row of this
        // data-driven test.
        static const Specification spec = parseFixture(QStringLiteral("fields.rws"));
        QVERIFY2(!spec.Error, qPrintable(spec.Error ? spec.Error->text() : QString()));
        const FieldSpec* found = findField(spec, group, field);
        QVERIFY(found);
        QCOMPARE(fieldProperty(*found, property), expected);
    }

    void fieldOrder() {
        const Specification spec = parseFixture(QStringLiteral("fields.rws"));
        // The first of the six groups lists its check boxes in file order, including the field
        // whose only keys belong to other kinds.
        QCOMPARE(summary(spec).first(),
                 QStringLiteral("Checks: check Plain, check TwoParams, check BatchBefore, "
                                "check BatchAfter, check EmptyFirst, check BatchYes, "
                                "check Styled, check Unknown keys"));
        QCOMPARE(summary(spec).size(), 6);
    }

    // Bytes no specification holds give an error or an empty load, never a crash or a hang.
    void badInput_data() {
        // Each row feeds raw bytes through decodeLines and states whether an error is expected and
        // how many groups and layout lines must survive.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("layoutLines");
        const QByteArray tenMegabytes(10 * 1024 * 1024, 'x');
        QTest::newRow("only a brace") << QByteArray("{") << true << 0 << 0;
        // A single 10 MB line with no "=" must fail. The next row shows a 10 MB line inside the
        // layout kept whole as one command.
        QTest::newRow("10 MB first line") << tenMegabytes << true << 0 << 0;
        QTest::newRow("10 MB layout line")
            << QByteArray("setup = A\r\n{\r\nlayout:\r\n") + tenMegabytes + "\r\n}\r\n"
            << false << 0 << 1;
        QTest::newRow("a million line ends") << QByteArray(1024 * 1024, '\n') << false << 0 << 0;
        // 200000 copies of "l,v|" end with a bar. The final empty entry has no comma and adds
        // nothing, which leaves exactly 200000 options.
        QByteArray options("setup = A\r\n{\r\n}\r\ngroup = G\r\n{\r\ncombobox = C\r\n{\r\n"
                           "options = ");
        for (int i = 0; i < 200000; ++i)
            options += "l,v|";
        options += "\r\n}\r\n}\r\n";
        QTest::newRow("long options line") << options << false << 1 << 0;
        QByteArray controls;
        for (int i = 0; i < 256; ++i)
            controls += static_cast<char>(i);
        // All 256 byte values in one text give an error, while text of only NUL bytes cleans to
        // blank lines and loads empty.
        QTest::newRow("every byte") << controls << true << 0 << 0;
        QTest::newRow("NUL bytes only are blank") << QByteArray(4096, '\0') << false << 0 << 0;
    }
    void badInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, error);
        QFETCH(int, groups);
        QFETCH(int, layoutLines);
        const Specification spec = ParseSpecification(decodeLines(bytes));
        QCOMPARE(spec.Error.has_value(), error);
        QCOMPARE(static_cast<int>(spec.Groups.size()), groups);
        QCOMPARE(spec.BatchCommands.size(), layoutLines);
        // Only the options row expects a group, so only it checks the option count of the first
        // field.
        if (groups == 1)
            QCOMPARE(spec.Groups.front().Fields.front().Options.size(), 200000);
    }

    // The message shows at most 1000 characters of the offending line followed by "...", while
    // Error->Line keeps the whole line.
    void longLineIsShortenedInTheMessage_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString limit(1000, u'x');
        QTest::newRow("at the limit") << limit << limit;
        QTest::newRow("10 MB") << QString(10 * 1024 * 1024, u'x') << limit + u"..."_s;
        // 999 x's, an emoji taking two UTF-16 units and one more x make 1002 units. Cutting at
        // 1000 would split the surrogate pair, so the message stops at 999.
        QTest::newRow("no half character")
            << QString(999, u'x') + QStringLiteral("\U0001F600") + u'x'
            << QString(999, u'x') + u"..."_s;
    }
    void longLineIsShortenedInTheMessage() {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // ParseSpecification takes lines that are already decoded, so a one-element list is a
        // whole file here.
        const Specification spec = ParseSpecification({line});
        QVERIFY(spec.Error);
        QCOMPARE(spec.Error->Line, line);
        QCOMPARE(spec.Error->text(), u"Expected: \"=\", got: "_s + shown + u"\r\nLine: 1"_s);
    }

    void nulInsideValues() {
        const Specification spec = parseFixture(QStringLiteral("nul.rws"));
        QVERIFY(!spec.Error);
        // The explicit lengths keep the embedded NUL and the text after it in the expected
        // strings.
        QCOMPARE(spec.SpecName, QStringView(u"A\0B", 3).toString());
        QCOMPARE(spec.BatchCommands, QStringList{QStringView(u"echo \0 x", 8).toString()});
    }
};

QTEST_MAIN(TestSpecificationReader)
#include "tst_specification_reader.moc"
