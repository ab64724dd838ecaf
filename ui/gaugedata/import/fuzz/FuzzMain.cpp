// libFuzzer entry: see FuzzTextImport.h.
#include "FuzzTextImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tavix::importfuzz::FuzzTextImport(data, size);
}
