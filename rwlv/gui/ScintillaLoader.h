#pragma once

#include <cstddef>

namespace rwlv {

// The editor component's interface for building a document away from the screen
// (SCI_CREATELOADER): the bytes go in without undo history, change notifications or style
// bytes, and the document is attached whole once it is complete. The component's Qt wrapper
// does not publish it, so it is declared here as the component defines it.
// Declared outside an anonymous namespace: its implementation lives in the component, and the
// compiler must not conclude from this file that no object of it can exist.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

// What AddData gives when the bytes went in.
constexpr int kLoaderOk = 0;

} // namespace rwlv
