#pragma once

#include <cstdint>
#include <string>

namespace dv::drive {

/// What Linux tells of this process's memory and the machine's, in bytes; nothing where it tells nothing. A program
/// that is starved of memory runs slowly long before it is killed, and its hang or timeout then says why.
struct MemoryUse {
    /// This process's resident memory now, and the most it has held since it started or since `restartPeak`.
    std::uint64_t resident = 0;
    std::uint64_t peak = 0;
    /// Of that, what the heap holds for the program; the rest is the allocator's own, freed memory that it keeps for
    /// what comes next, and the code.
    std::uint64_t heap = 0;
    /// What the machine could still give, without swapping, and all that it has.
    std::uint64_t available = 0;
    std::uint64_t total = 0;

    static MemoryUse now();
    /// Lets `peak` count from what is resident now, so that it gives the peak of what follows.
    static void restartPeak();
    /// Gives the machine back what the allocator keeps of freed memory, and under the address sanitizer what it keeps
    /// back to catch a use after freeing. Once one application is gone, that is of no use to the next in the process.
    static void giveBackFreedMemory();

    /// Less than a twentieth of the machine is free: a program that grows any more may be killed, and all of them wait
    /// while the kernel looks for pages to drop.
    bool isShort() const { return total > 0 && available < total / 20; }
    /// "1.2 GB of 23.4 GB free, this process holds 2.6 GB at most", for a line that says why something was slow.
    std::string told() const;
};

/// Bytes as gigabytes with one decimal, or as megabytes below one.
std::string gigabytes(std::uint64_t bytes);

} // namespace dv::drive
