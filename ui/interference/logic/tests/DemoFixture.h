#pragma once
// A demonstration document of the pulse or the interference test (tools/demo-document),
// opened with its well record loaded, for the window logic's tests.

#include "TempDir.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/WellData.h"
#include "tavix/tools/DemoDocument.h"

namespace tavix::test {

struct TDemoFixture {
    explicit TDemoFixture(TDemoTest test) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = test});
        LoadBaseParamsIntoWellData(Session.DataManager(), 0, Session.AnalysisParams);
    }
    ~TDemoFixture() { Session.Close(); }
    MultiphaseFlowDataRecord& Saved() { return Session.DataManager()->BaseData.MultiphaseSettings; }

    TTempDir Folder;
    TDocumentSession Session;
};

} // namespace tavix::test
