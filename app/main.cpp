// Start-up check of the build: resolves the folders, runs the main data module
// (which reads config.ini) and reports what it found.

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"

#include <cstdio>
#include <exception>

int main() {
    try {
        tavix::TdmMain dm;
        std::printf("Tavix %s\n", "4.6");
        std::printf("program data: %s\n", dm.ProgramFolder.c_str());
        std::printf("settings:     %s\n", dm.ConfigFileName().c_str());
        std::printf("user data:    %s\n", dm.DataFolder.c_str());
        std::printf("runtime:      %s\n", dm.RuntimeFolder.c_str());
        std::printf("language:     %s\n", dm.Language.c_str());
        std::printf("unit system:  %s\n", dm.UnitSystem.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavix: %s\n", e.what());
        return 1;
    }
}
