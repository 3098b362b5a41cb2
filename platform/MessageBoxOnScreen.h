#pragma once

// Makes Mensaje show a real message box, modal over the active window. Called
// once by the program at start; tests never call it.
void showMessagesOnScreen();
