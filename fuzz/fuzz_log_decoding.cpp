// Decoding a log: read in pieces of any size it gives the same document and format as read whole.
#include "FuzzInput.h"
#include "rwlv/core/LogDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray input = rw::fuzz::bytes(data + 1, size - 1);
    const rwlv::TLogBytes whole = rwlv::scanLog(input);

    // The first byte chooses the size of the pieces.
    const qsizetype piece = 1 + data[0] % 7;
    rwlv::TLogScanner scanner;
    QByteArray text;
    const rwlv::TByteSink sink = [&text](QByteArrayView bytes) {
        text.append(bytes);
        return true;
    };
    for (qsizetype at = 0; at < input.size(); at += piece)
        scanner.feed(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)), sink);
    QByteArray leading;
    const rwlv::TLogFormat format = scanner.finish(sink, &leading);
    text.prepend(leading);
    rw::fuzz::require(text == whole.text);
    rw::fuzz::require(format.utf8 == whole.format.utf8 && format.bom == whole.format.bom);
    return 0;
}
