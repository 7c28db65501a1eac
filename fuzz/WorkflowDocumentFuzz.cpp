// Command documents, the shared-command rules and the import preview. The rules get a terminal
// test that looks only at the path, so a run never opens whatever files an input names.
#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "FuzzSupport.h"
#include "Services/WorkflowStore.h"

#include <QTemporaryDir>

namespace {

// The ending must match in lower case, while "term" may stand anywhere in any case:
// "/a/XTerm.desktop" passes, "/a/xterm.DESKTOP" does not.
bool namedLikeTerminal(const QString& path)
{
    return path.endsWith(QStringLiteral(".desktop")) &&
           path.contains(QStringLiteral("term"), Qt::CaseInsensitive);
}

WorkflowStore& store()
{
    // Statics are built once, in this order, and destroyed in reverse, so the folder exists before
    // the store that gets its path and is removed after it.
    static QTemporaryDir folder;
    static WorkflowStore store(folder.path());
    // The static initialiser sets the policy on the first call only, not for every input.
    static const bool policySet = [] {
        store.setImportPolicy({[](const WorkflowDefinition& definition) {
                                   return SharedCommandPolicy::importRejection(definition, namedLikeTerminal);
                               },
                               SharedCommandPolicy::approvalDigest});
        return true;
    }();
    Q_UNUSED(policySet);
    return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    // Nothing is stored: the preview only reads.
    const auto preview = store().previewImport(input);
    if (const auto* previewed = std::get_if<WorkflowDefinition>(&preview)) {
        Fuzz::check(!SharedCommandPolicy::importRejection(*previewed, namedLikeTerminal).has_value(),
                    "the import preview let through a command the shared-command rules refuse");
    }

    // This decode is independent of the preview, so a command the preview turns down can still go
    // through the round trip.
    WorkflowDefinition first;
    try {
        first = WorkflowDocument::decode(input);
    } catch (const JsonReadError&) {
        return 0;
    }
    const QByteArray written = WorkflowDocument::encodedBytes(first);
    WorkflowDefinition second;
    try {
        second = WorkflowDocument::decode(written);
    } catch (const JsonReadError& error) {
        Fuzz::fail("command document: the reader refuses what the writer wrote",
                   error.message().toUtf8() + "\n" + written);
    }
    // Both comparisons count: equal definitions could still write different bytes, and equal bytes
    // could hide a field that is not written.
    Fuzz::check(second == first && WorkflowDocument::encodedBytes(second) == written,
                "command document: a second read differs from the first", written);
    Fuzz::check(SharedCommandPolicy::approvalDigest(first) == SharedCommandPolicy::approvalDigest(second),
                "command document: the approval digest changed across a write");

    // The results are dropped: these calls are made to see that they neither crash nor let an
    // exception escape.
    SharedCommandPolicy::violations(first, namedLikeTerminal);
    SharedCommandPolicy::sendsInputToTerminal(first, namedLikeTerminal);
    for (const AppLanguage language : AppLanguage::allCases()) {
        SharedCommandPolicy::review(first, language);
    }
    WorkflowStore::validate(first);
    return 0;
}
