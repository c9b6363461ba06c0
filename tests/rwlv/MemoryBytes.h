#pragma once

#include "rwlv/core/DocumentBytes.h"

#include <QByteArray>
#include <QByteArrayView>

namespace rwlv::test {

// A document's bytes held in memory, for the core's readers without an editor.
struct Bytes final : TDocumentBytes {
    QByteArray data;
    bool isUtf8 = true;
    qsizetype byteCount() const override { return data.size(); }
    QByteArrayView range(qsizetype position, qsizetype length) const override {
        return QByteArrayView(data).sliced(position, length);
    }
    bool utf8() const override { return isUtf8; }
};

} // namespace rwlv::test
