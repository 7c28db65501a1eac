#include "Models/StoreErrors.h"

QString description(const FileWriteError& error, AppLanguage)
{
    return error.message;
}

QString description(const WebsiteStoreError& error, AppLanguage language)
{
    using Kind = WebsiteStoreError::Kind;
    switch (error.kind) {
    case Kind::emptyName:
        return language.localized(QStringLiteral("表示名を入力してください。"));
    case Kind::invalidURL:
        return language.localized(QStringLiteral("URLは http:// または https:// から入力してください。"));
    case Kind::invalidImage:
        return language.localized(QStringLiteral("PNG、JPEG、HEICなどの画像ファイルを選んでください。"));
    case Kind::imageTooLarge:
        return language.localized(QStringLiteral("画像は5MB以下、縦横4096px以下にしてください。"));
    case Kind::emptyRule:
        return language.localized(QStringLiteral("URLに含まれる文字を入力してください。"));
    case Kind::duplicateRule:
        return QStringLiteral("「") + error.text +
               QStringLiteral("」はすでに登録されています。既存ルールを上書きするか確認してください。");
    }
    return {};
}

QString description(ApplicationAliasStoreError error, AppLanguage language)
{
    switch (error) {
    case ApplicationAliasStoreError::invalidApplication:
        return language.localized(QStringLiteral("対象のアプリを確認できませんでした。"));
    }
    return {};
}

QString description(const WebsiteStoreFailure& failure, AppLanguage language)
{
    return std::visit([language](const auto& error) { return description(error, language); }, failure);
}

QString description(const ApplicationAliasStoreFailure& failure, AppLanguage language)
{
    return std::visit([language](const auto& error) { return description(error, language); }, failure);
}
