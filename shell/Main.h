#pragma once

#include <QMainWindow>

// The frame of the whole program: tool bars, menus, status line and the
// panels into which the work windows are docked.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
};

extern TMainForm *MainForm;
