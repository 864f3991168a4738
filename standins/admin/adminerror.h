#pragma once

#include "platform/sys/error.h"

namespace standin {

// Whatever the stand-in refuses or fails to do, with the Polish text the user sees
// (in a message box or on the command line).
class AdminError : public sys::Error {
public:
    using sys::Error::Error;
};

} // namespace standin
