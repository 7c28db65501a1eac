#include "Models/WorkflowStoreError.h"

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

QString WorkflowStoreError::errorDescription() const
{
    if (const auto* error = validationError()) {
        return error->errorDescription();
    }
    if (const auto* error = transferError()) {
        return error->errorDescription();
    }
    const File& file = std::get<File>(m_value);
    switch (file.failure) {
    case FileFailure::fileSystem:
        return file.detail;
    case FileFailure::orderNotKept:
        return QStringLiteral("コマンドは保存しましたが、並び順を保存できませんでした: ") + file.detail;
    case FileFailure::notDeleted:
        return QStringLiteral("コマンドのファイルを削除できませんでした: ") + file.detail;
    }
    return file.detail;
}
