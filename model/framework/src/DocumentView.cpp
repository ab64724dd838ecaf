/*
 * Looks up base values by code, picks the coordinate folder that suits a document, and keeps one
 * language name for the whole process, guarded by a mutex.
 */
#include "tavix/model/DocumentView.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/DmMain.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace tavix {
namespace {

std::mutex LanguageMutex;
std::string LanguageName; // empty: not set

} // namespace

double IDocumentView::BaseValueOf(std::string_view code) const {
    int position = IndexOfBaseParamCode(code);
    if (position < 0) {
        throw std::out_of_range("No base parameter with the code " + std::string(code));
    }
    return BaseValue(position);
}

// A null document, one without charts or one with a non-zero analysis method falls back to the
// plain folder.
std::string_view GetCoordinateFolderName(const IDocumentView* document) {
    if (document != nullptr && document->ChartsExist() && document->AnalysisMethod() == 0) {
        return document->GasPseudoTime() ? "GasPseudoTimeCoordinate" : "GasCoordinate";
    }
    return "Coordinate";
}

// A name that was set wins over the main object's Language; the returned copy stays valid after
// the lock is released.
std::string CurrentLanguageName() {
    {
        std::lock_guard<std::mutex> lock(LanguageMutex);
        if (!LanguageName.empty()) {
            return LanguageName;
        }
    }
    if (const TdmMain* dm = TdmMain::Instance()) {
        if (!dm->Language.empty()) {
            return dm->Language;
        }
    }
    return "chinese";
}

void SetCurrentLanguageName(std::string_view language) {
    std::lock_guard<std::mutex> lock(LanguageMutex);
    LanguageName = std::string(language);
}

} // namespace tavix
