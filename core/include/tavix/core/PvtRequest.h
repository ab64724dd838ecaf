#pragma once
// Fluid-property requests to the Python property engine (request "PVT").
//
// Each function builds one object of named inputs (the "BasicPar" of the
// envelope), sends it through TdmModel::CallPVT with an identifier that names the
// correlation group and the quantity ("Oil_PVT.Bo", "Gas_PVT.Z", ...), and reads
// the member "R" of the reply: a number, a list of numbers or a list of lists.
// The key names, value forms and fixed texts are the wire format the engine
// accepts. Keys are written in the order listed for each request.
//
// Units as the callers send them: pressures MPa, temperatures "T" and "Tpc" in
// kelvin, the separator values as entered in the base data. A failed request (no
// answer, an answer without a usable "R", a list of the wrong shape) throws
// EPvtRequestError: no property is ever read as 0 from a failure.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/StandardConditions.h"

#include <array>
#include <string>
#include <string_view>

namespace tavix {

class TdmModel;

// A property request that gave no usable answer. IFModelID names the request;
// what() is the program's message (PythonFailureText), which a message box shows
// in the chosen language, and the request's own account is in the log.
class EPvtRequestError : public ETavixError {
public:
    EPvtRequestError(std::string IFModelID, const std::string& told)
        : ETavixError(told), IFModelID_(std::move(IFModelID)) {}
    // An answer that cannot be read: "The fluid-property request <id> failed:
    // <why>" goes to the log.
    static EPvtRequestError Unreadable(std::string IFModelID, const std::string& why);
    const std::string& IFModelID() const { return IFModelID_; }

private:
    std::string IFModelID_;
};

// ---- The component table of the composition requests (12 components, in the
// order of the mole-fraction list "yi" and the molecular-weight list "Mi").

inline constexpr int PvtComponentCount = 12;
struct TPvtComponent {
    const char* Name;            // as shown in the composition tables
    double CriticalPressurePsia; // psia
    double CriticalTemperatureF; // degrees Fahrenheit
};
extern const std::array<TPvtComponent, PvtComponentCount> PvtComponents;

// ---- Sending and reading. The readers are pure and take the reply text.

// Sends one request and returns its answer text; throws EPvtRequestError when
// there is no answer.
std::string PvtCall(TdmModel& dm, std::string_view IFModelID, const TJson& BasicPar);
// "R" as a number (a null or missing "R" is a failure).
double PvtReadNumber(std::string_view IFModelID, std::string_view answer);
// "R" as a list of numbers with at least minCount elements, each a number.
TaryDouble PvtReadList(std::string_view IFModelID, std::string_view answer,
                       std::size_t minCount = 0);
// "R" as exactly count lists of numbers.
Tary2Double PvtReadLists(std::string_view IFModelID, std::string_view answer, std::size_t count);

// The per-pressure lists of the table requests, one element per pressure of P
// ("P_Table"). Each request sends the lists it names, as many elements as P has;
// a list it sends that is shorter than P is an error (ETavixError).
struct TPvtPressureTables {
    TaryDouble P;                     // "P_Table", MPa
    TaryDouble miuo, miug, miuw;      // viscosities, mPa s
    TaryDouble Bo, Bg, Bw;            // formation volume factors
    TaryDouble dBodP, dBgdP, dBwdP;   // their derivatives, 1/MPa
    TaryDouble Rso, Rsw, Rv;          // solution and volatile ratios
    TaryDouble dRsodP, dRswdP, dRvdP; // their derivatives
    TaryDouble dVdP;                  // desorption dV/dp
    TaryDouble funo, fung, funw;      // mobility factors k/ki
    TaryDouble Cf_Cfinitial;          // rock compressibility ratio Cf/Cfi
};

// ---- Oil properties (OilType: "DeadOil", "SaturatedOil").

double PvtOilMo(TdmModel& dm, std::string_view OilType, std::string_view Mo_method, double ro);
double PvtOilPb(TdmModel& dm, std::string_view OilType, std::string_view Pb_method, double ro,
                double rg, double RsoSat, double T);
double PvtOilPbByType(TdmModel& dm, std::string_view OilType);
double PvtOilRso(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                 double rg, double RsoSat, double T, double P);
double PvtOilRsoByType(TdmModel& dm, std::string_view OilType);
double PvtOilDRsodP(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                    double rg, double RsoSat, double T, double P);
double PvtOilDRsodPByType(TdmModel& dm, std::string_view OilType);
double PvtOilBoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                         double ro, double rg, double RsoSat, double Rso, double T, double P,
                         double PSat, double T_sep1, double P_sep1);
double PvtOilBoDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1);
double PvtOilDBodPSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                            double ro, double rg, double RsoSat, double Rso, double dRsodP,
                            double T, double P, double PSat, double T_sep1, double P_sep1);
double PvtOilDBodPDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                       double ro, double rg, double RsoSat, double T, double P, double T_sep1,
                       double P_sep1);
double PvtOilCoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Co_method,
                         double ro, double rg, double RsoSat, double T, double P, double PSat,
                         double T_sep1, double P_sep1);
double PvtOilCoDead(TdmModel& dm, std::string_view OilType, std::string_view Co_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1);
double PvtOilMiuoSaturated(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                           double ro, double RsoSat, double Rso, double T, double P, double PSat);
double PvtOilMiuoDead(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                      double ro, double T, double P);

// ---- Gas properties (GasType: "DryGas", "WetGas", "CondensateGas"). "yi" is
// sent with as many elements as yi has, "Mi" at the same positions.

double PvtGasPd(TdmModel& dm, std::string_view GasType, std::string_view Pd_method, double T,
                const TaryDouble& yi, const TaryDouble& Mi);
double PvtGasRgSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                         double ro, double Mo, double GOR_sep1, double rg_sep1, double P_sep1,
                         double T_sep1);
double PvtGasRgRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                             double ro, double Mo, double GOR_sep1, double rg_sep1);
double PvtGasRgComposition(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                           const TaryDouble& yi, const TaryDouble& Mi);
// The two condensate-gas ratio requests with a method send it as "rg_method".
double PvtGasCgrSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                          double ro, double Mo, double GOR_sep1, double P_sep1, double T_sep1);
double PvtGasCgrRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                              double GOR_sep1);
double PvtGasCgrByType(TdmModel& dm, std::string_view GasType);
// Pseudo-critical pressure (MPa) and temperature (degrees Celsius: the reply in
// kelvin less 273.15) from the gravity with a correction method for sour gas.
double PvtGasPpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg);
double PvtGasTpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg);
// From the composition: "Pci" (MPa) and "Tci" (K) come from the component table,
// one per element of yi (at most 12).
double PvtGasPpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi);
double PvtGasTpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi);
// "MaxIter" is sent as an integer.
double PvtGasZ(TdmModel& dm, std::string_view GasType, std::string_view Z_method, double Ppc,
               double Tpc, double T, double P, int MaxIter, double Tol);
double PvtGasZDerivative(TdmModel& dm, std::string_view GasType, std::string_view Z_method,
                         double Ppc, double Tpc, double T, double P, int MaxIter, double Tol);
// Bg and its derivative at the document's standard conditions, sent as "Tsc"
// (K) and "Psc" (MPa).
double PvtGasBg(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                double T, double P, const TStandardConditions& standard);
double PvtGasDBgdP(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                   double dZdP, double T, double P, const TStandardConditions& standard);
double PvtGasMiug(TdmModel& dm, std::string_view GasType, std::string_view miug_method, double Z,
                  double rg, double T, double P);
double PvtGasRv(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                double PSat, double CGR, double T, double P);
double PvtGasRvByType(TdmModel& dm, std::string_view GasType);
double PvtGasDRvdP(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                   double PSat, double CGR, double T, double P);
double PvtGasDRvdPByType(TdmModel& dm, std::string_view GasType);
double PvtGasCgCondensate(TdmModel& dm, std::string_view GasType, std::string_view Cg_method,
                          double P, double Bg, double dBgdP, double Bo, double dRvdP);
