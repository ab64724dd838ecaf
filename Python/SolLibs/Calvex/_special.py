"""Modified Bessel functions of real order |v| <= 1, Bessel ratios and
integrals, the gamma function and the regularised lower incomplete gamma
function.

Orders 0 and 1 of I_v and K_v, the ratios, the integrals and Gamma are
piecewise fits: truncated power series for small arguments, rational fits
for moderate ones and the Hankel (or Stirling) series for large ones. Against
high-precision values their relative error is below about 1e-9 (orders 0
and 1: worst near x = 2.2), 1e-8 to 1e-11 (ratios, integrals) and 1e-11
(Gamma); the tests hold each against mpmath over its whole range.

Fractional orders use scipy.special.iv and kv (Amos' algorithms, relative
error near 1e-15). A difference of two truncated series, the classical small-x
form of K_v, loses every digit as v approaches 0 or 1 and is not used.

The math functions behave as the C library does at the edges: exp overflows
to inf, log of 0 is -inf, of a negative number NaN, so that the formulas
return inf or NaN there instead of raising.
"""

import math

from scipy import special as _sp

from ._integrate import adaptive_simpson_step

BIG = 1.79769e308  # stands for infinity at the pole of a Bessel function
ORDER0 = 1e-12
ORDER1 = 0.999999999999
INV_SQRT_2PI = 0.3989422804014327
SQRT_PI_2 = 1.2533141373155003


def cexp(v):
    try:
        return math.exp(v)
    except OverflowError:
        return math.inf


def clog(v):
    if v > 0.0:
        return math.log(v)
    if v == 0.0:
        return -math.inf
    return math.nan


def csqrt(v):
    if v >= 0.0:
        return math.sqrt(v)
    return math.nan


def cpow(a, b):
    try:
        r = a ** b
    except OverflowError:
        return math.inf
    except ZeroDivisionError:
        return math.inf
    if isinstance(r, complex):
        return math.nan
    return r


def horner(coeffs, x):
    """Polynomial with coefficients from the highest power down."""
    r = coeffs[0]
    for c in coeffs[1:]:
        r = r * x + c
    return r


def _div(n, d):
    if d == 0.0:
        raise ZeroDivisionError("float division")
    return n / d


# --- Orders 0 and 1 of I ----------------------------------------------------

I0_SMALL = (6.781684027777777e-06, 0.00043402777777777775, 0.015625, 0.25, 1.0)
I0B_N = (-8.132566716448142, -69.21352560406773, -204.77213633432612,
         -2562.073352688275, -906.1813296053289, -12498.477860078689)
I0B_D = (1.0, -14.943804247064554, 21.99126334421675, 562.4716464583119,
         -906.1676198429494, -12498.478887774723)
I0C_N = (0.9999987825425249, -1.051390902147781, -8.875878360912676,
         245.0416433599487, -688.790662748702, 2229.1686540139003,
         -1638.9581680504225, 2595.9992321394957)
I0C_D = (1.0, -1.1765246486716139, -8.792889321414524, 245.98929586856588,
         -716.4399569803232, 2278.009373663489, -1755.861805061846,
         2296.0151841837187)
I0D_A = (1.7277275025844574, 0.5725014209747314, 0.2271080017089844,
         0.112152099609375, 0.0732421875, 0.0703125, 0.125, 1.0)
I1_SMALL = (5.425347222222222e-05, 0.0026041666666666665, 0.0625, 0.5)
I1B_N = (-27.757758224061764, 28.490796522019636, -1478.3912055118144,
         396.77072792259213, -15684.41475446729, 0.00042851416731872063)
I1B_D = (1.0, -12.42503082225426, -42.46588495767026, 964.4781174655518,
         793.4844244833821, -31368.818505821455)
I1C_N = (1.0000007747436865, -7.962993349440098, 52.88287023295682,
         -133.39333730017557, 371.40592029283283, -210.66844940663378,
         519.7236333205459, -98.41312725374226)
