// "模型信息": the current model's name with the document's fluid kind, and for a
// model whose name another shares, which distance is which side.

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/modelselect/MemberSides.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/MainWindowLogic.h"

#include <exception>

namespace tavix {

std::string ModelInfoText(const std::string& modelName, const std::string& fluidName,
                          const std::string& language) {
    if (fluidName.empty())
        return modelName;
    std::string text = GetMessageText("message5133", language);
    const size_t name = text.find("%1");
    const size_t fluid = text.find("%2");
    if (name == std::string::npos || fluid == std::string::npos || fluid < name)
        return modelName + " (" + fluidName + ")"; // a language file without the phrase
    return text.substr(0, name) + modelName + text.substr(name + 2, fluid - name - 2) + fluidName +
           text.substr(fluid + 2);
}

bool GetFluidKindName(const std::filesystem::path& programFolder, const std::string& language,
                      int fluidKind, std::string& name) {
    name.clear();
    if (!IsPlainName(language))
        return false;
    try {
        const TIniFile ini(programFolder / "Config" / "language" / language /
                           "WellTypeSetting.ini");
        name = ini.ReadString("LiqiudType", std::to_string(fluidKind), "");
    } catch (const std::exception&) {
        return false;
    }
    return !name.empty();
}

void TMainFrm::ShowModelInfosClick() {
    const TModel* model = Session_ ? Session_->CurrentModel.get() : nullptr;
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!model)
        return;
    std::string fluid;
    GetFluidKindName(ProgramFolder(), Language(), document ? document->FluidKind() : 0, fluid);
    // The model's name in the language now chosen.
    TModel& current = *Session_->CurrentModel;
    current.SetLanguage(Language());
    std::string text = ModelInfoText(current.ModelName, fluid, Language());
    if (const std::string sides = DistinguishingSidesText(current.ModelCode, Language());
        !sides.empty()) {
        text += "\n" + sides;
    }
    ShowMessageDialog(this, text, Message("message1"), Language(), "MB_OK");
}

} // namespace tavix
