#pragma once

namespace sys {

// From the call on, every file and folder the process creates is its owner's
// alone (files 0600, folders 0700): options, temporary files, exports with
// PESEL numbers and pay, printed documents. The program calls it first thing.
void RestrictNewFilesToOwner();

} // namespace sys
