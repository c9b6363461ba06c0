// The specification reader: any file is read to its end or to its first error.
#include "FuzzInput.h"
#include "runwright/core/specification/SpecificationReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rw::Specification spec = rw::ParseSpecification(rw::fuzz::lines(data, size));
    if (spec.Error)
        rw::fuzz::require(!spec.Error->text().isEmpty());
    return 0;
}
