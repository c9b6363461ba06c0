#pragma once

#include <QString>

namespace rw {

// The value rules of an edit box, as an "editbox" block declares them.
struct TValue {
    double Min = 5.0e-324; // the smallest positive double
    double Max = 1.7e308;
    int RoundTo = -8; // power of ten numbers are rounded to
    bool IsString = true;
    QString Default;
};

} // namespace rw
