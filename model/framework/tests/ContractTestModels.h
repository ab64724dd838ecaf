#pragma once
// Small model classes for the tests of the model base: the homogeneous reservoir
// with wellbore storage and skin, the line source, and variants that show the
// construction order and the inversion hooks.

#include "tavix/core/BesselFunctions.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <string>
#include <vector>

namespace tavix::test {

// The homogeneous reservoir with constant wellbore storage CD and skin S
// (DimensionlessParams 0 and 1):
//   pwD(s) = (K0(u) + S u K1(u)) / (s (u K1(u) + CD s (K0(u) + S u K1(u)))), u = sqrt(s).
class THomogeneousTestModel : public TModel {
public:
    void DefineIdentity() override {
        ModelCode = "AAAAAAAAAA";
        ModelName = "homogeneous test model";
    }
    void DefineDimensionlessParams() override {
        TModel::DefineDimensionlessParams();
        DimensionlessParams.Add("9.1").Value = 100.0;
        DimensionlessParams.Add("17.2").Value = 2.0;
    }
    void DefineParams() override {
        TModel::DefineParams();
        Params.Add("17.3").Value = 0.05;
        Params.Add("17.2").Value = 2.0;
        Params.Add("17.1").Value = 0.5;
    }
    void DefineCurveFamily() override {
        CurveFamilyCount = 20;
        CurveFamily.assign(21, 0.0);
        const double values[] = {0.1, 1, 10, 100, 1000};
        for (int i = 0; i < 5; ++i) {
            CurveFamily[static_cast<std::size_t>(i) + 1] = values[i];
        }
        TimeGridCount = 100;
        BuildTimeGrid(0.001);
    }
    double LaplaceSolution(double s) override {
        const double cd = DimensionlessParams[0].Value;
        const double skin = DimensionlessParams[1].Value;
        const double u = std::sqrt(s);
        const double k1 = BesselK1(u);
        const double numerator = BesselK0(u) + skin * u * k1;
        return numerator / (s * (u * k1 + cd * s * numerator));
    }
};

// The line source at the well radius: K0(sqrt(s))/s, inverse E1(1/(4 tD))/2.
class TLineSourceTestModel : public THomogeneousTestModel {
public:
    double LaplaceSolution(double s) override { return BesselK0(std::sqrt(s)) / s; }
};

// The homogeneous model written on the time tD/CD, as the threshold-gradient
// models are: its pD(x) equals the homogeneous pD(CD x).
class TStorageScaledTestModel : public THomogeneousTestModel {
public:
    void DefineIdentity() override { ModelCode = "AAABBAAAAA"; }
    double LaplaceSolution(double s) override {
        const double cd = DimensionlessParams[0].Value;
        return THomogeneousTestModel::LaplaceSolution(s / cd) / cd;
    }
};

// Any Laplace function given by the test.
class TFunctionTestModel : public THomogeneousTestModel {
public:
    double (*Function)(double) = nullptr;
    int Terms = 8;
    double LaplaceSolution(double s) override { return Function(s); }
    int StehfestTermCount() const override { return Terms; }
};

// Records the order in which the construction sequence calls the operations.
class TOrderTestModel : public TModel {
public:
    std::vector<std::string> Calls;
    // What DefineParams saw of the earlier steps.
    bool ParamsEmptyInDefineParams = false;
    std::string CodeSeenInDefineParams;

    void DefineIdentity() override {
        Calls.push_back("DefineIdentity");
        ModelCode = "AAAAAAABAA";
        ModelName = "order";
    }
    void DefineDimensionlessParams() override {
        Calls.push_back("DefineDimensionlessParams");
        TModel::DefineDimensionlessParams();
    }
    void DefineSecondParams() override {
        Calls.push_back("DefineSecondParams");
        TModel::DefineSecondParams();
    }
    void DefineParams() override {
        Calls.push_back("DefineParams");
        ParamsEmptyInDefineParams = Params.Empty();
        CodeSeenInDefineParams = ModelCode;
        TModel::DefineParams();
        Params.Add("17.3");
        Params.Add("32.12");
    }
    void CreatePhaseParams() override {
        Calls.push_back("CreatePhaseParams");
        TModel::CreatePhaseParams();
    }
    void DefineResultParams() override {
        Calls.push_back("DefineResultParams");
        TModel::DefineResultParams();
    }
    void DefineCurveFamily() override { Calls.push_back("DefineCurveFamily"); }
    void DefineFlowSegments() override {
        Calls.push_back("DefineFlowSegments");
        TModel::DefineFlowSegments();
    }
    void DefineCharacterDots() override {
        Calls.push_back("DefineCharacterDots");
        TModel::DefineCharacterDots();
    }
    void DefineZhtzDots() override {
        Calls.push_back("DefineZhtzDots");
        TModel::DefineZhtzDots();
    }
    void DefineDotResults() override {
        Calls.push_back("DefineDotResults");
        TModel::DefineDotResults();
    }
};

// A model computed on the Python side: parameters first, then the base's request.
class TPythonSideTestModel : public TModel {
public:
    void DefineIdentity() override {
        ModelCode = "AAAAAAEAAA";
        PythonModelId = "V___C_R_fA_A_fLQQO____";
        PythonModelType = 3;
    }
    void DefineParams() override {
        Params.Add("17.3");
        Params.Add("17.2");
        Params.Add("17.1");
        TModel::DefineParams();
    }
    void DefineCurveFamily() override {}
};

} // namespace tavix::test
