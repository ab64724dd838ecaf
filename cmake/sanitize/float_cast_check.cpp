// A cast of floor or ceil of an infinite value, written as the numerical code
// writes its index and count casts. The sanitized tree is optimised, and from
// -O1 on GCC turns such a cast into a rounding builtin that the float-cast
// check does not see, unless the floor and ceil builtins are off. The entries
// that run this program pass only when the check reports the cast.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "floor") != 0 && std::strcmp(argv[1], "ceil") != 0)) {
        std::fprintf(stderr, "usage: %s floor|ceil\n", argv[0]);
        return 2;
    }
    // Read through a volatile so that the compiler cannot fold the cast away.
    volatile double value = std::numeric_limits<double>::infinity();
    if (std::strcmp(argv[1], "floor") == 0) {
        std::printf("floor cast %d\n", static_cast<int>(std::floor(value)));
    } else {
        std::printf("ceil cast %ld\n", static_cast<long>(std::ceil(value * 2.0)));
    }
    return 0;
}
