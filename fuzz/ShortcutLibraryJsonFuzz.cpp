// "shortcut-library.json".
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both functions are passed as they are, since the encoder takes exactly what the decoder
    // returns.
    Fuzz::checkRoundTrip("shortcut library", Fuzz::bytes(data, size), ShortcutLibraryJson::decode,
                         ShortcutLibraryJson::encode);
    return 0;
}