I1C_D = (1.0, -7.587908490902058, 50.150643473068385, -115.2716826100127,
         331.83439972669504, -80.18625837390334, 436.31378731206553,
         333.72925793739114)
I1D_A = (-1.993531733751297, -0.6765925884246826, -0.2775764465332031,
         -0.144195556640625, -0.1025390625, -0.1171875, -0.37499999999999994,
         1.0)


def _besseli_int(small, small_is_odd, nb, db, nc, dc, a, x):
    if 0.0 <= x < 0.32:
        p = horner(small, x * x)
        return x * p if small_is_odd else p
    if x < 2.2:
        return _div(horner(nb, x), horner(db, x))
    if x <= 25.0:
        return cexp(x) * _div(INV_SQRT_2PI, csqrt(x)) * _div(horner(nc, x), horner(dc, x))
    t = _div(1.0, x)
    return csqrt(t) * INV_SQRT_2PI * cexp(x) * horner(a, t)


def _order_error(v):
    return ValueError("order %r outside the supported range -1 <= v <= 1" % (v,))


def besseli(v, x):
    """I_v(x) for -1 <= v <= 1."""
    if 0.0 <= v <= ORDER0:
        return _besseli_int(I0_SMALL, False, I0B_N, I0B_D, I0C_N, I0C_D, I0D_A, x)
    if ORDER1 <= abs(v) <= 1.0:
        return _besseli_int(I1_SMALL, True, I1B_N, I1B_D, I1C_N, I1C_D, I1D_A, x)
    if ORDER0 < v < ORDER1:
        if x == 0.0:
            return 0.0
        return float(_sp.iv(v, x))
    if -ORDER1 < v < 0.0:
        if x == 0.0:
            return BIG
        return float(_sp.iv(v, x))
    raise _order_error(v)


# --- Orders 0 and 1 of K ----------------------------------------------------

K0B_N = (0.05686221189152927, -1.4886627107736734, 15.683108644297093,
         -75.58779547365842, 105.62577333975447, 234.5033901901596,
         60.50541365713139, 2.3344660980908567)
K0B_D = (1.0, 10.588406151577841, 63.77511670346768, 223.04645332269433,
         332.14253637897525, 159.74174086689638, 20.69785765448437,
         0.4395421075672539)
K0C_C = (-0.07393973216511379, 0.2188469247380636, -0.29918479294652045,
         0.2598742173741917, -0.172458907753874, 0.10516353499333504,
         -0.07263405143568875, 0.07027926225714096, -0.12499899233550939, 0.0)
K0D_A = (6.074042001273483, -1.7277275025844574, 0.5725014209747314,
         -0.2271080017089844, 0.112152099609375, -0.0732421875, 0.0703125,
         -0.125, 1.0)
K1B_N = (0.04035789331799906, -1.044270759622081, 10.562888779805652,
         -44.60464203386544, 12.92333279026187, 305.1705666053306,
         225.47881504391145, 34.840461064370004)
K1B_D = (1.0, 9.166542338172867, 58.97483780072736, 207.31169827566663,
         364.7089287381862, 226.7842853035587, 34.7955365020271,
         0.001122314224941597)
K1C_C = (0.08813062235483167, -0.26179995777366927, 0.3600816231269683,
         -0.3161881539903157, 0.21423013217148562, -0.1360659313473101,
         0.10182997481085994, -0.11714868350271927, 0.3749988219232163, 0.0)
K1D_A = (-6.883914268109947, 1.9935317337512972, -0.6765925884246826,
         0.2775764465332031, -0.144195556640625, 0.1025390625,
         -0.11718750000000001, 0.37499999999999994, 1.0)


