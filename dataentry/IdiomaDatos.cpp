// The texts of the data-entry window that translating it by component names
// does not reach, and the pages, columns and controls the document's options
// show or hide.

#include "dataentry/Datos.h"

#include "database/Catalogo.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"
#include "dataentry/FiltroLineas.h"

#include "shell/SelectorDatos.h"

#include "core/Estructura.h"

#include "platform/dbase/TableModel.h"

#include <QListWidget>
#include <QTableView>

namespace {

// A title joined from several texts of the language: "Sesiones~Conexión".
struct PiezaTitulo
{
    // A null key marks a piece taken literally, such as the "~" between two words; otherwise it is
    // the key of the text in the language.
    const char *clave;
    const char *defecto;
};

struct TituloLineas
{
    const char *campo;
    std::initializer_list<PiezaTitulo> piezas;
};

// The titles of the lines columns; those of PROF, GRUP and the rooms are
// built with their sort marks and numbers.
const TituloLineas titulosLineas[] = {
    {"N", {{"SNum", "N\xBA"}}},
    {"MARCA", {{"SMarca", "Marca"}}},
    {"ASIG", {{"SAsig", "Asig."}}},
    {"NOMASIG", {{"SNomAsig", "Nombre de asignatura"}}},
    {"ACTIV", {{"SActiv", "Activ."}}},
    {"NALUM", {{"SNalum", "N\xBA~Alum"}}},
    {"NHORAS", {{"SNHor", "N\xBA~Hor"}}},
    {"SESI", {{"SSesiones", "Sesiones"}}},
    {"TIPO", {{"STipo", "Tipo"}}},
    {"NCON", {{"SConex", "Conex"}}},
    {"SESICON", {{"SSesiones", "Sesiones"}, {nullptr, "~"}, {"SConexion", "Conexi\xF3n"}}},
    {"NCONFLEX", {{"SConex", "Conex"}, {nullptr, "~"}, {"SFlex", "Flex"}}},
    {"NIVELCON", {{"SNivel", "Nivel"}, {nullptr, "~"}, {"SCon", "Con"}, {"SFlex", "Flex"}}},
    {"EDIFICIO", {{"SEdif", "Edif"}}},
    {"CCONCIERTO", {{"SCodConcierto", "Cod.~Concierto"}}},
};

// Pieces are joined with nothing between them: with the default texts NIVELCON becomes
// "Nivel~ConFlex".
QString unir(std::initializer_list<PiezaTitulo> piezas)
{
    QString titulo;
    for (const PiezaTitulo &p : piezas)
        titulo += p.clave ? texto(p.clave, p.defecto) : QString::fromLatin1(p.defecto);
    return titulo;
}

// Titles of the other grids, by field.
struct TituloCampo
{
    const char *campo;
    PiezaTitulo texto;
};

const TituloCampo titulosNomAsg[] = {
    {"N", {"SNum", "N\xBA"}},           {"ABREV", {"SAbrev", "Abrev"}},   {"ABREV8", {"SAbrevLarga", "Abrev.larga"}},
    {"NOMBRE", {"SNombre", "Nombre"}},  {"POND", {"SPond", "Pond."}},     {"DENIVEL", {"SDeNivel", "de Nivel"}},
    {"ACTIV", {"SActiv", "Activ."}},    {"DECURSO", {"SDeCurso", "de Curso"}},
};

const TituloCampo titulosAsigProf[] = {
    {"N", {"SNum", "N\xBA"}}, {"ASIG", {"SAsig", "Asig."}}, {"NIVEL", {"SNivel", "Nivel"}}, {"CURSO", {"SCur", "Cur"}},
};

const TituloCampo titulosAsigDepart[] = {
    {"N", {"SNum", "N\xBA"}},
    {"ASIG", {"SAsig", "Asig."}},
    {"NHORAS", {"SNHor", "N\xBA~Hor"}},
    {"SESI", {"SSesiones", "Sesiones"}},
    {"TIPO", {"STipo", "Tipo"}},
    {"NIVEL", {"SNivel", "Nivel"}},
    {"MARCA", {"SActiva", "Act~iva"}},
    {"NGRUPOS", {"SNumGrup", "Num~grupos"}},
    {"GRUPOS", {"SGruposSepComas", "Grupos~(separados por comas)"}},
    {"PROFINDET", {"SProfIndet", "Prof~indet"}},
};

const TituloCampo titulosConcierto[] = {
    {"N", {"SNum", "N\xBA"}},
    {"CODCONC", {"SCodigo", "C\xF3" "digo"}},
    {"DESCCONC", {"SDescripcion", "Descripci\xF3n"}},
};

// The title goes to the table's field, and a field the table lacks is passed over. Each "~"
// becomes a line break, so "Total~horas" takes two lines in the header.
void rotular(dbase::Table &tabla, const QByteArray &campo, const QString &titulo)
{
    if (dbase::Field *f = tabla.findField(campo))
        f->setDisplayLabel(QString(titulo).replace(u'~', u'\n'));
}

template <std::size_t N>
void rotular(dbase::Table &tabla, const TituloCampo (&titulos)[N])
{
    for (const TituloCampo &t : titulos)
        rotular(tabla, t.campo, texto(t.texto.clave, t.texto.defecto));
}

// The grid's model reads the labels again.
void repintarTitulos(QTableView *grid)
{
    // A grid without a model is skipped. The last section is held at 0 or above, so a model
    // without columns does not give a range ending at -1.
    if (QAbstractItemModel *m = grid ? grid->model() : nullptr)
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(m->columnCount() - 1, 0));
}

} // namespace

