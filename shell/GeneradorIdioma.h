#pragma once

// The Spanish language file as the program's own texts make it: one section
// per window with the caption of the window and of each of its translatable
// controls, and the section "Otros" with every message text the code looks up
// by key. Written by the build into the program folder, so that a translator
// starts from every key there is.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class QWidget;

// Keys and values of one section in file order; cp1252.
using TextosSeccion = std::vector<std::pair<QByteArray, QByteArray>>;

struct SeccionArchivoIdioma
{
    QByteArray nombre;
    TextosSeccion textos;
};

// The section of ventana: its own caption under its name, then its controls'
// texts, first to last.
SeccionArchivoIdioma SeccionDeVentana(QWidget &ventana);

// The message texts of a source file: each key "S" + a capitalised word
// written as a string literal and followed by a comma and the literal
// Spanish text (adjacent literals joined, escapes resolved), as the lookups
// and the helpers around them are called; not when the key itself follows a
// literal and a comma, as the items of a list of names do. A key already in
// mensajes keeps its text; a key met again with another text is added to
// conflictos.
void ReunirMensajes(QByteArrayView fuente, std::map<QByteArray, QByteArray> &mensajes, QStringList &conflictos);

// The file's bytes. Values that begin or end with a blank, or are enclosed in
// quotes, are written in double quotes so that the reader gives them back
// whole; a line break is written as backslash and "n".
QByteArray TextoArchivoIdioma(const std::vector<SeccionArchivoIdioma> &secciones);

// A value as the file holds it: in double quotes when it begins or ends with
// a blank or is enclosed in quotes, each line break as backslash and "n".
QByteArray ValorArchivoIdioma(QByteArray valor);
