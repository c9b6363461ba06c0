#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace rwlv {

// The bytes of the document on show, read where they are held: what searching and counting
// look at, without knowing the editor that holds them.
class TDocumentBytes {
public:
    virtual qsizetype byteCount() const = 0;
    // length bytes from position, both inside the document; valid until the document changes.
    virtual QByteArrayView range(qsizetype position, qsizetype length) const = 0;
    // UTF-8, or one byte per character.
    virtual bool utf8() const = 0;

protected:
    ~TDocumentBytes() = default;
};

} // namespace rwlv
