#include "tests/support/savefailure.h"

#include "platform/sys/savefile.h"

namespace test {

FailingSaves::FailingSaves(const QString& nameEnd)
{
    sys::setSaveFileFailure([this, nameEnd](const QString& fileName) {
        if (!fileName.endsWith(nameEnd))
            return false;
        ++failed_;
        return true;
    });
}

FailingSaves::~FailingSaves()
{
    sys::setSaveFileFailure({});
}

} // namespace test
