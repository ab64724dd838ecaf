#pragma once
// The windows of the conventional and special-test analyses, registered with
// the program's window registry by class name (the main window's command table
// names them): "TfmDeconvolution", "TfmProductivityEvaluation", the profile
// windows "TProfileAnalysisFrm" and "TPouMianAnalyseFrm".

namespace tavix {

class TWindowRegistry;

void RegisterAnalysisWindows(TWindowRegistry& windows);

} // namespace tavix
