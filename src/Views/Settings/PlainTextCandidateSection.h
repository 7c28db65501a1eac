#pragma once

#include "Models/QuickCommandRule.h"

#include <QWidget>

class AppSettings;
class QuickCommandStore;
class QVBoxLayout;

// "文字だけ入れたときの候補": the keyword-less quick commands in their order, each movable and
// switchable, and the web and AI search services their searches use.
class PlainTextCandidateSection : public QWidget {
    Q_OBJECT

public:
    PlainTextCandidateSection(AppSettings& settings, QuickCommandStore& store, QWidget* parent = nullptr);

    // The row's title: the chosen service's name for the two searches, fixed words for the note and
    // the reminder, the rule's own name otherwise.
    static QString title(const QuickCommandRule& rule, const AppSettings& settings);
    static QString symbol(const QuickCommandRule& rule);

private:
    void rebuildRules();

    AppSettings& m_settings;
    QuickCommandStore& m_store;
    QVBoxLayout* m_rules;
    QWidget* m_web;
};
