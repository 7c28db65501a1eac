#pragma once

#include "Core/FileTypeBadgePolicy.h"
#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// One result of the launcher list: the icon, the title with up to three tags and the subtitle, and
// the capsule naming the kind (or the file's extension). Everything is drawn from the candidate; a
// click is reported, the list decides what it does.
class CandidateRow : public QWidget {
    Q_OBJECT

public:
    explicit CandidateRow(QWidget* parent = nullptr);

    void setContent(const SearchCandidate& candidate, bool isSelected, bool isCompact, AppLanguage language);
    void setSelected(bool isSelected);
    bool isSelected() const { return m_isSelected; }
    bool isCompact() const { return m_isCompact; }
    const SearchCandidate& candidate() const { return m_candidate; }
    // The picture of the candidate's icon location, read when the row was filled; empty without one.
    const QIcon& iconImage() const { return m_iconImage; }

    QString titleText() const;
    QString tagsText() const;
    QString subtitleText() const;
    bool showsSubtitle() const;
    QString badgeText() const;

    // A file opened by the row shows its extension; every other row shows none.
    static std::optional<FileTypeBadgePolicy::Badge> fileTypeBadge(const SearchCandidate& candidate);
    // The file-type badge's role when there is one (even none), else the candidate's own.
    static std::optional<CandidateTint> tintRole(const SearchCandidate& candidate);
    static QString badgeText(const SearchCandidate& candidate, AppLanguage language);
    // The first three tags, each with "#", as stored.
    static QString tagsText(const QStringList& tags);
    // A picture file read as an image, anything else through its desktop icon; empty when the
    // desktop has none (the row then shows the kind's symbol).
    static QIcon image(const QUrl& url);
    // Where an application's icon name comes from (`InstalledApplications::iconName`), set once by
    // the program's composition; until then applications show the kind's symbol.
    static void setApplicationIconNames(std::function<QString(const QString& applicationPath)> lookup);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QIcon readImage(const QString& path);
    void applyMetrics();
    void applyColors();

    SearchCandidate m_candidate;
    QIcon m_iconImage;
    bool m_isSelected = false;
    bool m_isCompact = false;
    AppLanguage m_language = AppLanguage::japanese;
    QWidget* m_icon;
    QLabel* m_title;
    QWidget* m_tags;
    QLabel* m_subtitle;
    QWidget* m_badge;
};
