#pragma once

// The signed turn from angle a to angle b, both wrapped into 0 to 2π first, in -π to π; an exact
// difference of +π gives -π and one of -π gives +π.
float angleDifference(float a, float b);
