// The program: everything happens in the start-up of the windows library.

#include "tavix/ui/Startup.h"

int main(int argc, char** argv) {
    return tavix::RunTavix(argc, argv);
}
