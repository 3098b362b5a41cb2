/*
 * Holds a single editor pointer that it never deletes; the registrant keeps ownership.
 */
#include "solution/EditorSesion.h"

#include <utility>

namespace {

EditorSesion *g_editor = nullptr;

} // namespace

EditorSesion *editorSesion()
{
    return g_editor;
}

EditorSesion *setEditorSesion(EditorSesion *editor)
{
    return std::exchange(g_editor, editor);
}
