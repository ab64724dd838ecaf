// The selection window on a real document: a homogeneous rectangle with one
// constant-pressure side, chosen in the lists and the boundary editor, becomes
// the current model; the same in English. A family not built yet is reported
// and the current model stays.

#include "tavix/ui/modelselect/ModelSelectFrm.h"

#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/families/common/MemberSpec.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"
#include "tavix/modelselect/MemberSides.h"
#include "tavix/modelselect/SelectionDialogs.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/modelselect/ModelDialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace tavix {
namespace {

using namespace test;

// The main window's side of the choice: the model of the code made current on
// the session, from what the document and the current state give it (the
// block-shape setting among them), the old one kept when the code gives none.
class TFakeMain : public IMainWindow {
public:
    explicit TFakeMain(TDocumentSession& session) : Session_(session) {}
    bool SetCurrentModelByCode(const std::string& code) override {
        if (FailWith) {
            throw ETavixError(FailWith);
        }
        std::unique_ptr<TModel> model =
            TModelFactory().CreateModel(code, {.Context = Session_.ModelContext()});
        if (!model) {
            return false;
        }
        Session_.CurrentModel = std::move(model);
        return true;
    }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Analysis_; }
    const char* FailWith = nullptr; // set: making a model current raises this error

private:
    TDocumentSession& Session_;
    TAnalysisContext Analysis_;
};

struct TWindowFixture {
    // prepare: changes to the document before the window opens.
    explicit TWindowFixture(const std::string& language,
                            const std::function<void(TDataManager&)>& prepare = {}) {
        Session.CurrentState.CurrentLanguageName = language;
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix", {});
        if (prepare) {
            prepare(*Session.DataManager());
        }
        Form =
            std::make_unique<TModelSelectFrm>(TWindowContext{.Session = &Session, .Main = &Main});
        Form->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
    }
    ~TWindowFixture() {
        Form.reset();
        Session.Close();
    }
    TTempDir Folder;
    TDocumentSession Session;
    TFakeMain Main{Session};
    TApplicationUser App;
    std::unique_ptr<TModelSelectFrm> Form;
    std::vector<std::string> Messages;
};

TEST(ModelSelectFrm, HomogeneousRectangleWithOneConstantPressureSideBecomesCurrent) {
    for (const std::string language : {"chinese", "english"}) {
        TWindowFixture f(language);
        TModelSelectFrm& form = *f.Form;
        EXPECT_EQ(form.Code(), "AAAAAAAAAA") << language;
        form.ChooseLetter(kOuterList, "J");
        EXPECT_EQ(form.List(kOuterList)->currentData().toString(), "J");
        EXPECT_TRUE(form.EditBordersButton()->isEnabled());
        form.RunBorderEditor = [](TBorderEditorFrm& editor) {
            editor.SetSide(2, 'P'); // d3, the top side
            ASSERT_TRUE(editor.OkButton()->isEnabled());
            editor.accept();
        };
        form.EditBordersButton()->click();
        EXPECT_EQ(form.Code(), "AAAAAAAJIA");
        EXPECT_EQ(form.Picture()->Code(), "AAAAAAAJIA"); // drawn: no picture is shipped
        ASSERT_TRUE(form.Confirm()) << language;
        ASSERT_NE(f.Session.CurrentModel, nullptr);
        EXPECT_EQ(f.Session.CurrentModel->ModelCode, "AAAAAAAJIA");
        EXPECT_EQ(f.Session.CurrentState.BorderID, 1367);
        EXPECT_TRUE(f.Messages.empty());
    }
}

// The top and bottom are chosen in the window's own list, not in a dialog: F1
// on that list opens their page; the window's help button opens its own.
TEST(ModelSelectFrm, F1OnTheTopAndBottomListOpensItsPageAndHelpTheWindows) {
    TWindowFixture f("chinese");
    TModelSelectFrm& form = *f.Form;
    form.ChooseLetter(2, "E"); // a horizontal well: a top and a bottom
    QComboBox* list = form.TopBottomList();
    ASSERT_GT(list->count(), 0) << form.Code();
    InstallHelpKey();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto shown = [&form] {
        auto* viewer = form.findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
        return viewer ? viewer->Page().filename().string() : std::string("no viewer");
    };
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(shown(), "7.2顶底边界.html");
    form.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    EXPECT_EQ(shown(), "7.模型选择.html");
}