// Builds the title of one lines column, where s is the remembered sort field. The "~" marks are
// still in the result. With the default texts, PROF gives "Prof.~(num)" when s is PROFN,
// "Prof.~(abr)" when s is PROF and plain "Prof." otherwise.
QString TituloColumnaLineas(const QByteArray &campo, const QString &s)
{
    QString titulo;
    QString abrev, num;
    if (campo == "PROF") {
        titulo = texto("SProf", "Prof.");
        abrev = QStringLiteral("PROF");
        num = QStringLiteral("PROFN");
    } else if (campo == "GRUP") {
        titulo = texto("SGrupo", "Grupo");
        abrev = QStringLiteral("GRUP");
        num = QStringLiteral("GRUPN");
    } else if (campo.startsWith("AULA") && campo.size() == 5) {
        // AULA0 alone is "Aula" while a line has one room.
        titulo = texto("SAula", "Aula");
        // Rooms are numbered from 1 for the user: the last digit is added to the character 1, so
        // AULA0 reads "Aula1" and AULA4 "Aula5".
        if (campo != "AULA0" || AulasAlter)
            titulo += QChar(u'1' + (campo.back() - '0'));
        abrev = QStringLiteral("AULA0");
        num = QStringLiteral("AULAN");
        // The sort mark belongs to the first room alone, since the room orders are AULA0 and
        // AULAN.
        if (campo != "AULA0")
            return titulo;
    } else {
        for (const TituloLineas &t : titulosLineas)
            if (campo == t.campo)
                return unir(t.piezas);
        // A field missing from the list is titled with its own name.
        return QString::fromLatin1(campo);
    }
    if (s == abrev)
        titulo += QStringLiteral("~(abr)");
    else if (s == num)
        titulo += QStringLiteral("~(num)");
    return titulo;
}

// Puts the texts of the current language on the columns. Labels are set on the tables first and
// the headers told afterwards, because the grids' models take their titles from the fields.
void TMarcoDatos::textosDeColumnas()
{
    TDataMod &d = dm();
    rotular(d.TablaNomAsg, titulosNomAsg);
    for (dbase::Table *lista : {&d.TablaNomAsgList, &d.TablaGrupList, &d.TablaProfList, &d.TablaAulaList})
        rotular(*lista, "ABREV", texto("SAbrev", "Abrev"));
    for (dbase::Table *lista : {&d.TablaNomAsgList, &d.TablaProfList, &d.TablaAulaList})
        rotular(*lista, "NOMBRE", texto("SNombre", "Nombre"));
    // Wide enough for four average characters plus 12 pixels: 40 pixels where a character averages
    // 7.
    if (QTableView *grid = DBGridNomAsg; auto *m = qobject_cast<dbase::TableModel *>(grid->model()))
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c).name() == "N")
                grid->setColumnWidth(c, 4 * grid->fontMetrics().averageCharWidth() + 12);
    rotular(d.TablaAsigProf, titulosAsigProf);
    // The teacher and count columns come in ten numbered pairs, PR1 with NGR1 up to PR10 with
    // NGR10.
    for (int i = 1; i <= 10; ++i) {
        rotular(d.TablaAsigProf, "PR" + QByteArray::number(i), QStringLiteral("Prof"));
        rotular(d.TablaAsigProf, "NGR" + QByteArray::number(i), QStringLiteral("NGr"));
    }
    rotular(d.TablaAsigDepart, titulosAsigDepart);
    for (int i = 1; i <= 10; ++i) {
        rotular(d.TablaAsigDepart, "PR" + QByteArray::number(i), texto("SProf", "Prof."));
        rotular(d.TablaAsigDepart, "NGR" + QByteArray::number(i), QStringLiteral("NGr"));
        rotular(d.TablaAsigDepart, "GR" + QByteArray::number(i), texto("SGrupos", "Grupos"));
    }
    rotular(d.TablaAsigDepart, "CURSO", QStringLiteral("Cur"));
    rotular(d.TablaAsigDepart, "THORAS", QStringLiteral("Total~horas"));
    if (UsarConcierto)
        rotular(d.TablaConcierto, titulosConcierto);
    for (QTableView *grid : {DBGridNomAsg, DBGridAsigDeProf, DBGridAsigDepart, DBGridConcierto})
        repintarTitulos(grid);
    // The lines grids have their columns set up by their own method and not through the label
    // lists above.
    for (QTableView *grid : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        ponerColumnasLineas(grid);
    // Inside the class this name is the member function, which hides the array of titles declared
    // above.
    titulosLineas();
}

