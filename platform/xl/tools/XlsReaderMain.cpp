// tavix-xls-reader FILE: reads an .xls workbook with FreeXL and writes what FreeXL
// says of it and of the cells of its first worksheet to standard output, in the
// form of XlsReport.h. The sheet reader runs it as a process of its own, so that
// a fault of FreeXL on a damaged or hostile file ends this process and not the
// program; the process may use at most 4 GiB of memory and 5 minutes of
// processor time and writes no file.
#include "XlsReport.h"

#include <freexl.h>

#include <cstdio>
#include <sys/resource.h>

namespace {

using tavix::xlreport::Put;

void Limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Report bytes are passed on in pieces of about a megabyte.
void Flush(std::string& out, bool always = false) {
    if (always || out.size() >= (1u << 20)) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
}

// AddressSanitizer maps terabytes of shadow memory at start, so a limit on the
// address space leaves it no room: under it the 4 GiB bound is the sanitizer
// allocator's own, for each allocation (one that asks more gets null, as under
// the limit).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=4096:allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tavix-xls-reader FILE\n", stderr);
        return 2;
    }
    if (!kAddressSanitizer) {
        Limit(RLIMIT_AS, rlim_t(4) << 30);
    }
    Limit(RLIMIT_CPU, 300);
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_FSIZE, 0);

    std::string out(tavix::xlreport::kMagic);
    const void* handle = nullptr;
    const int opened = freexl_open(argv[1], &handle);
    Put<int32_t>(out, opened);
    if (opened == FREEXL_OK) {
        for (unsigned short what : {FREEXL_BIFF_VERSION, FREEXL_BIFF_PASSWORD, FREEXL_BIFF_DATEMODE,
                                    FREEXL_BIFF_SHEET_COUNT}) {
            unsigned int info = FREEXL_UNKNOWN;
            if (freexl_get_info(handle, what, &info) != FREEXL_OK) {
                info = FREEXL_UNKNOWN;
            }
            Put<uint32_t>(out, info);
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        int selected = freexl_select_active_worksheet(handle, 0);
        if (selected == FREEXL_OK) {
            selected = freexl_worksheet_dimensions(handle, &rows, &columns);
        }
        Put<int32_t>(out, selected);
        Put<uint32_t>(out, selected == FREEXL_OK ? rows : 0);
        Put<uint32_t>(out, selected == FREEXL_OK ? columns : 0);
        for (unsigned int r = 0; selected == FREEXL_OK && r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                const int rc = freexl_get_cell_value(handle, r, c, &value);
                if (rc == FREEXL_OK && value.type == FREEXL_CELL_NULL) {
                    continue;
                }
                Put<uint32_t>(out, r);
                Put<uint16_t>(out, c);
                if (rc != FREEXL_OK) {
                    Put<uint8_t>(out, tavix::xlreport::kCellFailed);
                    Put<int32_t>(out, rc);
                    continue;
                }
                Put<uint8_t>(out, value.type);
                if (value.type == FREEXL_CELL_INT) {
                    Put<int32_t>(out, value.value.int_value);
                } else if (value.type == FREEXL_CELL_DOUBLE) {
                    Put<double>(out, value.value.double_value);
                } else {
                    const std::string_view text =
                        value.value.text_value ? value.value.text_value : "";
                    Put<uint32_t>(out, static_cast<uint32_t>(text.size()));
                    out.append(text);
                }
                Flush(out);
            }
        }
        Put<uint32_t>(out, tavix::xlreport::kEnd);
    }
    freexl_close(handle);
    Flush(out, true);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