TEST(ModelSelectFrm, ACombinationWithoutAModelIsRefusedInTheBoundaryEditor) {
    TWindowFixture f("chinese");
    f.Form->ChooseLetter(kOuterList, "J");
    bool refused = false;
    f.Form->RunBorderEditor = [&refused](TBorderEditorFrm& editor) {
        editor.SetSide(1, 'P'); // d2 alone at constant pressure: no such rectangle
        refused = !editor.OkButton()->isEnabled();
        editor.reject();
    };
    f.Form->EditBordersButton()->click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(f.Form->Code(), "AAAAAAAJAA");
}

// A choice no class is made of (no row of the model table for its code, or a
// row whose family is not built) is reported and the current model stays. The
// lists offer such a choice only while a family is not built: once every family
// is, each choice of a list makes a model.
TEST(ModelSelectFrm, AChoiceNoModelIsMadeOfIsReportedAndTheCurrentModelStays) {
    TWindowFixture f("chinese");
    ASSERT_TRUE(f.Form->Confirm());
    const TModel* before = f.Session.CurrentModel.get();
    std::string code;
    for (int list = 0; list < 6 && code.empty(); ++list) {
        for (int item = 0; item < f.Form->List(list)->count() && code.empty(); ++item) {
            f.Form->List(list)->setCurrentIndex(item);
            const std::string candidate = f.Form->Code();
            const TModelTableEntry* entry = TModelFactory::EntryForCode(candidate);
            if (!candidate.empty() && (entry == nullptr || ModelCreator(*entry) == nullptr)) {
                code = candidate;
            }
        }
    }
    if (code.empty()) {
        return; // every choice of the lists makes a model
    }
    EXPECT_FALSE(f.Form->Confirm());
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find(code), std::string::npos);
    EXPECT_EQ(f.Session.CurrentModel.get(), before);
}

// The boundary editor's sides choose the member that computes them, and two
// members of one name ("低速非达西(夹角30度混合)") show which distance is which
// side, in both languages; a U of the leaky-storage family open on both sides
// and closed in the middle is its code "F" (its family's letter), where the
// homogeneous family's is "G".
TEST(ModelSelectFrm, TheSidesChosenAreTheModelsAndSameNamedMembersSayThem) {
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        TWindowFixture f(language);
        TModelSelectFrm& form = *f.Form;
        const auto* sides = form.findChild<QLabel*>("SidesLbl");
        ASSERT_NE(sides, nullptr);
        form.ChooseLetter(0, "B"); // low-velocity non-Darcy flow
        form.ChooseLetter(kOuterList, "E");
        form.AngleList()->setCurrentIndex(3); // 30 degrees, as a user picks it
        Q_EMIT form.AngleList()->activated(3);
        form.SetSides("PN");
        ASSERT_EQ(form.Code(), "AAABAAAHCA");
        EXPECT_FALSE(sides->isHidden());
        const std::string first = sides->text().toStdString();
        form.SetSides("NP");
        ASSERT_EQ(form.Code(), "AAABAAAHDA");
        const std::string second = sides->text().toStdString();
        EXPECT_NE(first, second);
        const char* open = language == "chinese" ? "上边定压" : "upper side, constant pressure";
        const char* closed = language == "chinese" ? "上边封闭" : "upper side, no-flow";
        EXPECT_NE(first.find(open), std::string::npos) << first;
        EXPECT_NE(second.find(closed), std::string::npos) << second;
    }
    TWindowFixture f("english");
    TModelSelectFrm& form = *f.Form;
    form.ChooseLetter(1, "D"); // leaky storage
    form.ChooseLetter(kOuterList, "D");
    form.SetSides("PPN"); // upper and lower side open, the middle closed
    EXPECT_EQ(form.Code(), "AAAADAADFA");
    EXPECT_TRUE(form.findChild<QLabel*>("SidesLbl")->isHidden()) << "a name of its own";
}

