/*
 * Checks the byte-level text search and line-end counting against slow reference versions.
 * findText runs over a table of edge cases, each row repeated amid blank padding. Replace All's
 * one-pass match list, its streaming writer and its size prediction are compared with a loop of
 * single replacements. Every scan path the processor offers is forced in turn through
 * forceScanPath and compared with naiveMatches or a byte-at-a-time line-end count. A forced path
 * stays in force for later searches, so cleanup puts the widest path back after each test
 * function.
 */
#include "rwlv/core/TextSearch.h"

#include <QTest>

using namespace rwlv;

namespace {

// The matches found from from on, one at every place a match starts, the slow way: the text at
// every character start is decoded and compared as a string.
std::vector<TTextMatch> naiveMatches(const QByteArray& text, qsizetype from, const QString& needle,
                                     bool matchCase, bool utf8) {
    // Each start position adds at most one match, the shortest byte span whose decoded text equals
    // the needle. Overlapping matches are therefore all listed.
    std::vector<TTextMatch> matches;
    // A byte starts a character unless it is a UTF-8 continuation byte (top two bits 10). In
    // one-byte-per-character text every byte starts one. The end of the text also counts as a
    // start, so a match may end there.
    const auto characterStart = [&](qsizetype i) {
        return i >= text.size() || !utf8 || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    };
    // Decodes only the span under test, so a span that splits a character never reaches the
    // comparison, because characterStart rejects its end first.
    const auto decode = [&](qsizetype i, qsizetype length) {
        const QByteArray part = text.mid(i, length);
        return utf8 ? QString::fromUtf8(part) : QString::fromLatin1(part);
    };
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Every byte from from on is tried, so a match is found even when from lies inside a
    // character. Non-start bytes are simply skipped.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (!characterStart(i))
            continue;
        // needle.size() * 4 bytes bounds the span, since a character takes at most four UTF-8
        // bytes. This also leaves room for a folded form longer than the needle's own, as with a
        // three-byte sign that folds to one letter.
        for (qsizetype end = i + 1; end <= std::min(text.size(), i + needle.size() * 4); ++end) {
            // The first end that decodes to an equal string wins, and the scan moves on to the
            // next start byte.
            if (characterStart(end) && decode(i, end - i).compare(needle, sensitivity) == 0) {
                matches.push_back({i, end - i});
                break;
            }
        }
    }
    return matches;
}

