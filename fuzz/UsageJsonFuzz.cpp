// "usage.json" and the identifier lists ("recommendation-exclusions.json", "pinned-candidates.json").
#include "Core/UsageJson.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    // The records are held in a hash, which has no order of its own, so the byte comparison needs
    // an encoder whose output does not depend on hash order.
    Fuzz::checkRoundTrip(
        "usage records", input, UsageJson::decodeRecords,
        [](const QHash<QString, UsageRecord>& records) { return UsageJson::encode(records); });
    Fuzz::checkRoundTrip("identifier list", input, UsageJson::decodeIdentifiers,
                         UsageJson::encodeIdentifiers);
    return 0;
}