def _k0_small(x):
    s = x * x
    L = clog(x)
    n = ((((15.853990936108977 - 11.285714285714285 * L) * s + 222.58320675565307 * L
           - 654.0856045420923) * s + 2730.214675359178 * L + 6212.433531619628) * s
         - 330476.4167164895 * L + 525289.6093008432) * s - 1947907.9096861572 * L \
        + 225823.9163329263
    d = (((s - 112.42419011035625) * s + 5958.86441205707) * s
         - 156500.56070504984) * s + 1947907.9096861575
    return _div(n, d)


def _k1_small(x):
    s = x * x
    L = clog(x)
    n = ((((28 * L - 31.55336681073197) * s - 463.9057438572346 * L
           + 1080.7772454668357) * s + 2107.203528119606 * L - 16488.130590781515) * s
         + 188374.28788336017 * L - 158904.82556167291) * s + 376748.57576672034
    d = (((s - 70.28234799490124) * s + 2469.851961158967) * s
         - 42879.164914600835) * s + 376748.57576672034
    return _div(n, x * d)


def _besselk_int(small, nb, db, c0, cc, a, x):
    if 0.0 < x < 0.32:
        return small(x)
    if x < 2.2:
        return _div(horner(nb, x), horner(db, x))
    t = _div(1.0, x)
    if x <= 25.0:
        return SQRT_PI_2 * csqrt(t) * cexp(-x) * (c0 + horner(cc, t))
    return SQRT_PI_2 * csqrt(t) * cexp(-x) * horner(a, t)


def besselk(v, x):
    """K_v(x) for -1 <= v <= 1; 1.79769e308 at x = 0."""
    if x == 0.0:
        return BIG
    u = abs(v)
    if u <= ORDER0:
        return _besselk_int(_k0_small, K0B_N, K0B_D, 0.999999987289618, K0C_C, K0D_A, x)
    if ORDER1 <= u <= 1.0:
        return _besselk_int(_k1_small, K1B_N, K1B_D, 1.0000000148712784, K1C_C, K1D_A, x)
    if ORDER0 < u < ORDER1:
        return float(_sp.kv(u, x))
    raise _order_error(v)


# --- Ratios -------------------------------------------------------------------

I1I0_B_N = (0.45402325688960155, 11.056123011493796, 10.36300512989847,
            169.7267722486773, 1.2488196204872193e-07)
I1I0_B_D = (1.0, 3.497040424849318, 64.54442416725045, 20.725930635884794,
            339.4535515025468)
I1I0_C_N = (0.9883578990561176, 8.589059427333419, 54.869917380083834,
            321.5361956009016, 606.2541946179643, 2928.4242230317786,
            0.025258641342475383)
I1I0_C_D = (1.0, 8.596243640106803, 68.48127651787478, 259.4880917770323,
            1376.7802023606407, 1211.5809062175786, 5857.172152844712)
I1I0_D_N = (1.0000000779379916, -15.569704129492266, 112.97794599462634,
            -395.9886639052207, 664.8932493558917, -177.236498006178,
            -187.72356749912527)
I1I0_D_D = (1.0, -15.069694931805154, 105.56763436309333, -344.9505169902845,
            503.7037469041362, 44.464543243488635, -144.04839601057506)
I1I0_E_A = (1.4914950877428055, -3.2187499999999996, -1.0478515625, -0.40625,
            -0.1953125, -0.125, -0.125, -0.5, 1.0)
K1K0_B_N = (1.0001355244270416, 2.379423142999204, 1.710947294812088,
            0.4397273247955525, 0.03689455729007513, 0.000704329751254725)
K1K0_B_D = (1.0, 1.8805075315745454, 0.891041608198082, 0.11946194432542184,
            0.003593336125026427, 4.740345376237554e-06)
K1K0_C_N = (1.0000000100845121, 4.518802438399049, 5.991083072158881,
            2.6828626968967324, 0.31492298768200905)
K1K0_C_D = (1.0, 4.018803090800973, 4.106664340979966, 1.0071315109616046,
            0.015284015557000454)
