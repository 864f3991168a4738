#include "tests/support/ui_seams.h"

namespace {
// A message box no test expected fails that test instead of ending the program.
[[maybe_unused]] const bool seamsInstalled = (test::installUiSeams(), true);
} // namespace