// No wellbore storage and two zones chosen in the lists: the infinite, the
// closed-circle and the constant-pressure-circle composites are reached by the
// same storage and reservoir choices, only the outer boundary differs, and each
// becomes the current model under the code the window shows.
TEST(ModelSelectFrm, TheTwoZoneCompositesWithoutStorageAreReachedAlike) {
    const struct {
        const char* Outer;
        const char* Sides; // the circle's kind; empty: no boundary
        const char* Code;
        const char* PythonId;
    } choices[] = {
        {"A", "", "AAAAFAEAAA", "V___N_R_fA_A_A_A_fLQQO____"},
        {"K", "N", "AAAAFAEKAA", "V___N_R_fA_A_A_A_fLQQOQ___"},
        {"K", "P", "AAAAFAEKBA", "V___N_R_fA_A_A_A_fLQQOP___"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.Code);
        TWindowFixture f("english");
        TModelSelectFrm& form = *f.Form;
        form.ChooseLetter(1, "F"); // no wellbore storage
        form.ChooseLetter(3, "E"); // two-zone radial composite
        form.ChooseLetter(kOuterList, c.Outer);
        if (*c.Sides)
            form.SetSides(c.Sides);
        EXPECT_EQ(form.List(1)->currentData().toString(), "F");
        EXPECT_EQ(form.List(3)->currentData().toString(), "E");
        ASSERT_EQ(form.Code(), c.Code);
        ASSERT_TRUE(form.Confirm());
        ASSERT_NE(f.Session.CurrentModel, nullptr);
        EXPECT_EQ(f.Session.CurrentModel->ModelCode, c.Code);
        EXPECT_EQ(f.Session.CurrentModel->PythonModelId, c.PythonId);
        EXPECT_TRUE(f.Messages.empty());
    }
}

// An error raised while OK makes the model current is reported; the current
// model, the boundary combination and the document stay as they were.
TEST(ModelSelectFrm, AnErrorInsideOkChangesNothing) {
    TWindowFixture f("english");
    ASSERT_TRUE(f.Form->Confirm());
    const TModel* before = f.Session.CurrentModel.get();
    f.Session.SetModified(false);
    f.Form->ChooseLetter(kOuterList, "J");
    f.Form->SetSides("NNPN");
    f.Main.FailWith = "disk on fire";
    EXPECT_FALSE(f.Form->Confirm());
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message3746", "english") + "disk on fire");
    EXPECT_EQ(f.Session.CurrentModel.get(), before);
    EXPECT_EQ(f.Session.CurrentState.BorderID, 0);
    EXPECT_FALSE(f.Session.IsModified());
    // The same choice goes through once the error is gone.
    f.Main.FailWith = nullptr;
    ASSERT_TRUE(f.Form->Confirm());
    EXPECT_EQ(f.Session.CurrentModel->ModelCode, "AAAAAAAJIA");
    EXPECT_EQ(f.Session.CurrentState.BorderID, 1367);
}

