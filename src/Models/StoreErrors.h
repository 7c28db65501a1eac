#pragma once

#include "Models/AppLanguage.h"
#include "Models/FileProblem.h"

#include <QString>

#include <variant>

// A file the store could not write: the message says what failed (folder, encoding or write), for
// logs; the problem says it to the user in the interface's language.
struct FileWriteError {
    FileWriteError() = default;
    explicit FileWriteError(QString message, FileProblem problem = {})
        : message(std::move(message)), problem(std::move(problem))
    {}

    QString message;
    FileProblem problem;

    bool operator==(const FileWriteError&) const = default;
};

// Why the website store refused a change.
struct WebsiteStoreError {
    enum class Kind {
        emptyName,
        invalidURL,
        invalidImage,
        imageTooLarge,
        emptyRule,
        duplicateRule,
        urlWithCredentials,
        // A bulk import's rest was not added: the whole list was replaced by the built-in sites.
        listReplaced
    };

    Kind kind = Kind::emptyName;
    // duplicateRule: the existing rule's text as stored; urlWithCredentials: the site's name;
    // listReplaced: the name of the file keeping the sites the import added, when there are any.
    QString text;

    bool operator==(const WebsiteStoreError&) const = default;
};

enum class ApplicationAliasStoreError { invalidApplication };

using WebsiteStoreFailure = std::variant<WebsiteStoreError, FileWriteError>;
using ApplicationAliasStoreFailure = std::variant<ApplicationAliasStoreError, FileWriteError>;

QString description(const FileWriteError& error, AppLanguage language = AppLanguage::japanese);
QString description(const WebsiteStoreError& error, AppLanguage language = AppLanguage::japanese);
QString description(ApplicationAliasStoreError error, AppLanguage language = AppLanguage::japanese);
QString description(const WebsiteStoreFailure& failure, AppLanguage language = AppLanguage::japanese);
QString description(const ApplicationAliasStoreFailure& failure,
                    AppLanguage language = AppLanguage::japanese);
