#pragma once

// The tree of conditions the generation window shows: one node per
// condition, one radio child per level. Which conditions a search offers,
// their texts and their images come from a small text file in the program
// folder (nodos1.tvw for the simple search, nodos2.tvw for the advanced
// one); the program finds a node by the Spanish name it carries as data, so
// a translated or edited text never loses it. No widgets here: the window
// builds its tree from this.
//
// The file is UTF-8 text; blank lines and lines starting with '#' are
// skipped; fields are separated by tabs:
//
//   condicion <TAB> Spanish name <TAB> shown text <TAB> image
//   nivel <TAB> shown text <TAB> image
//
// Each "nivel" belongs to the "condicion" above it, in the order of the
// condition's levels.

#include "generation/AjustesGeneracion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// The images of the levels, as the built-in tree gives them.
enum ImagenArbol : int {
    ImagenNo = 0,
    ImagenSi = 1,
    ImagenObligatoria = 2,
    ImagenInterrogacion = 3,
    ImagenPrincipio = 4,
    ImagenFinal = 5,
    ImagenAlternas = 6,
    ImagenAbsoluta = 7,
};
inline constexpr int NumImagenesArbol = 8;

struct NivelArbol
{
    QString texto;
    int imagen = ImagenNo;

    bool operator==(const NivelArbol &) const = default;
};

struct NodoArbol
{
    Condicion condicion{};
    QString texto;
    int imagen = ImagenNo;
    std::vector<NivelArbol> niveles;

    // The Spanish name the node carries beside its text (cp1252).
    QByteArray nombre() const { return NombreCondicion(condicion); }

    bool operator==(const NodoArbol &) const = default;
};

class ArbolCondiciones
{
public:
    // The ten conditions in the order of the settings, with their Spanish
    // texts: what the window shows when no file can be read.
    static ArbolCondiciones Incorporado();
    // The tree of a file's bytes; none when they are not such a file: a line
    // of another kind, a level before any condition, an unknown or repeated
    // condition, more levels than the condition has, a condition without
    // levels, an image out of range, or no condition at all.
    static std::optional<ArbolCondiciones> Leer(QByteArrayView bytes);
    // The tree of the file at ruta; none when it is missing or unreadable.
    static std::optional<ArbolCondiciones> Cargar(const QString &ruta);

    // The file's bytes, which Leer gives back as this tree.
    QByteArray Escribir() const;

    // This tree with only the given conditions, in this tree's order.
    ArbolCondiciones Solo(std::span<const Condicion> condiciones) const;

    // The shown texts in the current language. The children of
    // "Alternancia" and the level "?" keep their texts.
    void Traducir();

    const std::vector<NodoArbol> &nodos() const { return m_nodos; }
    // The node of condicion; null when the tree lacks it.
    const NodoArbol *nodo(Condicion condicion) const;
    bool contiene(Condicion condicion) const { return nodo(condicion) != nullptr; }

    // Marks in ventana which conditions this tree holds.
    void MarcarExistentes(EstadoVentanaGenerar &ventana) const;

    bool operator==(const ArbolCondiciones &) const = default;

private:
    std::vector<NodoArbol> m_nodos;
};

// The conditions the advanced search reads; the simple search's file holds all ten.
std::span<const Condicion> CondicionesAvanzadas();

// The file of the tree for the advanced search or the simple one, in CarpetaPrograma.
QString ArchivoArbolCondiciones(bool avanzada);

// The tree the window loads for that search, its texts translated; the
// built-in one when the file is missing or unreadable.
ArbolCondiciones CargarArbolCondiciones(bool avanzada);

// The image a node takes when its child nivel is checked by the settings:
// the child's position; for "Asig. con ponderación alta" three more.
int ImagenDeNodo(Condicion condicion, int nivel);
