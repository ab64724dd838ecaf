#pragma once
// A member with a skin below 0 held to the well of the effective radius: its
// curves against the same member at S 0 with that radius's values.

#include "MemberChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace tavix::test {

// A member with a skin below 0 against the same member at S 0 made the well of
// the effective radius e^-S: for S -1 and -2 and each value of the storage
// entry, the member of cls with values, S and the storage against the one
// frame(member, S, storage) gives the effective radius's values (lengths,
// storages, rate constants) from values at S 0, read at tD e^2S where tD is on
// the well's radius (timeOnRadius), else at tD; each curve positive, and rising
// where rising, from tD 1e-2 to 1e7.
template <class Frame>
void ExpectEffectiveRadiusCurves(const std::string& cls, const std::string& values,
                                 const std::string& storage, std::initializer_list<double> storages,
                                 bool timeOnRadius, bool rising, const Frame& frame) {
    for (double skin : {-1.0, -2.0}) {
        for (double cd : storages) {
            SCOPED_TRACE(cls + " S " + std::to_string(skin) + " " + storage + " " +
                         std::to_string(cd));
            const double time = timeOnRadius ? std::exp(2.0 * skin) : 1.0;
            auto model = Make(cls);
            auto framed = Make(cls);
            ASSERT_TRUE(model && framed);
            SetAll(*model, ParseValues(values));
            SetAll(*framed, ParseValues(values));
            Set(*model, "17.2", skin);
            Set(*model, storage, cd);
            Set(*framed, "17.2", 0.0);
            Set(*framed, storage, cd);
            frame(*framed, skin, cd);
            double last = 0.0;
            for (double t = 1e-2; t <= 1e7; t *= 10.0) {
                const double p = model->DimensionlessPressure(t);
                const double expected = framed->DimensionlessPressure(t * time);
                EXPECT_NEAR(p, expected, 1e-9 * expected) << t << " " << model->Status;
                EXPECT_GT(p, rising ? last : 0.0) << t;
                last = p;
            }
        }
    }
}

} // namespace tavix::test
