// "clipboard.json", "snippets.json" and "draft.json".
#include "Core/TextStoreJson.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    // One input is tried as three forms. A refusal returns only from its own check, so the next
    // one still runs. Each lambda names its argument type, which selects the matching form of
    // TextStoreJson::encode.
    Fuzz::checkRoundTrip("clipboard", input, TextStoreJson::decodeClipboard,
                         [](const QList<ClipboardItem>& items) { return TextStoreJson::encode(items); });
    Fuzz::checkRoundTrip("snippets", input, TextStoreJson::decodeSnippets,
                         [](const QList<Snippet>& snippets) { return TextStoreJson::encode(snippets); });
    Fuzz::checkRoundTrip(
        "draft", input, TextStoreJson::decodeDraft,
        [](const TextStoreJson::DraftRecord& draft) { return TextStoreJson::encode(draft); });
    return 0;
}
