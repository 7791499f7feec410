#pragma once
// How every test program runs its tests, so that no skipped test goes by
// unseen: after the run each skipped test is listed with its reason, in the
// short output too; the lines are also added to the file RIVE_SKIPPED_LOG
// names (scripts/test.sh lists them at the end of its log). Where the CI
// variable is set (as .ci/run sets it) everything the tests need is
// installed, so a skipped test is a failure of the run.

namespace testsupport {

// True where the CI variable is set to anything.
bool enIntegracionContinua();

// Runs the tests chosen (after InitGoogleTest) as above; the program's exit code.
int correPruebas();

}  // namespace testsupport
