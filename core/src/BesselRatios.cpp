// Ratios of Bessel and Struve functions.
//
// The fits are our own rational approximations (coefficients in ascending powers).
// Errors quoted are the largest relative errors measured against mpmath on the
// reference tables of core/tests/data/specfun.

#include "tavix/core/BesselRatios.h"

#include "BesselSupport.h"
#include "tavix/core/BesselFunctions.h"
#include "tavix/specfun/kernels/ScaledBessel.h"

#include <cmath>

namespace tavix {

using specfun_detail::GrowFactor;
using specfun_detail::kI0Asym;
using specfun_detail::kI1Asym;
using specfun_detail::kInf;
using specfun_detail::kNaN;
using specfun_detail::kPi;
using specfun_detail::Polynomial;

namespace {

// The large-argument expansion of K1/K0 in 1/x (from A&S 9.7.2), the fit's
// branch above 25. Measured on (25, 340]: 6.4e-11.
constexpr double kK1OverK0Asym[] = {1.0,        0.5,     -0.125,        0.125,
                                    -0.1953125, 0.40625, -1.0478515625, 3.21875};

// False for NaN and for -0.0 as well as for positive x. Callers therefore test NaN on its own, and
// a negative zero takes the path for positive arguments unless the caller has already dealt with
// zero.
bool IsNegative(double x) {
    return x < 0.0;
}

// --- K1/K0 fit.
// x < 0.1: N/(x D), N = c0(L) + x^2 c1(L) + x^4 c2(L) + x^6 c3(L), L = ln x.
// Measured on (0, 0.1): 2.8e-10.
constexpr double kKrC0[] = {0.0015581330559341488, -0.040320348968570174, 0.34779454697523726,
                            -1.0};
// c1, c2 and c3 are corrections to c0: at x = 0.01 they enter with the weights 1e-4, 1e-8 and
// 1e-12.
constexpr double kKrC1[] = {-0.0042294139720672145, 0.0812421984253596, -0.4642176224561888,
                            0.7318630313168248, -0.5};
constexpr double kKrC2[] = {0.009705486898282413, -0.1072296163657392, 0.2234454415859521,
                            -0.1852328789146031, 0.0625};
constexpr double kKrC3[] = {-0.022453198065028435, 0.06758498057860565, -0.07997647934268512,
                            0.04476103537465607, -0.010416666666666666};
// With u = 0.1159315 - L, c0 is u^3 and this polynomial is u^4, so for x -> 0 the fit becomes 1/(x
// u), the quotient of the leading terms of K1 and K0. u vanishes only near x = 1.12; below 0.1 it
// stays above 2.4, so the division never meets a zero. The two arrays belong together and cannot
// be changed separately.
constexpr double kKrD[] = {0.00018063672677191977, -0.006232532223736595, 0.08064069793714035,
                           -0.4637260626336497, 1.0};
// [0.1, 1): N/D. Measured: 3.3e-10.
constexpr double kKrN1[] = {0.000704329751254725, 0.03689455729007513, 0.4397273247955525,
                            1.710947294812088,    2.379423142999204,   1.0001355244270416};
constexpr double kKrD1[] = {4.740345376237554e-06, 0.003593336125026427, 0.11946194432542184,
                            0.891041608198082,     1.8805075315745454,   1.0};
// [1, 25): N/D. Measured: 7.3e-10.
constexpr double kKrN2[] = {0.31492298768200905, 2.6828626968967324, 5.991083072158881,
                            4.518802438399049, 1.0000000100845121};
// Both leading coefficients are 1 to eight digits, so the quotient approaches the limit 1. At x =
// 1 the coefficients simply add up: 14.50767 / 10.14788 = 1.42963, the value the fit below 1 also
// gives there.
constexpr double kKrD2[] = {0.015284015557000454, 1.0071315109616046, 4.106664340979966,
                            4.018803090800973, 1.0};

// --- I1/I0 fit.
// x < 0.3: x P(x^2), the power series. Measured: 6.3e-10.
constexpr double kIrS[] = {0.5, -0.0625, 0.010416666666666666, -0.0017903645833333333,
                           0.00030924479166666665};
// [0.3, 2.2): N/D. Measured: 4.7e-10.
constexpr double kIrN1[] = {1.2355034434524328e-05, 120.0483658332501,   4.564936508036784,
                            8.677043875252224,      0.21971644812256422, 0.035675001686656556};
// The constant of N is almost zero and 120.048 / 240.097 = 0.5, so the fit keeps the x/2 start of
// the series. N has one degree more than D, hence the quotient grows linearly outside its interval
// and cannot be stretched upwards.
constexpr double kIrD1[] = {240.0970369349935, 9.128275087249122, 47.37087149632998,
                            1.5721675221670104, 1.0};
// [2.2, 25): N/D. Measured: 6.1e-10.
constexpr double kIrN2[] = {-99.40851504654687, 671.3627034198184,  -356.39061790375695,
                            452.5255742702994,  -164.1225530148056, 58.58365488428541,
                            -8.653632386764068, 1.00000136729738};
constexpr double kIrD2[] = {
    610.5237590683373,   485.7754594116455, -147.96538270327116, 387.0162420159986,
    -137.52786179701695, 54.625052598331,   -8.153484017232289,  1.0};
// x >= 25: expansion in 1/x with a fitted last term. Measured: 7.1e-10.
constexpr double kIrAsym[] = {1.0,        -0.5,     -0.125,        -0.125,
                              -0.1953125, -0.40625, -1.0478515625, 0.5025092363357544};

// --- L0/I0 fit.
// x < 0.3: x P(x^2). Measured: 7.1e-10.
constexpr double kL0rS[] = {0.6366197723675814, -0.08841941282883076, 0.01498709047448681,
                            -0.0025837866682506534, 0.00044654538564287605};
// [0.3, 2.2): N/D. Measured: 3.1e-10.
constexpr double kL0rN1[] = {1.2112531141919536e-05, 176.13734354509506,  7.6057973490911275,
                             9.703283818440331,      0.25975864764732326, 0.032857275198333286};
// As in the I1/I0 fit, the ratio 176.137 / 276.676 = 0.63662 reproduces the first series
// coefficient, 2/pi.
constexpr double kL0rD1[] = {276.67612759123017, 11.945924680822463, 53.67272397129761,
                             2.060742436760966, 1.0};
// [2.2, 15): N/D. Measured: 5.2e-10.
constexpr double kL0rN2[] = {-1981757.6282866115, -146196561.77639753, -42349641.59717001,
                             -8846014.367075996,  -3457037.334638321,  135981.85503793752,
                             -40732.86384688706};
// D has one degree more than N here, so this quotient does not tend to 1 for large x. The limit is
// left to the separate formula used from 15 on.
constexpr double kL0rD2[] = {
    -239911671.75895286, -51745211.61579282, -59079912.02289738,  -7132863.95634884,
    -3566420.3634968377, 140327.57282004188, -40832.055719425254, 1.0};

// --- L1/I0 fit.
// x < 0.3: x^2 P(x^2). Measured: 1.5e-11.
constexpr double kL1rS[] = {0.2122065907891938,     -0.03890454164468553,   0.006814610460164884,
                            -0.0011814567857607455, 0.00020439724899223426, -3.53468798789972e-05};
// [0.3, 2.2): N/D. Measured: 2.0e-10.
constexpr double kL1rN1[] = {1.4449682438473526e-05, -0.00032218549972069473, -3818.054485206163,
                             114.14757578213602, -102.50730985779776};
// The first two coefficients of N nearly vanish, so the fit starts like x^2 times 3818.05 /
// 17992.17 = 0.2122, the leading term of the series below 0.3.
constexpr double kL1rD1[] = {-17992.170418776714, 537.9619830533034,   -3781.7589362341428,
                             98.85522153809998,   -115.77726336415522, 1.0};
// [2.2, 10): N/D. Measured: 1.5e-10.
constexpr double kL1rN2[] = {14.248851075076377, -45.97606919922398, 3119.9212400495753,
                             -367.3007978801031, 127.52722558545928, -7.207637979737213,
                             1.0016048675583722};
constexpr double kL1rD2[] = {14400.015678852385,
                             -1500.1405897549382,
                             3144.5516457036993,
                             -293.9277487078242,
                             122.34494625570132,
                             -6.613457651692808,
                             1.0};
// [10, 25): N/D. Measured: 6.7e-11.
constexpr double kL1rN3[] = {-5624.716624654412, 6192.200854657061,   -2031.3913596638556,
                             332.53932662672014, -26.398553778009553, 0.9999915355494492};
constexpr double kL1rD3[] = {-3480.913675399893, 5325.0496848071125,  -1876.5895681077025,
                             319.7792611805666,  -25.899696676816628, 1.0};
// x >= 25: expansion in 1/x with fitted last terms. Measured: 5.5e-10.
constexpr double kL1rAsym[] = {1.0,
                               -0.5,
                               -0.125,
                               -0.125,
                               -0.1953125,
                               -0.40625,
                               -1.0478515625,
                               -1.225218266248703,
                               1.2423036210238934};

// --- Struve-Bessel ratio fit.
// x < 0.02: N/(x D), N a polynomial in x whose coefficients are polynomials in L.
// Measured on (0, 0.02): 5.4e-10.
constexpr double kSbN0[] = {-0.021111685351639476, 0.36420959791199853, -1.5707963267948966};
// With u = 0.1159315 - L this is u^2, N0 is -(pi/2) u^2 and D is -u^3. The first two terms of N/(x
// D) are therefore (pi/2)/(x u) - 1/u. At x = 0.02, u is 4.028 and they give 19.50 - 0.25 = 19.25.
constexpr double kSbN1[] = {0.013440116322856724, -0.23186303131682484, 1.0};
constexpr double kSbN2[] = {0.05080412107690968, -0.48375148117672373, 0.39269908169872414};
constexpr double kSbN3[] = {-0.03446927966059196, 0.34688901478463796, -0.4468546467180951,
                            0.16666666666666666};
constexpr double kSbN4[] = {-0.1176593993195078, 0.1766063268422316, -0.07363107781851078};
constexpr double kSbD[] = {-0.0015581330559341488, 0.040320348968570174, -0.34779454697523726, 1.0};
// [0.02, 0.3): N/D/L. Measured: 8.3e-10.
constexpr double kSbN5[] = {-0.0003779704592113386, -0.05152116098052528, -1.2856266406923422,
                            -5.969833122271804,     4.3260100812526545,   2.977187121567111};
// The constant term is practically zero, so N/D rises steeply towards small x. The quotient still
// lacks the factor 1/L, which the function applies.
constexpr double kSbD5[] = {-1.099476365518503e-09, 0.00024493783681687114, 0.03382572770456153,
                            0.8726339947897582,     4.663616422703473,      1.0};
// [0.3, 1.5): N/D. Measured: 2.0e-10.
constexpr double kSbN6[] = {239.75220853332073, 4373.946921575166, 17261.53239749453,
                            20088.653895704618, 6461.718569714456};
constexpr double kSbD6[] = {2.8804668714425277, 621.8586861407299, 6418.968629112946,
                            13716.117587093611, 6448.657730402138, 1.0};
// [1.5, 25): N/D. Measured: 7.8e-10.
constexpr double kSbN7[] = {3.498298457095096, 25.6091944231814,   49.81797745751908,
                            36.47033582454244, 10.596162370483949, 1.0000000180596758};
// Equal degrees with leading coefficients of 1 give the limit 1, in line with the expansion in 1/x
// that takes over at 25.
constexpr double kSbD7[] = {0.12345226038910018, 6.892973667336092, 26.367811534643483,
                            27.374130633077755,  9.596163627176555, 1.0};
// x >= 25: expansion in 1/x. Measured: 2.6e-10.
constexpr double kSbAsym[] = {0.9999999999999998,
                              0.9999999999999998,
                              -0.5,
                              0.875,
                              -2.375,
                              8.6796875,
                              -39.96875,
                              222.63183593749997,
                              -1457.7500000000002,
                              10982.60287475586,
                              -93631.021484375};

// --- K0/K1 fit.
// x < 0.1: x (p0 + x^2 p1 + ... + x^8 p4), p_i polynomials in L. Measured: 1.2e-9.
constexpr double kKkP0[] = {0.11593151565841242, -1.0};
// The highest powers of L have the coefficients -1, 1/2, -1/4, 1/8 and -1/16, the geometric series
// of -L/(1 + x^2 L/2). It converges quickly only while x^2 |L|/2 is small: at x = 0.1 that is
// 0.0115, which is why the branch has to end early.
constexpr double kKkP1[] = {0.31468581599063455, -0.6159315156584124, 0.5};
constexpr double kKkP2[] = {0.13205854266281264, -0.45527016344325344, 0.5244486367438094, -0.25};
constexpr double kKkP3[] = {0.06891867414328047, -0.28386538806090955, 0.4729325498385708,
                            -0.3704657578292062, 0.125};
constexpr double kKkP4[] = {0.03398731481290831, -0.17280492528930697, 0.3647860011158062,
                            -0.4059798458409124, 0.23935359864325387,  -0.0625};
// [0.1, 2): N/D. Measured: 1.2e-10.
constexpr double kKkN1[] = {3.0918453445682117e-06, 0.0026144848954666564, 0.10157887314603463,
                            0.9633356725394989,     2.986737091201809,     3.206859339112842,
                            0.9999936378161263};
constexpr double kKkD1[] = {0.0005019369845825078,
                            0.029938405795509382,
                            0.4298214009611677,
                            2.1774512484918356,
                            4.465832440321739,
                            3.706764669306268,
                            1.0};
// [2, 20): N/D. Measured: 1.4e-11.
constexpr double kKkN2[] = {0.035302642146448904, 1.7309678753643736, 5.700138021081475,
                            4.673322632045107, 0.9999999983462404};
// At x = 2 the quotient is 79.6844 / 97.8554 = 0.81431, which is K0(2)/K1(2).
constexpr double kKkD2[] = {0.5779530626968901, 4.121802650211968, 7.911803122346511,
                            5.1733225107862255, 1.0};
// x >= 20: expansion in 1/x. Measured: 1.0e-10.
constexpr double kKkAsym[] = {
    1.0, -0.5, 0.375, -0.375, 0.4921875, -0.84375, 1.8544921875, -5.0625, 16.585784912109375};

// --- K1/I1 and K1/I0 fits (decaying as exp(-2x)).
// K1/I1, x < 0.6: 2/x^2 + L - 0.8659... + x^2 P(x^2). Measured: 4.3e-11.
constexpr double kKi1S[] = {-0.07291666666666667, 0.004123263888888889, -0.000269458912037037,
                            1.8152307581018518e-05, -1.2325172491595019e-06};
// K1/I1, [0.6, 2): N/D. Measured: 4.7e-10.
constexpr double kKi1N1[] = {-14.732920649235625, 18.324912918280482, 29.352515325022924,
                             -27.18233701699077,  8.81180232217098,   -1.3298069189981112,
                             0.08018198650516402};
// N and D both change sign between 0.5 and 0.6: D is about 0.48 at x = 0.6 but -0.17 at 0.5.
// Moving the lower breakpoint down would bring a quotient of two nearly vanishing numbers into the
// interval.
constexpr double kKi1D1[] = {0.0015681282554211057,
                             -0.02671355139699772,
                             -7.130497238945506,
                             7.471946304936522,
                             10.260407293240979,
                             0.934148180440189,
                             1.0};
// K1/I1, [2, 6.5): exp(-2x) N/D. Measured: 3.4e-10.
constexpr double kKi1N2[] = {714.1293214805687,  418.687795170531,  516.8830347714204,
                             21.560938850176438, 82.01181543299023, -5.1270757465334835,
                             3.141104578625181};
constexpr double kKi1D2[] = {-9.195361496622047,
                             59.6942997690427,
                             158.8706838840658,
                             -13.082875206621463,
                             27.632875998143387,
                             -2.386105442760027,
                             1.0};
// K1/I1, [6.5, 15): exp(-2x) N/D. Measured: 3.2e-10.
constexpr double kKi1N3[] = {972.1074534796863, 5047.643131595856,   -2564.563417728689,
                             812.6838095896921, -10.971401516995215, -12.106402117888019,
                             3.1415795901606667};
// The leading coefficients 3.14158 and 1 give pi, the limit of exp(2x) K1/I1 for large x.
constexpr double kKi1D3[] = {-1031.6548488682863,
                             2255.7002984257347,
                             -1005.4513944898182,
                             259.5234964702175,
                             -0.30715974009284613,
                             -4.603944664216196,
                             1.0};
// K1/I1 and K1/I0, x >= 15: exp(-2x) (E(x) + 85.6047...)/F(x), the quotient of the
// two large-argument expansions. Measured: 1.8e-10 (K1/I1), 4.5e-10 (K1/I0).
constexpr double kKiE[] = {0.0,
                           -21.626454492636167,
                           6.262864649451198,
                           -2.1255783052682853,
                           0.8720321252382709,
                           -0.4530037014224784,
                           0.32213596545598466,
                           -0.36815538909255385,
                           1.1780972450961724,
                           3.141592653589793};
// The constant term of E, kept apart from the array, whose first entry is 0. Whoever evaluates
// kKiE has to add it.
constexpr double kKiE0 = 85.60471570001816;
// The I1 expansion multiplied by x^9, so its coefficients stand in reverse: from the end, 1,
// -0.375, -0.1171875 and so on are those of kI1Asym, continued by two terms. E is pi times the K1
// expansion multiplied by the same x^9, so the power cancels in the quotient. Both arrays must
// keep the same degree.
constexpr double kKi1F[] = {-27.248827311268542,
                            -6.883914268109947,
                            -1.993531733751297,
                            -0.6765925884246826,
                            -0.2775764465332031,
                            -0.144195556640625,
                            -0.1025390625,
                            -0.1171875,
                            -0.375,
                            1.0};
// K1/I0, x < 0.3: explicit series (see the function). Measured: 5.5e-11.
// K1/I0, [0.3, 2): N/D. Measured: 1.7e-10.
constexpr double kKi0N1[] = {20.07900378718416,   94.72473106480457, 42.595633616862685,
                             -55.371197737550524, 17.22994296361289, -2.3186475513116904,
                             0.11973968955934232};
// The constant term is tiny beside 20.05 x, and N starts at 20.08, so the fit keeps roughly the
// 1/x shape of K1/I0 towards its lower end.
constexpr double kKi0D1[] = {
    0.0008391519097806438, 20.046548174734294, 95.60011836828035, 79.7953673075517,
    29.0443601723603,      18.744031554488135, 1.993832342330018, 1.0};
// K1/I0, [2, 6.5): exp(-2x) N/D. Measured: 1.6e-10.
constexpr double kKi0N2[] = {263.24307416443673, 455.07548084875003,    422.8943702551062,
                             110.09022709431139, 73.63978515727919,     1.5779844505322236,
                             3.1650145832386998, -0.0005058150220955893};
// N has one degree more than D and a small negative leading coefficient, so the quotient
// eventually turns negative. It is usable only inside its interval.
constexpr double kKi0D2[] = {5.251144546981286,
                             225.6237626394653,
                             83.20234098919984,
                             41.18240572711606,
                             21.858860014403987,
                             0.40248798341794234,
                             1.0};
// K1/I0, [6.5, 15): exp(-2x) N/D. Measured: 3.4e-10.
constexpr double kKi0N3[] = {9155.941709022902, 108.66693562943699, -968.7470594743037,
                             762.9411595666962, -35.70488762675051, -5.614731801207412,
                             3.141608102885577};
constexpr double kKi0D3[] = {2573.202523186627,
                             220.024723633061,
                             -376.20022458280766,
                             245.36913221765994,
                             -10.653086087453085,
                             -2.0368031463829417,
                             1.0};
// The I0 expansion multiplied by x^9, in reverse order like kKi1F. It shares the numerator E with
// K1/I1, because only the denominator function differs.
constexpr double kKi0F[] = {24.380529699556064,
                            6.074042001273483,
                            1.7277275025844574,
                            0.5725014209747314,
                            0.22710800170898438,
                            0.112152099609375,
                            0.0732421875,
                            0.0703125,
                            0.125,
                            1.0};

// --- L0 and L-1 fits.
// L0, 0 <= x < 2.4: x (2/pi + x^2 P(x^2)), the power series. Measured: 5.7e-10.
constexpr double kL0S[] = {0.07073553026306459,   0.0028294212105225837, 5.774329001066497e-05,
                           7.128801235884564e-07, 5.891571269326086e-09, 3.4861368457550805e-11,
                           1.5493941536689247e-13};
// L0, [2.4, 25]: exp(x)/sqrt(2 pi x) N/D. Measured: 7.0e-10.
constexpr double kL0N[] = {-179908.1651717982, 1451510.6270016243, 415317.94679308805,
                           72445.89605905209,  29165.214248267435, -695.5697285998286,
                           362.62349161909975, 1.0113789616448676, -7.37367568499784e-05};
constexpr double kL0D[] = {
    1430879.0080391166, 689704.5548500634,  524945.2824486125, 56915.765626938366,
    29977.986952145948, -771.1937735417997, 363.2706180683847, 1.0};
// L-1, 0 <= x < 2.4: N/D. Measured: 4.6e-10.
constexpr double kLm1N1[] = {-8517.324834872854,  -25.870649855900663, -2484.2392340946612,
                             -14.513925437783815, -78.6411233680046,   -1.9758908639648243};
// At x = 0 the quotient is 8517.325 / 13378.983 = 0.63662 = 2/pi, so L-1 does not vanish at the
// origin as L0 does.
constexpr double kLm1D1[] = {-13378.982570827442, -40.637189648249425, 557.4226928237181,
                             -9.228899360050706,  -12.0963885450504,   1.0};
// L-1, [2.4, 25]: exp(x)/sqrt(2 pi x) N/D. Measured: 4.3e-10.
constexpr double kLm1N2[] = {-2120.777528381884, 8233.58406038198,   -3111.16323428118,
                             2652.255363636326,  -441.9248082670576, 141.51791746723381,
                             -8.058917365608322, 0.9999957492595459};
constexpr double kLm1D2[] = {
    -1960.1823547056322, 8774.73640332055,   -2376.788273741152, 2537.57462247071,
    -391.5765218474732,  138.78287257983368, -7.684456905177737, 1.0};

// Expects x >= 0 and no NaN; the public function supplies the sign. The tests run upwards and each
// relies on the earlier ones having failed, so a breakpoint itself belongs to the upper branch.
double I1OverI0Positive(double x) {
    if (x < 0.3) {
        return x * Polynomial(kIrS, x * x);
    }
    if (x < 2.2) {
        return Polynomial(kIrN1, x) / Polynomial(kIrD1, x);
    }
    if (x < 25.0) {
        return Polynomial(kIrN2, x) / Polynomial(kIrD2, x);
    }
    // An infinite x gives 1/x = 0 and so exactly 1, without a test of its own.
    return Polynomial(kIrAsym, 1.0 / x);
}

double L0OverI0Positive(double x) {
    if (x < 0.3) {
        return x * Polynomial(kL0rS, x * x);
    }
    if (x < 2.2) {
        return Polynomial(kL0rN1, x) / Polynomial(kL0rD1, x);
    }
    if (x < 15.0) {
        return Polynomial(kL0rN2, x) / Polynomial(kL0rD2, x);
    }
    // Without this exit the formula below would multiply an infinite factor by zero and return
    // NaN.
    if (std::isinf(x)) {
        return 1.0;
    }
    // L0 is I0 minus about 2/(pi x). Dividing that by I0 = exp(x)/sqrt(2 pi x) (1 + 1/(8x)) leaves
    // 1.59577 x^(-1/2) exp(-x) (1 - 1/(8x)), and 1.59577 / 8 is the constant here. At x = 15 the
    // correction is about -1.25e-7.
    return 1.0 + 0.19947114020071635 * (1.0 - 8.0 * x) * std::pow(x, -1.5) * std::exp(-x);
}

double L1OverI0Positive(double x) {
    const double x2 = x * x;
    if (x < 0.3) {
        return x2 * Polynomial(kL1rS, x2);
    }
    if (x < 2.2) {
        return Polynomial(kL1rN1, x) / Polynomial(kL1rD1, x);
    }
    if (x < 10.0) {
        return Polynomial(kL1rN2, x) / Polynomial(kL1rD2, x);
    }
    if (x < 25.0) {
        return Polynomial(kL1rN3, x) / Polynomial(kL1rD3, x);
    }
    // Up to x^-6 the coefficients are those of I1/I0: L1 and I1 differ by about 2/pi, which is
    // negligible beside I0(25), about 5.8e9.
    return Polynomial(kL1rAsym, 1.0 / x);
}

double StruveL0FitPositive(double x) {
    if (x < 2.4) {
        // The 2/pi term stands outside the array. At x = 0.1 the result is 0.1 (0.63662 + 0.01 *
        // 0.070764) = 0.0637327.
        return x * (0.6366197723675813 + x * x * Polynomial(kL0S, x * x));
    }
    if (x > 25.0) {
        // The I0 expansion (L0 and I0 differ by 2/(pi x) there). Measured: 1.4e-10.
        return GrowFactor(x) * Polynomial(kI0Asym, 1.0 / x);
    }
    // The exponential growth sits in GrowFactor, so the rational part only has to follow a slowly
    // varying factor near 1. x = 25 itself still comes here, because the test above is strict.
    return GrowFactor(x) * (Polynomial(kL0N, x) / Polynomial(kL0D, x));
}

double StruveLm1FitPositive(double x) {
    if (x < 2.4) {
        return Polynomial(kLm1N1, x) / Polynomial(kLm1D1, x);
    }
    if (x > 25.0) {
        // The I1 expansion. Measured: 1.4e-10.
        return GrowFactor(x) * Polynomial(kI1Asym, 1.0 / x);
    }
    return GrowFactor(x) * (Polynomial(kLm1N2, x) / Polynomial(kLm1D2, x));
}

} // namespace

// The four quotients of the order-0 and order-1 functions are the scaled
// functions' (tavix/specfun/kernels/ScaledBessel.h), which the model kernels
// compute with: a double's accuracy at every argument, with no breakpoint
// and no expansion in 1/x, and no overflow (the exponential factors cancel).

double BesselK1OverK0(double x) {
    // Tested before the sign, so -0.0 also gives +infinity. K1 grows like 1/x and K0 only like a
    // logarithm.
    if (x == 0.0) {
        return kInf;
    }
    if (IsNegative(x) || std::isnan(x)) {
        return kNaN;
    }
    return specfun::BesselK1OverK0Accurate(x);
}

double BesselK0OverK1(double x) {
    if (x == 0.0) {
        return 0.0;
    }
    if (IsNegative(x) || std::isnan(x)) {
        return kNaN;
    }
    // The reciprocal of the same quotient, so the two functions stay consistent with each other.
    // Zero has already been answered with the limit 0.
    return 1.0 / specfun::BesselK1OverK0Accurate(x);
}

double BesselI0OverI1(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    if (x == 0.0) {
        return kInf;
    }
    if (IsNegative(x)) {
        // I0 is even and I1 odd, so the ratio is odd. The recursion goes one level deep, since -x
        // is positive, and -infinity yields -1 through the test below.
        return -BesselI0OverI1(-x);
    }
    // Both scaled functions fall towards zero like 1/sqrt(2 pi x), so the limit is given directly
    // instead of being formed from their quotient.
    if (x == kInf) {
        return 1.0;
    }
    return specfun::ScaledBesselI0(x) / specfun::ScaledBesselI1(x);
}

double BesselK1OverK0Fit(double x) {
    if (x == 0.0) {
        return kInf;
    }
    if (x < 0.1) {
        // Negative x gives NaN through the logarithm.
        const double l = std::log(x);
        const double x2 = x * x;
        // A Horner scheme in x^2 whose coefficients are themselves polynomials in ln x. At x =
        // 0.01, l is -4.605 and the leading part 1/(x (0.1159 - l)) is already 21.18.
        const double n =
            Polynomial(kKrC0, l) +
            x2 * (Polynomial(kKrC1, l) + x2 * (Polynomial(kKrC2, l) + x2 * Polynomial(kKrC3, l)));
        return n / (x * Polynomial(kKrD, l));
    }
    if (x < 1.0) {
        return Polynomial(kKrN1, x) / Polynomial(kKrD1, x);
    }
    if (x < 25.0) {
        return Polynomial(kKrN2, x) / Polynomial(kKrD2, x);
    }
    // At x = 25 the terms are 1 + 0.02 - 0.0002 + 0.000008 - ..., about 1.0198. A NaN fails every
    // comparison above, ends up here and stays NaN.
    return Polynomial(kK1OverK0Asym, 1.0 / x);
}

double BesselI1OverI0Fit(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    // I1 is odd and I0 even, so the positive branch is mirrored with a change of sign.
    return IsNegative(x) ? -I1OverI0Positive(-x) : I1OverI0Positive(x);
}

double StruveL0OverI0Fit(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    return IsNegative(x) ? -L0OverI0Positive(-x) : L0OverI0Positive(x);
}

double StruveL1OverI0Fit(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    // L1 and I0 are both even, so the sign of x is dropped, unlike in the L0 ratio, which is odd.
    return L1OverI0Positive(std::fabs(x));
}

double StruveBesselRatioFit(double x) {
    if (x == 0.0) {
        return kInf;
    }
    // Every negative x lands in this branch, where the logarithm turns it into NaN. NaN itself
    // passes all the tests and comes out of the last line unchanged.
    if (x < 0.02) {
        const double l = std::log(x);
        const double n = Polynomial(kSbN0, l) +
                         x * (Polynomial(kSbN1, l) +
                              x * (Polynomial(kSbN2, l) +
                                   x * (Polynomial(kSbN3, l) + x * Polynomial(kSbN4, l))));
        return n / (x * Polynomial(kSbD, l));
    }
    if (x < 0.3) {
        // N is negative and D positive on this interval, and dividing by the negative ln x makes
        // the result positive: at x = 0.02, -75.3 / -3.912 is about 19.25. The form cannot reach x
        // = 1, where ln x is zero.
        return Polynomial(kSbN5, x) / Polynomial(kSbD5, x) / std::log(x);
    }
    if (x < 1.5) {
        return Polynomial(kSbN6, x) / Polynomial(kSbD6, x);
    }
    if (x < 25.0) {
        return Polynomial(kSbN7, x) / Polynomial(kSbD7, x);
    }
    return Polynomial(kSbAsym, 1.0 / x);
}

double BesselK0OverK1Fit(double x) {
    if (x == 0.0) {
        return 0.0;
    }
    if (x < 0.1) {
        const double l = std::log(x);
        const double x2 = x * x;
        // For small x this is x (0.1159 - l), the reciprocal of the leading part of K1/K0: 0.0472
        // at x = 0.01. Negative x becomes NaN through the logarithm.
        return x * (Polynomial(kKkP0, l) +
                    x2 * (Polynomial(kKkP1, l) +
                          x2 * (Polynomial(kKkP2, l) +
                                x2 * (Polynomial(kKkP3, l) + x2 * Polynomial(kKkP4, l)))));
    }
    if (x < 2.0) {
        return Polynomial(kKkN1, x) / Polynomial(kKkD1, x);
    }
    if (x < 20.0) {
        return Polynomial(kKkN2, x) / Polynomial(kKkD2, x);
    }
    return Polynomial(kKkAsym, 1.0 / x);
}

double BesselK1OverI1Fit(double x) {
    if (x == 0.0) {
        return kInf;
    }
    if (x < 0.6) {
        const double x2 = x * x;
        // The terms 2/x^2 and ln x are kept explicit because no polynomial in x^2 can follow them
        // near zero. At x = 0.1: 200 - 2.302585 - 0.865932 - 0.000729 = 196.83075. The logarithm
        // also turns negative x into NaN.
        return 2.0 / x2 + std::log(x) - 0.8659315156584125 + x2 * Polynomial(kKi1S, x2);
    }
    if (x < 2.0) {
        return Polynomial(kKi1N1, x) / Polynomial(kKi1D1, x);
    }
    // Must come before the polynomials: at infinity their quotient is infinity over infinity, and
    // the zero from exp(-2x) would not remove the resulting NaN.
    if (std::isinf(x)) {
        return 0.0;
    }
    // K1 falls like exp(-x) while I1 grows like exp(x). Taking exp(-2x) out leaves the fits a
    // quotient that varies slowly towards pi.
    const double decay = std::exp(-2.0 * x);
    if (x < 6.5) {
        return decay * (Polynomial(kKi1N2, x) / Polynomial(kKi1D2, x));
    }
    if (x < 15.0) {
        return decay * (Polynomial(kKi1N3, x) / Polynomial(kKi1D3, x));
    }
    // At x = 15 the quotient is about 3.303, and exp(-30) brings the result to about 3.1e-13.
    return decay * ((Polynomial(kKiE, x) + kKiE0) / Polynomial(kKi1F, x));
}

double BesselK1OverI0Fit(double x) {
    if (x == 0.0) {
        return kInf;
    }
    if (x < 0.3) {
        const double l = std::log(x);
        const double x2 = x * x;
        // The series of x K1 divided by that of I0. The x^2 constant, for example, is -0.1159315/2
        // - 1/4 from K1 and -1/4 from I0, together -0.5579658. At x = 0.1, s is 0.982926 and the
        // result 9.82926.
        const double s =
            1.0 +
            x2 * ((0.5 * l - 0.5579657578292062) +
                  x2 * ((-0.0625 * l + 0.038495719728650776) +
                        x2 * ((0.010416666666666666 * l - 0.005981925510330683) +
                              x2 * ((-0.0017903645833333333 * l + 0.0010168406403751236) +
                                    x2 * (0.00030924479166666665 * l - 0.00017529394382521073)))));
        return s / x;
    }
    if (x < 2.0) {
        return Polynomial(kKi0N1, x) / Polynomial(kKi0D1, x);
    }
    if (std::isinf(x)) {
        return 0.0;
    }
    const double decay = std::exp(-2.0 * x);
    if (x < 6.5) {
        return decay * (Polynomial(kKi0N2, x) / Polynomial(kKi0D2, x));
    }
    if (x < 15.0) {
        return decay * (Polynomial(kKi0N3, x) / Polynomial(kKi0D3, x));
    }
    return decay * ((Polynomial(kKiE, x) + kKiE0) / Polynomial(kKi0F, x));
}

double StruveLFit(double n, double x) {
    // The order is compared exactly, so only 0 and -1 are served; a nearby value such as -0.9999
    // gives NaN.
    if (std::isnan(x) || (n != 0.0 && n != -1.0)) {
        return kNaN;
    }
    if (n == 0.0) {
        return IsNegative(x) ? -StruveL0FitPositive(-x) : StruveL0FitPositive(x);
    }
    // L-1 is even, so the absolute value is enough, while the odd L0 above needs its sign
    // restored.
    return StruveLm1FitPositive(std::fabs(x));
}

} // namespace tavix
