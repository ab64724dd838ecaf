#pragma once
// The demonstration tests whose gauge records are files made by independent
// simulations: imported, given their rates and their well and fluid data
// through the logic the program's own windows run, as a user would.

#include "tavix/tools/DemoDocument.h"

#include <filesystem>

namespace tavix {

class TDocumentSession;

// Whether the test's record comes from a gauge file (DemoGaugeFiles).
bool IsGaugeFileTest(TDemoTest test);

// The record of a gauge-file test as its files hold it, laid out as
// MakeDemoRecord's (index 0 unused; the rates file's first line is the start),
// with the period the test selects and its kind.
TDemoRecord ReadGaugeFileRecord(TDemoTest test);

// Builds the document of spec (a gauge-file test) in the open new document of
// the session, up to spec.State; the caller saves it.
void BuildGaugeFileDemo(TDocumentSession& session, const TDemoDocumentSpec& spec);

} // namespace tavix
