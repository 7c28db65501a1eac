// The shortcut notation: whatever reads must read again from its canonical text as the same key.
#include "Core/Workflow/WorkflowShortcut.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::text(data, size);
    // A text may read in one mode and not in the other, so both are tried. The canonical text is
    // read back in the mode that accepted the original.
    for (const bool allowUnmodified : {false, true}) {
        const auto shortcut = WorkflowShortcut::parse(text, allowUnmodified);
        if (!shortcut) {
            continue;
        }
        const QString canonical = shortcut->canonicalValue();
        const auto again = WorkflowShortcut::parse(canonical, allowUnmodified);
        Fuzz::check(again.has_value() && *again == *shortcut && again->canonicalValue() == canonical,
                    "shortcut: the canonical text does not read back as the same shortcut",
                    canonical.toUtf8());
        // A key that the table lacks yields 0xffff, so it fails here too unless it carries that
        // very code.
        Fuzz::check(WorkflowShortcut::keyCodes().value(shortcut->key, 0xffff) == shortcut->keyCode,
                    "shortcut: the key code is not the table's", canonical.toUtf8());
    }
    return 0;
}
