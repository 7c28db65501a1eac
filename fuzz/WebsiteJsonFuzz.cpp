// "websites.json" and "website-icon-rules.json".
#include "Core/WebsiteJson.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    // Decoding gives a document around the list, while the encoder takes the list alone. The
    // lambda unwraps it, so anything else in the document is outside this comparison.
    Fuzz::checkRoundTrip("websites", input, WebsiteJson::decodeWebsites, [](const WebsiteDocument& document) {
        return WebsiteJson::encodeWebsites(document.websites);
    });
    Fuzz::checkRoundTrip(
        "website icon rules", input, WebsiteJson::decodeRules,
        [](const WebsiteIconRuleDocument& document) { return WebsiteJson::encodeRules(document.rules); });
    return 0;
}
