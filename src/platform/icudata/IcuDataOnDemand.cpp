// ICU's data for a program that links ICU's code from its static archives. ICU finds its data
// through one symbol; linking the system's data library for it would make the loader copy all
// 30 MB of it into the program at every start (a copy relocation), and linking the data archive
// would put a second copy of it on disk. Instead the symbol is an empty data package, as ICU's
// own stub library has it, and the system's data library is opened and handed to ICU the first
// time something asks for data.
#include "platform/foundation/locale/IcuData.h"

#include <cstdint>
#include <dlfcn.h>
#include <unicode/udata.h>
#include <unicode/utypes.h>

// A common data package with no entries, in the layout ICU checks.
struct EmptyIcuDataPackage {
    std::uint16_t headerSize;
    std::uint8_t magic1;
    std::uint8_t magic2;
    UDataInfo info;
    char padding[8];
    std::uint32_t count;
    std::uint32_t reserved;
    std::uint32_t entries[4];
};

namespace {

#define LARKSPIN_TEXT_OF(name) #name
#define LARKSPIN_NAME_OF(name) LARKSPIN_TEXT_OF(name)

// The system's data library, as the ICU the program was built with names it.
constexpr const char* dataLibrary = "libicudata.so." LARKSPIN_NAME_OF(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* dataSymbol = LARKSPIN_NAME_OF(U_ICUDATA_ENTRY_POINT);

void openSystemData() {
    // Kept open for the process's life: ICU reads the data in place.
    void* library = ::dlopen(dataLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return; // ICU then answers as for an unknown locale
    const void* data = ::dlsym(library, dataSymbol);
    if (!data) return;
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(data, &status);
}

const bool registered = (platform::openIcuDataWith(&openSystemData), true);

} // namespace

extern "C" const EmptyIcuDataPackage U_ICUDATA_ENTRY_POINT = {
    32, // the header: these fields up to the count
    0xda,
    0x27,
    {sizeof(UDataInfo),
     0,
     U_IS_BIG_ENDIAN,
     U_CHARSET_FAMILY,
     U_SIZEOF_UCHAR,
     0,
     {'C', 'm', 'n', 'D'},
     {1, 0, 0, 0},
     {0, 0, 0, 0}},
    {},
    0,
    0,
    {}};
