// What a run prints, as the run panel shows it: lines, overwriting, colours, cut lines, the
// bounded tail.

#include "runwright/core/run/RunOutput.h"

#include <QtTest>

using namespace rw::run;

namespace {

// A line with its looks written inline: {red:text}, {bold:text}, {bright green bold:text} and
// {note:text} for the program's own words.
QString marked(const OutputLine& line) {
    // Indexed by OutputSpan::colour, so only 0 to 15 can be looked up here; a negative colour
    // skips the lookup and the span gets no colour word.
    static const char* const names[] = {
        "black",        "red",           "green",       "yellow",         "blue",
        "magenta",      "cyan",          "white",       "bright black",   "bright red",
        "bright green", "bright yellow", "bright blue", "bright magenta", "bright cyan",
        "bright white"};
    QString text;
    int at = 0;
    // Spans are walked in order, and the text between the end of the previous span (at) and this
    // span's start goes out unmarked, so the spans must come sorted and must not overlap.
    for (const OutputSpan& span : line.spans) {
        text += line.text.mid(at, span.start - at);
        // Words are collected as note, then colour, then bold, which is why a bold bright green
        // span prints as {bright green bold:...}.
        QStringList look;
        if (span.note)
            look << QStringLiteral("note");
        if (span.colour >= 0)
            look << QString::fromLatin1(names[span.colour]);
        if (span.bold)
            look << QStringLiteral("bold");
        text += u'{' + look.join(u' ') + u':' + line.text.mid(span.start, span.length) + u'}';
        at = span.start + span.length;
    }
    // Whatever follows the last span, or the whole text when there are no spans, is appended
    // unmarked.
    return text + line.text.mid(at);
}

// Every kept line and then the open one, marked.
QStringList shown(const RunOutput& output) {
    QStringList lines;
    // Lines before firstKept have left the tail, so the walk starts there rather than at zero.
    for (qint64 n = output.firstKept(); n < output.lineCount(); ++n)
        lines << marked(output.line(n));
    // The open line is always appended, even when it is empty, which is why every expected list
    // for bytes ending in a line feed ends with an empty string.
    lines << marked(output.openLine());
    return lines;
}

} // namespace