// Names the forced path in failure messages. '?' covers any value outside the four listed.
const char* pathName(TScanPath path) {
    switch (path) {
    case TScanPath::Widest:
        return "widest";
    case TScanPath::Plain:
        return "plain";
    case TScanPath::Sse2:
        return "SSE2";
    case TScanPath::Avx2:
        return "AVX2";
    }
    return "?";
}

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<qsizetype>("position"); // -1: no match
        QTest::addColumn<qsizetype>("length");

        const QString aa = QStringLiteral("aa");
        // Matches may overlap. From 1 the search finds the aa at 1, even though the one at 0
        // covers it; from 2 it finds the one at 2.
        QTest::newRow("overlapping 0") << QByteArray("aaaa") << qsizetype(0) << aa << false << false
                                       << true << qsizetype(0) << qsizetype(2);
        QTest::newRow("overlapping 1") << QByteArray("aaaa") << qsizetype(1) << aa << false << false
                                       << true << qsizetype(1) << qsizetype(2);
        QTest::newRow("overlapping 2") << QByteArray("aaaa") << qsizetype(2) << aa << false << false
                                       << true << qsizetype(2) << qsizetype(2);
        // From 3 only one a is left, so nothing is found.
        QTest::newRow("overlapping end") << QByteArray("aaaa") << qsizetype(3) << aa << false
                                         << false << true << qsizetype(-1) << qsizetype(0);
        // A start beyond the end is no error. The result is simply empty.
        QTest::newRow("from beyond the end") << QByteArray("aaaa") << qsizetype(9) << aa << false
                                             << false << true << qsizetype(-1) << qsizetype(0);
        QTest::newRow("case ignored")
            << QByteArray("An ERROR here") << qsizetype(0) << QStringLiteral("error") << false
            << false << true << qsizetype(3) << qsizetype(5);
        QTest::newRow("case matched")
            << QByteArray("An ERROR, an error") << qsizetype(0) << QStringLiteral("error") << false
            << true << true << qsizetype(13) << qsizetype(5);
        // The err at 0 is the start of errors, so the first whole-word match is the lone err at 7.
        QTest::newRow("whole word skips a part")
            << QByteArray("errors err") << qsizetype(0) << QStringLiteral("err") << true << false
            << true << qsizetype(7) << qsizetype(3);
        // The underscore joins a_err into one word, so only the second err, at 6, counts.
        QTest::newRow("whole word, underscore is a word character")
            << QByteArray("a_err err") << qsizetype(0) << QStringLiteral("err") << true << true
            << true << qsizetype(6) << qsizetype(3);
        // The x at 0 lies before from, yet it still makes the err at 1 part of a word, so there is
        // no match.
        QTest::newRow("whole word looks before from")
            << QByteArray("xerr") << qsizetype(1) << QStringLiteral("err") << true << false << true
            << qsizetype(-1) << qsizetype(0);
        // Brackets and the full stop are no word characters, so the err at 1 stands alone.
        QTest::newRow("whole word, punctuation around")
            << QByteArray("(err).") << qsizetype(0) << QStringLiteral("err") << true << true << true
            << qsizetype(1) << qsizetype(3);
        // The two bytes before the first err form a letter, which counts as a word character. The
        // first err is skipped and the one at byte 6 is found.
        QTest::newRow("whole word after a letter beyond ASCII")
            << QByteArray("\xC3\xA9"
                          "err err")
            << qsizetype(0) << QStringLiteral("err") << true << false << true << qsizetype(6)
            << qsizetype(3);
        // Position and length are in bytes. The match covers a two-byte first character plus four
        // ASCII letters: six bytes for a five-character needle.
        QTest::newRow("utf-8 case folding")
            << QByteArray("x \xC3\x84RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << false << true << qsizetype(2) << qsizetype(6);
        // With matchCase the capital first character is not the needle's small one, even though
        // the other letters would fold.
        QTest::newRow("utf-8 match case refuses other case")
            << QByteArray("\xC3\x84RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << true << true << qsizetype(-1) << qsizetype(0);
        // The match starts at o and runs over the three bytes of the sign: four bytes for a
        // two-character needle.
        QTest::newRow("kelvin sign folds to k")
            << QByteArray("o\xE2\x84\xAA") << qsizetype(0) << QStringLiteral("ok") << false << false
            << true << qsizetype(0) << qsizetype(4);
        // The match starts at 2 and is five bytes long: a two-byte character that folds to s, then
        // top.
        QTest::newRow("long s folds to s")
            << QByteArray("a \xC5\xBFtop") << qsizetype(0) << QStringLiteral("STOP") << false
            << false << true << qsizetype(2) << qsizetype(5);
        // The needle eRr is searched case-insensitively. Its first letter occurs at almost every
        // byte, so most candidates fail on the second. After 24 e bytes and EeEeEeEE, the ERR
        // begins at 32.
        QTest::newRow("first letter often, second rarely")
            << QByteArray("eeeeeeeeeeeeeeeeeeeeeeeeEeEeEeEEERROR") << qsizetype(0)
            << QStringLiteral("eRr") << false << false << true << qsizetype(32) << qsizetype(3);
        // With utf8 false, each byte is one character, so the capital is one byte and the match is
        // five bytes long.
        QTest::newRow("latin-1 case folding")
            << QByteArray("x \xC4RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << false << false << qsizetype(2) << qsizetype(5);
        // The needle has no one-byte form. The row expects no match, even though the text ends in
        // '?'.
        QTest::newRow("latin-1 cannot hold the needle")
            << QByteArray("price: 5 ?") << qsizetype(0) << QStringLiteral("\u20AC") << false
            << false << false << qsizetype(-1) << qsizetype(0);
        // The explicit size keeps the NUL byte at 1 in the text. The search reads past it and
        // finds ab at 4.
        QTest::newRow("nul in the text")
            << QByteArray("a\0b ab", 6) << qsizetype(0) << QStringLiteral("ab") << false << true
            << true << qsizetype(4) << qsizetype(2);
        // An empty needle matches nothing, rather than every position.
        QTest::newRow("empty needle") << QByteArray("abc") << qsizetype(0) << QString() << false
                                      << false << true << qsizetype(-1) << qsizetype(0);
    }
    void findText() {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, from);
        QFETCH(QString, needle);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, utf8);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, length);
        // Also amid blanks, so that the match lies in and across the blocks a fast search
        // reads at a time.
        for (const qsizetype pad : {0, 15, 40}) {
            // Spaces are no word characters, so padding only shifts positions: from and the
            // expected position both move by pad. Sizes 15 and 40 put the same row at different
            // offsets relative to the blocks a fast search reads.
            const QByteArray blanks(pad, ' ');
            // The options are given in the order {wholeWord, matchCase}, the same order used to
            // build TSearchOptions elsewhere here.
            const auto match = rwlv::findText(blanks + text + blanks, from + pad, needle,
                                              {wholeWord, matchCase}, utf8);
            // Each failure message names the padding, since every row runs three times.
            const QByteArray where = "padded by " + QByteArray::number(pad);
            if (position < 0) {
                QVERIFY2(!match, where.constData());
                continue;
            }
            QVERIFY2(match, where.constData());
            QCOMPARE(match->position, position + pad);
            QCOMPARE(match->length, length);
        }
    }

    // Replace All in one pass gives what replacing match by match gives, each search starting
    // right after the text put in.
    void replaceAllInOnePass_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("expected");
        // utf8 defaults to true, and only the one-byte-per-character row passes false. Needle and
        // replacement are decoded from UTF-8 literals, while the text and the expected result stay
        // raw bytes.
        const auto row = [](const char* name, const char* text, const char* needle,
                            const char* replacement, bool wholeWord, bool matchCase,
                            const char* expected, bool utf8 = true) {
            QTest::newRow(name) << QByteArray(text) << QString::fromUtf8(needle)
                                << QString::fromUtf8(replacement) << wholeWord << matchCase << utf8
                                << QByteArray(expected);
        };
        // a becomes aa twice. The search resumes after each insert, so the new a's are never
        // matched again.
        row("growing", "aXa", "a", "aa", false, false, "aaXaa");
        // Matches do not overlap: the aa at 0 and the aa at 2 become b, and the fifth a is left,
        // giving bba.
        row("no overlap", "aaaaa", "aa", "b", false, true, "bba");
        row("no match", "xyz", "q", "r", false, false, "xyz");
        // The replacement may be empty. Case is ignored, so b and B both vanish.
        row("empty replacement", "abcABC", "b", "", false, false, "acAC");
        row("match case", "abcABC", "b", "", false, true, "acABC");
        // logs is a longer word and log_ joins the underscore, so only the first log and the log
        // before the full stop change.
        row("whole word", "log logs log_ log.", "log", "LOG", true, false, "LOG logs log_ LOG.");
        // The character before a match right after a replacement is the replacement's last.
        row("replacement ends in a letter", "--", "-", "x", true, true, "x-");
        // In the original text the second -a follows an a. In the result it follows +, so it
        // qualifies and -a-a becomes ++.
        row("replacement ends in a sign", "-a-a", "-a", "+", true, true, "++");
        row("case folded beyond ASCII", "\xC3\x89-\xC3\xA9-e", "\xC3\xA9", "\xE2\x82\xAC", false,
            false, "\xE2\x82\xAC-\xE2\x82\xAC-e");
        // With utf8 false the text is one byte per character and the replacement is encoded the
        // same way. The needle's character is replaced in both cases, leaving exe.
        row("one byte per character", "\xE9x\xC9", "\xC3\xA9", "e", false, false, "exe", false);
        // Bytes outside the matches pass through unchanged, CR LF and lone CR alike.
        row("CR LF kept", "a\r\nb\rc\n", "b", "BB", false, true, "a\r\nBB\rc\n");
    }
    void replaceAllInOnePass() {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, expected);
        const TSearchOptions options{wholeWord, matchCase};
        // The replacement is encoded the way the text is read, UTF-8 or one byte per character,
        // and those bytes are what gets inserted.
        const QByteArray bytes = utf8 ? replacement.toUtf8() : replacement.toLatin1();
        // One search over the whole text lists every match to replace. The writer and the size
        // below both take this same list.
        const auto matches = replaceAllMatches(text, needle, bytes, options, utf8);
        QByteArray result;
        // writeReplaced hands the output to the sink piece by piece. Returning true lets it go on,
        // and its own result must be true too.
        QVERIFY(writeReplaced(text, matches, bytes, [&result](QByteArrayView piece) {
            result.append(piece);
            return true;
        }));
        QCOMPARE(result, expected);
        // replacedSize must predict the written length from the matches alone, without building
        // the text.
        QCOMPARE(replacedSize(text, matches, bytes), expected.size());
        // The same as one replacement after the other.
        QByteArray loop = text;
        qsizetype from = 0;
        // The reference loop searches the text as it stands after each replacement, so whole-word
        // checks see the replaced neighbours.
        while (const auto match = rwlv::findText(loop, from, needle, options, utf8)) {
            loop.replace(match->position, match->length, bytes);
            // Resuming right after the inserted bytes is what lets the growing row end: the a's
            // inside an inserted aa are never searched.
            from = match->position + bytes.size();
        }
        QCOMPARE(result, loop);
    }

    // Every way of scanning the text that this processor has finds what the slow search finds:
    // texts around the widths of the vector instructions, with matches at either end, letters
    // of another case and characters beyond ASCII that fold to ASCII ones.
    void everyScanPathFindsWhatTheSlowSearchFinds_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("utf8");
        // matchCase and utf8 travel with each needle, because the written form matches only under
        // them, for example a capital under case-insensitive search.
        struct Needle {
            const char* name;
            QString needle;
            QByteArray written; // how it appears in the text
            bool matchCase;
            bool utf8;
        };
        // Each needle is written into the text in a form that must match it: another case, a
        // character beyond ASCII that folds to an ASCII one, or a one-byte form.
        const Needle needles[] = {
            {"two letters, other case", QStringLiteral("ab"), "aB", false, true},
            {"two letters, matched case", QStringLiteral("ab"), "ab", true, true},
            {"one letter", QStringLiteral("e"), "E", false, true},
            {"filler's letter first", QStringLiteral("x1"), "X1", false, true},
            {"Kelvin sign folds to k", QStringLiteral("k"), "\xE2\x84\xAA", false, true},
            {"beyond ASCII", QStringLiteral("\u00E9"), "\xC3\x89", false, true},
            {"one byte a character", QStringLiteral("\u00E9"), "\xC9", false, false},
        };
        for (const Needle& n : needles) {
            // Filler lengths sit on both sides of 16, 32 and 64 bytes, plus 0 and 100, so the
            // written needle lands at, inside and across block edges.
            for (const int length : {0, 1, 15, 16, 17, 31, 32, 33, 34, 48, 63, 64, 65, 66, 100}) {
                // The filler is x, so the needle x1 finds its first letter at every byte and must
                // fail on the second.
                const QByteArray filler(length, 'x');
                // Five placements per length. With length 0 the both-ends text holds the needle
                // twice back to back, and the none text is empty.
                const QByteArray texts[] = {
                    n.written + filler, filler + n.written, n.written + filler + n.written,
                    filler.left(length / 2) + n.written + filler.mid(length / 2), filler};
                const char* places[] = {"start", "end", "both ends", "middle", "none"};
                for (int k = 0; k < 5; ++k)
                    QTest::addRow("%s, %d, %s", n.name, length, places[k])
                        << texts[k] << n.needle << n.matchCase << n.utf8;
            }
        }
    }

    void everyScanPathFindsWhatTheSlowSearchFinds() {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(bool, matchCase);
        QFETCH(bool, utf8);
        // Whole word stays off, because naiveMatches knows no word rule.
        TSearchOptions options;
        options.matchCase = matchCase;
        // forceScanPath returns false for a path this processor lacks. That path is skipped rather
        // than failed.
        for (const TScanPath path : {TScanPath::Plain, TScanPath::Sse2, TScanPath::Avx2}) {
            if (!forceScanPath(path))
                continue; // not on this processor
            // Every start from 0 to the end inclusive is tried, including starts inside a
            // multi-byte character and the end itself.
            for (qsizetype from = 0; from <= text.size(); ++from) {
                const std::vector<TTextMatch> expected =
                    naiveMatches(text, from, needle, matchCase, utf8);
                const auto found = rwlv::findText(text, from, needle, options, utf8);
                // Only the first naive match is compared, since findText returns just one.
                const std::optional<TTextMatch> wanted =
                    expected.empty() ? std::nullopt : std::optional(expected.front());
                QVERIFY2(found == wanted,
                         qPrintable(QStringLiteral("%1 from %2: found %3, expected %4")
                                        .arg(QLatin1StringView(pathName(path)))
                                        .arg(from)
                                        .arg(found ? found->position : -1)
                                        .arg(wanted ? wanted->position : -1)));
            }
        }
    }

    // Line ends counted many bytes at a time are those counted one byte at a time, with CR LF
    // pairs, lone CRs and LFs on every side of the blocks' edges, and a range that ends
    // between a CR and its LF or at the end of the text.
    void everyScanPathCountsLineEnds() {
        QByteArray text;
        // A fixed seed gives the same text on every run, so a failure can be reproduced.
        quint32 seed = 7;
        for (int i = 0; i < 300; ++i) {
            // A linear congruential step. Bits 16 and up pick one of the six pieces, mixing CR LF,
            // lone CR, lone LF, LF CR and letters.
            seed = seed * 1103515245u + 12345u;
            const char pieces[][3] = {"\r\n", "\r", "\n", "x", "\n\r", "ab"};
            text += pieces[(seed >> 16) % 6];
        }
        // A final lone CR has no byte after it and still counts as a line end.
        text += '\r';
        // The reference counts each LF, and each CR not followed by an LF. It looks at the byte
        // after i even when that byte is past to. So a CR LF split by the range end is counted
        // once, at its LF, in whichever range holds the LF.
        const auto slow = [&text](qsizetype from, qsizetype to) {
            qsizetype count = 0;
            for (qsizetype i = from; i < to; ++i)
                count += text[i] == '\n' ||
                         (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
            return count;
        };
        for (const TScanPath path : {TScanPath::Plain, TScanPath::Sse2, TScanPath::Avx2}) {
            if (!forceScanPath(path))
                continue;
            // Starts from 0 to 69 cover every offset within the first 64 bytes and a few beyond.
            for (qsizetype from = 0; from < 70; ++from) {
                // The step grows with to, from 1 to 7 bytes, so ends fall at many offsets without
                // testing every pair. from == to gives an empty range, which must count 0.
                for (qsizetype to = from; to <= text.size(); to += 1 + to % 7) {
                    QVERIFY2(countLineEnds(text, from, to) == slow(from, to),
                             qPrintable(QStringLiteral("%1 from %2 to %3")
                                            .arg(QLatin1StringView(pathName(path)))
                                            .arg(from)
                                            .arg(to)));
                }
                // The stepping may skip the very end, so the range up to the end of the text,
                // final lone CR included, is checked on its own.
                QCOMPARE(countLineEnds(text, from, text.size()), slow(from, text.size()));
            }
        }
    }

    // Runs after every test function and restores the widest path, so a forced path does not carry
    // into later tests, even after a failure.
    void cleanup() { forceScanPath(TScanPath::Widest); }

    void nextCharacterSkipsWholeCharacters() {
        // Eight bytes: a two-byte character, a, a four-byte character, then b. In UTF-8 the
        // characters start at 0, 2, 3 and 7, giving four characters.
        const QByteArray text("\xC3\xA9"
                              "a\xF0\x9F\x98\x80"
                              "b");
        QCOMPARE(nextCharacter(text, 0, true), 2);
        QCOMPARE(nextCharacter(text, 2, true), 3);
        QCOMPARE(nextCharacter(text, 3, true), 7);
        // One byte per character: every step is one byte, and the count is the byte count, 8.
        QCOMPARE(nextCharacter(text, 0, false), 1);
        QCOMPARE(characterCount(text, true), 4);
        QCOMPARE(characterCount(text, false), 8);
    }
};

} // namespace

// The search helpers need no window, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTextSearch)

#include "tst_textsearch.moc"
