#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AppSettings;
class QTranslator;

// Qt's own texts (standard dialog buttons, the file dialog, a text field's context menu) follow the
// interface language: Qt's Japanese catalogue is installed while the interface is Japanese and
// removed for English, whose texts are Qt's own. It switches when the language setting changes.
class QtTranslationController : public QObject {
    Q_OBJECT

public:
    // `translationsFolder`: where Qt's catalogues lie; Qt's own place unless a test names another.
    explicit QtTranslationController(AppSettings& settings, QString translationsFolder = QString(),
                                     QObject* parent = nullptr);
    ~QtTranslationController() override;

    // True while Qt's Japanese catalogue is installed.
    bool japaneseInstalled() const { return m_translator != nullptr; }

private:
    void apply();

    AppSettings& m_settings;
    QString m_folder;
    std::unique_ptr<QTranslator> m_translator;
    bool m_warned = false;
};
