// The distance from a waypoint offset and its readout text.
#include "navigation/distance_text.h"

#include "host/element_text.h"
#include "navigation/distance_callback.h"
#include "host/system_format.h"
#include "host/truncate.h"
#include "navigation/ieee_arithmetic.h"

namespace {

constexpr double OneDecimalLimit = 9.95;  // compared with the float distance: 9.9499998f is below it

}  // namespace

float WaypointDistance(const WaypointOffsetResult& offset) {
    const double north = offset.north;
    const double east = offset.east;
    return Single(SquareRoot(north * north + east * east));
}

void WriteDistanceText(TextElementRecord& element, float distance) {
    char text[SystemFormatBufferSize];
    const double miles = distance;
    if (miles < OneDecimalLimit) {
        // One decimal, a tie rounding up ("  1.3 NM" for 1.25). C runtimes differ on ties (MinGW's
        // "%.1f" rounds them to even), so the tenths come from an exact integer instead: the float
        // has 24 significant bits, so miles * 10 is exact in double, and adding 0.5 is exact from
        // 2^-23 up (below that the sum stays under 1 however it rounds). Truncating it rounds the
        // float's exact value half up: 0 to 99 tenths, shown as "%5.1f" would, 3 + 1 + 1 wide.
        const int32_t tenths = TruncateInExactScope(miles * 10.0 + 0.5);
        wsprintfA(text, "%3d.%d NM", tenths / 10, tenths % 10);
    } else {
        // Truncated, not rounded: 84.85 shows 84. NaN and huge values give INT32_MIN, whose text
        // is longer than the field and is cut to the element's 8 characters.
        wsprintfA(text, "%5d NM", TruncateInExactScope(miles));
    }
    WriteFullLengthText<DistanceTextLength>(element, text);  // both forms 8 characters or more
}
