/*
 * Sets up a plain text widget for reading and copying only, with the text wrapped to a fixed size.
 */
#include "Platform/Linux/FullTextReviewView.h"

#include "Core/TextShape.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace FullTextReviewView {

QWidget* make(const QString& text, int width, int height, QWidget* parent)
{
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own and would replace these.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Whole, but a line of megabytes is shown in lines of a length the text engine wraps at once.
    view->setPlainText(TextShape::brokenLines(text, TextShape::kViewerLineLength));
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Always shown, so the wrapping width does not change with the length of the text.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed-width family, at the size of the system's smallest readable font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF());
    view->setFont(font);
    view->document()->setDocumentMargin(6);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFixedSize(width, height);
    view->setAccessibleName(QStringLiteral("コマンドの全手順"));
    return view;
}

} // namespace FullTextReviewView