double PvtGasCg(TdmModel& dm, std::string_view GasType, std::string_view Cg_method, double P,
                double Z, double dZdP);

// ---- Water properties (WaterType: "WaterWithoutGas", "WaterWithGas").

double PvtWaterRw(TdmModel& dm, std::string_view WaterType, std::string_view rw_method, double Ws);
double PvtWaterBw(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                  double P);
double PvtWaterDBwdP(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                     double P);
double PvtWaterMiuw(TdmModel& dm, std::string_view WaterType, std::string_view miuw_method,
                    double Ws, double T, double P, double Pinitial);
double PvtWaterRsw(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method, double Ws,
                   double T, double P);
double PvtWaterRswByType(TdmModel& dm, std::string_view WaterType);
double PvtWaterDRswdP(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method,
                      double Ws, double T, double P);
double PvtWaterDRswdPByType(TdmModel& dm, std::string_view WaterType);
double PvtWaterCwWithGas(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method,
                         double dRswdP, double Bw, double dBwdP, double Bg);
double PvtWaterCw(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method, double Bw,
                  double dBwdP, double Bg);

// ---- Rock, total compressibility and relative permeability. The curve methods
// are "Power_Law", put in by the functions.

double PvtRockV(TdmModel& dm, std::string_view V_method, double VL, double PL, double P);
double PvtRockDVdP(TdmModel& dm, std::string_view V_method, double VL, double PL, double P);
double PvtTotalCompressibility(TdmModel& dm, std::string_view Ct_method, double P, double Pinitial,
                               double Cfinitial, double Soinitial, double Sginitial,
                               double Swinitial, double Coinitial, double Cg, double Cwinitial,
                               double Bg, double V, double dVdP, double Vinitial, double fai);
// Gas, then oil relative permeability of the gas-oil pair.
void PvtRockRpOilGas(TdmModel& dm, double Sg, double Sgro, double Sorg, double Krgo_max,
                     double Krog_max, double Krgo_exponent, double Krog_exponent,
                     double Extrapolation, double& Krgo, double& Krog);
// Water, then gas relative permeability of the gas-water pair.
void PvtRockRpGasWater(TdmModel& dm, double Sw, double Swrg, double Sgrw, double Krwg_max,
                       double Krgw_max, double Krwg_exponent, double Krgw_exponent,
                       double Extrapolation, double& Krwg, double& Krgw);
// Water, then oil relative permeability of the water-oil pair.
void PvtRockRpOilWater(TdmModel& dm, double Sw, double Swro, double Sorw, double Krwo_max,
                       double Krow_max, double Krwo_exponent, double Krow_exponent,
                       double Extrapolation, double& Krwo, double& Krow);
// Three-phase oil relative permeability (Stone I with the Fayers-Matthews
// minimum oil saturation) and the four two-phase values it is built from.
struct TPvtRelPerm3 {
    double Kro = 0.0;  // three-phase oil
    double Krgo = 0.0; // gas of the gas-oil pair
    double Krog = 0.0; // oil of the gas-oil pair
    double Krwo = 0.0; // water of the water-oil pair
    double Krow = 0.0; // oil of the water-oil pair
};
TPvtRelPerm3 PvtRockRpOilGasWater(TdmModel& dm, double Sg, double Sgro, double Sorg,
                                  double Krgo_max, double Krog_max, double Krgo_exponent,
                                  double Krog_exponent, double Sw, double Swro, double Sorw,
                                  double Krwo_max, double Krow_max, double Krwo_exponent,
                                  double Krow_exponent);

// ---- Saturation paths ("UnsteadyState"). The "KS_" lists are relative-
// permeability tables over the saturation grid, all as long as the first
// (saturation) list; the producing-ratio list is per pressure. MaxIter is sent as
// an integer. The reply must hold exactly 3 lists (5 for three phases); they are
// returned in order.

Tary2Double PvtSaturationOilWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krwo_Table,
                                  const TaryDouble& KS_Krow_Table, const TaryDouble& WOR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol);
