// The identifier grammar and what an identifier says against its row's code
// letters and fit list.

#include "tavix/model/PythonModelId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavix;

namespace {

// An identifier is read by position: in VF_FC_R_fA_A_fLQQOP___ the first four characters, VF_F,
// are the well block, the fifth, C, is the storage, and what follows fL is the boundary. The
// letters between the two f marks come two per zone, so A_A is one zone and eight letters make
// four.
TEST(PythonModelIds, EveryVariantOfTheGrammarParses) {
    const struct {
        const char* Id;
        const char* Well;
        char Storage;
        int Zones;
        const char* Boundary;
    } cases[] = {
        {"VF_FC_R_fA_A_fLQQOP___", "VF_F", 'C', 1, "QQOP___"},
        {"V___N_R_fA_A_A_A_A_A_A_A_fLQQOP___", "V___", 'N', 4, "QQOP___"},
        {"V_L_H_R_fA_A_fLPQLQ___", "V_L_", 'H', 1, "PQLQ___"},
        {"HF_UC_R_fA_A_fLQQO____", "HF_U", 'C', 1, "QQO____"},
        {"H___F_R_fA_A_fLQQO____", "H___", 'F', 1, "QQO____"},
        {"V___C_R_fA_A_fLQQPQ", "V___", 'C', 1, "QQPQ"}, // a rectangle
        {"V___C_R_fA_A_fLQP_P", "V___", 'C', 1, "QP_P"}, // a U
        {"V___C_R_fA_A_fLP__Q", "V___", 'C', 1, "P__Q"}, // a wedge
        {"V___C_R_fA_B_fLQ_Q_", "V___", 'C', 1, "Q_Q_"}, // a channel
        {"V___C_R_fA_H_fLP___", "V___", 'C', 1, "P___"}, // a line
        {"V___C_R_fA_A_fLQQV___3", "V___", 'C', 1, "QQV___3"},
        {"V___C_R_fB_A_fLQQOD___", "V___", 'C', 1, "QQOD___"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const auto parsed = ParsePythonModelId(c.Id);
        // ASSERT rather than EXPECT, because the checks after it dereference the optional; a
        // failure ends the whole test, and later cases do not run.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Well, c.Well);
        EXPECT_EQ(parsed->Storage, c.Storage);
        EXPECT_EQ(parsed->ZoneCount, c.Zones);
        EXPECT_EQ(parsed->Boundary, c.Boundary);
    }
    // Among the broken rules are a boundary one character too short or too long (QQO___,
    // QQO___3_), an unknown well, storage or shape letter, a missing separator (fAA), X in the
    // place of R, and a lower-case v.
    for (const char* bad :
         {"", "V___C_R_fA_A_fLQQO___", "X___C_R_fA_A_fLQQO____", "V___X_R_fA_A_fLQQO____",
          "V___C_R_fA_A_fLQQX____", "V___C_R_fAA_fLQQO____", "V___C_R_fA_A_fLQ_Q",
          "V___C_R_fA_A_fLQQO___3_", "V___C_X_fA_A_fLQQO____", "v___C_R_fA_A_fLQQO____"}) {
        EXPECT_FALSE(ParsePythonModelId(bad).has_value()) << bad;
    }
}

TEST(PythonModelIds, DisagreementsWithTheCodeAndTheFitList) {
    // With an empty fit list only the code's letters are compared with the identifier, so a
    // boundary such as QQ_Q agrees although no distances are listed.
    const std::vector<std::string_view> none;
    const std::vector<std::string_view> closedCircle = {"17.25", "17.2", "17.1",  "60.8",
                                                        "60.9",  "25.2", "60.12", "10.1"};
    // Holds 14.1 to 14.3, which closedCircle lacks: the boundary QQ_Q agrees with this list and is
    // refused there for 0 distances.
    const std::vector<std::string_view> u = {"17.25", "17.2", "17.1", "14.1", "14.2", "14.3"};
    // The fractured wells' circles: "60.4" about one zone, "60.5" about two
    // (there "60.4" is the zone boundary).
    const std::vector<std::string_view> fracturedCircle = {"17.25", "17.2", "25.2", "60.4"};
    const std::vector<std::string_view> zonesCircle = {"17.25", "17.2", "25.2", "60.4",
                                                       "50.9",  "60.3", "60.5"};
    // Without 60.5 the outer radius of the two-zone circle is reported missing, since 60.4 is
    // taken by the zone boundary.
    const std::vector<std::string_view> zonesOnly = {"17.25", "17.2", "25.2", "60.4", "50.9"};
    // The composites' zones: radius, mobility and diffusivity ratio per outer zone,
    // then the circle's radius.
    const std::vector<std::string_view> fourZones = {"17.25", "17.2", "60.37", "37.29",
                                                     "60.3",  "60.5", "37.22", "60.7",
                                                     "60.6",  "58.9", "60.10", "60.11"};
    // 60.5 changes its role with the zones: here it ends the list as the circle's radius, while in
    // fourZones it is the radius of the second outer zone and 60.11 is the circle's. One outer
    // zone gives one ratio of each kind, three give three.
    const std::vector<std::string_view> twoZones = {"17.25", "17.2", "60.37",
                                                    "37.29", "60.3", "60.5"};
    const std::vector<std::string_view> twoZonesNoRadius = {"17.25", "17.2", "60.37", "37.29",
                                                            "60.3"};
    const struct {
        // Letters count from 1. AAAABBAKAA agrees with VF_FF_R_fA_A_fLQQOQ___ because letter 5 B
        // goes with storage F, letter 6 B with the well block VF_F, letter 7 A with one zone, and
        // letters 8 and 9 KA with the outer letter Q. A bracketed suffix after the tenth letter
        // does not count as letter 11.
        const char* Code;
        const char* Id;
        const std::vector<std::string_view>* Fit;
        const char* Problem; // empty: agrees
    } cases[] = {
        {"AAAABBAKAA", "VF_FF_R_fA_A_fLQQOQ___", &closedCircle, ""},
        {"AAAAAAADAA", "V___C_R_fA_A_fLQQ_Q", &u, ""},
        {"AAAAFEEAAAD", "V_L_N_R_fA_A_A_A_fLPQO____", &none, ""},
        {"AAAAAAADAA(屏蔽)", "V___C_R_fA_A_fLQQ_Q", &none, ""},
        {"ABAAAEAAAA", "HF_FC_R_fA_A_fLQQO____", &none, ""},
        {"AAAFAAEAAA", "V___N_R_fA_A_A_A_fLQQO____", &none, "the storage N for letter 5 A"},
        {"AAAABBAKAA", "VF_IF_R_fA_A_fLQQOQ___", &none, "the well block VF_I for letter 6 B"},
        {"ABAABBAKAA", "VF_FF_R_fA_A_fLQQOQ___", &none, "the well block VF_F for letter 2 B"},
        {"AAAAFAFKAA", "V___N_R_fA_A_A_A_fLQQOQ___", &none, "2 zones for letter 7 F"},
        {"AAAAAEEKBAA", "V_L_C_R_fA_A_A_A_fLQQOQ___", &none,
         "the outer letter Q for letters 8 and 9 KB"},
        {"AAAAAEEKBAC", "V_L_C_R_fA_A_A_A_fLQQOP___", &none,
         "the top and bottom QQ for letter 11 C"},
        {"AAAAAAAJAA", "V___C_R_fA_A_fLQQ_Q", &none, "the boundary QQ_Q for letter 8 J"},
        {"AAAAAAADAA", "V___C_R_fA_A_fLQQ_Q", &closedCircle, "0 distances in the fit list"},
        {"AAAAFDAKAA", "VF_UN_R_fA_A_fLQQOQ___", &fracturedCircle, ""},
        {"AAAAFDEKBA", "VF_UN_R_fA_A_A_A_fLQQOP___", &zonesCircle, ""},
        {"AAAAFDEKBA", "VF_UN_R_fA_A_A_A_fLQQOP___", &zonesOnly, "no outer radius (10.1 or 60.5)"},
        {"AAAABBAKAA", "VF_FF_R_fA_A_fLQQOQ___", &u,
         "no outer radius (10.1, 60.37 or 60.4) in the fit list"},
        {"AAAAFAGKBA", "V___N_R_fA_A_A_A_A_A_A_A_fLQQOP___", &fourZones, ""},
        {"AAAAFAGKBA", "V___N_R_fA_A_A_A_A_A_A_A_fLQQOP___", &twoZones,
         "1 mobility and 1 diffusivity ratios for 4 zones"},
        {"AAAAFAEKAA", "V___N_R_fA_A_A_A_fLQQOQ___", &fourZones, "3 mobility"},
        {"AAAAFAEKAA", "V___N_R_fA_A_A_A_fLQQOQ___", &twoZonesNoRadius,
         "no outer radius (10.1 or 60.5)"},
        {"AAAAAAADAA", "V___F_R_fA_A_fLQQ_Q", &u, "the fit list's storage codes for the storage F"},
        {"AAAAAAADAA", "V___C_R_fA_A_fLQQQ", &none, "does not follow the identifier's grammar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " " + c.Id);
        // A malformed identifier, as in the last case, is reported through the same text and not
        // by an exception.
        const std::string why = PythonModelIdDisagreement(c.Code, c.Id, *c.Fit);
        // Agreement needs its own branch: find with an empty string succeeds at position 0 of
        // whatever text, so the check below would pass even when a disagreement was reported.
        if (std::string(c.Problem).empty()) {
            EXPECT_EQ(why, "");
        } else {
            // A fragment is enough, so a case can pin just the start of a reason, such as "3
            // mobility".
            EXPECT_NE(why.find(c.Problem), std::string::npos) << why;
        }
    }
}

} // namespace
