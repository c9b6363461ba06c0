// A log opened and saved again unchanged is the very file that was opened, byte for byte.
#include "FuzzInput.h"
#include "rwlv/core/LogDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = rw::fuzz::bytes(data, size);
    const rwlv::TLogBytes document = rwlv::scanLog(input);
    rw::fuzz::require(rwlv::fileBytes(document.text, document.format) == input);
    return 0;
}