// The block shape of a transient dual-porosity model, chosen in the window, is
// the shape the model computes with: with fractures alone flowing early and the
// whole system late, slabs and spheres part in the transition, slabs above (the
// values are mpmath's inversion of the textbook kernels, CD 0, S 0, omega 0.01,
// lambda 1e-6: tools/oracles/transient.py, model11's root_inversion.csv) and
// meet again on the total system's line. The window shows the group only for
// these models, opens on the shape stored, and changes nothing without OK.
TEST(ModelSelectFrm, TheBlockShapeChosenIsTheShapeTheModelComputesWith) {
    struct Case {
        const char* Shape;
        bool Slabs;
        std::array<double, 3> Pd; // at tD 1e4, 1e5 and 1e8
    };
    const Case cases[] = {
        {"1", false, {6.12372817005968, 6.75727766749904, 9.61487977111903}},
        {"2", true, {6.24508318348193, 6.85401976278267, 9.61487977111688}},
    };
    for (const std::string language : {"chinese", "english"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(language + " " + c.Shape);
            TWindowFixture f(language);
            TModelSelectFrm& form = *f.Form;
            EXPECT_FALSE(form.BlockShapeGroup()->isVisibleTo(&form)) << form.Code();
            form.ChooseLetter(3, "C");
            ASSERT_EQ(form.Code(), "AAAAAACAAA");
            ASSERT_TRUE(form.BlockShapeGroup()->isVisibleTo(&form));
            EXPECT_TRUE(form.SphereButton()->isChecked()) << "spheres before any choice";
            (c.Slabs ? form.SlabButton() : form.SphereButton())->click();
            ASSERT_TRUE(form.Confirm());
            EXPECT_EQ(f.Session.CurrentState.PrepareToolBool, c.Shape);
            TModel& model = *f.Session.CurrentModel;
            EXPECT_NE(model.ModelName.find(c.Slabs ? "（板状）" : "（球状）"), std::string::npos)
                << model.ModelName;
            const std::pair<const char*, double> values[] = {
                {"9.1", 0.0}, {"17.2", 0.0}, {"19.2", 0.01}, {"19.3", 1e-6}};
            for (const auto& [code, value] : values) {
                TParam* param = model.DimensionlessParams.FindByCode(code);
                ASSERT_NE(param, nullptr) << code;
                param->Value = value;
            }
            const double times[] = {1e4, 1e5, 1e8};
            for (std::size_t i = 0; i < c.Pd.size(); ++i) {
                EXPECT_NEAR(model.DimensionlessPressure(times[i]), c.Pd[i], 1e-4 * c.Pd[i])
                    << "tD " << times[i];
            }
            // Opened again, the window shows the shape stored; the other shape
            // chosen and the window left without OK leaves the setting alone.
            TModelSelectFrm again(TWindowContext{.Session = &f.Session, .Main = &f.Main});
            EXPECT_TRUE(again.BlockShapeGroup()->isVisibleTo(&again));
            EXPECT_EQ(again.SlabButton()->isChecked(), c.Slabs);
            (c.Slabs ? again.SphereButton() : again.SlabButton())->click();
            again.reject();
            EXPECT_EQ(f.Session.CurrentState.PrepareToolBool, c.Shape);
            EXPECT_TRUE(f.Messages.empty());
        }
    }
}

