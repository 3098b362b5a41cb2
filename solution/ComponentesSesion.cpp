/*
 * Builds the widgets that session dialogs share and copies the free-text page back into its
 * record. The widget helpers give their results a Qt parent, which destroys them with the page.
 * The lookup lists come first, because CrearCajasTextoLibre attaches three of them to the owner
 * edits. TraducirListasSesion sets captions apart from construction, so it can run again after a
 * change of language.
 */
#include "solution/ComponentesSesion.h"

#include "solution/InfoSesion.h"
#include "solution/LineasTexto.h"

#include "shell/SelectorDatos.h"

#include "database/DataMod.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

QLabel *EtiquetaSesion(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

QPushButton *BotonSesion(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    return b;
}

QString TextoSesion(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

QString AbrevSesion(const std::vector<Entidad> &tabla, std::int32_t i)
{
    // The index is tested before the cast, since a negative one would turn into a huge
    // std::size_t.
    return IndiceValido(i) && std::size_t(i) < tabla.size() ? fieldText(tabla[std::size_t(i)].ABREV) : QString();
}

SelectorDatos *ListaSesion(QObject *padre, const char *nombre, dbase::Table *tabla,
                           std::initializer_list<const char *> campos)
{
    // One empty table serves each call that has none and lives until the program ends, so a list
    // may go on referring to it.
    static dbase::Table sinTabla;
    std::vector<ColumnaSelector> columnas;
    for (const char *campo : campos)
        columnas.push_back({campo, QString::fromLatin1(campo)});
    return new SelectorDatos(QString::fromLatin1(nombre), {}, tabla ? *tabla : sinTabla, columnas, padre);
}

void AbrirListasSesion(std::initializer_list<dbase::Table *> tablas)
{
    for (dbase::Table *t : tablas) {
        if (t->isActive())
            continue;
        // A table that fails to open stays closed and the loop goes on to the next one. Unlike
        // ListaSesion, this function needs pointers that are not null.
        try {
            t->open();
        } catch (const dbase::DatabaseError &) {
        }
    }
}

CajasTextoLibre CrearCajasTextoLibre(QWidget *pagina, QGridLayout *g, const char *prefijo, SelectorDatos *profes,
                                     SelectorDatos *grupos, SelectorDatos *aulas)
{
    CajasTextoLibre c{};
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        g->addWidget(EtiquetaSesion(pagina, ("LTexto" + n).constData(), QString::fromLatin1(n)), i, 0);
        auto *caja = new CajaTexto(pagina);
        caja->setObjectName(QLatin1String(prefijo) + QString::fromLatin1(n));
        caja->setEditable(true);
        // Without NoInsert, pressing Enter in an editable combo box would add the typed line to
        // its drop-down list.
        caja->setInsertPolicy(QComboBox::NoInsert);
        c.Lineas[std::size_t(i)] = caja;
        g->addWidget(caja, i, 1, 1, 2);
    }
    c.PonerEn = EtiquetaSesion(pagina, "LPonerEn", QStringLiteral("Poner estos textos en:"));
    g->addWidget(c.PonerEn, 5, 0, 1, 3);
    c.Prof = EditConSelector(pagina, "wwDBLookupComboDlgProfesTexto", profes);
    c.Grupo = EditConSelector(pagina, "wwDBLookupComboDlgGruposTexto", grupos);
    c.Aula = EditConSelector(pagina, "wwDBLookupComboDlgAulasTexto", aulas);
    const std::tuple<const char *, const char *, QLineEdit *> titulares[] = {
        {"LProfesTexto", "Profesor:", c.Prof}, {"LGruposTexto", "Grupo:", c.Grupo}, {"LAulasTexto", "Aula:", c.Aula}};
    // Row 5 holds PonerEn, so the owners take rows 6, 7 and 8 and Fila ends at 9, the first free
    // row.
    c.Fila = 6;
    for (const auto &[nombre, texto, caja] : titulares) {
        g->addWidget(EtiquetaSesion(pagina, nombre, QString::fromLatin1(texto)), c.Fila, 0);
        // The increment belongs here, after the label has used the same row.
        g->addWidget(caja, c.Fila++, 1);
    }
    return c;
}

void TraducirListasSesion(const ListasSesion &listas, const std::array<CajaTexto *, 5> &lineas)
{
    const QString grupos = TextoSesion("SListaGrup", "Lista de grupos");
    const QString profes = TextoSesion("SListaProf", "Lista de profesores");
    const QString aulas = TextoSesion("SListaAulas", "Lista de aulas");
    listas.GruposLib->setTitulo(grupos);
    listas.GruposTexto->setTitulo(grupos);
    listas.ProfesLib->setTitulo(profes);
    listas.ProfesTexto->setTitulo(profes);
    listas.AulasLib->setTitulo(aulas);
    listas.AulasTexto->setTitulo(aulas);
    const QString texto = TextoSesion("STexto", "Texto");
    for (CajaTexto *caja : lineas)
        caja->lineEdit()->setPlaceholderText(texto);
}

void EscribirTextoLibre(TextoLibre &t, int pos, const TitularesTexto &titulares,
                        const std::array<CajaTexto *, 5> &lineas)
{
    // With no owner the whole record is replaced by an empty one, and whatever the line boxes hold
    // is ignored.
    if (titulares.Alguno) {
        t.Slot = std::int16_t(pos);
        for (int i = 0; i < 5; ++i)
            PonerLineaTexto(t, i, lineas[std::size_t(i)]->currentText());
        t.Prof = titulares.Prof;
        t.Grupo = titulares.Grupo;
        t.Aula = titulares.Aula;
    } else {
        t = TextoLibreVacio();
    }
    // Set on both paths, since freeing a text changes the data as much as writing one.
    Modificado = 1;
}
