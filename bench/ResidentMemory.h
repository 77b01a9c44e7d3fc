#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

// The memory the process holds (resident set), after handing freed memory back.
inline double ResidentBytes()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}
