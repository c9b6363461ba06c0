// The viewer's allocation of memory: as the standard library's, except that a large block (the
// text of a big log, its index of lines) asks the system for huge pages where it grants them on
// request. The editor component clears such a block as soon as it has it; faulting that in 4 KiB
// at a time is about half of what loading a log of several hundred megabytes costs, and huge
// pages take a five-hundredth of the faults. Freeing is unchanged: every block comes from
// malloc.
//
// Replacing the global allocation function is how C++ lets a program choose its allocator; the
// editor component's library calls it too, since the program's definition comes first. The build
// leaves it out with -DRWLV_HUGE_PAGES=OFF.
//
// The advice is given before the block's first touch, so the block must be a mapping of its own
// that nothing has touched yet. glibc maps a large block afresh only above its mmap threshold,
// and by default it raises that threshold to the size of each mapped block that is freed (up to
// 32 MiB): after the first big log was closed, the next blocks of a few megabytes would come
// from the heap, touched before. Setting the threshold fixes it at the size of a large block.

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLargeBlock = std::size_t(8) << 20;

#if defined(__linux__) && defined(M_MMAP_THRESHOLD)
// Before main, and before the first large block: every block from kLargeBlock on is a mapping
// of its own, whatever was freed before it.
[[maybe_unused]] const bool thresholdFixed = mallopt(M_MMAP_THRESHOLD, int(kLargeBlock)) == 1;
#endif

void adviseHugePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the block; nothing of it has been touched yet (a block
    // this size is mapped afresh), so the first touch already faults in huge pages.
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(huge - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

} // namespace

void* operator new(std::size_t size) {
    if (size == 0)
        size = 1;
    while (true) {
        if (void* block = std::malloc(size)) {
            if (size >= kLargeBlock)
                adviseHugePages(block, size);
            return block;
        }
        // As the standard's: the new-handler may free memory and let the allocation try again.
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
