// The peak resident memory of the running benchmark, for its counters.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// Peak resident memory of this process in KiB (VmHWM), or 0 where /proc is missing.
inline double peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6));
    return 0.0;
}

} // namespace bench