// Applies the language and the document's options to the window. The columns are rebuilt first and
// the optional ones hidden afterwards, because the rebuild would bring them back.
void TMarcoDatos::AplicarIdioma()
{
    TDataMod &d = dm();
    // Raised while columns and pages change: ActualizarPref returns at once as long as it is not
    // zero. The guard lowers it at the end.
    ++d.CargandoTablas;
    const auto fin = qScopeGuard([&d] { --d.CargandoTablas; });

    struct Dialogos
    {
        PiezaTitulo titulo;
        std::initializer_list<const char *> nombres;
    };
    const Dialogos dialogos[] = {
        {{"SListaNomAsig", "Lista de nombres de asignaturas"},
         {"wwDBLookupComboDlgNomAsg", "wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgNomAsg2"}},
        {{"SListaGrup", "Lista de grupos"}, {"wwDBLookupComboDlgGrupos"}},
        {{"SListaProf", "Lista de profesores"}, {"wwDBLookupComboDlgProfes"}},
        {{"SListaAulas", "Lista de aulas"},
         {"wwDBLookupComboDlgAulas00", "wwDBLookupComboDlgAulas01", "wwDBLookupComboDlgAulas02",
          "wwDBLookupComboDlgAulas03", "wwDBLookupComboDlgAulas04"}},
        {{"SListaActiv", "Lista de actividades"}, {"wwDBLookupComboDlgNomActiv"}},
    };
    // Selectors are matched by object name, and a name that no selector has is simply passed over.
    for (const auto &[titulo, nombres] : dialogos)
        for (const char *nombre : nombres)
            for (SelectorDatos *s : m_selectores)
                if (s->objectName() == QLatin1String(nombre))
                    s->setTitulo(texto(titulo.clave, titulo.defecto));

    // The optional columns that every new text brings back.
    m_columnasOcultas.removeAll("NCONFLEX");
    // Both fields leave the hidden list before the columns are rebuilt; OcultarColumnasOpcionales
    // puts back below whatever the document does not use.
    m_columnasOcultas.removeAll("NIVELCON");
    textosDeColumnas();

    PageControl->MostrarPestana(PaginaMarco::TabPGA, VistaPrGrAs != 0);
    PageControl->MostrarPestana(PaginaMarco::TabAsigProf, ProfIndet != 0);
    LBAsigProf->setVisible(ProfIndet != 0);
    OcultarColumnasOpcionales();
    // This branch only switches off the ways to add subject names, teachers, groups and rooms, and
    // the abbreviation boxes with them. Nothing here switches them on again when the option is not
    // set.
    if (NoNuevosNomasgProfGrupAula) {
        if (auto *teclado = DBGridNomAsg->findChild<FilaNuevaDesdeTeclado *>())
            teclado->setAbreFilas(false);
        DesactivarEdicion();
        // Looked up by object name among the window's children; one that is not found is left out
        // without an error.
        for (const char *nombre : {"wwDBEditAbrevProf", "wwDBEditAbrevGrup", "wwDBEditAbrevAula", "BAnadirProfes",
                                   "BAnadirAulas", "BAnadirGrupo"})
            if (QWidget *w = findChild<QWidget *>(QLatin1String(nombre)))
                w->setEnabled(false);
        for (const char *nombre : {"wwDBNavigator1Insert", "wwDBNavigator2Insert", "wwDBNavigator3Insert"})
            if (QWidget *w = findChild<QWidget *>(QLatin1String(nombre)))
                w->hide();
    }
    PageControl->MostrarPestana(PaginaMarco::TabConcierto, UsarConcierto != 0);

    // Shared by all the dialogs of each class, so setting them once per language is enough. The
    // "&" marks the letter used as shortcut.
    DialogoSelector::Textos = {texto("SwwBuscarPor", "Buscar &por"), texto("SwwBuscarCar", "&Buscar caracteres")};
    DialogoFiltroLineas::Textos = {texto("SwwLimpiar", "Limpiar"), texto("SwwValorCampo", "&Valor del campo")};
}

// Adds the unused fields to the hidden list, each once, and hides their columns in the lines
// grids. It shows no column again: a field that comes back into use must first leave the list and
// have the columns rebuilt, as AplicarIdioma does. It can be repeated without harm, and
// DBGridMouseDown calls it after a press.
void TMarcoDatos::OcultarColumnasOpcionales()
{
    for (const QByteArray &campo : CamposAsigSinUso())
        if (!m_columnasOcultas.contains(campo))
            m_columnasOcultas << campo;
    // Columns are found by field name through the model, so their order in each grid does not
    // matter. A grid without a table model is skipped.
    for (QTableView *grid : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        if (auto *m = qobject_cast<dbase::TableModel *>(grid->model()))
            for (int c = 0; c < m->columnCount(); ++c)
                if (m_columnasOcultas.contains(m->fieldAt(c).name()))
                    grid->setColumnHidden(c, true);
}
