// The dialogue's program takes the three long double functions of the calculation from
// glibc's static libm instead of loading libm.so at every start. One of them calls libc's
// internal name for frexpl, which the shared libc does not export.
#include <cmath>

extern "C" long double __frexpl(long double x, int* exponent) {
    return frexpl(x, exponent);
}