// The members whose document inputs the window's dialogs enter, chosen in the
// lists as a user chooses them: the window shows the dialog the member reads
// (and no other), OK asks only for what the member reads, the member becomes
// current and its curve is drawn on the log-log plot of the document's record.
// The multi-stage fractured wells read a count and one spacing, the single
// fracture neither; the dual-branch wells read the two branches' middle lengths
// whether they are offered under the horizontal or the dual-branch well; the
// fractured wells in a closed circle, offered under the dual-branch well, read
// no branch.
TEST(ModelSelectFrm, EachMemberAsksForWhatItReadsAndBecomesCurrent) {
    // Plausible values of the members' fit parameters, by code (internal units).
    static const std::map<std::string, double> kTypedValues = {
        {"17.3", 0.05},  {"31.2", 0.02}, {"17.2", 0.5},  {"17.1", 0.01}, {"17.20", 30},
        {"27.3", 50},    {"25.1", 0.1},  {"39.7", 300},  {"52.2", 0.5},  {"52.3", 10},
        {"52.4", 10},    {"52.5", 0.5},  {"38.9", 0.01}, {"21.1", 0.5},  {"21.2", 0.1},
        {"21.5", 0.005}, {"21.4", 0.1},  {"37.3", 0.5},  {"51.4", 200},  {"51.5", 150},
        {"51.8", 1.5},   {"46.5", 0.5},  {"37.24", 50},  {"37.31", 400}, {"37.25", 100},
        {"37.27", 0.5},  {"37.29", 0.5}, {"37.23", 200}};
    enum class TDialog { None, Fractures, Branches };
    struct Case {
        const char* Class;
        int WellType;
        std::vector<std::pair<int, std::string>> Letters; // list, letter
        std::string Suffix;                               // the variant's digits
        std::string Code;
        TDialog Dialog;
    };
    const Case cases[] = {
        {"TModel2412", 1, {{2, "R"}}, "", "ABAAARAAAA", TDialog::Fractures},
        {"TModel2412F", 1, {{1, "B"}, {2, "R"}}, "", "ABAABRAAAA", TDialog::Fractures},
        {"TModel2412H", 1, {{1, "C"}, {2, "R"}}, "", "ABAACRAAAA", TDialog::Fractures},
        {"TModel2409", 1, {{2, "L"}}, "", "ABAAALAAAA1", TDialog::None},
        {"TModel2409F", 1, {{1, "B"}, {2, "L"}}, "1", "ABAABLAAAA1", TDialog::None},
        {"TModel2409H", 1, {{1, "C"}, {2, "L"}}, "1", "ABAACLAAAA1", TDialog::None},
        {"TModel3802", 2, {}, "", "ACAAAAAAAA", TDialog::Branches},
        {"TModel3803", 1, {{1, "B"}, {2, "H"}}, "", "ABAABHAAAA", TDialog::Branches},
        {"TModel3804", 1, {{1, "C"}, {2, "H"}}, "", "ABAACHAAAA", TDialog::Branches},
        {"TModel3805", 1, {{2, "9"}, {kOuterList, "N"}}, "", "ABAAA9ANAA", TDialog::Branches},
        {"TModel3806",
         1,
         {{1, "B"}, {2, "9"}, {kOuterList, "N"}},
         "",
         "ABAAB9ANAA",
         TDialog::Branches},
        {"TModel3807",
         1,
         {{1, "C"}, {2, "9"}, {kOuterList, "N"}},
         "",
         "ABAAC9ANAA",
         TDialog::Branches},
        {"TModelC5", 2, {{2, "C"}, {kOuterList, "K"}}, "", "ACAAACAKAA", TDialog::None},
        {"TModelC13", 2, {{1, "B"}, {2, "C"}, {kOuterList, "K"}}, "", "ACAABCAKAA", TDialog::None},
        {"TModelC21", 2, {{1, "C"}, {2, "C"}, {kOuterList, "K"}}, "", "ACAACCAKAA", TDialog::None},
    };
    // Each case on its own (a failed assertion ends that case only).
    const auto run = [](const std::string& language, const Case& c) {
        SCOPED_TRACE(language + " " + c.Class);
        {
            TWindowFixture f(language, [&c](TDataManager& document) {
                document.BaseData.WellBaseInfo.WellType = c.WellType;
            });
            TModelSelectFrm& form = *f.Form;
            for (const auto& [list, letter] : c.Letters) {
                form.ChooseLetter(list, letter);
            }
            if (!c.Suffix.empty()) {
                QComboBox* variants = form.VariantList();
                for (int i = 0; i < variants->count(); ++i) {
                    if (variants->itemData(i).toStringList().value(1).toStdString() == c.Suffix) {
                        variants->setCurrentIndex(i);
                        Q_EMIT variants->activated(i);
                    }
                }
            }
            ASSERT_EQ(form.Code(), c.Code);
            EXPECT_EQ(form.FracturesButton()->isVisibleTo(&form), c.Dialog == TDialog::Fractures);
            EXPECT_EQ(form.BranchesButton()->isVisibleTo(&form), c.Dialog == TDialog::Branches);
            bool entered = false;
            form.RunDialog = [&entered](TModelDialogFrm& dialog) {
                const auto click = [&dialog](const char* name) {
                    dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
                };
                if (auto* fractures = dynamic_cast<TFractureIESLFrm*>(&dialog)) {
                    fractures->CountBox()->setText("3");
                    click("btn2"); // "间隔": one spacing for all
                    ASSERT_EQ(fractures->Grid()->rowCount(), 1);
                    fractures->Grid()->item(0, 1)->setText("80");
                } else if (auto* branches = dynamic_cast<TShuangfenzhiParamFrm*>(&dialog)) {
                    ASSERT_EQ(branches->findChildren<QLineEdit*>().size(), 2u);
                    branches->Box(0)->setText("300");
                    branches->Box(1)->setText("250");
                }
                click("btn1");
                entered = dialog.result() == QDialog::Accepted;
            };
            if (c.Dialog == TDialog::Fractures) {
                form.FracturesButton()->click();
            } else if (c.Dialog == TDialog::Branches) {
                form.BranchesButton()->click();
            }
            EXPECT_EQ(entered, c.Dialog != TDialog::None);
            ASSERT_TRUE(form.Confirm()) << (f.Messages.empty() ? "" : f.Messages.front());
            EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
            ASSERT_NE(f.Session.CurrentModel, nullptr);
            EXPECT_EQ(f.Session.CurrentModel->ModelCode, c.Code);
            const TModelTableEntry* entry = TModelFactory::EntryForCode(c.Code);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->ClassName, c.Class);
            EXPECT_EQ(f.Session.CurrentModel->Status, "");
            // The values a user types in the parameter editor, then the plots'
            // curve of the model from 0.01 to 100 h (arrays from 1).
            TModel& model = *f.Session.CurrentModel;
            for (int i = 0; i < model.Params.Count(); ++i) {
                const auto typed = kTypedValues.find(model.Params[i].Code);
                ASSERT_NE(typed, kTypedValues.end()) << model.Params[i].Code;
                model.Params[i].Value = typed->second;
            }
            TChartSeriesManager charts(f.Session);
            const TCurveArrays curve =
                ComputeModelCurves(charts.CurveContext(), {0, 0.01, 100}, true, false);
            ASSERT_GT(curve.Y.size(), 100u);
            EXPECT_TRUE(std::all_of(curve.Y.begin() + 1, curve.Y.end(),
                                    [](double y) { return std::isfinite(y) && y > 0; }));
        }
    };
    for (const std::string language : {"chinese", "english"}) {
        for (const Case& c : cases) {
            run(language, c);
        }
    }
}

