#pragma once

// What every fuzz target shares: the input as bytes and as the decoded lines the readers take.
#include "common/TextLines.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace rw::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QStringList lines(const uint8_t* data, size_t size) {
    return decodeLines(bytes(data, size));
}

// A property the target checks failed: stop here, so that the fuzzer keeps the input.
inline void require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace rw::fuzz
