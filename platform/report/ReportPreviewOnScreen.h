#pragma once

namespace report {

// Makes previews show on screen: a modal print preview, maximised and zoomed
// to the whole page, that prints (a new pass) and saves the pages shown as
// PDF; finished documents open in the desktop's viewer. Called once by the
// program at start; tests never call it.
void showReportsOnScreen();

} // namespace report
