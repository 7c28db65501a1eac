#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Points HOME, XDG_DATA_HOME and XDG_CONFIG_HOME at a fresh temporary folder for one test and
// puts the old values back afterwards, so nothing a test writes reaches the real home.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString home() const;
    QString dataHome() const;   // XDG_DATA_HOME
    QString configHome() const; // XDG_CONFIG_HOME
    // The program's data folder under the temporary data home ("Quorlin Public").
    QString dataFolder() const;

    // Writes a file below the home (folders made as needed) and returns its path.
    QString writeFile(const QString& relativePath, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;
};

// A fixture for tests that touch files.
class TemporaryHomeTest : public ::testing::Test {
protected:
    TemporaryHome m_home;
};

QByteArray readWholeFile(const QString& path);
