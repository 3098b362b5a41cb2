#pragma once

// The condition tree of the generation window, built from a loaded tree
// of conditions: each condition a top node carrying its Spanish name beside
// its shown text, its levels radio children. The node's image shows the
// level in force.

#include "generation/AjustesGeneracion.h"
#include "generation/ArbolCondiciones.h"

#include <QIcon>

class QTreeWidget;
class QTreeWidgetItem;

// The Spanish name of a node (cp1252 QByteArray) and its image number.
inline constexpr int RolNombreCondicion = Qt::UserRole;
inline constexpr int RolImagenCondicion = Qt::UserRole + 1;

// The images of the levels: No 0, Si 1, Obligatoria 2, ? 3, Principio 4,
// Final 5, Alternas 6, Absoluta 7.
QIcon ImagenCondicion(int imagen);
void PonerImagen(QTreeWidgetItem &nodo, int imagen);
// The image a level gives its node when it is checked.
int ImagenNivel(const QTreeWidgetItem &nivel);

// Replaces the tree's nodes by those of condiciones, in its order, every
// level unchecked.
void ConstruirArbolCondiciones(QTreeWidget &arbol, const ArbolCondiciones &condiciones);

// The top node named after condition c, null when the tree lacks it.
QTreeWidgetItem *NodoCondicion(const QTreeWidget &arbol, Condicion c);
// The condition a top node stands for, none for a node of no condition.
std::optional<Condicion> CondicionDeNodo(const QTreeWidgetItem &nodo);

// Which conditions the tree holds and their first checked level.
void LeerArbol(const QTreeWidget &arbol, EstadoVentanaGenerar &ventana);
// Checks the levels of the window state; a condition with none keeps its
// image, the others take the image of the checked position (plus 3 for
// "Asig. con ponderación alta").
void MostrarArbol(QTreeWidget &arbol, const EstadoVentanaGenerar &ventana);
// Checks level nivel of node and unchecks its siblings.
void MarcarNivel(QTreeWidgetItem &nodo, int nivel);
