#pragma once

#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Models/AppLanguage.h"

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class WorkflowShortcutLibraryStore;

// Where a whole command goes, as a 30-point square in the command list: the application's own
// icon, else the picture the user gave its library service, else the destination's symbol on a
// tinted rounded square; a layered symbol for several destinations and a command symbol for none.
// The tooltip names the destination.
class WorkflowDestinationIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 30;

    // The icon of the installed application at a path (a desktop entry's theme icon); null when
    // there is none.
    using ApplicationIcon = std::function<QIcon(const QString& path)>;

    enum class Drawn { applicationIcon, customIcon, symbol };

    // What is drawn for a destination, looked up once (the application's icon, the picture file).
    struct Picture {
        WorkflowDestinationSummary::Kind kind = WorkflowDestinationSummary::none;
        Drawn drawn = Drawn::symbol;
        QIcon application;
        QImage custom;
        QString symbol;
        QString toolTip;
    };

    WorkflowDestinationIcon(const WorkflowDestinationSummary& destination,
                            WorkflowShortcutLibraryStore* library, ApplicationIcon applicationIcon,
                            AppLanguage language, QWidget* parent = nullptr);

    // The picture file of the user's library service that the destination came from.
    static std::optional<QString> customIconPath(const WorkflowDestinationDescriptor& descriptor,
                                                 const WorkflowShortcutLibraryStore* library);
    static Picture resolve(const WorkflowDestinationSummary& destination,
                           const WorkflowShortcutLibraryStore* library,
                           const ApplicationIcon& applicationIcon, AppLanguage language);
    // Draws the picture in the square of `side` points at the painter's origin.
    static void paint(QPainter& painter, const Picture& picture, const QPalette& palette);

    Drawn drawn() const { return m_picture.drawn; }
    QString symbolName() const { return m_picture.symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void resolve();

    WorkflowDestinationSummary m_destination;
    QPointer<WorkflowShortcutLibraryStore> m_library;
    ApplicationIcon m_applicationIcon;
    AppLanguage m_language;
    Picture m_picture;
};