K1K0_D_A = (3.21875, -1.0478515625, 0.40625, -0.1953125, 0.12499999999999999,
            -0.12499999999999999, 0.49999999999999994, 0.9999999999999999)
K1K0_P0 = (-1.0, 0.34779454697523726, -0.040320348968570174, 0.0015581330559341488)
K1K0_P1 = (-0.5, 0.7318630313168248, -0.4642176224561888, 0.0812421984253596,
           -0.0042294139720672145)
K1K0_P2 = (0.0625, -0.1852328789146031, 0.2234454415859521, -0.1072296163657392,
           0.009705486898282413)
K1K0_P3 = (-0.010416666666666666, 0.04476103537465607, -0.07997647934268512,
           0.06758498057860565, -0.022453198065028435)
K1K0_E = (1.0, -0.4637260626336497, 0.08064069793714035, -0.006232532223736595,
          0.00018063672677191977)


def i1_i0(x):
    """I_1(x) / I_0(x)."""
    if x < 0.1:
        x2 = x ** 2
        return x * (((-0.0017903645833333333 * x2 + 0.010416666666666666) * x2
                     - 0.0625) * x2 + 0.5)
    if x < 1.0:
        return _div(horner(I1I0_B_N, x), horner(I1I0_B_D, x))
    if x < 5.0:
        return _div(horner(I1I0_C_N, x), horner(I1I0_C_D, x))
    if x < 25.0:
        return _div(horner(I1I0_D_N, x), horner(I1I0_D_D, x))
    return horner(I1I0_E_A, _div(1.0, x))


def i0_i1(x):
    """I_0(x) / I_1(x)."""
    return 1.0 / i1_i0(x)


def k1_k0(x):
    """K_1(x) / K_0(x)."""
    if x < 0.1:
        d = clog(x)
        s = x * x
        num = (horner(K1K0_P0, d) + s * horner(K1K0_P1, d) + s * s * horner(K1K0_P2, d)
               + s * s * s * horner(K1K0_P3, d))
        return _div(num, x * horner(K1K0_E, d))
    if x < 1.0:
        return _div(horner(K1K0_B_N, x), horner(K1K0_B_D, x))
    if x < 25.0:
        return _div(horner(K1K0_C_N, x), horner(K1K0_C_D, x))
    return horner(K1K0_D_A, _div(1.0, x))


def k0_k1(x):
    """K_0(x) / K_1(x)."""
    return 1.0 / k1_k0(x)


# --- Integrals ----------------------------------------------------------------

INTI0_SMALL = (3.622694459283001e-11, 6.165167297979798e-9, 7.535204475308642e-7,
               0.00006200396825396825, 0.003125, 0.08333333333333333, 1.0)
INTI0_B_N = (0.02409191497971393, 2.1752098240202087, -7.915823992992236,
             324.9894689283052, -890.0814144386136, 8141.017253652947,
             34.61992977580976)
INTI0_B_D = (1.0, 5.814663068677759, 99.60946628860829, 582.1917515408036,
             2921.140545800555, 7140.569494675153, 8274.546889932642)
INTI0_C_N = (0.01276506594173146, 4.527495123914837, 37.91744723338455,
             -303.87486959251453, 1780.773754206371)
INTI0_C_D = (1.0, 56.65145441891923, -254.3531919432692, 942.0435860372703,
             2268.2221247465523)
INTI0_D_N = (-8.22890017770896e-11, 1.1501873691857418e-08, -6.983127648095733e-07,
             2.3989120832972805e-05, -0.000507688431789131, 0.006719318766425351,
             -0.05326866718283696, 0.6172787994749094)
INTI0_E_N = (-7.608361881481032e-12, 1.370522384248806e-09, -1.0750072220987648e-07,
             4.787202378584024e-06, -0.00013197215376215115, 0.0022926863374882066,
             -0.024186127390557876, 0.5350744318851884)
