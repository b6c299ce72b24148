// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GMP_MEMORY_H
#define GMP_MEMORY_H

#include <cstddef>

// GMP's memory, followed through its allocation functions: what it holds now and
// the most it has held since `peak` was last set.
struct GmpMemory
{
    std::size_t current = 0;
    std::size_t peak = 0;
};

// Has GMP allocate through functions that keep the figures of gmp_memory(); called
// before the first GMP number is made.
void follow_gmp_memory();

[[nodiscard]] GmpMemory &gmp_memory();

#endif