Tary2Double PvtSaturationOilGas(TdmModel& dm, double Pinitial, double Sginitial,
                                const TaryDouble& KS_Sg_Table, const TaryDouble& KS_Krog_Table,
                                const TaryDouble& KS_Krgo_Table, const TaryDouble& GOR_Table,
                                const TPvtPressureTables& tables, double Cfinitial, double fai,
                                int MaxIter, double Tol);
Tary2Double PvtSaturationGasWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krgw_Table,
                                  const TaryDouble& KS_Krwg_Table, const TaryDouble& GWR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol);
// The three-phase tables over the saturation grid: the six single lists as long
// as KSS_Sg_Table, KSS_Kro_Table one row per gas saturation. RP3par (an object)
// is passed through unchanged.
struct TPvtSaturationTables3 {
    TaryDouble KSS_Sg_Table, KSS_Sw_Table;
    TaryDouble KSS_Krog_Table, KSS_Krgo_Table, KSS_Krow_Table, KSS_Krwo_Table;
    Tary2Double KSS_Kro_Table;
    TJson RP3par = TJson::object();
};
Tary2Double PvtSaturationOilGasWater(TdmModel& dm, const TPvtSaturationTables3& rp,
                                     const TaryDouble& GOR_Table, const TaryDouble& WOR_Table,
                                     const TaryDouble& GWR_Table, const TPvtPressureTables& tables,
                                     double Pinitial, double Sginitial, double Swinitial,
                                     double Cfinitial, double fai, int MaxIter, double Tol);

// ---- Pseudo-pressure (one value per pressure of tables.P, returned whole) and
// total mobility.

TaryDouble PvtPseudoPressureOil(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables);
TaryDouble PvtPseudoPressureGas(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables);
TaryDouble PvtPseudoPressureWater(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables);
TaryDouble PvtPseudoPressureOilGas(TdmModel& dm, double Pinitial, const TaryDouble& Krgo_Table,
                                   const TaryDouble& Krog_Table, const TPvtPressureTables& tables,
                                   double rougsc, double rouosc);
TaryDouble PvtPseudoPressureOilWater(TdmModel& dm, double Pinitial, const TaryDouble& Krow_Table,
                                     const TaryDouble& Krwo_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rouosc);
TaryDouble PvtPseudoPressureGasWater(TdmModel& dm, double Pinitial, const TaryDouble& Krgw_Table,
                                     const TaryDouble& Krwg_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rougsc);
// Standard densities 1000 (water), 0.75 (gas) and 800 (oil) are put in.
TaryDouble PvtPseudoPressureOilGasWater(TdmModel& dm, const TaryDouble& Krgo_Table,
                                        const TaryDouble& Krwo_Table, const TaryDouble& Kro_Table,
                                        const TPvtPressureTables& tables, double Pinitial);

double PvtMiutOil(TdmModel& dm, double miuo, double funo);
double PvtMiutGas(TdmModel& dm, double miug, double fung);
double PvtMiutWater(TdmModel& dm, double miuw, double funw);
double PvtMiutOilGas(TdmModel& dm, double Krog, double miuo, double funo, double Bo, double Rso,
                     double rouosc, double Krgo, double miug, double fung, double Bg, double Rv,
                     double rougsc, double Sg);
double PvtMiutOilWater(TdmModel& dm, double Krow, double miuo, double funo, double Bo, double Rso,
                       double rouosc, double Krwo, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw);
double PvtMiutGasWater(TdmModel& dm, double Krgw, double miug, double fung, double Bg, double Rv,
                       double rougsc, double Krwg, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw);
double PvtMiutOilGasWater(TdmModel& dm, double Kro, double miuo, double funo, double Bo, double Rso,
                          double rouosc, double Krgo, double miug, double fung, double Bg,
                          double Rv, double rougsc, double Krwo, double miuw, double funw,
                          double Bw, double Rsw, double rouwsc, double Sg, double Sw);

} // namespace tavix
