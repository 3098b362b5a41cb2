/*
 * Builds and reads the tree of conditions, in which each top-level node is a condition and its
 * children are the levels it can take. ConstruirArbolCondiciones fills the tree, LeerArbol copies
 * the checked positions into an EstadoVentanaGenerar, and MostrarArbol writes them back with a
 * picture on the condition's node. A level is known by its position among the children, a
 * condition by the name stored in its node.
 */
#include "generationwindow/ArbolCondiciones.h"

#include "platform/Cp1252.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <array>

namespace {

// The levels of each condition, in the order of their positions.
const std::array<std::vector<const char *>, NumCondiciones> Niveles = {{
    {"No", "Si", "Obligatoria"},
    {"No", "Si", "Obligatoria", "Absoluta"},
    {"No", "Si", "Obligatoria"},
    {"No", "Si", "Obligatoria"},
    {"No", "Si"},
    {"No", "Si"},
    {"?", "Principio", "Final", "Alternas"},
    {"No", "Si"},
    {"No", "Si"},
    {"No", "Si"},
}};

// The position in this list is the picture number, so it must stay in step with aspectos in
// dibujarImagen: Alternas is 6, drawn as A. A text not listed gives 0, the picture of No.
int imagenDeTexto(QByteArrayView nivel)
{
    static const std::array<const char *, 8> imagenes = {"No",        "Si",    "Obligatoria", "?",
                                                         "Principio", "Final", "Alternas",    "Absoluta"};
    for (std::size_t i = 0; i < imagenes.size(); ++i)
        if (nivel == QByteArrayView(imagenes[i]))
            return int(i);
    return 0;
}

} // namespace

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
    // Drawn once, at the first call, and shared from then on. A QPixmap needs the application
    // object, so that must exist before the first call.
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
    // A new node has no number stored and toInt of an invalid QVariant gives 0, so without isValid
    // a first picture 0 would be skipped.
    if (actual.isValid() && actual.toInt() == imagen)
        return;
    nodo.setData(0, RolImagenCondicion, imagen);
    nodo.setIcon(0, ImagenCondicion(imagen));
}

int ImagenNivel(Condicion c, int nivel)
{
    const std::vector<const char *> &niveles = Niveles[std::size_t(c)];
    return nivel >= 0 && std::size_t(nivel) < niveles.size() ? imagenDeTexto(niveles[std::size_t(nivel)]) : 0;
}

void ConstruirArbolCondiciones(QTreeWidget &arbol)
{
    // Holds back itemChanged, which the texts and checks set here would otherwise emit as if the
    // user had edited the tree.
    const QSignalBlocker sinAvisos(&arbol);
    arbol.clear();
    for (int i = 0; i < NumCondiciones; ++i) {
        const Condicion c = Condicion(i);
        auto *nodo = new QTreeWidgetItem(&arbol);
        const QByteArray nombre = NombreCondicion(c);
        nodo->setText(0, fromCp1252(nombre));
        nodo->setData(0, RolNombreCondicion, nombre);
        nodo->setFlags(Qt::ItemIsEnabled);
        PonerImagen(*nodo, 0);
        const std::vector<const char *> &niveles = Niveles[std::size_t(i)];
        for (std::size_t n = 0; n < niveles.size(); ++n) {
            auto *nivel = new QTreeWidgetItem(nodo);
            nivel->setText(0, fromCp1252(niveles[n]));
            nivel->setData(0, RolNombreCondicion, QByteArray(niveles[n]));
            nivel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            nivel->setCheckState(0, Qt::Unchecked);
        }
    }
}

std::optional<Condicion> CondicionDeNodo(const QTreeWidgetItem &nodo)
{
    return CondicionPorNombre(nodo.data(0, RolNombreCondicion).toByteArray());
}

// Searches by the stored name, so neither the shown text nor the order of the nodes matters; null
// when the tree has no such node.
QTreeWidgetItem *NodoCondicion(const QTreeWidget &arbol, Condicion c)
{
    for (int i = 0; i < arbol.topLevelItemCount(); ++i) {
        QTreeWidgetItem *nodo = arbol.topLevelItem(i);
        if (CondicionDeNodo(*nodo) == c)
            return nodo;
    }
    return nullptr;
}

// A condition without a node gets existe false and marcado -1; a node with no level checked also
// gets -1. With several checked, the first counts.
void LeerArbol(const QTreeWidget &arbol, EstadoVentanaGenerar &ventana)
{
    for (int i = 0; i < NumCondiciones; ++i) {
        EstadoVentanaGenerar::Nodo &n = ventana.nodos[std::size_t(i)];
        const QTreeWidgetItem *nodo = NodoCondicion(arbol, Condicion(i));
        n.existe = nodo != nullptr;
        n.marcado = -1;
        for (int k = 0; nodo && k < nodo->childCount(); ++k)
            if (nodo->child(k)->checkState(0) == Qt::Checked) {
                n.marcado = k;
                break;
            }
    }
}

// A nivel of -1 matches no child and so clears them all. Only states that differ are written,
// which spares needless itemChanged signals.
void MarcarNivel(QTreeWidgetItem &nodo, int nivel)
{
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
        // The shift by 3 leads levels 0 to 3 to pictures 3 to 6 (?, P, F, A): level 2 shows 5, the
        // F. With no level checked the old picture stays.
        if (nivel >= 0)
            PonerImagen(*nodo, c == Condicion::AsigPonderacionAlta ? nivel + 3 : nivel);
    }
}
