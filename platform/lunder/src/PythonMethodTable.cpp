#include "tavix/lunder/EmbeddedPythonRunner.h"

namespace tavix {

const std::vector<TPythonMethod>& PythonMethodTable() {
    // The requests of the main program and the functions that answer them. The
    // numerical-model requests name ZOZI under Brinnet, but the class lives in
    // Hollyn. The tick-label request is known by two names. The property request
    // puts the bare result of the property module under "R". The four outside
    // modules each answer through a function named like the module.
    static const std::vector<TPythonMethod> table = {
        {"Brinnet.WTM.get_Information",
         "Brinnet",
         "WTM",
         "get_Information",
         {"WellTestModelID", "BasicPar"},
         false,
         ""},
        {"Brinnet.WTM.start_TypeCurveMatching",
         "Brinnet",
         "WTM",
         "start_TypeCurveMatching",
         {"WellTestModelID", "DataPar", "FitPar", "BasicPar"},
         false,
         ""},
        {"Brinnet.WTM.start_WellTestDesign",
         "Brinnet",
         "WTM",
         "start_WellTestDesign",
         {"WellTestModelID", "DataPar", "FitPar", "BasicPar"},
         false,
         ""},
        {"Brinnet.WTM.start_Coordinate_Transformation",
         "Brinnet",
         "WTM",
         "start_Coordinate_Transformation",
         {"DataPar", "FitPar"},
         false,
         ""},
        {"Brinnet.WTM.start_Data_Thinning",
         "Brinnet",
         "WTM",
         "start_Data_Thinning",
         {"DataPar", "FitPar"},
         false,
         ""},
        {"Brinnet.ZOZI.start_TypeCurveMatching",
         "Hollyn",
         "ZOZI",
         "start_TypeCurveMatching",
         {"WellTestModelID", "DataPar", "FitPar", "BasicPar"},
         false,
         ""},
        {"Brinnet.ZOZI.start_WellTestDesign",
         "Hollyn",
         "ZOZI",
         "start_WellTestDesign",
         {"WellTestModelID", "DataPar", "FitPar", "BasicPar"},
         false,
         ""},
        {"GetTickLabel", "Jorvane", "", "Jorvane", {}, true, ""},
        {"Jorvane", "Jorvane", "", "Jorvane", {}, true, ""},
        {"PVT", "Ilvarn", "", "Ilvarn", {"IFModelID", "BasicPar"}, false, "R"},
        {"MF_Process", "MF_Process", "", "MF_Process", {"MFModelID", "BasicPar"}, false, ""},
        {"DE", "DE", "", "DE", {"MFModelID", "BasicPar"}, false, ""},
        {"MP", "MP", "", "MP", {"ModelID", "BasicPar"}, false, ""},
        {"Productivity_Evaluation",
         "Productivity_Evaluation",
         "",
         "Productivity_Evaluation",
         {},
         true,
         ""},
        // The wellbore pressure of a numerical model for the program's own curves.
        {"Gastrel.NumericalPwD",
         "Gastrel",
         "",
         "NumericalPwD",
         {"WellTestModelID", "WellTestModelPar", "tD", "qD"},
         false,
         ""},
    };
    return table;
}

const TPythonMethod* FindPythonMethod(std::string_view mid) {
    for (const TPythonMethod& m : PythonMethodTable()) {
        if (m.MID == mid) {
            return &m;
        }
    }
    return nullptr;
}

} // namespace tavix
