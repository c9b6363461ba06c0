// What a run prints, as the run panel keeps it: read in one piece, in pieces of a few bytes, or a
// line at a time, the same lines are kept, numbered the same and shown the same. One piece of
// many lines skips the lines its later lines push out; the others read every line.
#include "FuzzInput.h"
#include "runwright/core/run/RunOutput.h"

namespace {

using rw::run::OutputLine;
using rw::run::RunOutput;

bool sameLine(const OutputLine& a, const OutputLine& b) {
    return a.text == b.text && a.spans == b.spans;
}

bool sameTail(const RunOutput& a, const RunOutput& b) {
    if (a.lineCount() != b.lineCount() || a.firstKept() != b.firstKept())
        return false;
    for (qint64 n = a.firstKept(); n < a.lineCount(); ++n) {
        if (!sameLine(a.line(n), b.line(n)))
            return false;
    }
    return sameLine(a.openLine(), b.openLine());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the limits and the size of the small pieces.
    const RunOutput::Limits limits{8 + data[0] % 24, 1 + data[0] % 5, 64 + 16 * (data[0] % 8)};
    const qsizetype piece = 1 + data[0] % 7;
    const QByteArray input = rw::fuzz::bytes(data + 1, size - 1);

    RunOutput whole(limits);
    whole.append(input);
    RunOutput pieces(limits);
    for (qsizetype at = 0; at < input.size(); at += piece)
        pieces.append(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
    RunOutput byLine(limits);
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype feed = input.indexOf('\n', at);
        const qsizetype end = feed < 0 ? input.size() : feed + 1;
        byLine.append(QByteArrayView(input).sliced(at, end - at));
        at = end;
    }
    rw::fuzz::require(sameTail(whole, byLine));
    rw::fuzz::require(sameTail(pieces, byLine));
    return 0;
}
