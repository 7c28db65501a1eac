// "application-aliases.json".
#include "Core/ApplicationAliasJson.h"
#include "FuzzSupport.h"

// Round-trips the input through the alias format; the lambda is needed because decoding yields a
// document and encoding takes only its applications.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::checkRoundTrip("application aliases", Fuzz::bytes(data, size), ApplicationAliasJson::decode,
                         [](const ApplicationAliasDocument& document) {
                             return ApplicationAliasJson::encode(document.applications);
                         });
    return 0;
}
