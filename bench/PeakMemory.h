// The peak memory a benchmark reports beside its timings.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// Peak resident memory of this process in MiB (VmHWM), or 0 where /proc is missing.
inline double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

} // namespace bench
