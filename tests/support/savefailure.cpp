/*
 * Fails chosen saves through a callback that captures the object, so the destructor clears it,
 * without bringing back an earlier callback.
 */
#include "tests/support/savefailure.h"

#include "platform/sys/savefile.h"

namespace test {

FailingSaves::FailingSaves(const QString& nameEnd, int error)
{
    sys::setSaveFileFailure([this, nameEnd, error](const QString& fileName) {
        if (!fileName.endsWith(nameEnd))
            return 0;
        ++failed_;
        return error;
    });
}

FailingSaves::~FailingSaves()
{
    sys::setSaveFileFailure({});
}

} // namespace test
