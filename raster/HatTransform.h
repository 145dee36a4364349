#pragma once
// One line of the a-trous wavelet's smoothing: each value becomes twice itself
// plus its two neighbours holeSize places away, mirrored at both ends of the
// line. Lines are read stride floats apart; temp receives size values.

void HatTransform(float* temp, const float* base, int stride, int size, int holeSize);
