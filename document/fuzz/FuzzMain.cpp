// libFuzzer entry: see FuzzReadDocument.h.
#include "FuzzReadDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tavix::docfuzz::FuzzReadDocument(data, size);
}
