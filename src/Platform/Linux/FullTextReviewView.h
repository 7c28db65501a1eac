#pragma once

#include <QString>

class QWidget;

// A read-only, selectable, scrolling box of plain monospaced text: how the program shows the
// whole of a command's steps before the user approves them.
namespace FullTextReviewView {
// The caller owns the widget (or gives it a parent). Width and height in points.
QWidget* make(const QString& text, int width, int height, QWidget* parent = nullptr);
} // namespace FullTextReviewView