// The list items that lead to these members say what the members are: the
// dual-branch wells' two geometries under the horizontal well (not a partial
// penetration), the single pressure-sensitive fracture, and the side parallel
// to the fracture of the fractured wells in a closed circle, whose storage is
// constant (not a changing storage), with their fracture.
TEST(ModelSelectFrm, TheListsNameWhatTheMembersAre) {
    struct Case {
        int WellType;
        std::vector<std::pair<int, std::string>> Letters; // list, letter
        int List;                                         // the list whose item is named
        const char* Chinese;
        const char* English;
    };
    const Case cases[] = {
        {1,
         {{1, "B"}, {2, "H"}},
         2,
         "双分支水平井(第一几何)",
         "Dual-branch horizontal well, first geometry"},
        {1,
         {{2, "9"}},
         2,
         "双分支水平井(第二几何)",
         "Dual-branch horizontal well, second geometry"},
        {1,
         {{2, "L"}},
         2,
         "压敏裂缝三线性流或无限导流裂缝(等间距不等半长)",
         "Pressure-sensitive fracture, trilinear, or infinite-conductivity fractures (equal "
         "spacing, unequal half-lengths)"},
        {2, {{1, "B"}, {2, "C"}}, 1, "三线性流x方向封闭", "Trilinear flow, x direction closed"},
        {2, {{1, "C"}, {2, "C"}}, 1, "三线性流x方向无限大", "Trilinear flow, x direction infinite"},
        {2,
         {{2, "C"}},
         2,
         "压裂直井三区三线性流",
         "Fractured vertical well, three-zone trilinear flow"},
    };
    for (const std::string language : {"chinese", "english"}) {
        for (const Case& c : cases) {
            TWindowFixture f(language, [&c](TDataManager& document) {
                document.BaseData.WellBaseInfo.WellType = c.WellType;
            });
            for (const auto& [list, letter] : c.Letters) {
                f.Form->ChooseLetter(list, letter);
            }
            EXPECT_EQ(f.Form->List(c.List)->currentText().toStdString(),
                      language == "chinese" ? c.Chinese : c.English)
                << f.Form->Code();
        }
    }
}

