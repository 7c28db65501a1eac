#pragma once

#include <QtGlobal>

namespace ScheduleDrafting {

// The longest text read as a reminder or an event, in UTF-16 units: as much as the schedule sheets'
// title holds. A longer text (a pasted letter) is no such phrase and gives no draft; reading it
// for dates and cleaning its title on every keystroke would pause the launcher.
inline constexpr qsizetype kLongestDraftText = 5000;

} // namespace ScheduleDrafting
