#pragma once
// The tone corrections that both kinds of presets keep, in the order both
// files store them: four switches, the gamma, two more switches and three
// amounts.

#include "platform/framework/Archive.h"

struct PhotoFilterValues {
    int contrastOn = 0;
    int brightnessOn = 0;
    int boostOn = 0;
    int gammaOn = 0;
    double gamma = 1.0;
    int autoLevelOn = 0;
    int desaturateOn = 0;
    int contrastAmount = 0;
    int brightnessAmount = 0;
    int boostAmount = 0;

    bool operator==(const PhotoFilterValues& o) const
    {
        return contrastOn == o.contrastOn && brightnessOn == o.brightnessOn && boostOn == o.boostOn &&
               gammaOn == o.gammaOn && gamma == o.gamma && autoLevelOn == o.autoLevelOn &&
               desaturateOn == o.desaturateOn && contrastAmount == o.contrastAmount &&
               brightnessAmount == o.brightnessAmount && boostAmount == o.boostAmount;
    }
    void Read(CArchive& ar)
    {
        ar >> contrastOn >> brightnessOn >> boostOn >> gammaOn >> gamma >> autoLevelOn >> desaturateOn >>
            contrastAmount >> brightnessAmount >> boostAmount;
    }
    void Write(CArchive& ar) const
    {
        ar << contrastOn << brightnessOn << boostOn << gammaOn << gamma << autoLevelOn << desaturateOn
           << contrastAmount << brightnessAmount << boostAmount;
    }
};