INTI0_F_N = (0.3989422804014327, 0.24933892525089543, 0.4020590169670689,
             1.0343669477205115, 3.665026531391763, 16.58322237536213,
             91.43611808690842, 595.0240311146981, 4465.103425527478,
             37963.1055410993, 360693.3931292656, 3787500.5790569545)
INTK0_B_N = (6.47775725684544, -148.8598496206729, -104.3902147211084,
             -10.342936980339376, -0.03647738629093525)
INTK0_B_D = (1.0, -5.018492194898204, -62.637463941813685, -103.54042272977479,
             -34.72283628218966, -2.042300309045637)
INTK0_C_N = (-81.37297029986789, -408.20098371483533, -544.4158854157337,
             -17.730945564614824)
INTK0_C_D = (1.0, -64.76736575642104, -201.21971184613096, -412.12880867517373,
             -169.33276396369683)
INTK0_D_N = (1.57251104852985, 3.300033097957609, 81.32695951121116,
             180.05295024114375, 984.5999955457679, 61.80043853679168)
INTK0_D_D = (1.0, 2.1635749840376195, 50.279865200128775, 133.14931423984487,
             507.10061760939277, 362.7171744389631)


def int_i0(x):
    """The integral of I_0(t) from 0 to x."""
    if x < 2.0:
        return x * horner(INTI0_SMALL, x * x)
    if x < 10.0:
        return cexp(x) * _div(horner(INTI0_B_N, x), horner(INTI0_B_D, x))
    if x < 15.0:
        return cexp(x) * _div(horner(INTI0_C_N, x), horner(INTI0_C_D, x))
    if x < 20.0:
        return cexp(x) * _div(horner(INTI0_D_N, x), csqrt(x))
    if x < 25.0:
        return cexp(x) * _div(horner(INTI0_E_N, x), csqrt(x))
    return cexp(x) * _div(horner(INTI0_F_N, x), cpow(x, 11.5))


def int_k0(x):
    """The integral of K_0(t) from 0 to x (pi/2 as x grows)."""
    if x <= 0.0:
        return 0.0
    if x < 0.2:
        d = clog(x)
        return x * (1.1159315156584124 - d + x * x * (
            0.12077207074931214 - 0.08333333333333333 * d
            + x * x * (0.005674785986432539 - 0.003125 * d)))
    if x < 1.0:
        return _div(horner(INTK0_B_N, x), horner(INTK0_B_D, x))
    if x < 2.0:
        return _div(horner(INTK0_C_N, x), horner(INTK0_C_D, x))
    if x < 10.0:
        return _div(horner(INTK0_D_N, x), horner(INTK0_D_D, x))
    t = _div(1.0, x)
    return 1.5707963267948966 + 1.2533141373155001 * cexp(-x) * csqrt(t) * (
        (((-9.186859130859375 * t + 2.5927734375) * t - 1.0078125) * t + 0.625) * t - 1.0)


# --- Gamma ----------------------------------------------------------------------

GAMMA_L = (0.9999695177634818, -0.999939064206444, 0.9998782713151332,
           -0.9997565975086012, 0.9995156560727774, -0.9990252676219548,
           0.9981056937831287, -0.9960017604424315, 0.993149114621276,
           -0.981995068903145, 0.9817280868344, -0.9074790760808862,
           0.9890559953279725, 0.0)
GAMMA_B_N = (-0.17386115451036163, -0.44005035555816724, -5.460967570069489,
             -14.969920492707626, -73.64060331254484, -129.17071500077063,
             -312.9747822299338)
GAMMA_B_D = (1.0, -12.492565191429282, 40.38737808534546, 57.07378399779657,
             -309.82471854655114, -312.97477834335444, -1.111393641886293e-07)
GAMMA_C_N = (-2.812715400911671, 22.66466104748185, -197.96382240843187,
             575.2793446047986, -2637.922023521158, 1025.854968968468,
             -9767.87836676766, -18446.73787986025)
