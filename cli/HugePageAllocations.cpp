// The data program's allocations of many megabytes ask for huge pages: a large snapshot's bytes,
// its decoded records and the JSON parser's working memory are written once, page by page, and
// with 4 KiB pages the faults that bring those pages in took as long as the decoding itself. The
// parser allocates inside its own library, so the program's global operator new is where all of
// them can be reached; every allocation still comes from malloc and goes back with free.
#include "platform/foundation/system/HugePages.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    void* data = std::malloc(size ? size : 1);
    if (!data) throw std::bad_alloc();
    if (size >= platform::hugePageWorthy) platform::preferHugePages(data, size);
    return data;
}

void operator delete(void* data) noexcept {
    std::free(data);
}

void operator delete(void* data, std::size_t) noexcept {
    std::free(data);
}

// The rest of the family, so that whichever form allocates, the matching release is ours too:
// a runtime that supplies its own forms (a sanitizer's does) would otherwise pair its new with
// this free.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete[](void* data) noexcept {
    std::free(data);
}

void operator delete[](void* data, std::size_t) noexcept {
    std::free(data);
}

void operator delete(void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}

void operator delete[](void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}
