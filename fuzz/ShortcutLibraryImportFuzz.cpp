// The hot-key import document: read, checked, written back and read again.
#include "Core/Workflow/ShortcutLibraryImport.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    ShortcutLibraryImportDocument document;
    try {
        document = ShortcutLibraryImportDocument::decode(input);
    } catch (const JsonReadError&) {
        return 0;
    }
    // Checking never throws; every refusal is one of the document's own errors.
    (void)document.validatedProfiles();
    const QByteArray written = QuorlinJson::encode(document.encode());
    try {
        Fuzz::check(ShortcutLibraryImportDocument::decode(written) == document, "hot-key document",
                    "a written document reads back differently:\n" + written);
    } catch (const JsonReadError&) {
        Fuzz::fail("hot-key document", "the reader refuses what the writer wrote:\n" + written);
    }
    return 0;
}
