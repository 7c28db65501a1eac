#pragma once

class QLabel;
class QWidget;

// A message after a small symbol: the symbol stays beside the message's first line while the
// message wraps under itself.
struct IconMessageRow {
    QWidget* row;
    QLabel* icon;
};

// The row around `message`, which it sets to wrap; the symbol's label is 14 px square and empty
// until its owner gives it a picture.
IconMessageRow iconMessageRow(QLabel* message);
