#pragma once

// What the two session dialogs, the information window and the editor,
// build alike: labels and buttons by name, the lookup lists over the data
// module's tables, the five boxes and three owners of the Texto libre page,
// and the lists' captions in the current language.

#include "solution/TitularesTexto.h"

#include "core/Registros.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

class CajaTexto;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class SelectorDatos;
namespace dbase {
class Table;
}

QLabel *EtiquetaSesion(QWidget *padre, const char *nombre, const QString &texto = {});
QPushButton *BotonSesion(QWidget *padre, const char *nombre, const QString &texto);
// A text of the language file, or its default.
QString TextoSesion(const char *clave, const char *defecto);
// The abbreviation of record i of tabla, empty for none.
QString AbrevSesion(const std::vector<Entidad> &tabla, std::int32_t i);

// A lookup list over tabla, or over an empty table without the data module.
SelectorDatos *ListaSesion(QObject *padre, const char *nombre, dbase::Table *tabla,
                           std::initializer_list<const char *> campos);
// Opens the data module's tables that are closed; the solution window has
// told the user about those that do not open.
void AbrirListasSesion(std::initializer_list<dbase::Table *> tablas);

struct CajasTextoLibre
{
    std::array<CajaTexto *, 5> Lineas;
    QLabel *PonerEn;
    QLineEdit *Prof, *Grupo, *Aula;
    int Fila; // the grid's first row after them
};
// The five line boxes (prefijo1 .. prefijo5, labelled "1" to "5") in rows
// 0 to 4 of g, "Poner estos textos en:" and the teacher, group and room
// owners below.
CajasTextoLibre CrearCajasTextoLibre(QWidget *pagina, QGridLayout *g, const char *prefijo, SelectorDatos *profes,
                                     SelectorDatos *grupos, SelectorDatos *aulas);

// The six lists of a dialog: reassignment and free-text owners.
struct ListasSesion
{
    SelectorDatos *ProfesLib, *GruposLib, *AulasLib, *ProfesTexto, *GruposTexto, *AulasTexto;
};
// Their captions, and the line boxes' prompt, in the current language.
void TraducirListasSesion(const ListasSesion &listas, const std::array<CajaTexto *, 5> &lineas);

// The boxes' five lines and the owners into t at slot pos, or t freed when
// no owner was typed; its time frame stays as it was. Sets Modificado.
void EscribirTextoLibre(TextoLibre &t, int pos, const TitularesTexto &titulares,
                        const std::array<CajaTexto *, 5> &lineas);
