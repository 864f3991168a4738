#pragma once

// Ending the program from inside an event handler: the request is remembered and every running
// event loop is asked to return, so the program block goes on to its
// shut-down once control comes back to it. Nothing is closed here.

void TerminateApplication();
// Whether termination was asked for since the start (or the last reset).
bool ApplicationTerminated();
// Forgets the request; for the start of a new run in tests.
void ResetApplicationTerminated();
