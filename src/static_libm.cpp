// The dialogue's program takes the calculation's three long double functions from glibc's
// static libm instead of loading libm.so at every start. They are the library's own
// routines without its errno wrappers (nothing here reads errno, and the wrappers would
// tie the program to libc's private errno symbol); the power routine calls libc's
// internal name for frexpl, which the shared libc does not export.
#include <cmath>

extern "C" {
long double __ieee754_logl(long double x);
long double __ieee754_powl(long double x, long double y);
long double __ieee754_sqrtl(long double x);

long double logl(long double x) {
    return __ieee754_logl(x);
}
long double powl(long double x, long double y) {
    return __ieee754_powl(x, y);
}
long double sqrtl(long double x) {
    return __ieee754_sqrtl(x);
}
long double __frexpl(long double x, int* exponent) {
    return frexpl(x, exponent);
}
}
