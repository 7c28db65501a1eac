#pragma once

#include "Models/AppLanguage.h"
#include "Platform/AlertPresenter.h"
#include "Platform/UnreadableDataFiles.h"

#include <QObject>
#include <QTimer>

#include <functional>

// The alert that tells which data files could not be read: that their defaults are used for now and
// where each old file is (or will be) kept aside. One alert lists every file found at once.
AlertRequest unreadableDataAlert(AppLanguage language, const QList<UnreadableDataFiles::Entry>& files);

// Tells the user, once per file, about the data files below `folders` (the data folder, the
// preferences' folder) a store found unreadable: those
// of the start-up when `start` is called, and any found later, a moment after they are found. Never
// two alerts at once.
class UnreadableDataNotice : public QObject {
    Q_OBJECT

public:
    UnreadableDataNotice(AlertPresenter& alerts, QStringList folders, std::function<AppLanguage()> language,
                         QObject* parent = nullptr);
    ~UnreadableDataNotice() override;

    void start();

private:
    void tell();

    AlertPresenter& m_alerts;
    QStringList m_folders;
    std::function<AppLanguage()> m_language;
    QTimer m_soon;
    bool m_started = false;
    bool m_showing = false;
};