class TestRunOutput : public QObject {
    Q_OBJECT

private slots:
    // Each case is read whole and again one byte at a time: a piece may end anywhere, in a
    // character or an escape sequence, and the result is the same.
    void readsAsATerminalShows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // Decodes each C string as UTF-8, so expected lines can carry escaped bytes just as the
        // input does.
        const auto L = [](std::initializer_list<const char*> items) {
            QStringList list;
            for (const char* item : items)
                list << QString::fromUtf8(item);
            return list;
        };
        QTest::newRow("lines") << QByteArray("one\ntwo\nopen") << L({"one", "two", "open"});
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << L({"one", "two", ""});
        // Each carriage return sends writing back to column zero and the next text overwrites from
        // there, so only 100% survives.
        QTest::newRow("progress overwrites")
            << QByteArray("10%\r20%\r100%\ndone\n") << L({"100%", "done", ""});
        // Only the columns written are replaced: 50 covers the 10 of 100%, and the 0% after it
        // stays, giving 500%.
        QTest::newRow("shorter over longer") << QByteArray("100%\r50\n") << L({"500%", ""});
        QTest::newRow("open progress line") << QByteArray("1/3\r2/3\r") << L({"2/3"});
        // After the carriage return the erase clears to the end of the line, so 5% stands alone
        // instead of keeping the tail of 100% as in the row above.
        QTest::newRow("erase to end") << QByteArray("100%\r\x1b[K5%\n") << L({"5%", ""});
        QTest::newRow("erase line") << QByteArray("abc\x1b[2K\rx\n") << L({"x", ""});
        // A backspace moves back one column and the next character overwrites it: abc, back over
        // c, then X gives abX.
        QTest::newRow("backspace") << QByteArray("abc\bX\n") << L({"abX", ""});
        QTest::newRow("spinner") << QByteArray("wait |\b/\b-\b\\\n") << L({"wait \\", ""});
        // Overwriting counts characters, not bytes: three characters of two bytes each give way to
        // three one-byte letters with nothing left over.
        QTest::newRow("characters overwritten whole")
            << QByteArray("\xc3\xa9t\xc3\xa9\rete\n") << L({"ete", ""});
        QTest::newRow("backspace over a character of two bytes")
            << QByteArray("caf\xc3\xa9\be\n") << L({"cafe", ""});
        QTest::newRow("colours") << QByteArray("\x1b[31mred\x1b[0m plain \x1b[1;92mok\x1b[m\n")
                                 << L({"{red:red} plain {bright green bold:ok}", ""});
        // The colour belongs to the reader, not to the line: it carries over the line feed until
        // the colour alone is reset.
        QTest::newRow("colour kept across lines")
            << QByteArray("\x1b[34ma\nb\x1b[39m c\n") << L({"{blue:a}", "{blue:b} c", ""});
        // Ending bold keeps the colour and resetting the colour keeps nothing else, so the three
        // letters get three different looks.
        QTest::newRow("bold off, default colour") << QByteArray("\x1b[1;33mA\x1b[22mB\x1b[39mC\n")
                                                  << L({"{yellow bold:A}{yellow:B}C", ""});
        // Only the first 16 entries of the extended palette map onto the named colours; other
        // entries, direct colours and background colours leave the text uncoloured, and none of
        // them shows as text.
        QTest::newRow("256 colours: the first 16, others stripped")
            << QByteArray("\x1b[38;5;1ma\x1b[38;5;196mb\x1b[38;2;1;2;3mc\x1b[48;5;4md\n")
            << L({"{red:a}bcd", ""});
        // Sequences that set no look are swallowed, and even the cursor move upward is ignored, so
        // the letters stay on one line.
        QTest::newRow("other sequences stripped")
            << QByteArray("\x1b[?25l\x1b[2Ja\x1b[1Ab\x1b(Bc\x1b"
                          "7d\n")
            << L({"abcd", ""});
        QTest::newRow("title and link stripped")
            << QByteArray("\x1b]0;title\x07x\x1b]8;;http://a\x1b\\y\n") << L({"xy", ""});
        // The explicit size 8 keeps the embedded zero byte in the array; without it the array
        // would end at that byte.
        QTest::newRow("control characters visible, bell silent") << QByteArray("a\x00"
                                                                               "b\x07"
                                                                               "c\x01\x7f\n",
                                                                               8)
                                                                 << L({"a\xe2\x90\x80"
                                                                       "bc\xe2\x90\x81\xe2\x90\xa1",
                                                                       ""});
        // Each invalid byte becomes one replacement character: two for the pair after a, and one
        // for the lead byte cut off by the line feed.
        QTest::newRow("no UTF-8") << QByteArray("a\xff\xfe"
                                                "b\xc3\n")
                                  << L({"a\xef\xbf\xbd\xef\xbf\xbd"
                                        "b\xef\xbf\xbd",
                                        ""});
        QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82\n")
                               << L({"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82", ""});
        // Neither separator ends a line: both show as the same symbol, and a, b and c stay on one
        // line.
        QTest::newRow("line and paragraph separators") << QByteArray("a\xe2\x80\xa8"
                                                                     "b\xe2\x80\xa9"
                                                                     "c\n")
                                                       << L({"a\xe2\x90\xa4"
                                                             "b\xe2\x90\xa4"
                                                             "c",
                                                             ""});
        // A line feed ends an unfinished escape and still ends the line, so the stray escape
        // vanishes and does not swallow the b.
        QTest::newRow("escape cut by a line feed") << QByteArray("a\x1b\nb\n") << L({"a", "b", ""});
        // A sequence that never ends is not held forever: past a bounded length it is dropped, and
        // the digits after it show as text.
        QTest::newRow("endless sequence shows what follows")
            << QByteArray("\x1b[") + QByteArray(300, '1') + QByteArray("x\n")
            << L({(QByteArray(44, '1') + "x").constData(), ""});
    }

    void readsAsATerminalShows() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // One object reads the bytes whole and a fresh one reads them one byte per append, so
        // whatever state is kept between pieces must give the same lines.
        RunOutput whole;
        whole.append(bytes);
        QCOMPARE(shown(whole), lines);
        RunOutput bytewise;
        for (const char byte : bytes)
            bytewise.append(QByteArrayView(&byte, 1));
        QCOMPARE(shown(bytewise), lines);
    }

    // A line beyond the limit shows its start and its end, each at a character, and how many
    // bytes lie between them, however it arrives.
    void longLinesAreCut_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        // With 16 bytes per line, a line of exactly 16 stays whole; one byte more would be cut.
        QTest::newRow("at the limit")
            << QByteArray("0123456789abcdef\n") << QStringLiteral("0123456789abcdef");
        // 36 letters over a 16-byte limit: 8 are kept at the start and 8 at the end, and the note
        // counts 36 − 16 = 20.
        QTest::newRow("beyond") << QByteArray("0123456789abcdefghijklmnopqrstuvwxyz\n")
                                << QStringLiteral("01234567{note: [… 20 bytes left out …] }"
                                                  "stuvwxyz");
        // 30 bytes of two-byte characters: 4 characters (8 bytes) at each end, and 30 − 16 = 14
        // left out.
        QTest::newRow("characters of two bytes")
            << QByteArray("\xc3\xa9").repeated(15) + "\n"
            << QString::fromUtf8("\xc3\xa9").repeated(4) +
                   QStringLiteral("{note: [… 14 bytes left out …] }") +
                   QString::fromUtf8("\xc3\xa9").repeated(4);
        // 3 + 33 = 36 bytes: the start keeps abc and one three-byte character (6 bytes), since a
        // second would pass 8, and the end keeps two (6 bytes), so the note counts 36 − 12 = 24.
        QTest::newRow("odd cut in a character")
            << QByteArray("abc") + QByteArray("\xe2\x82\xac").repeated(11) + "\n"
            << QStringLiteral("abc€{note: [… 24 bytes left out …] }€€");
        // The colour set inside the left-out part still holds for the kept end.
        QTest::newRow("coloured end")
            << QByteArray("0123456789abcdefghij\x1b[31mklmnopqrstuvwxyz\n")
            << QStringLiteral("01234567{note: [… 20 bytes left out …] }{red:stuvwxyz}");
        // The carriage return goes back to the kept start, so AB overwrites its first two columns
        // while the note and the end stay.
        QTest::newRow("start overwritten after the cut")
            << QByteArray("0123456789abcdefghijklmnopqrstuvwxyz\rAB\n")
            << QStringLiteral("AB234567{note: [… 20 bytes left out …] }stuvwxyz");
    }

    void longLinesAreCut() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        // Whole, byte by byte, and in pieces of 7, which cut the line and its escape at other
        // places.
        for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(7)}) {
            RunOutput output({16, 100, 10000});
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                output.append(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
            // The empty open line after the line feed is not counted by lineCount.
            QCOMPARE(output.lineCount(), 1);
            QCOMPARE(marked(output.line(0)), line);
        }
    }

    // A huge line costs the room of its start and end only, and its count is exact.
    void hugeLineTakesBoundedRoom() {
        RunOutput output;
        const QByteArray piece(65536, 'x');
        qint64 written = 0;
        // 160 pieces of 64 KiB make 10 MiB of one open line, and after every piece the kept room
        // must stay within three times the 4096-byte line limit.
        for (int k = 0; k < 160; ++k) {
            output.append(piece);
            written += piece.size();
            QVERIFY2(output.keptBytes() <= 3 * 4096, qPrintable(QString::number(k)));
        }
        output.append("\n");
        const OutputLine line = output.line(0);
        // Only 4096 characters stay beside the note, and the note counts every byte written except
        // those 4096.
        QCOMPARE(line.text.size(), 4096 + RunOutput::LeftOutNote(written - 4096).size());
        QVERIFY(line.text.contains(RunOutput::LeftOutNote(written - 4096)));
    }

    // Of the ended lines only the last ones stay, within the number of lines and of bytes.
    void keepsABoundedTail_data() {
        QTest::addColumn<qsizetype>("lineLength");
        QTest::addColumn<qint64>("firstKept");
        // 10 lines of 10 bytes (9 and the line feed, which is not kept).
        QTest::newRow("bounded by lines") << qsizetype(9) << qint64(6);
        // 10 lines of 30 bytes: 100 bytes hold 3 of them.
        QTest::newRow("bounded by bytes") << qsizetype(29) << qint64(7);
    }

    void keepsABoundedTail() {
        QFETCH(qsizetype, lineLength);
        QFETCH(qint64, firstKept);
        // Here 64 bytes per line, 4 lines and 100 bytes.
        RunOutput output({64, 4, 100});
        for (int k = 0; k < 10; ++k)
            output.append(QByteArray(lineLength - 1, 'a') + char('0' + k) + '\n');
        QCOMPARE(output.lineCount(), 10);
        QCOMPARE(output.firstKept(), firstKept);
        QVERIFY(output.keptBytes() <= 100);
        // A line that has left the tail still answers line(), with empty text.
        QVERIFY(output.line(firstKept - 1).text.isEmpty());
        for (qint64 n = firstKept; n < 10; ++n)
            QCOMPARE(output.line(n).text.back(), QChar(char16_t(u'0' + n)));
        output.clear();
        QCOMPARE(output.lineCount(), 0);
        QCOMPARE(output.keptBytes(), 0);
    }

    // A piece of many lines keeps the same last lines, numbered the same, as the same bytes read
    // one line at a time: the lines it skips still change the look of the lines after them, and
    // the lines kept before it go.
    void manyLinesAtOnceKeepTheSameTail_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray plain;
        for (int k = 0; k < 20; ++k)
            plain += "line " + QByteArray::number(k) + '\n';
        QTest::newRow("plain lines") << plain;
        QTest::newRow("no line feed at the end") << plain + "open";
        QTest::newRow("colour set in a skipped line")
            << QByteArray("a\n\x1b[31mb\nc\nd\x1b[1m\ne\nf\ng\nh\x1b[0mi\nj\n\x1b[32mk\nl\nm");
        QTest::newRow("sequence across a skipped line's end")
            << QByteArray("a\nb\x1b[3\n1mc\nd\ne\nf\ng\nh\n");
        QTest::newRow("overwrites and controls in skipped lines")
            << QByteArray("abc\rX\n\x07\b\t\x01\n\xc3\n\xa9\nq\nr\ns\nt\nu\nv\n");
        QTest::newRow("a long line skipped") << QByteArray(100, 'x') + "\n" + plain;
        QTest::newRow("line feeds in a title sequence")
            << QByteArray("a\nb\n\x1b]0;t\ni\nt\nl\ne\x07c\nd\ne\nf\ng\n");
    }

    void manyLinesAtOnceKeepTheSameTail() {
        QFETCH(QByteArray, bytes);
        // Only 4 lines are kept, so a piece of 20 lines skips most of them.
        const RunOutput::Limits limits{16, 4, 10000};
        // Lines read before the piece, kept until it comes.
        const QByteArray before("kept 1\nkept 2\n");
        // The reference reads one line per append, each piece ending just after its line feed.
        RunOutput byLine(limits);
        byLine.append(before);
        qsizetype at = 0;
        while (at < bytes.size()) {
            const qsizetype feed = bytes.indexOf('\n', at);
            // A last piece without a line feed runs to the end of the bytes.
            const qsizetype end = feed < 0 ? bytes.size() : feed + 1;
            byLine.append(QByteArrayView(bytes).sliced(at, end - at));
            at = end;
        }
        for (const qsizetype piece : {bytes.size(), qsizetype(7)}) {
            RunOutput output(limits);
            output.append(before);
            for (qsizetype from = 0; from < bytes.size(); from += piece)
                output.append(QByteArrayView(bytes).sliced(from, qMin(piece, bytes.size() - from)));
            QCOMPARE(output.lineCount(), byLine.lineCount());
            QCOMPARE(output.firstKept(), byLine.firstKept());
            QCOMPARE(shown(output), shown(byLine));
        }
    }

    // A cut line takes the same room however it arrived, so the same older lines stay.
    void cutLineTakesTheSameRoomInAnyPieces() {
        // The long line is cut, and its control character and invalid byte fall in the kept end.
        const QByteArray bytes = "short line\n" + QByteArray(100, 'x') + "\x01\xff\n";
        const RunOutput::Limits limits{16, 10, 40};
        RunOutput whole(limits);
        whole.append(bytes);
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(60)}) {
            RunOutput output(limits);
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                output.append(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
            QCOMPARE(output.firstKept(), whole.firstKept());
            // Equal kept bytes show that the cut line is charged the same room whichever way it
            // came.
            QCOMPARE(output.keptBytes(), whole.keptBytes());
            QCOMPARE(shown(output), shown(whole));
        }
        // The short line still fits beside the cut one within 40 bytes, so nothing is dropped.
        QCOMPARE(whole.firstKept(), 0);
    }
};

QTEST_MAIN(TestRunOutput)
#include "tst_run_output.moc"
