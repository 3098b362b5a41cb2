#pragma once

// The two session dialogs, which share the reassignment combos and the
// distribution grid with small differences.
enum class VentanaSesion
{
    InfoSesion, // the session information window
    Editor,     // the session editor
};