// Every member that reads what the fracture or branch dialogs enter, and every
// member of the horizontal and dual-branch wells, walked as a user walks it:
// its letters chosen in the lists, its sides, top and bottom or variant, the
// dialog the window shows filled in (three fractures 80 m apart, 60 m
// half-lengths; branches of 300 and 250 m), OK. The member is current, nothing
// it reads is missing and OK asked for nothing else.
TEST(ModelSelectFrm, EveryMemberWithDialogInputsIsMadeCurrentAsAUserChoosesIt) {
    std::vector<std::string> codes;
    for (const TModelTableEntry& entry : ModelTable()) {
        // Ordinary tests of oil wells; the neighbour wells have dialogs of their own.
        const families::TMemberSpec* spec = MemberSpecOf(entry.Code);
        if (entry.ClassName.empty() || !entry.Built || !entry.Offered ||
            entry.Status != TModelTableStatus::Active || entry.Code.size() < 10 ||
            entry.Code[0] != 'A' || entry.Code[2] == 'G' || spec == nullptr ||
            spec->Context.Reads(ceWells)) {
            continue;
        }
        const TMemberInputs inputs = MemberInputsOf(entry.Code);
        if (inputs.Fractures() || inputs.BranchLengths || entry.Code[1] == 'B' ||
            entry.Code[1] == 'C') {
            codes.emplace_back(entry.Code);
        }
    }
    ASSERT_GT(codes.size(), 80u);
    const auto run = [](const std::string& code) {
        SCOPED_TRACE(code);
        const int wellType = code[1] == 'B' ? 1 : code[1] == 'C' ? 2 : 0;
        TWindowFixture f("chinese", [wellType](TDataManager& document) {
            document.BaseData.WellBaseInfo.WellType = wellType;
        });
        TModelSelectFrm& form = *f.Form;
        const char outer =
            std::string_view("FGH").find(code[7]) != std::string_view::npos ? 'E' : code[7];
        const std::pair<int, char> letters[] = {{0, code[3]}, {1, code[4]}, {2, code[5]},
                                                {3, code[6]}, {4, outer},   {5, code[9]}};
        for (const auto& [list, letter] : letters) {
            form.ChooseLetter(list, std::string(1, letter));
        }
        if (outer == 'E') {
            const int degrees = code[7] == 'G' ? 60 : code[7] == 'H' ? 30 : 90;
            const int i = form.AngleList()->findData(degrees);
            form.AngleList()->setCurrentIndex(i);
            Q_EMIT form.AngleList()->activated(i);
        }
        // The sides as the boundary editor sets them: closed, constant pressure
        // or infinite, up to four.
        std::vector<std::string> sides = {""};
        for (std::size_t n = 0; n < 4 && form.Code() != code; ++n) {
            std::vector<std::string> longer;
            for (const std::string& side : sides) {
                for (const char kind : {'N', 'P', 'I'}) {
                    longer.push_back(side + kind);
                    form.SetSides(longer.back());
                    if (form.Code() == code) {
                        break;
                    }
                }
                if (form.Code() == code) {
                    break;
                }
            }
            sides = std::move(longer);
        }
        for (QComboBox* tail : {form.TopBottomList(), form.VariantList()}) {
            const int i =
                tail->findText(QString::fromStdString("(" + code + ")"), Qt::MatchEndsWith);
            if (i >= 0) {
                tail->setCurrentIndex(i);
                Q_EMIT tail->activated(i);
            }
        }
        ASSERT_EQ(form.Code(), code);
        bool fracturesAsked = false, branchesAsked = false;
        form.RunDialog = [&](TModelDialogFrm& dialog) {
            const auto click = [&dialog](const char* name) {
                dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
            };
            fracturesAsked = fracturesAsked || dynamic_cast<TFractureIESLFrm*>(&dialog) ||
                             dynamic_cast<TFractureIUESLFrm*>(&dialog);
            branchesAsked = branchesAsked || dynamic_cast<TShuangfenzhiParamFrm*>(&dialog);
            if (auto* even = dynamic_cast<TFractureIESLFrm*>(&dialog)) {
                even->CountBox()->setText("3");
                click("btn2"); // one spacing for all, when the member reads one
                if (even->Grid()->rowCount() > 0) {
                    even->Grid()->item(0, 1)->setText("80");
                }
            } else if (auto* uneven = dynamic_cast<TFractureIUESLFrm*>(&dialog)) {
                uneven->CountBox()->setText("3");
                click("btn2");
                ASSERT_EQ(uneven->SpacingGrid()->rowCount(), 2);
                ASSERT_EQ(uneven->HalfLengthGrid()->rowCount(), 3);
                for (int row = 0; row < 3; ++row) {
                    uneven->HalfLengthGrid()->item(row, 1)->setText("60");
                }
            } else if (auto* branches = dynamic_cast<TShuangfenzhiParamFrm*>(&dialog)) {
                branches->Box(0)->setText("300");
                branches->Box(1)->setText("250");
            }
            click("btn1");
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        };
        for (QPushButton* button : {form.FracturesButton(), form.BranchesButton()}) {
            if (button->isVisibleTo(&form)) {
                button->click();
            }
        }
        ASSERT_TRUE(form.Confirm()) << (f.Messages.empty() ? "" : f.Messages.front());
        EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
        ASSERT_NE(f.Session.CurrentModel, nullptr);
        EXPECT_EQ(f.Session.CurrentModel->ModelCode, code);
        // What the member reads, by its own row: each entry there, and no
        // dialog asked for what it does not read.
        const TContextNeeds& needs = MemberSpecOf(code)->Context;
        for (const TContextMissing& missing :
             ReadModelContext(f.Session.CurrentModel->Context, needs).Missing) {
            ADD_FAILURE() << "missing: " << missing.Text;
        }
        EXPECT_EQ(fracturesAsked, needs.Reads(ceFractureCount) || needs.Reads(ceFractureSpacings) ||
                                      needs.Reads(ceFractureHalfLengths));
        EXPECT_EQ(branchesAsked, needs.Reads(ceBranchLengths));
    };
    for (const std::string& code : codes) {
        run(code);
    }
}

