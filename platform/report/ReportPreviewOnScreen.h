#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace report {

// Asks the user where to save a previewed report as PDF; empty when the
// user cancelled.
using PdfFileNameAsker = std::function<QString(QWidget *parent)>;

// Makes previews show on screen: a modal print preview, maximised and zoomed
// to the whole page, that prints (a new pass) and saves the pages shown
// under the name askFileName gives; finished documents open in the
// desktop's viewer. Called once by the program at start; tests never call it.
void showReportsOnScreen(PdfFileNameAsker askFileName);

} // namespace report
