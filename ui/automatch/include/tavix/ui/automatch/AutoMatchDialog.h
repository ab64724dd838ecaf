#pragma once
// The matching dialog on the open document, as the window registry makes it
// for the button "自动拟合" of the automatic-matching bar: the current model, the
// match points of the automatic simulation window (TAnalysisContext), the
// current period's fit request, the Python road for a model with a Python
// model identifier, the residual stored by an earlier fit, and the matched
// curves drawn on the main window's plots after a fit, OK and manual tuning.
//
// Its picture after a quick fit (docs/screenshots/matching-dialog-*.png):
//
//   tools/demo-document /tmp/buildup.tavix --state model
//   tools/screenshot matching-dialog --document /tmp/buildup.tavix
//       SpeedButton19 CheckBox1 chk2 btnFitting      (one command line)
// and opened on a freshly chosen model, with the record's start values
// (docs/screenshots/matching-start-*.png):
//
//   tools/demo-document /tmp/fresh.tavix --state model --model-defaults
//   tools/screenshot matching-start --document /tmp/fresh.tavix SpeedButton19

#include <memory>

class QWidget;

namespace tavix {

class TAutoMatchFrm;
class TWindowRegistry;
struct TWindowContext;

// The dialog on the context's document; nothing when there is no document or
// no current model (the command refuses before).
std::unique_ptr<TAutoMatchFrm> CreateDocumentAutoMatchFrm(const TWindowContext& context);

// Registers "TAutoMatchFrm" and the operation "RedrawMatchedCurves" (the
// matched curves of the current model drawn again on the main window's plots,
// as the dialog's manual tuning draws them).
void RegisterAutoMatchDialog(TWindowRegistry& windows);

} // namespace tavix
