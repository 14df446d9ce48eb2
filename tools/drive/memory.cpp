#include "drive/memory.h"

#include <fstream>
#include <malloc.h>
#include <sanitizer/allocator_interface.h>

namespace dv::drive {
namespace {

/// Reads the lines of a file of /proc that give a size in kB, such as "VmRSS:   123 kB", into their fields.
void readSizes(const char* path, std::initializer_list<std::pair<std::string_view, std::uint64_t*>> fields) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        for (const auto& [name, field] : fields) {
            if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
                *field = std::stoull(line.substr(name.size() + 1)) * 1024;
            }
        }
    }
}

} // namespace

MemoryUse MemoryUse::now() {
    MemoryUse use;
    readSizes("/proc/self/status", {{"VmRSS", &use.resident}, {"VmHWM", &use.peak}});
    readSizes("/proc/meminfo", {{"MemAvailable", &use.available}, {"MemTotal", &use.total}});
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    use.heap = __sanitizer_get_current_allocated_bytes();
#else
    use.heap = mallinfo2().uordblks;
#endif
    return use;
}

void MemoryUse::restartPeak() {
    // Writing 5 sets the high-water mark of the resident memory to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void MemoryUse::giveBackFreedMemory() {
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

std::string MemoryUse::told() const {
    return format("{} of {} free, this process holds {} and has held {} at most", gigabytes(available),
                  gigabytes(total), gigabytes(resident), gigabytes(peak));
}

std::string gigabytes(std::uint64_t bytes) {
    constexpr double GIGABYTE = 1024.0 * 1024 * 1024;
    if (bytes < GIGABYTE) {
        return format("{} MB", bytes / (1024 * 1024));
    }
    return format("{:.1f} GB", static_cast<double>(bytes) / GIGABYTE);
}

} // namespace dv::drive
