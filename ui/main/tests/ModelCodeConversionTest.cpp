// Conversion of the model codes of older documents: every rule once, the codes
// the rules leave alone, and the length rules.

#include "tavix/ui/main/ModelCodeConversion.h"

#include <gtest/gtest.h>

using tavix::ConvertOldModelCode;

TEST(ModelCodeConversion, EveryRuleAndTheUnchangedCodes) {
    // Old codes carry distinct letters at the copied positions (1, 3, 5, 8, 9,
    // 10) so that a position copied from the wrong place shows.
    const struct {
        const char* Old;
        const char* New;
    } cases[] = {
        {"cAe1gxyhij", "c0eAgxShij"},
        {"cAe2gxyhij", "c0eAgxThij"},
        {"cAe3gxyhij", "c0eAgxUhij"},
        {"cAeZgxyhij", "c0eAgxRhij"},
        {"cAeYgxyhij", "c0eAgxQhij"},
        {"cAeJgVyhij", "c0eAgALOij"},
        {"cAeJgUyhij", "c0eAOAKOij"},
        {"cAeJgGyhij", "c0eAOAMhij"},
        {"cAeJgSyhij", "c0eAOAIOij"},
        {"cAeJgTyhij", "c0eAAAJOij"},
        {"cAeJgWyhij", "c0eAAAEOij"},
        {"cAeJgXyhij", "c0eAAAHOAj"},
        {"cAeJgYyhij", "c0eAAAGOAj"},
        {"cAeJgZyhij", "c0eAOAFOij"},
        {"cAeJg3yhij", "c0eAOANOij"},
        {"cAeJgHBhij", "c0eAAAAhij"},
        {"cAeJgHDhij", "c0eAAABhij"},
        {"cAeJgQBhij", "c0eAAAChij"},
        {"cAeJgQDhij", "c0eAAADhij"},
        {"cAeHgAyhij", "cAeEgAAhij"},
        {"cAeHgKyhij", "cAeEgIAAAA"},
        {"cAeHgLyhij", "cAeEgJAAAA"},
        {"cAeDgx5hij", "cAeDgxYhij"},
        {"cAeDgx6hij", "cAeDgxZhij"},
        {"cAeDgx7hij", "cAeDgx1hij"},
        {"cAeBgIAhij", "cAeBgBLAAA"},
        {"cAeBgJAhij", "cAeBgBNAAA"},
        {"cBeBgAyhij", "cBeBgAAAAA"},
        {"cBeBgByhij", "cBeBgBBAAA"},
        {"cBeBgLyhij", "cBeBgBCAAA"},
        {"cBeAgAAhij", "cBeAgAAAAA"},
        {"cBeAgBAhij", "cBeAgBBJAA"},
        {"cBeAgLAhij", "cBeAgBCJGA"},
        // The examples of the old scheme's documentation.
        {"AAA1AAAAAA", "A0AAAASAAA"},
        {"AAAJAVAAAA", "A0AAAALOAA"},
        {"AAADAA5AAA", "AAADAAYAAA"},
        {"ABABALAAAA", "ABABABCAAA"},
        {"ABAAALAAAA", "ABAAABCJGA"},
        // A model stored under another code by an earlier version, whatever
        // its fluid letter; a gas code of those letters was never stored.
        {"AAAFAAEAAA", "AAAAFAEAAA"},
        {"AADFAAEAAA", "AADAFAEAAA"},
        {"AAGFAAEAAA", "AAGFAAEAAA"},
        // Left alone.
        {"AAAMAAAAAA", "AAAMAAAAAA"},
        {"AAAJA4AAAA", "AAAJA4AAAA"},
        {"AAAJAHAAAA", "AAAJAHAAAA"},
        {"AAADAAAAAA", "AAADAAAAAA"},
        {"AAADAAUAAA", "AAADAAUAAA"},
        {"AAABAAAAAA", "AAABAAAAAA"},
        {"AAABAAEAAA", "AAABAAEAAA"},
        {"ABAAAABAAA", "ABAAAABAAA"},
        {"AAAAAAAAAA", "AAAAAAAAAA"},
        // Eleven characters: a rewritten code is cut to ten, an unchanged one kept.
        {"AAA1AAAAAAB", "A0AAAASAAA"},
        {"AAAMAAAAAAB", "AAAMAAAAAAB"},
        // Shorter codes are not rewritten.
        {"AAA1AA", "AAA1AA"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertOldModelCode(c.Old), c.New) << c.Old;
    }
}
