// The H-type changing-storage family against mpmath's real-axis inversion of
// its root (tools/oracles/storage_roots.py); its early and late storage, circles
// and conversions are tested with the F family's (model5).

#include "RootTableChecks.h"
#include "tavix/families/model6/Models.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

// pD within 0.3 % and its log derivative within 4 % + 0.004 at every time: the
// error-function law needs the root's twelve Stehfest terms for that.
TEST(Model6Oracle, RootAgainstMpmathInversion) {
    test::ExpectRootMatchesTable("AAAACAAAAA", 3e-3, 4e-2, 4e-3);
}

} // namespace
