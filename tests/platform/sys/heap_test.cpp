#include "platform/sys/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

// A page's buffer of a few megabytes comes from the heap and stays in it when
// freed, so the next page finds its memory already mapped.
TEST(Heap, FreedBuffersStayInTheHeap)
{
    sys::keepFreedHeap();
    const size_t size = 4 * 1024 * 1024;
    const struct mallinfo2 before = mallinfo2();
    void* buffer = std::malloc(size);
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer, 1, size);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the buffer was mapped apart from the heap";
    std::free(buffer);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena) << "the heap was trimmed";
    EXPECT_GE(after.fordblks, size);
}
#endif
