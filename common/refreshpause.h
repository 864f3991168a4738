#pragma once

// Holds back the main window's refresh of the open datasets (its timer
// handler skips every tick) while an edit must not be disturbed: between a
// record's edit and its post the refresh would throw the edit away. Guards
// nest; the refresh comes back when the last one ends.
class RefreshPause {
public:
    RefreshPause();
    ~RefreshPause();
    RefreshPause(const RefreshPause&) = delete;
    RefreshPause& operator=(const RefreshPause&) = delete;

    // Some guard is alive.
    static bool active();
};
