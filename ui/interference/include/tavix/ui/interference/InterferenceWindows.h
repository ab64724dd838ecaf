#pragma once
// The pulse and interference test windows, registered with the program's window
// registry by class name (the main window's command table names them):
// "TfmPulseTest", "TfmExtAnalysis", "TfmJamPlate".

namespace tavix {

class TWindowRegistry;

void RegisterInterferenceWindows(TWindowRegistry& windows);

} // namespace tavix
