#pragma once

namespace sys {

// Prepared reports and their PDF and printed pages take and drop buffers of
// tens to hundreds of kilobytes page after page. Left to itself the C library
// hands the top of the heap back to the system after each page and maps large
// buffers afresh, so every page faults its memory in again: a PDF of a few
// thousand pages took twice as long. The heap keeps up to 64 MB it freed and
// serves buffers up to 32 MB itself. Called once at start-up, before the
// application object allocates.
void keepFreedHeap();

} // namespace sys
