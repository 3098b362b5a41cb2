/*
 * Swaps the texts of a window and its controls for those of the language file, looked up by object
 * name. traducir turns the window's name into a section, gathers the components through
 * TextoTraducible::DeVentana and writes each text back with poner. Windows and controls therefore
 * need their names before they are translated. TraducirForm treats a whole window with its title,
 * TraducirParte only the controls inside one part of it.
 */
#include "shell/Traduccion.h"

#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Applied only where a prefix is cut off; a name without one keeps its full length.
constexpr int LongMaxSeccion = 50;

QTabWidget *tabsDePagina(const QWidget &pagina)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. The indexOf test rejects a separate stacked widget that merely sits in the same
    // place.
    const auto *pila = qobject_cast<const QStackedWidget *>(pagina.parentWidget());
    auto *tabs = pila ? qobject_cast<QTabWidget *>(pila->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(&pagina) >= 0 ? tabs : nullptr;
}

bool esVentana(const QObject &objeto)
{
    const auto *widget = qobject_cast<const QWidget *>(&objeto);
    if (!widget)
        return false;
    // The type tests are needed because isWindow is false for a dialog docked into a panel.
    return qobject_cast<const QDialog *>(widget) || qobject_cast<const QMainWindow *>(widget)
           || (widget->isWindow() && !qobject_cast<const QMenu *>(widget));
}

// Depth first in creation order, not entering a window owned by this one.
void reunirComponentes(QObject &padre, std::vector<QObject *> &componentes)
{
    for (QObject *hijo : padre.children()) {
        // Skips the whole subtree, so the controls of an inner window are not collected under the
        // outer one's section.
        if (esVentana(*hijo))
            continue;
        componentes.push_back(hijo);
        reunirComponentes(*hijo, componentes);
    }
}

} // namespace

QString SeccionIdioma(const QString &nombreVentana)
{
    if (nombreVentana.isEmpty())
        return {};
    if (nombreVentana == QLatin1String("MainForm"))
        return QStringLiteral("Menu");
    // The part from the first underscore on is dropped: MarcoSoluc_3 becomes MarcoSoluc, then
    // Soluc, and finally Soluciones.
    QString seccion = nombreVentana.section(u'_', 0, 0);
    if (seccion.startsWith(QLatin1String("Form")))
        seccion = seccion.mid(4, LongMaxSeccion);
    // Tests what the step before left, so a name such as FormMarcoDatos would lose both prefixes
    // and give Datos.
    if (seccion.startsWith(QLatin1String("Marco")))
        seccion = seccion.mid(5, LongMaxSeccion);
    if (seccion == QLatin1String("Soluc"))
        seccion = QStringLiteral("Soluciones");
    return seccion;
}

QString TextoTraducible::texto() const
{
    // The static casts rely on m_clase matching the component; DeVentana sets it after a
    // qobject_cast to that type.
    switch (m_clase) {
    case Clase::Etiqueta:
        return static_cast<QLabel *>(m_componente)->text();
    case Clase::Boton:
        return static_cast<QAbstractButton *>(m_componente)->text();
    case Clase::Grupo:
        return static_cast<QGroupBox *>(m_componente)->title();
    case Clase::Accion:
        return static_cast<QAction *>(m_componente)->text();
    case Clase::Menu:
        return static_cast<QMenu *>(m_componente)->title();
    case Clase::Pagina: {
        auto *pagina = static_cast<QWidget *>(m_componente);
        const QTabWidget *tabs = tabsDePagina(*pagina);
        // The tab is searched again on each call, so a page moved to another position still finds
        // its own; one taken out of its tab widget reads as empty.
        return tabs ? tabs->tabText(tabs->indexOf(pagina)) : QString();
    }
    }
    return {};
}

