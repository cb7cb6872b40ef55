#pragma once

// A number in 0..n-1 (0 when n is 0) from the process-wide 48-bit generator, reseeded on every
// call. Main thread only.
int GetRandom(int n);
