// GenAttribute: one quantity of a generated wave - a line over the wave index, scattered by a random
// relative factor and kept inside optional limits (a negative limit is no limit; 0 is a real one).
#pragma once

namespace Zelvorn {

struct GenAttribute {
    float startValue = 1;    // at wave index 0
    float incrementRate = 1; // added per wave index
    float deviation = 0;     // the value is multiplied by 1 + r, r drawn in [-deviation, deviation]
    float limitMin = -1;
    float limitMax = -1;

    GenAttribute() = default;
    // A disabled attribute always yields 0.
    explicit GenAttribute(bool disabled) {
        if (disabled) Disable();
    }
    void Disable() { startValue = incrementRate = deviation = 0; }

    // Makes one random draw per call, also when deviation is 0, so the order of draws of a
    // generated wave does not depend on its settings. `debug` has no effect.
    float GetValue(int waveIdx, bool debug = false) const;
    // GetValue rounded halves to even; saturates at the limits of int, NaN giving 0.
    int GetValueInt(int waveIdx, bool debug = false) const;

    template <class Ar> void Fields(Ar& ar) {
        ar("startValue", startValue);
        ar("incrementRate", incrementRate);
        ar("deviation", deviation);
        ar("limitMin", limitMin);
        ar("limitMax", limitMax);
    }
};

} // namespace Zelvorn
