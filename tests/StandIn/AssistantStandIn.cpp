// A stand-in for an assistant application in the end-to-end tests: one window with a text field.
// Every change of the field's text and every Return is appended to the file named by the first
// argument, so a test can read what reached the program.
#include <QApplication>
#include <QFile>
#include <QLineEdit>

namespace {
void note(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write((line + QLatin1Char('\n')).toUtf8());
    }
}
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
    field.show();
    note(log, QStringLiteral("started"));
    return application.exec();
}
