#pragma once

namespace ui {

// The hourglass while the object lives. Nests: the cursor goes back to the
// arrow only when the outermost one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // How many wait cursors are alive now.
    static int depth();
};

} // namespace ui
