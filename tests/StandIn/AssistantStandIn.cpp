// A stand-in for an assistant application in the end-to-end tests: one window with a text field.
// Every change of the field's text and every Return is appended to the file named by the first
// argument, so a test can read what reached the program. With "fetch-late" as the second argument
// it pastes as GTK programs do: Ctrl+V only asks for the clipboard's text, which comes a moment
// later, and keys pressed meanwhile are handled before it.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
void note(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write((line + QLatin1Char('\n')).toUtf8());
    }
}

// Takes Ctrl+V from the field and inserts the clipboard's text later.
class LateFetch : public QObject {
public:
    explicit LateFetch(QLineEdit& field) : QObject(&field), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            QTimer::singleShot(150, this, [this] { m_field.insert(QApplication::clipboard()->text()); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit& m_field;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString log = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Assistant Stand-in"));
    field.resize(320, 40);
    QObject::connect(&field, &QLineEdit::textChanged,
                     [&log](const QString& text) { note(log, "text " + text); });
    QObject::connect(&field, &QLineEdit::returnPressed, [&log] { note(log, QStringLiteral("return")); });
    if (argc > 2 && QByteArray(argv[2]) == "fetch-late") {
        field.installEventFilter(new LateFetch(field));
    }
    field.show();
    note(log, QStringLiteral("started"));
    return application.exec();
}
