// "activity-history.json" and "usage-activity.json".
#include "Core/ActivityJson.h"
#include "FuzzSupport.h"

// Gives the same bytes to both formats in turn, so one set of inputs exercises both.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    Fuzz::checkRoundTrip("activity history", input, ActivityJson::decodeHistory, ActivityJson::encodeHistory);
    // The store writes this one compact.
    Fuzz::checkRoundTrip(
        "usage activity", input, ActivityJson::decodeActivity,
        [](const ActivityJson::ActivityDocument& document) {
            // Decoding yields a document but encoding takes its buckets, hence the lambda between
            // them.
            return ActivityJson::encodeActivity(document.buckets);
        },
        QuorlinJson::Layout::compact);
    return 0;
}
