#pragma once

#include <functional>

class QDialog;
class QObject;

// How every box, sheet and file dialog of the program is shown: as a box of its window, modal to
// that window only, so that the launcher panel and the other windows stay usable while it waits.
// It is opened without a loop of its own, so nothing waits inside a handler for the user: the
// answer comes to `answered` (the dialog's result code), which runs only while `owner` lives. The
// dialog frees itself once closed; its parent is the widget whose window it blocks.
namespace WindowModalBox {

void open(QDialog* dialog, const QObject* owner, std::function<void(int result)> answered = {});

} // namespace WindowModalBox