void TextoTraducible::poner(const QString &nuevo) const
{
    switch (m_clase) {
    case Clase::Etiqueta:
        static_cast<QLabel *>(m_componente)->setText(nuevo);
        break;
    case Clase::Boton:
        static_cast<QAbstractButton *>(m_componente)->setText(nuevo);
        break;
    case Clase::Grupo:
        static_cast<QGroupBox *>(m_componente)->setTitle(nuevo);
        break;
    case Clase::Accion:
        static_cast<QAction *>(m_componente)->setText(nuevo);
        break;
    case Clase::Menu:
        static_cast<QMenu *>(m_componente)->setTitle(nuevo);
        break;
    case Clase::Pagina: {
        auto *pagina = static_cast<QWidget *>(m_componente);
        if (QTabWidget *tabs = tabsDePagina(*pagina))
            tabs->setTabText(tabs->indexOf(pagina), nuevo);
        break;
    }
    }
}

std::vector<TextoTraducible> TextoTraducible::DeVentana(QWidget &ventana)
{
    std::vector<QObject *> componentes;
    reunirComponentes(ventana, componentes);

    std::vector<TextoTraducible> textos;
    // The first matching kind wins and tab pages are tested last: a group box used as a page
    // counts as a group, so its title is translated and its tab is not.
    for (QObject *c : componentes) {
        // The object name is the lookup key, so an unnamed component cannot be translated.
        if (c->objectName().isEmpty())
            continue;
        // Tool buttons carry only a hint, which stays as designed.
        if (qobject_cast<QLabel *>(c))
            textos.push_back({c, Clase::Etiqueta});
        else if (qobject_cast<QPushButton *>(c) || qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c))
            textos.push_back({c, Clase::Boton});
        else if (qobject_cast<QGroupBox *>(c))
            textos.push_back({c, Clase::Grupo});
        else if (auto *accion = qobject_cast<QAction *>(c); accion && !accion->isSeparator())
            textos.push_back({c, Clase::Accion});
        else if (qobject_cast<QMenu *>(c))
            textos.push_back({c, Clase::Menu});
        else if (auto *w = qobject_cast<QWidget *>(c); w && tabsDePagina(*w))
            textos.push_back({c, Clase::Pagina});
    }
    return textos;
}

namespace {

// The window's title when parte is null, and the texts of its components
// inside parte, or all of them.
void traducir(QWidget &ventana, const QWidget *parte)
{
    const QString nombre = ventana.objectName();
    const QString seccion = SeccionIdioma(nombre);
    if (seccion.isEmpty())
        return;
    // Opened anew on each call, so a change of language takes effect at the next translation.
    const IniFile idioma(RutaArchivoIdioma());
    const QByteArray seccionBytes = toCp1252(seccion);

    const auto traducido = [&](const QString &clave, const QString &actual) {
        // The current text is passed as the default, so a control whose key is absent keeps its
        // wording.
        return fromCp1252(idioma.readString(seccionBytes, toCp1252(clave), toCp1252(actual)));
    };
    // Climbs the parents until it meets parte, which counts as inside itself; running out of
    // parents means outside.
    const auto dentro = [parte](const QObject *c) {
        while (c && c != parte)
            c = c->parent();
        return c != nullptr;
    };
    // The key is the full object name, suffix included, although the section name drops it.
    if (!parte)
        ventana.setWindowTitle(traducido(nombre, ventana.windowTitle()));
    // The whole window is gathered even for a part, because the part's texts stand in the window's
    // section.
    const std::vector<TextoTraducible> textos = TextoTraducible::DeVentana(ventana);
    for (auto t = textos.rbegin(); t != textos.rend(); ++t)
        if (!parte || dentro(t->componente()))
            t->poner(traducido(t->componente()->objectName(), t->texto()));
}

} // namespace

void TMainForm::TraducirForm(QWidget &ventana)
{
    traducir(ventana, nullptr);
}

void TMainForm::TraducirParte(QWidget &ventana, const QWidget &parte)
{
    traducir(ventana, &parte);
}
