/*
 * Turns store errors into sentences for the user in the requested language. Each error type has
 * its own overload, and the two failure variants unpack whichever error they hold and pass it to
 * the matching one. A file write error can therefore reach the same wording from either store.
 */
#include "Models/StoreErrors.h"

#include "Models/InterfaceText.h"

QString description(const FileWriteError& error, AppLanguage language)
{
    // The raw message is the fallback when no problem is set, and it stays the same in every
    // language.
    return error.problem.isSet() ? error.problem.text(language) : error.message;
}

QString description(const WebsiteStoreError& error, AppLanguage language)
{
    using Kind = WebsiteStoreError::Kind;
    switch (error.kind) {
    case Kind::emptyName:
        return language.text(UiText::websiteNameMissing);
    case Kind::invalidURL:
        return language.text(UiText::websiteURLInvalid);
    case Kind::invalidImage:
        return language.text(UiText::websiteImageInvalid);
    case Kind::imageTooLarge:
        return language.text(UiText::websiteImageTooLarge);
    case Kind::emptyRule:
        return language.text(UiText::iconRuleTextMissing);
    case Kind::duplicateRule:
        return language.text(UiText::iconRuleAlreadyRegistered, {error.text});
    case Kind::urlWithCredentials:
        return language.text(UiText::webAddressWithCredentials, {error.text});
    case Kind::listReplaced:
        // The text names a file of kept sites; when it is empty there is none to mention, so the
        // sentence without a placeholder is used.
        return error.text.isEmpty() ? language.text(UiText::websiteImportEndedByRestore)
                                    : language.text(UiText::websiteImportEndedByRestoreKept, {error.text});
    }
    return {};
}

QString description(ApplicationAliasStoreError error, AppLanguage language)
{
    switch (error) {
    case ApplicationAliasStoreError::invalidApplication:
        return language.text(UiText::applicationNotConfirmed);
    }
    return {};
}

QString description(const WebsiteStoreFailure& failure, AppLanguage language)
{
    // The generic lambda is instantiated for each alternative, so overload resolution picks the
    // description for the held type. A new alternative needs its own overload.
    return std::visit([language](const auto& error) { return description(error, language); }, failure);
}

QString description(const ApplicationAliasStoreFailure& failure, AppLanguage language)
{
    return std::visit([language](const auto& error) { return description(error, language); }, failure);
}
