// The quick command file.
#include "Core/QuickCommandJson.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comparison is on the written bytes, so the rule type itself needs no equality operator
    // for this.
    Fuzz::checkRoundTrip(
        "quick commands", Fuzz::bytes(data, size), QuickCommandJson::decodeRules,
        [](const QList<QuickCommandRule>& rules) { return QuickCommandJson::encode(rules); });
    return 0;
}
