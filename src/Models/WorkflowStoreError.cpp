/*
 * Reads whichever of the four alternatives the error holds and turns it into details or a message.
 * The file getters answer with empty values for anything but a file failure, while
 * errorDescription tries the alternatives in turn.
 */
#include "Models/WorkflowStoreError.h"

#include "Models/WorkflowErrorText.h"

std::optional<WorkflowStoreError::FileFailure> WorkflowStoreError::fileFailure() const
{
    if (const File* file = std::get_if<File>(&m_value)) {
        return file->failure;
    }
    return std::nullopt;
}

QString WorkflowStoreError::detail() const
{
    if (const File* file = std::get_if<File>(&m_value)) {
        return file->detail;
    }
    return {};
}

QList<FileProblem> WorkflowStoreError::problems() const
{
    if (const File* file = std::get_if<File>(&m_value)) {
        return file->problems;
    }
    return {};
}

QString WorkflowStoreError::errorDescription(AppLanguage language) const
{
    if (const auto* error = validationError()) {
        return error->errorDescription(language);
    }
    if (const auto* error = transferError()) {
        return error->errorDescription(language);
    }
    if (const auto* refusal = std::get_if<Refusal>(&m_value)) {
        return refusal->reason.text(language);
    }
    // The three checks above have returned for the other alternatives, so File is what remains;
    // std::get would throw for them.
    const File& file = std::get<File>(m_value);
    // The log's English line only when no problem was recorded in words of the interface.
    QStringList said;
    for (const FileProblem& problem : file.problems) {
        said.append(problem.text(language));
    }
    // Several problems are joined by spaces into one reason, which stands alone for fileSystem and
    // otherwise fills the %1 of a longer message.
    const QString reason = said.isEmpty() ? file.detail : said.join(QLatin1Char(' '));
    switch (file.failure) {
    case FileFailure::fileSystem:
        return reason;
    case FileFailure::orderNotKept:
        return WorkflowErrorTexts::text(WorkflowErrorText::storeOrderNotKept, language, {reason});
    case FileFailure::notDeleted:
        return WorkflowErrorTexts::text(WorkflowErrorText::storeNotDeleted, language, {reason});
    }
    return reason;
}