GAMMA_C_D = (1.0, -39.13189398208393, 624.433106258545, -5058.7733477431175,
             20535.631400223912, -31044.213797504683, -13344.035694108155,
             -1107.4822393950194)
GAMMA_S = (1.0, 0.08333333333333331, 0.0034722222222222207, -0.002681327160493826,
           -0.0002294720936213991, 0.0007840392217200665, 6.972813758365857e-05,
           -0.0005921664373536939, -5.171790908260591e-05, 0.000839498720672087,
           7.20489541602001e-05, -0.0019144384985654772)
SQRT_2PI = 2.5066282746310007


def gamma(x):
    """Gamma(x); ZeroDivisionError at the poles 0, -1, -2, ..."""
    if x <= -0.1:
        # Reflection: the series about 0 below holds only for |x| < 0.1.
        if x == math.floor(x):
            raise ZeroDivisionError("float division")
        return math.pi / (math.sin(math.pi * x) * gamma(1.0 - x))
    if x < 0.1:
        if x == 0.0:
            raise ZeroDivisionError("float division")
        return 1.0 / x - 0.5772156649015329 + horner(GAMMA_L, x)
    if x < 2.0:
        return _div(horner(GAMMA_B_N, x), horner(GAMMA_B_D, x))
    if x < 5.0:
        return _div(horner(GAMMA_C_N, x), horner(GAMMA_C_D, x))
    s = horner(GAMMA_S, x) * SQRT_2PI
    if x <= 140.0:
        return cpow(x, x - 11.5) * s * cexp(-x)
    # x^(x-11.5) alone overflows from about x = 143.5 while Gamma stays finite
    # up to 171.6: split the power and the exponential into two halves.
    half = cpow(x, (x - 11.5) * 0.5) * cexp(-0.5 * x)
    return half * s * half


def gammainc(x, z):
    """Regularised lower incomplete gamma P(x, z) = gamma(x, z) / Gamma(x).

    Inside the domain (x > 0, z >= 0, both finite) the value is SciPy's
    regularised incomplete gamma function. An adaptive integration of
    t^(x-1) e^-t from 0 with a first estimate of 0 returns at once when its
    first samples all miss the integrand's peak (P(1.5, 1000) came out near
    1e-105 instead of 1), and its absolute tolerance loses every digit of a
    small P; the integration below is kept for the values outside the
    domain only."""
    if math.isfinite(x) and math.isfinite(z) and x > 0.0 and z >= 0.0:
        return float(_sp.gammainc(x, z))

    def f(t):
        return t ** (x - 1) * math.exp(-t)

    if x <= 1.1:
        for k in range(1, 9):
            if x + k == 0.0:
                raise ZeroDivisionError("float division")
        if x == 0.0:
            raise ZeroDivisionError("float division")
        if z <= 0.0001:
            head = cpow(z, x) * (1.0 / x + (z * 2.48015873015873e-05) * (
                -40320 / (x + 1) + 20160 * z / (x + 2) - 6720 * z ** 2 / (x + 3)
                + 1680 * z ** 3 / (x + 4) - 336 * z ** 4 / (x + 5)
                + 56 * z ** 5 / (x + 6) - 8 * z ** 6 / (x + 7) + z ** 7 / (x + 8)))
            return float(head / gamma(x))
        head = cpow(0.0001, x) * (
            1.0 / x - 0.0001 / (x + 1) + 5e-9 / (x + 2) - 1.666666666666667e-13 / (x + 3)
            + 4.166666666666667e-18 / (x + 4) - 8.333333333333335e-23 / (x + 5)
            + 1.3888888888888892e-27 / (x + 6) - 1.984126984126984e-32 / (x + 7)
            + 2.48015873015873e-37 / (x + 8))
        return float((head + adaptive_simpson_step(f, 0.0001, z, 1e-10, 0.0)) / gamma(x))
    return float(adaptive_simpson_step(f, 0.0, z, 1e-10, 0.0) / gamma(x))
