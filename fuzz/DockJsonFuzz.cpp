// "dock.json".
#include "Core/DockJson.h"
#include "FuzzSupport.h"

// Round-trips the input through the dock format, keeping only the document of decode's result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::checkRoundTrip(
        "dock", Fuzz::bytes(data, size),
        [](const QJsonValue& value) { return DockJson::decode(value).document; }, DockJson::encode);
    return 0;
}
