// SPDX-License-Identifier: GPL-3.0-or-later
#include "gmp_memory.h"

#include <gmp.h>

#include <algorithm>
#include <cstdlib>

namespace {

void grew(std::size_t size)
{
    GmpMemory &memory = gmp_memory();
    memory.current += size;
    memory.peak = std::max(memory.peak, memory.current);
}

void *allocate(std::size_t size)
{
    grew(size);
    return std::malloc(size);
}

void *reallocate(void *block, std::size_t old_size, std::size_t new_size)
{
    gmp_memory().current -= old_size;
    grew(new_size);
    return std::realloc(block, new_size);
}

void release(void *block, std::size_t size)
{
    gmp_memory().current -= size;
    std::free(block);
}

} // namespace

void follow_gmp_memory()
{
    mp_set_memory_functions(allocate, reallocate, release);
}

GmpMemory &gmp_memory()
{
    static GmpMemory memory;
    return memory;
}
