#pragma once
// Entry of the fuzz target: opens the bytes as a database held in memory, reads
// every table, every record of every list and every blob, then appends, modifies
// and deletes a record in each table and checks the image. A bad file must end
// in EDatabaseError; anything else (a crash, another exception) is a fault.

#include <cstddef>
#include <cstdint>

namespace tavix::tinydb {
int FuzzOpenRead(const uint8_t* data, size_t size);
}