// A well with branches needs their lengths before a model is chosen.
TEST(ModelSelectFrm, BranchLengthsAreCheckedOnOk) {
    TWindowFixture f("chinese",
                     [](TDataManager& document) { document.BaseData.WellBaseInfo.WellType = 2; });
    EXPECT_FALSE(f.Form->Confirm());
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "请输入双分支中间长度!");
    EXPECT_EQ(f.Session.CurrentModel, nullptr);
    // With one branch entered the check passes (the model itself is checked next).
    f.Session.DataManager()->BaseData.BaseParams[kBranchParamPositions[1]].Value = 300;
    f.Messages.clear();
    f.Form->Confirm();
    for (const std::string& message : f.Messages) {
        EXPECT_NE(message, "请输入双分支中间长度!");
    }
}

// The well type the well form offers as index 2 is the well the selection makes
// of it: its models (well letter C) are the dual-branch wells, whose branch
// lengths the window asks for, and the type's name in each language is the one
// their model names begin with (it read "fractured well", while a fractured
// vertical well is chosen as a vertical well with a fracture near the well).
TEST(ModelSelectFrm, WellTypeTwoIsNamedAsTheDualBranchWellItsModelsAre) {
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        TWindowFixture f(language, [](TDataManager& document) {
            document.BaseData.WellBaseInfo.WellType = 2;
            document.BaseData.BaseParams[kBranchParamPositions[0]].Value = 300;
            document.BaseData.BaseParams[kBranchParamPositions[1]].Value = 300;
        });
        f.Form->Confirm();
        ASSERT_NE(f.Session.CurrentModel, nullptr);
        const std::string code = f.Session.CurrentModel->ModelCode;
        ASSERT_EQ(code.substr(0, 2), "AC");
        const std::filesystem::path folder =
            Folders().ProgramFolder / "Config" / "language" / language;
        const std::string wellType =
            TIniFile(folder / "WellTypeSetting.ini").ReadString("WellSort", "2", "");
        const std::string modelName =
            TIniFile(folder / "ModelName.ini").ReadString("ModelName", code, "");
        ASSERT_FALSE(wellType.empty());
        EXPECT_EQ(modelName.rfind(wellType, 0), 0u) << wellType << " / " << modelName;
    }
}

} // namespace
} // namespace tavix
