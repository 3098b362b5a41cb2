#pragma once

// Windows translated by component name from the language file in force.
//
// A window's section in the language file is named after its objectName; in
// it, the key equal to the window's objectName holds the window's caption and
// every other key is the objectName of one of its controls. Controls of a
// window docked into another belong to that window, not to the frame: a
// window is a QDialog, a QMainWindow or any other top-level widget except a
// menu, so work windows docked into the main window stay one of the first two.

#include <QString>

#include <vector>

class QObject;
class QWidget;

// The section of the window named nombreVentana; empty (nothing translated)
// for an unnamed window. FormBuscar_2 reads "Buscar", MarcoDatos "Datos",
// MarcoSoluc_3 "Soluciones", MainForm "Menu".
QString SeccionIdioma(const QString &nombreVentana);

// One translatable text of a window: a label, a push button, a check box, a
// radio button, a group box, a menu or menu item, or a tab page. Tool buttons,
// edits, combo boxes and the like have none.
class TextoTraducible
{
public:
    QObject *componente() const { return m_componente; }
    QString texto() const;
    void poner(const QString &texto) const;

    // The named translatable components owned by ventana, first to last.
    static std::vector<TextoTraducible> DeVentana(QWidget &ventana);

private:
    enum class Clase { Etiqueta, Boton, Grupo, Accion, Menu, Pagina };
    TextoTraducible(QObject *componente, Clase clase) : m_componente(componente), m_clase(clase) {}

    QObject *m_componente;
    Clase m_clase;
};
