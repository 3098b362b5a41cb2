#pragma once

// Makes DialogoArchivo show a Qt file dialog, modal over the active window.
// Called once by a program at start; tests never call it.
void showFileDialogsOnScreen();
