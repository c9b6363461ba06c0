/*
 * Handles the "&" marks of menu captions: it escapes plain text, finds the key a caption marks,
 * and marks a free key when the caption has none. The used string carries keys from one call to
 * the next, so the captions of one menu get different keys.
 */
#include "common/MenuText.h"

namespace rw {

QString MenuText(const QString& text) {
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

QChar AccessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i; // "&&" is a plain "&"
    }
    return {};
}

QString WithAutomaticAccessKey(const QString& caption, QString& used) {
    if (!AccessKeyOf(caption).isNull())
        return caption;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // Skipping both signs of "&&" keeps a new mark from landing between them: "A&&B" with
            // A used gives "A&&&B".
            ++i; // skip the second "&" of "&&"
            continue;
        }
        const QChar key = caption[i].toUpper();
        if (caption[i].isLetterOrNumber() && !used.contains(key)) {
            used.append(key);
            QString keyed = caption;
            keyed.insert(i, u'&');
            return keyed;
        }
    }
    return caption;
}

} // namespace rw
