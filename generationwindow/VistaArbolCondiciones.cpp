/*
 * Turns a loaded set of conditions into a two-level tree widget and carries the checked levels
 * between that tree and the window state. Image numbers and condition names travel as item data,
 * and a condition is found again by that name, not by its position. ConstruirArbolCondiciones has
 * to fill the tree first, since reading and showing work on the nodes it made.
 */
#include "generationwindow/VistaArbolCondiciones.h"

#include "platform/Cp1252.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <array>

namespace {

QIcon dibujarImagen(int imagen)
{
    struct Aspecto
    {
        QColor color;
        const char *letra;
    };
    static const std::array<Aspecto, 8> aspectos = {{
        {QColor(160, 160, 160), "N"},
        {QColor(40, 160, 60), "S"},
        {QColor(230, 140, 0), "O"},
        {QColor(120, 120, 200), "?"},
        {QColor(30, 110, 200), "P"},
        {QColor(140, 60, 170), "F"},
        {QColor(0, 150, 150), "A"},
        {QColor(200, 30, 30), "!"},
    }};
    // A number outside 0 to 7 takes the nearest image: 9 is drawn as 7.
    const Aspecto &a = aspectos[std::size_t(std::clamp(imagen, 0, 7))];
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a.color);
    p.drawEllipse(1, 1, 14, 14);
    QFont letra = p.font();
    letra.setPixelSize(10);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(a.letra));
    return QIcon(dibujo);
}

} // namespace

QIcon ImagenCondicion(int imagen)
{
    // Drawn once, on the first call, and shared by the nodes from then on. Pixmaps need the GUI
    // application to exist by then.
    static const std::array<QIcon, 8> imagenes = [] {
        std::array<QIcon, 8> todas;
        for (int i = 0; i < 8; ++i)
            todas[std::size_t(i)] = dibujarImagen(i);
        return todas;
    }();
    return imagenes[std::size_t(std::clamp(imagen, 0, 7))];
}

void PonerImagen(QTreeWidgetItem &nodo, int imagen)
{
    // The settings are shown again before every ring: only a change repaints.
    const QVariant actual = nodo.data(0, RolImagenCondicion);
    // The validity test matters for image 0: a node without data also reads as 0 and would be left
    // without its icon.
    if (actual.isValid() && actual.toInt() == imagen)
        return;
    nodo.setData(0, RolImagenCondicion, imagen);
    nodo.setIcon(0, ImagenCondicion(imagen));
}

int ImagenNivel(const QTreeWidgetItem &nivel)
{
    return nivel.data(0, RolImagenCondicion).toInt();
}

void ConstruirArbolCondiciones(QTreeWidget &arbol, const ArbolCondiciones &condiciones)
{
    // Filling the tree changes items, which would otherwise reach whoever listens to the tree as
    // if the user had done it.
    const QSignalBlocker sinAvisos(&arbol);
    arbol.clear();
    for (const NodoArbol &n : condiciones.nodos()) {
        auto *nodo = new QTreeWidgetItem(&arbol);
        nodo->setText(0, n.texto);
        nodo->setData(0, RolNombreCondicion, n.nombre());
        // Enabled but not checkable: only the levels below carry a check mark.
        nodo->setFlags(Qt::ItemIsEnabled);
        PonerImagen(*nodo, n.imagen);
        for (const NivelArbol &nivelArbol : n.niveles) {
            auto *nivel = new QTreeWidgetItem(nodo);
            nivel->setText(0, nivelArbol.texto);
            // Kept as data, not shown: the node takes it when the level is checked.
            nivel->setData(0, RolImagenCondicion, nivelArbol.imagen);
            nivel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            nivel->setCheckState(0, Qt::Unchecked);
        }
    }
}

std::optional<Condicion> CondicionDeNodo(const QTreeWidgetItem &nodo)
{
    return CondicionPorNombre(nodo.data(0, RolNombreCondicion).toByteArray());
}

QTreeWidgetItem *NodoCondicion(const QTreeWidget &arbol, Condicion c)
{
    for (int i = 0; i < arbol.topLevelItemCount(); ++i) {
        QTreeWidgetItem *nodo = arbol.topLevelItem(i);
        // A node of no condition gives an empty optional, which equals no c.
        if (CondicionDeNodo(*nodo) == c)
            return nodo;
    }
    return nullptr;
}

void LeerArbol(const QTreeWidget &arbol, EstadoVentanaGenerar &ventana)
{
    for (int i = 0; i < NumCondiciones; ++i) {
        EstadoVentanaGenerar::Nodo &n = ventana.nodos[std::size_t(i)];
        const QTreeWidgetItem *nodo = NodoCondicion(arbol, Condicion(i));
        n.existe = nodo != nullptr;
        // -1 stands for no level checked, and also for a condition the tree lacks.
        n.marcado = -1;
        for (int k = 0; nodo && k < nodo->childCount(); ++k)
            if (nodo->child(k)->checkState(0) == Qt::Checked) {
                n.marcado = k;
                break;
            }
    }
}

void MarcarNivel(QTreeWidgetItem &nodo, int nivel)
{
    // A nivel of -1 unchecks them all. Signals are not blocked here, so a listener may see a state
    // in between: going from level 0 to 2, none is checked for a moment; from 2 to 0, both are.
    for (int k = 0; k < nodo.childCount(); ++k) {
        const Qt::CheckState estado = k == nivel ? Qt::Checked : Qt::Unchecked;
        if (nodo.child(k)->checkState(0) != estado)
            nodo.child(k)->setCheckState(0, estado);
    }
}

void MostrarArbol(QTreeWidget &arbol, const EstadoVentanaGenerar &ventana)
{
    const QSignalBlocker sinAvisos(&arbol);
    for (int i = 0; i < NumCondiciones; ++i) {
        const Condicion c = Condicion(i);
        QTreeWidgetItem *nodo = NodoCondicion(arbol, c);
        if (!nodo)
            continue;
        const int nivel = ventana.nodos[std::size_t(i)].marcado;
        MarcarNivel(*nodo, nivel);
        // Position 1 gives image 1 in an ordinary condition and 1 + 3 = 4 in AsigPonderacionAlta.
        if (nivel >= 0)
            PonerImagen(*nodo, c == Condicion::AsigPonderacionAlta ? nivel + 3 : nivel);
    }
}
