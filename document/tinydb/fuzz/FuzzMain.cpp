// libFuzzer entry: see FuzzOpenRead.h.
#include "FuzzOpenRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tavix::tinydb::FuzzOpenRead(data, size);
}
