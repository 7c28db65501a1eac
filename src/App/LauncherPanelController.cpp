#include "App/LauncherPanelController.h"

#include "Services/Launcher/LauncherModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {
class PanelField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<bool(QKeyEvent*)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKey && onKey(event)) {
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};
} // namespace

LauncherPanelController::LauncherPanelController(LauncherModel& model, AppSettings& settings, QObject* parent)
    : QObject(parent), m_model(model), m_settings(settings)
{
    m_panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_panel->setObjectName(QStringLiteral("QuorlinLauncherWindow"));
    m_panel->resize(680, 420);
    auto* layout = new QVBoxLayout(m_panel);
    auto* field = new PanelField(m_panel);
    m_field = field;
    m_list = new QListWidget(m_panel);
    layout->addWidget(m_field);
    layout->addWidget(m_list);
    m_panel->setFocusProxy(m_field);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setQuery(text);
        m_model.queryDidChange();
    });
    field->onKey = [this](QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_model.executeSelected();
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Down:
            m_model.moveSelection(1);
            return true;
        case Qt::Key_Up:
            m_model.moveSelection(-1);
            return true;
        default:
            return false;
        }
    };
    connect(&m_model, &LauncherModel::presentedResultsChanged, this, &LauncherPanelController::render);
    connect(&m_model, &LauncherModel::selectedIndexChanged, this, &LauncherPanelController::render);
    m_model.dismiss = [this] { hide(); };
    render();
}

LauncherPanelController::~LauncherPanelController()
{
    delete m_panel.data();
}

void LauncherPanelController::render()
{
    m_list->clear();
    for (const SearchCandidate& candidate : m_model.presentedResults()) {
        m_list->addItem(candidate.title);
    }
    if (m_model.selectedIndex() >= 0 && m_model.selectedIndex() < m_list->count()) {
        m_list->setCurrentRow(int(m_model.selectedIndex()));
    }
}

void LauncherPanelController::show()
{
    m_model.prepareForPresentation();
    m_field->setText(m_model.query());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        m_panel->move(area.center().x() - m_panel->width() / 2, area.top() + area.height() / 5);
    }
    m_field->setFocus();
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void LauncherPanelController::hide()
{
    m_panel->hide();
}

void LauncherPanelController::handleHotKey()
{
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}

bool LauncherPanelController::isVisible() const
{
    return m_panel && m_panel->isVisible();
}
