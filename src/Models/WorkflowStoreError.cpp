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

QString WorkflowStoreError::errorDescription(AppLanguage language) const
{
    if (const auto* error = validationError()) {
        return error->errorDescription(language);
    }
    if (const auto* error = transferError()) {
        return error->errorDescription(language);
    }
    const File& file = std::get<File>(m_value);
    switch (file.failure) {
    case FileFailure::fileSystem:
        return file.problem.isSet() ? file.problem.text(language) : file.detail;
    case FileFailure::orderNotKept:
        return WorkflowErrorTexts::text(WorkflowErrorText::storeOrderNotKept, language, {file.detail});
    case FileFailure::notDeleted:
        return WorkflowErrorTexts::text(WorkflowErrorText::storeNotDeleted, language, {file.detail});
    }
    return file.detail;
}
