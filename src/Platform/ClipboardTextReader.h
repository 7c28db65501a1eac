#pragma once

#include <QString>

#include <optional>

// Reads the text another program holds on the clipboard, on the thread that asks. The toolkit's own
// clipboard reads on the main thread and holds it while a long text comes over from its owner (a few
// megabytes take tens of milliseconds); this one lets a worker wait instead.
class ClipboardTextReader {
public:
    enum class Selection {
        clipboard, // what Ctrl+C copied
        primary,   // what is selected, pasted with a middle click
    };

    virtual ~ClipboardTextReader() = default;

    // On any thread, one call at a time per reader. The owner's text, empty when there is no owner,
    // no text, or the owner did not answer in time; no value when the owner offers no UTF-8 text
    // (the caller then asks the toolkit, which knows the older forms).
    virtual std::optional<QString> read(Selection selection) = 0;
};
