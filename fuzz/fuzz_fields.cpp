// The number and colour fields: what leaving a number box makes of any text, and colours read
// from a specification or a preset.
#include "FuzzInput.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/core/fields/NumberForm.h"
#include "runwright/core/fields/Value.h"
#include "runwright/core/specification/SpecificationReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QString text = QString::fromLocal8Bit(rw::fuzz::bytes(data + 2, size - 2));
    rw::TValue value;
    value.IsString = false;
    value.RoundTo = int(int8_t(data[0])) % 20;
    if (data[1] & 1) {
        value.Min = -100;
        value.Max = 1e6;
    }
    rw::numberBoxExitText(text, value);
    const int fromFractions = rw::colorFromFractions(text);
    rw::fuzz::require(fromFractions >= 0 && fromFractions <= 0xffffff);
    // The fractions the program writes read back as the same colour.
    rw::fuzz::require(rw::colorFromFractions(rw::colorFractions(fromFractions)) == fromFractions);
    rw::ParseColor(text);
    rw::ReadNumber(text, 0);
    rw::ReadInteger(text, 0);
    return 0;
}
