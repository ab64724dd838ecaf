#include "tavix/gaugedata/PressureTools.h"

#include "tavix/core/MessageText.h"
#include "tavix/gaugedata/ReceptionPrompt.h"

namespace tavix {

void TUnavailablePressureTools::SayUnavailable() {
    Prompt_.Inform(GetMessageText("message3114", Language_));
}

std::optional<TDepthCorrectionResult>
TUnavailablePressureTools::CorrectToMidDepth(const TDepthCorrectionInput&) {
    SayUnavailable();
    return std::nullopt;
}

std::optional<std::string> TUnavailablePressureTools::EditWellbore(const std::string&) {
    SayUnavailable();
    return std::nullopt;
}

std::optional<TWellheadConversionResult>
TUnavailablePressureTools::ConvertWellhead(const TWellheadConversionInput&) {
    SayUnavailable();
    return std::nullopt;
}

std::optional<TFluidLevelResult>
TUnavailablePressureTools::ConvertFluidLevel(const TFluidLevelInput&) {
    SayUnavailable();
    return std::nullopt;
}

std::optional<std::string> TUnavailablePressureTools::CalculateGradient(const TGradientInput&) {
    SayUnavailable();
    return std::nullopt;
}

} // namespace tavix
