#pragma once
// The matched curves of the automatic matching window in a time coordinate other
// than the elapsed time (Horner, equivalent, the two superposition times), put
// through the Python side's coordinate transformation: the period's measured
// points and the model's period curve are sent twice each (pressure change and
// derivative, in the window's coordinate system), then the model's dp/dt and
// SLPD curves in elapsed time. The model's transformed curves replace the ones
// the set holds; the measured points keep their own drawing.

#include "tavix/core/PythonBridge.h"

namespace tavix {

class TdmModel;
struct TMatchedCurveSet;

// Whether the set's curves go through the requests: coordinate systems 2 to 5,
// 2 to 4 only on a shut-in period (they do not apply to a flowing one), and a
// model curve in the period to send.
bool UsesCoordinateRequests(const TMatchedCurveSet& set);

// The members of one request: the period's points (times since the first
// period's start, pressures) with the flow periods, and the transform asked for.
TJson CoordinateDataPar(const TMatchedCurveSet& set, bool model);
TJson CoordinateFitPar(int filtration, int sMethod, int yMethod);

// Sends the requests and fills the set's model curves from the replies:
// ModelX and ModelDeltaP from the pressure-change reply, ModelDerivativeX and
// ModelDerivative from the derivative one, the early-time curve again, and the
// dp/dt and SLPD curves. False when one of the first four replies is empty (no
// answer, no points, or the transform refused: a non-zero "flag"); the set is
// then left as it was. An empty dp/dt or SLPD reply only leaves those empty.
bool TransformMatchedCurves(TdmModel& requests, TMatchedCurveSet& set);

} // namespace tavix
