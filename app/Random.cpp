/*
 * Adds the generator's next output to the clock, so that calls within the same second do not
 * simply repeat one seed.
 */
#include "app/Random.h"

#include <cstdlib>
#include <ctime>

int GetRandom(int n) {
    if (n == 0) return 0;
    srand48(static_cast<long>(std::time(nullptr)) + lrand48());
    return static_cast<int>(lrand48() % n);
}
