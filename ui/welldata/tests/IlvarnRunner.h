#pragma once
// The embedded interpreter of the tests that run the well-data calculations
// through the repository's property module (Python/SolLibs/Ilvarn). The suites
// of this executable share it, so the executable runs whole as well as one
// suite per process (as ctest runs it); an interpreter that does not start is
// a failure.

#include "EmbeddedRunnerTestSupport.h"

namespace tavix::test {

inline lundertest::TSuiteRunner& IlvarnSuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-well-data",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(false),
                                           .FailWhenTaken = true});
    return suite;
}

} // namespace tavix::test
