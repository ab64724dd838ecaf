// One physics, one curve: the root model and the stand-in model module's
// homogeneous model (the Python side's curve of the same well) agree, from the
// dimensional parameters through the conversion to CD and S to the curve.

#include "tavix/families/model1/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;

namespace {

TEST(Model1StandIn, RootModelAndPythonStandInGiveTheSameCurve) {
    TWellDataRecord well;
    well.phi() = 0.15;
    well.mu() = 2.0;
    well.Ct() = 2e-3;
    well.rw() = 0.1;
    well.B() = 1.1;
    well.h() = 12.0;
    const std::vector<double> times = {0.1, 10.0, 1e3, 1e5, 1e7};
    for (const auto& [skin, storage] : {std::pair{3.0, 0.5}, std::pair{-1.5, 0.05}}) {
        SCOPED_TRACE("S " + std::to_string(skin));
        TModel1 model;
        model.Create();
        model.Params[0].Value = 0.1; // um2, 100 mD on the Python side
        model.Params[1].Value = skin;
        model.Params[2].Value = storage;
        model.ToDimensionless(well);

        std::ostringstream command;
        command.precision(17);
        command << "/usr/bin/python3 " << TAVIX_TEST_DATA_DIR << "/tallowin_curve.py "
                << TAVIX_SOURCE_DIR << " 100 " << skin << " " << storage << " " << well.phi() << " "
                << well.mu() << " " << well.Ct() << " " << well.rw() << " " << well.B() << " "
                << well.h();
        for (double t : times) {
            command << " " << t;
        }
        FILE* pipe = popen(command.str().c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string text;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        ASSERT_EQ(pclose(pipe), 0) << text;
        std::istringstream values(text);
        double cd = 0.0;
        ASSERT_TRUE(values >> cd) << text;
        EXPECT_NEAR(model.DimensionlessParams[0].Value, cd, 1e-9 * cd);
        EXPECT_DOUBLE_EQ(model.DimensionlessParams[1].Value, skin);
        for (double t : times) {
            double p = 0.0;
            ASSERT_TRUE(values >> p) << text;
            EXPECT_NEAR(model.DimensionlessPressure(t), p, 1e-5 * std::abs(p)) << "tD " << t;
        }
    }
}

} // namespace
