// "call-words.json".
#include "Core/CallWordJson.h"
#include "FuzzSupport.h"

// Round-trips the input through the call words' own decoder and encoder, without an adapter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::checkRoundTrip("call words", Fuzz::bytes(data, size), CallWordJson::decode, CallWordJson::encode);
    return 0;
}
